#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QList>
#include <QWidget>

#include "calculators/matchmaking_pair.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kelvora {

class FileChooser;
class OpenDocuments;
class ScreenRegistry;

// The key of the home screen's matchmaking card (the menu bar's floating window is "matchmaking").
inline constexpr char kOpenMatchmakingKey[] = "openMatchmaking";

// What the pair dialog reads from the program.
struct MatchmakingDialogServices {
    std::function<QList<ChartRecord>()> candidates; // the open and saved charts, one entry each
    FileChooser* fileChooser = nullptr; // none: no chart file can be opened
    MatchmakingAnalyser analyse;
    std::function<void(const QString&)> notice; // none: the window's notice area
};

// The open documents' charts (each chart once, in tab order), then the chart files of the charts
// folder that hold none of them, sorted by name.
QList<ChartRecord> matchmakingCandidates(const OpenDocuments& documents);

// A small turning circle shown in place of a busy button's label.
class BusyCircle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 18;
    explicit BusyCircle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_angle = 0;
    int m_timer = 0;
};

// The chooser of one side: the open-chart row and the candidates of the side's sex with their date
// and time. Accepted with the chart tapped or opened.
class MatchmakingChartChooser : public QDialog {
    Q_OBJECT
public:
    MatchmakingChartChooser(MatchmakingSide side, const MatchmakingDialogServices& services, QWidget* parent);

    std::shared_ptr<const ChartRecord> chosen() const { return m_chosen; }
    QListWidget* candidateList() const { return m_list; }
    QLabel* emptyText() const { return m_empty; }
    QPushButton* openChartButton() const { return m_openChart; }

    // Reads a chart file; refuses one of the other sex with a notice and stays open.
    void openChartFile(const QString& path);

private:
    void openChartFromChooser();
    void notify(const QString& text);

    MatchmakingSide m_side;
    const MatchmakingDialogServices& m_services;
    QList<ChartRecord> m_candidates;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_openChart = nullptr;
    std::shared_ptr<const ChartRecord> m_chosen;
};

// The pair dialog: a boy row and a girl row, each opening its chooser, the error text and the
// confirm button that computes both analyses and closes with the pair.
class MatchmakingPairDialog : public QDialog {
    Q_OBJECT
public:
    MatchmakingPairDialog(
        MatchmakingDialogServices services, const std::shared_ptr<const ChartRecord>& initialChart, QWidget* parent);

    const MatchmakingChartPairSheet& sheet() const { return m_sheet; }
    const std::optional<MatchmakingCharts>& pair() const { return m_pair; }

    QToolButton* row(MatchmakingSide side) const { return side == MatchmakingSide::boy ? m_boyRow : m_girlRow; }
    QToolButton* closeButton() const { return m_close; }
    QPushButton* confirmButton() const { return m_confirm; }
    BusyCircle* busyCircle() const { return m_busy; }
    QLabel* errorLabel() const { return m_error; }

    // Opens the chooser of a side (window-modal); its chart fills the slot.
    MatchmakingChartChooser* pickChart(MatchmakingSide side);
    void confirm();

private:
    void refresh();

    MatchmakingDialogServices m_services;
    MatchmakingChartPairSheet m_sheet;
    std::optional<MatchmakingCharts> m_pair;
    QToolButton* m_close = nullptr;
    QToolButton* m_boyRow = nullptr;
    QToolButton* m_girlRow = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_confirm = nullptr;
    BusyCircle* m_busy = nullptr;
};

// Shows the pair dialog; a confirmed pair goes to `onPair`.
MatchmakingPairDialog* openMatchmaking(QWidget* parent, const std::shared_ptr<const ChartRecord>& initialChart,
    MatchmakingDialogServices services, std::function<void(const MatchmakingCharts&)> onPair);

// The analysis of a chart cast with the program's settings and default place.
std::shared_ptr<const ChartAnalysis> programAnalysis(const std::shared_ptr<const ChartRecord>& record);

// Registers "openMatchmaking": the dialog over the program's documents (none once they are gone)
// and file chooser, the analyses cast with the program's settings; a confirmed pair goes to
// `openPage` with the window that asked, while it is still there.
void registerMatchmakingScreen(ScreenRegistry& registry, std::weak_ptr<const OpenDocuments> documents,
    FileChooser* fileChooser, std::function<void(QWidget* parent, const MatchmakingCharts& pair)> openPage = {});

} // namespace kelvora
