#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "drawing/theme_palettes.h"
#include "settings/appearance_scheduler.h"
#include "settings_ui/application_locale.h"

class QTranslator;
class QVariantAnimation;

namespace kelvora {

class FontService;
class TranslationService;

// What the application shows its widgets in: the Fusion style with a palette, one style sheet
// for the standard components, the document font and the theme's colour sets.
struct ToolkitTheme {
    AppearanceMode brightness = AppearanceMode::light;
    QPalette palette;
    QString styleSheet;
    std::optional<ThemeColorSets> sets; // none: the plain theme before a selection
    QStringList fontFamilies; // the document font and its fallbacks; empty: the toolkit's font
};

// A plain light theme without colour sets, shown until a theme is selected.
ToolkitTheme plainToolkitTheme();

// The theme of a colour theme: light when its id ends with "_light". A colour it lacks fails
// with `requireThemeColor`'s error, the first missing one in reading order.
ToolkitTheme buildToolkitTheme(const ColorTheme& colorTheme);

// The theme with the document font resolved through the font service (an unknown family becomes
// "Roboto").
ToolkitTheme applyDocumentFontToTheme(ToolkitTheme theme, FontService& fonts);

// The palette and the sets of a blended into b by t; the style sheet and font are b's.
ToolkitTheme interpolate(const ToolkitTheme& a, const ToolkitTheme& b, double t);

// Makes the theme the application's: style, palette, style sheet, font and attached sets.
void installToolkitTheme(const ToolkitTheme& theme);

// Keeps the application theme and locale in line with the theme selection, the view-refresh
// toggle, the font service and the translation service; a change of theme blends over 200 ms.
class ApplicationTheme : public QObject {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 200;

    ApplicationTheme(const AppearanceScheduler& scheduler, FontService& fonts, TranslationService& translations,
        QObject* parent = nullptr);
    ~ApplicationTheme() override;

    void setTransitionMs(int ms) { m_transitionMs = ms; }
    const ToolkitTheme& theme() const { return m_target; }
    bool blending() const;
    const LocaleCode& locale() const { return m_locale; }
    const std::vector<LocaleCode>& locales() const { return m_locales; }

    // Builds the theme and the locale anew and installs them.
    void rebuild();

Q_SIGNALS:
    // After each install, blended steps included.
    void applied();

private:
    void applyLocale();

    const AppearanceScheduler& m_scheduler;
    FontService& m_fonts;
    TranslationService& m_translations;
    ToolkitTheme m_shown;
    ToolkitTheme m_target;
    std::optional<QString> m_themeId; // the colour theme in force; none: the plain theme
    QPointer<QVariantAnimation> m_blend;
    int m_transitionMs = kTransitionMs;
    LocaleCode m_locale;
    std::vector<LocaleCode> m_locales;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

} // namespace kelvora
