/*
 * Turns the selected colour theme into a Qt palette, style sheet, colour sets and font list, and
 * installs them in the running application. Changes of the theme catalogue, the view refresh
 * toggle, the fonts or the translations all lead to one rebuild, which completes a new target
 * before it touches anything, then installs it at once or blends towards it. `m_shown` holds the
 * current step and `m_target` the end of the way; `applied` follows each install made there. The
 * rebuild also keeps Qt's default locale and Qt's own dialog texts in step with the chosen
 * language.
 */
#include "settings_ui/view/application_theme.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QVariantAnimation>

#include "common/errors.h"
#include "common/view_refresh.h"
#include "drawing/font_service.h"
#include "settings/app_settings.h"
#include "settings/color_theme.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QString css(quint32 argb)
{
    const QColor c = QColor::fromRgba(argb);
    // Alpha is written on the 0 to 255 scale, which Qt style sheets accept: 0xff102030 becomes
    // rgba(16, 32, 48, 255).
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QPalette lightBasePalette()
{
    // Made once and kept for its palette alone. It is separate from the style given to the
    // application, which the application owns and may delete.
    static QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    return fusion ? fusion->standardPalette() : QPalette(Qt::white);
}

// The dialogs (A), tool tips (B), menus (C), inputs (D), tab bars (F), tool bars (G), choices
// and labels of forms (H), drop-down lists and buttons (I); the icons (E) take the palette's
// secondary text.
QString styleSheetOf(const ColorTheme& t)
{
    // A colour the theme lacks ends the whole build with an error, so no half-filled sheet is ever
    // returned.
    const auto c = [&t](const char* name) { return css(requireThemeColor(t, QLatin1String(name))); };
    QString s;
    // A label counts as a heading when its dynamic property `heading` is true.
    s += QStringLiteral("QDialog, QMessageBox { background-color: %1; color: %2; font-size: 14px; }\n"
                        "QDialog QLabel[heading=\"true\"] { font-size: 20px; font-weight: 600; color: %2; }\n")
             .arg(c("panel"), c("textPrimary"));
    s += QStringLiteral("QToolTip { background-color: %1; border: 1px solid %1; color: %2; }\n")
             .arg(c("panel"), c("textPrimary"));
    s += QStringLiteral("QMenu { background-color: %1; color: %2; }\n"
                        "QMenu::item:selected { background-color: %3; }\n")
             .arg(c("panel"), c("textPrimary"), c("surfaceVariant"));
    s += QStringLiteral("QLineEdit, QAbstractSpinBox, QPlainTextEdit { background-color: %1; border: 1px solid %2; "
                        "border-radius: 6px; color: %3; font-size: 13px; padding: 2px 4px; }\n")
             .arg(c("surfaceVariant"), c("border"), c("textPrimary"));
    s += QStringLiteral("QTabBar::tab { color: %1; padding: 6px 12px; border-bottom: 1px solid %2; }\n"
                        "QTabBar::tab:selected { font-weight: 600; color: %1; background-color: %3; }\n")
             .arg(c("textPrimary"), c("border"), c("surfaceVariant"));
    s += QStringLiteral("QToolBar { background-color: %1; color: %2; border: 0px; }\n")
             .arg(c("panel"), c("textPrimary"));
    s += QStringLiteral("QCheckBox, QRadioButton { color: %1; }\nQGroupBox::title { color: %2; }\n")
             .arg(c("textPrimary"), c("textSecondary"));
    // The focus rule changes the border's colour but keeps its 1px, so a field does not change
    // size when it gets the focus.
    s += QStringLiteral("QComboBox { background-color: %1; border: 1px solid %2; border-radius: 4px; color: %3; "
                        "padding: 2px 6px; }\n"
                        "QComboBox:focus, QLineEdit:focus { border: 1px solid %4; }\n"
                        "QComboBox QAbstractItemView { background-color: %1; border: 1px solid %2; color: %3; }\n")
             .arg(c("panel"), c("border"), c("textPrimary"), c("accent"));
    // Limited to buttons inside dialogs; others keep the look that the style draws from the
    // palette.
    s += QStringLiteral("QDialog QPushButton { background-color: %1; color: %2; border: 0px; border-radius: 4px; "
                        "padding: 5px 14px; }\n"
                        "QDialog QPushButton:disabled { background-color: %3; color: %4; }\n")
             .arg(c("buttonBackground"), c("buttonForeground"), c("surfaceVariant"), c("textSecondary"));
    return s;
}

QColor blendColor(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgba(blendArgb(a.rgba(), b.rgba(), t));
}

} // namespace

ToolkitTheme plainToolkitTheme()
{
    ToolkitTheme theme;
    theme.palette = lightBasePalette();
    return theme;
}

ToolkitTheme buildToolkitTheme(const ColorTheme& colorTheme)
{
    // The sets ask for every colour in reading order, so the first missing one is reported.
    ThemeColorSets sets = themeColorSetsOf(colorTheme);
    const auto color = [&colorTheme](const char* name) {
        return QColor::fromRgba(requireThemeColor(colorTheme, QLatin1String(name)));
    };
    ToolkitTheme theme;
    // The id alone decides: one ending in "_light" is light, any other is dark.
    theme.brightness = colorTheme.id.endsWith(QLatin1String("_light")) ? AppearanceMode::light : AppearanceMode::dark;
    // The scheme Qt derives from the panel and the background; its roles are then the theme's.
    QPalette p(color("panel"), color("background"));
    const std::pair<QPalette::ColorRole, const char*> roles[]
        = {{QPalette::WindowText, "textPrimary"}, {QPalette::BrightText, "error"}, {QPalette::Window, "background"},
            {QPalette::Base, "panel"}, {QPalette::Button, "panel"}, {QPalette::AlternateBase, "surfaceVariant"},
            {QPalette::Mid, "border"}, {QPalette::Dark, "border"}, {QPalette::PlaceholderText, "textSecondary"},
            {QPalette::Text, "textPrimary"}, {QPalette::ToolTipBase, "panel"},
            {QPalette::HighlightedText, "buttonForeground"}, {QPalette::Highlight, "buttonBackground"},
            {QPalette::ButtonText, "textPrimary"}, {QPalette::ToolTipText, "textPrimary"}, {QPalette::Link, "accent"},
            {QPalette::Midlight, "surfaceVariant"}, {QPalette::Shadow, "border"}};
    for (const auto& [role, name] : roles) {
        // Without a colour group this sets the active, inactive and disabled colours alike, so the
        // disabled texts below must be set after it.
        p.setColor(role, color(name));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, color("textSecondary"));
    }
    theme.palette = p;
    theme.styleSheet = styleSheetOf(colorTheme);
    theme.sets = std::move(sets);
    return theme;
}

ToolkitTheme applyDocumentFontToTheme(ToolkitTheme theme, FontService& fonts)
{
    // Starts from an empty text style, so the result holds just what the current document font
    // brings: a family, fallbacks, or neither.
    const TextStyle style = withFontFamily(fonts, currentFontFamily(), TextStyle {});
    QStringList families;
    if (style.fontFamily) {
        families << fonts.resolvedFamilies(*style.fontFamily);
    }
    for (const QString& fallback : style.fontFamilyFallback.value_or(QStringList {})) {
        families << fonts.resolvedFamilies(fallback);
    }
    // Keeps the first occurrence, so the main family stays ahead of its fallbacks: A, B followed
    // by B, C becomes A, B, C.
    families.removeDuplicates();
    theme.fontFamilies = families;
    return theme;
}

ToolkitTheme interpolate(const ToolkitTheme& a, const ToolkitTheme& b, double t)
{
    // Starting from `b` means that brightness, style sheet and fonts switch at the first step;
    // only the palette and the colour sets pass through values in between.
    ToolkitTheme result = b;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto g = static_cast<QPalette::ColorGroup>(group);
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            result.palette.setColor(g, r, blendColor(a.palette.color(g, r), b.palette.color(g, r), t));
        }
    }
    if (b.sets && a.sets) {
        result.sets = interpolate(*a.sets, b.sets, t);
    }
    return result;
}

void installToolkitTheme(const ToolkitTheme& theme)
{
    // Null without an application object, or with one that has no widgets; then nothing is
    // installed.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        return;
    }
    // Once: setting a style again rebuilds every widget's style data. With a style sheet in
    // force, QApplication::style() is the sheet's wrapper around it.
    static QPointer<QStyle> fusion;
    // The application owns the style and deletes it when another is set. The guarded pointer then
    // turns null, and the next call creates Fusion again.
    if (!fusion) {
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        QApplication::setStyle(fusion);
    }
    // Under a style sheet Qt stops handing a palette set on a widget down to its children, so
    // every widget that colours itself from the theme (the page canvas, the bars) would keep the
    // previous theme's colours in its children.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    attachThemeColorSets(theme.sets);
    // Setting a sheet restyles all widgets, which is costly. The steps of a blend share the
    // target's sheet, so this happens at most once per blend.
    if (app->styleSheet() != theme.styleSheet) {
        app->setStyleSheet(theme.styleSheet);
    }
    // An empty family list leaves the application's font as it is.
    if (!theme.fontFamilies.isEmpty() && QApplication::font().families() != theme.fontFamilies) {
        QFont font = QApplication::font();
        font.setFamilies(theme.fontFamilies);
        QApplication::setFont(font);
    }
    // Set on each call, since the palette is what changes from one blend step to the next.
    QApplication::setPalette(theme.palette);
}

ApplicationTheme::ApplicationTheme(
    const AppearanceScheduler& scheduler, FontService& fonts, TranslationService& translations, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_fonts(fonts)
    , m_translations(translations)
{
    connect(&m_scheduler.themes(), &ThemeCatalog::changed, this, &ApplicationTheme::rebuild);
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &ApplicationTheme::rebuild);
    connect(&m_fonts, &FontService::changed, this, &ApplicationTheme::rebuild);
    connect(&m_translations, &TranslationService::changed, this, &ApplicationTheme::rebuild);
    // Gives `rebuild` a valid state to compare with, and to keep if the selected theme cannot be
    // built.
    m_shown = plainToolkitTheme();
    m_target = m_shown;
    // The `applied` sent from here comes before an owner can connect to it, so the owner must read
    // the first state itself.
    rebuild();
}

ApplicationTheme::~ApplicationTheme()
{
    if (m_blend) {
        m_blend->stop();
    }
    // When this object outlives the application there is nothing left to remove the translator
    // from.
    if (qApp) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    }
}

bool ApplicationTheme::blending() const
{
    // A finished animation exists until the event loop deletes it, so its state is asked as well.
    return m_blend && m_blend->state() == QAbstractAnimation::Running;
}

void ApplicationTheme::rebuild()
{
    const auto& selected = m_scheduler.themes().current();
    // Stays the target when no theme is selected.
    ToolkitTheme next = plainToolkitTheme();
    if (selected) {
        try {
            next = applyDocumentFontToTheme(buildToolkitTheme(*selected), m_fonts);
        } catch (const KelvoraError& error) {
            // A theme lacking a colour cannot be shown: what is shown stays.
            qWarning("%s", qPrintable(error.message()));
            // Returns before any member has changed: a running blend goes on to its old target,
            // and the next rebuild still compares with the id of the last theme that could be
            // built.
            return;
        }
    }
    const std::optional<QString> id = selected ? std::optional(selected->id) : std::nullopt;
    // Compares ids, not colours: new colours under the same id are shown at once, without a blend.
    const bool themeChanged = id != m_themeId;
    m_themeId = id;
    m_target = std::move(next);
    applyLocale();
    if (m_blend) {
        // `m_shown` keeps the last step drawn, so a new blend continues from the colours on
        // screen. If just the font or language changed, the blend is cut short and the target
        // appears at once.
        m_blend->stop();
        delete m_blend;
    }
    // A change of colours blends from what is shown; one of font or language alone does not.
    if (!themeChanged || m_transitionMs <= 0 || !m_shown.sets || !m_target.sets) {
        m_shown = m_target;
        installToolkitTheme(m_shown);
        Q_EMIT applied();
        return;
    }
    // A copy, because each step overwrites `m_shown`. Going from 0 to 100, steps at 0.25 and 0.5
    // must give 25 and 50; starting the second from the first's result would give 62.5.
    const ToolkitTheme from = m_shown;
    auto* blend = new QVariantAnimation(this);
    m_blend = blend;
    blend->setDuration(m_transitionMs);
    blend->setStartValue(0.0);
    blend->setEndValue(1.0);
    connect(blend, &QVariantAnimation::valueChanged, this, [this, from](const QVariant& value) {
        m_shown = interpolate(from, m_target, value.toDouble());
        installToolkitTheme(m_shown);
        Q_EMIT applied();
    });
    connect(blend, &QVariantAnimation::finished, this, [this] {
        // Ends on the target itself rather than on an interpolated copy of it.
        m_shown = m_target;
        installToolkitTheme(m_shown);
        Q_EMIT applied();
    });
    // The animation deletes itself once it stops, whether it ran to its end or was stopped by a
    // rebuild.
    blend->start(QAbstractAnimation::DeleteWhenStopped);
}

void ApplicationTheme::applyLocale()
{
    // Refreshed even when the locale stays the same, as the list of supported ones may have
    // changed.
    m_locales = supportedLocales(m_translations);
    const LocaleCode locale = applicationLocale(m_translations);
    // The translator's presence marks that a locale was applied before, so the first call goes
    // through even if `m_locale` already equals the chosen one.
    if (m_qtTranslator && locale == m_locale) {
        return;
    }
    m_locale = locale;
    // Affects QLocale objects default-constructed from now on; existing ones keep their locale.
    QLocale::setDefault(locale.toQLocale());
    // The old translator must leave the application before the assignment below destroys it.
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    }
    // Created for English too, although it is not installed then, because the early return above
    // relies on it.
    m_qtTranslator = std::make_unique<QTranslator>();
    // Qt's own dialog texts; English needs none, and a language without a catalogue keeps them.
    if (m_locale.language != QLatin1String("en")
        && m_qtTranslator->load(m_locale.toQLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(m_qtTranslator.get());
    }
}

} // namespace kelvora
