/*
 * Changes the document font from a tool button. A click runs the picker; a new family is stored
 * first, then loaded, written to the live settings and announced to the views. The running flag,
 * set through setRunning, disables the button and turns away a second call meanwhile.
 */
#include "settings_ui/view/change_font_button.h"

#include <QLayout>
#include <QPointer>

#include "common/failure_text.h"
#include "common/preparing_view.h"
#include "common/view/material_icon.h"
#include "common/view_refresh.h"
#include "dialogs/view/font_chooser_dialog.h"
#include "drawing/font_service.h"
#include "settings/settings_store.h"
#include "settings/translation_service.h"
#include "settings/view/translated_tooltip.h"

namespace kelvora {

ChangeFontButton::ChangeFontButton(SettingsServices services, FontPicker picker, QWidget* parent)
    : QToolButton(parent)
    , m_services(std::move(services))
    , m_picker(picker ? std::move(picker) : FontPicker(&showFontChooser))
{
    setObjectName(QStringLiteral("changeFontButton"));
    setAutoRaise(true);
    setTranslatedToolTip(*this, QStringLiteral("uiChangeFont"));
    setPaletteMaterialIcon(*this, QStringLiteral("font_download"), kIconSize);
    setIconSize(QSize(kIconSize, kIconSize));
    connect(this, &QToolButton::clicked, this, &ChangeFontButton::changeDocumentFont);
    // Called here for its check of the store: without one the button starts out disabled.
    setRunning(false);
}

void ChangeFontButton::setRunning(bool running)
{
    m_running = running;
    // Without a store there is nowhere to keep the choice.
    setEnabled(!running && m_services.preferences);
}

void ChangeFontButton::changeDocumentFont()
{
    if (m_running || !m_services.preferences) {
        return;
    }
    // The picker may run its own event loop, in which the button can be deleted; the guarded
    // pointer then turns null and the pick is dropped.
    QPointer<ChangeFontButton> self(this);
    const std::optional<QString> picked = m_picker(this, currentFontFamily());
    if (!picked || !self || *picked == globalSettings().documentFontFamily) {
        return;
    }
    const QString family = *picked;
    // What the steps below need outlives the button, which may go while they run.
    const SettingsServices services = m_services;
    setRunning(true);
    try {
        // The round trip through JSON gives a separate record, so a failed store leaves the live
        // settings as they were.
        AppSettings copy = settingsFromJson(settingsToJson(globalSettings()));
        copy.documentFontFamily = family;
        storeSettings(*services.preferences, copy);
        runWithPreparingView([&] {
            // Loading comes first: if it throws, the live family is unchanged and the refresh
            // toggle is not flipped.
            loadDocumentFont(services, family);
            globalSettings().documentFontFamily = family;
            flipViewRefreshToggle();
        });
    } catch (...) {
        if (self) {
            showSettingsNotice(services,
                translateWithArgs(QStringLiteral("uiCouldNotChangeFont0"), {failureText(std::current_exception())}));
        }
    }
    if (self) {
        setRunning(false);
    }
}

// The place must already have a layout. It becomes the button's parent and so owns it; the caller
// must not delete the returned pointer while the place does.
ChangeFontButton* placeChangeFontButton(QWidget* fontPlace, const SettingsServices& services)
{
    auto* button = new ChangeFontButton(services, {}, fontPlace);
    fontPlace->layout()->addWidget(button);
    return button;
}

} // namespace kelvora
