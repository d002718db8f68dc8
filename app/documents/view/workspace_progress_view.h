#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kelvora {

// What the window shows while the tabs of the last session come back: a spinner, the title
// "uiPreparingWorkspace", a status line and, once the number of tabs is known, a bar filled to
// done/total. 320 wide, centred in the body.
class WorkspaceProgressView : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceProgressView(QWidget* parent = nullptr);

    // `calculating`: the active chart is being prepared after the restore.
    void showProgress(int done, int total, bool calculating);

    QLabel* title() const { return m_title; }
    QLabel* status() const { return m_status; }
    QProgressBar* bar() const { return m_bar; }

private:
    QLabel* m_title;
    QLabel* m_status;
    QProgressBar* m_bar;
};

} // namespace kelvora
