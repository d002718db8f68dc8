/*
 * Builds a centred column with a busy indicator, a title, a status line and a bar, then updates
 * the last three from a count of tabs. The constructor makes the widgets first and ends with a
 * call to showProgress, so the view starts in the same state as an unknown total.
 */
#include "documents/view/workspace_progress_view.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kWidth = 320;
// The bar counts in thousandths of the whole, so its range stays the same whatever the number of
// tabs.
constexpr int kBarSteps = 1000;

} // namespace

WorkspaceProgressView::WorkspaceProgressView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workspaceProgress"));
    auto* outer = new QVBoxLayout(this);
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("workspaceProgressColumn"));
    column->setFixedWidth(kWidth);
    // Equal stretches above and below keep the column in the vertical middle.
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(column);
    spinner->setObjectName(QStringLiteral("workspaceSpinner"));
    // An empty range makes Qt show a busy indicator instead of a share done.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    m_title = new QLabel(column);
    m_title->setObjectName(QStringLiteral("workspaceTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_status = new QLabel(column);
    m_status->setObjectName(QStringLiteral("workspaceStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_bar = new QProgressBar(column);
    m_bar->setObjectName(QStringLiteral("workspaceBar"));
    m_bar->setRange(0, kBarSteps);
    m_bar->setTextVisible(false);
    for (QWidget* row : {static_cast<QWidget*>(spinner), static_cast<QWidget*>(m_title),
             static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_bar)}) {
        rows->addWidget(row);
    }
    showProgress(0, 0, false);
}

void WorkspaceProgressView::showProgress(int done, int total, bool calculating)
{
    m_title->setText(translate(QStringLiteral("uiPreparingWorkspace")));
    // Calculating wins over the counts for the status text, but the bar still follows the total.
    if (calculating) {
        m_status->setText(translate(QStringLiteral("uiCalculatingActiveChart")));
    } else if (total > 0) {
        m_status->setText(translateWithArgs(QStringLiteral("uiRestoringTabs0Of1"), {done, total}));
    } else {
        m_status->setText(translate(QStringLiteral("uiLoadingSavedTabs")));
    }
    m_bar->setVisible(total > 0);
    // The total is tested before the division, and the clamp holds a count outside 0 to total
    // within the bar. Adding 0.5 rounds: 2 of 3 gives 667.
    const double filled = total > 0 ? std::clamp(static_cast<double>(done) / total, 0.0, 1.0) : 0.0;
    m_bar->setValue(static_cast<int>(filled * kBarSteps + 0.5));
}

} // namespace kelvora
