#pragma once

#include <functional>
#include <optional>

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "objects/view/matchmaking_screen.h"

class QLabel;
class QToolButton;

namespace kelvora {

// Where the floating panel sits in a space of `space` (the main window): W − 32 up to 1100 by
// H − 32 up to 540 expanded, W − 32 up to 320 by H − 32 up to 56 collapsed, at `position` (none:
// centred) clamped so that it stays inside.
QRect matchmakingPanelRect(QSize space, bool collapsed, std::optional<QPointF> position);

// The floating matchmaking window: fills the host the menu bar gives it with the screen (kept
// alive while collapsed, so partner and tab survive), lays the host out over the main window and
// follows its resizes. Its close action ends the host and clears the matchmaking pair.
class MatchmakingWindow : public QWidget {
    Q_OBJECT
public:
    // `host` is the frame the window fills; it is placed over its parent widget.
    MatchmakingWindow(MatchmakingScreenServices services, QWidget* host);

    MatchmakingScreen* screen() const { return m_screen; }
    QWidget* collapsedBar() const { return m_bar; }
    QWidget* dragStrip() const { return m_drag; }
    QToolButton* expandButton() const { return m_expand; }
    QToolButton* barCloseButton() const { return m_barClose; }
    bool collapsed() const { return m_collapsed; }
    std::optional<QPointF> position() const { return m_position; }

    void setCollapsed(bool collapsed);
    // Moves the panel by a drag distance, kept inside the space.
    void dragBy(QPointF delta);
    void closeWindow();
    // Places the host again for the current size of its parent.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_host;
    MatchmakingScreen* m_screen = nullptr;
    QWidget* m_bar = nullptr;
    QWidget* m_drag = nullptr;
    QToolButton* m_expand = nullptr;
    QToolButton* m_barClose = nullptr;
    bool m_collapsed = false;
    std::optional<QPointF> m_position;
};

} // namespace kelvora
