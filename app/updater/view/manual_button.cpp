/*
 * Puts a button into a given widget that opens the manual's PDF and shows a notice when that
 * fails. The address is worked out at each click, so a changed download server takes effect
 * without a new button.
 */
#include "updater/view/manual_button.h"

#include <QLayout>
#include <QPointer>
#include <QToolButton>

#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "updater/manual_link.h"

namespace kelvora {

void installManualButton(
    QWidget* place, std::function<std::optional<QUrl>()> downloadServer, std::function<bool(const QUrl&)> open)
{
    auto* button = new QToolButton(place);
    button->setObjectName(QStringLiteral("help-open-manual"));
    button->setText(QStringLiteral("Manual"));
    button->setToolTip(manualButtonLabel(deviceForm()));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(materialIcon(QStringLiteral("picture_as_pdf"), button->palette().color(QPalette::ButtonText), 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    // Without a layout the button is still a child of `place`, but nothing positions it.
    if (place->layout()) {
        place->layout()->addWidget(button);
    }
    QObject::connect(button, &QToolButton::clicked, button, [button, downloadServer, open] {
        if (!button->isEnabled()) {
            return;
        }
        // Blocks a second click in case the callbacks below process events.
        button->setEnabled(false);
        // The callbacks may also lead to the button's deletion; the guarded pointer then turns
        // null and nothing more is touched.
        const QPointer<QToolButton> shown(button);
        bool opened = false;
        try {
            const auto url = manualPdfUrl(deviceForm(), downloadServer ? downloadServer() : std::nullopt);
            // No address, no `open` function and a refused open all count as failure.
            opened = url && open && open(*url);
        } catch (...) {
            opened = false;
        }
        if (!shown) {
            return;
        }
        if (!opened) {
            NoticeArea* notices = NoticeArea::of(button);
            if (!notices) {
                notices = new NoticeArea(button->window());
            }
            notices->showNotice(QLatin1String(kManualOpenFailure), NoticeArea::kDefaultDuration);
        }
        button->setEnabled(true);
    });
}

} // namespace kelvora
