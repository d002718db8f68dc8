#pragma once

#include <functional>

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace kelvora {

// What a tool panel's opener fills when it is opened from the chart toolbar: it puts its content
// in with `setContent` and closes it through `closePanel`. The toolbar passes the host as the
// opener's parent, so openers of any layer reach it with `toolPanelHostOf`.
class ToolPanelHost : public QFrame {
    Q_OBJECT
public:
    explicit ToolPanelHost(QWidget* parent = nullptr);
    // Replaces the content; the host takes it over.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Closes the popup or sheet that holds the host.
    void closePanel();
    void setCloseAction(std::function<void()> close) { m_close = std::move(close); }

protected:
    // Where the content goes; a subclass may wrap it (the popup's panel scope).
    virtual QWidget* contentParent() { return this; }
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
    QPointer<QWidget> m_content;
    std::function<void()> m_close;
};

// The host `parent` is, or none when the opener was reached some other way.
ToolPanelHost* toolPanelHostOf(QWidget* parent);

// The invisible wrapper around a popup panel's content: content that opens a dialog of its own
// runs it through `runWithPanelHidden`, so that the popup does not cover the dialog.
class ToolbarPanelScope : public QWidget {
    Q_OBJECT
public:
    using HiddenRunner = std::function<void(const std::function<void()>& action)>;
    ToolbarPanelScope(HiddenRunner runner, QWidget* parent = nullptr);
    // Runs `action` with the popup hidden; a failure reaches the caller after the popup's count
    // was lowered again.
    void runWithPanelHidden(const std::function<void()>& action) const;

private:
    HiddenRunner m_runner;
};

// The nearest scope around `widget`, none outside a toolbar popup.
ToolbarPanelScope* findToolbarPanelScope(const QWidget* widget);

} // namespace kelvora
