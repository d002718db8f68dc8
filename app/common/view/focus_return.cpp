#include "common/view/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kelvora {

namespace {

// Windows that take the keyboard while shown; menus, tooltips and splash screens do not.
bool takesTheKeyboard(const QWidget& widget)
{
    if (!widget.isWindow()) {
        return false;
    }
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

class FocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void returnTo(QWidget* opener, QWidget* focus);

    // Each shown window: the window active when it showed, and that window's focused widget.
    struct Opener {
        QPointer<QWidget> shown; // a freed window's address may come back for another
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    QHash<QObject*, Opener> m_openers;
};

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !takesTheKeyboard(*widget)) {
        return false;
    }
    if (event->type() == QEvent::Show) {
        QWidget* opener = widget->parentWidget() ? widget->parentWidget()->window() : QApplication::activeWindow();
        m_openers.removeIf([](const auto& entry) { return entry.value().shown.isNull(); });
        if (opener && opener != widget) {
            m_openers.insert(widget, {widget, opener, opener->focusWidget()});
        }
        return false;
    }
    const Opener opener = m_openers.take(widget);
    if (opener.shown == widget && opener.window) {
        returnTo(opener.window, opener.focus);
    }
    return false;
}

void FocusReturn::returnTo(QWidget* opener, QWidget* focus)
{
    // After the hide has run its course: the platform may still move the activation then.
    QPointer<QWidget> window(opener);
    QPointer<QWidget> focused(focus);
    QTimer::singleShot(0, this, [window, focused] {
        if (!window || !window->isVisible()) {
            return;
        }
        QWidget* active = QApplication::activeWindow();
        if (active && active != window && active->isVisible()) {
            return; // another window took it on purpose
        }
        window->activateWindow();
        if (focused && focused->window() == window && focused->isVisible()) {
            focused->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
}

} // namespace

void installFocusReturn()
{
    static QPointer<FocusReturn> installed;
    if (installed || !qApp) {
        return;
    }
    installed = new FocusReturn(qApp);
    qApp->installEventFilter(installed);
}

} // namespace kelvora
