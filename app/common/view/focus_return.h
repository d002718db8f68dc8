#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kelvora {

// Gives the keyboard back to the window a dialog was opened from once the dialog hides. Window
// managers (and the offscreen platform) may leave no window active, so shortcuts and typing
// would go nowhere until a click.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QObject* parent = nullptr);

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

// Installs one on the application, once.
void installFocusReturn();

} // namespace kelvora
