#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "calculators/matchmaking_pair.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QPushButton;

namespace kelvora {

class BusyCircle;
class CurrentChartAnalysis;
class LayoutSurface;
class MatchmakingScreen;

// One open chart document as the partner chooser sees it: the document's id and its chart.
struct MatchmakingOpenChart {
    QString id;
    std::shared_ptr<const ChartRecord> chart;
};

// The partners of an anchor: the open charts of the opposite sex ("Female" for a male anchor,
// else "Male"), in their order, never the anchor's own document nor a chart without a sex.
std::vector<MatchmakingOpenChart> matchmakingPartnerCandidates(
    const std::vector<MatchmakingOpenChart>& open, const ChartRecord& anchor);

// The section keys of the tabs and of the output, in their fixed order.
const std::vector<QString>& matchmakingSectionKeys();

// The view of a section (0 "ashtkoot" … 3 "sixbyeight") for a pair; an empty box for any other.
LayoutNode matchmakingSectionView(
    int section, const MatchmakingCharts& pair, Moment localNow, const VedicRenderContext& context);

// What the screen reads from the program.
struct MatchmakingScreenServices {
    std::function<std::vector<MatchmakingOpenChart>()> openCharts;
    std::function<std::shared_ptr<const ChartRecord>()> activeChart; // the anchor without a pair
    // The analysis of the active chart, none while it is computed; the slot tells when it changes.
    std::function<std::shared_ptr<const ChartAnalysis>()> activeAnalysis;
    CurrentChartAnalysis* analysisSlot = nullptr;
    MatchmakingAnalyser analyse; // the partner's analysis; throws when it cannot be computed
    std::function<VedicRenderContext()> context; // the tables' context
    std::function<Moment()> localNow; // the present on the clock, for the running periods
    std::function<void(const QString&)> notice; // none: the window's notice area, 4 s
    KeyTranslator translate; // none: the process-wide translation
    // The print (true) and export (false) buttons; none: the buttons stay disabled.
    std::function<void(MatchmakingScreen& screen, bool print)> output;
};

// Two charts compared by four methods, with the partner chooser (floating window only), the tab
// strip, the body and the output buttons.
class MatchmakingScreen : public QWidget {
    Q_OBJECT
public:
    MatchmakingScreen(MatchmakingScreenServices services, std::optional<MatchmakingCharts> initialPair = std::nullopt,
        bool fullScreen = false, std::function<void()> onClose = {}, std::function<void()> onCollapse = {},
        QWidget* parent = nullptr);
    ~MatchmakingScreen() override;

    const std::shared_ptr<const ChartRecord>& anchorRecord() const { return m_anchorRecord; }
    const std::shared_ptr<const ChartAnalysis>& anchorAnalysis() const { return m_anchorAnalysis; }
    bool anchorIsMale() const;
    const std::optional<QString>& selectedPartnerId() const { return m_selectedPartnerId; }
    const std::shared_ptr<const ChartRecord>& partnerRecord() const { return m_partnerRecord; }
    const std::shared_ptr<const ChartAnalysis>& partnerAnalysis() const { return m_partnerAnalysis; }
    int selectedTab() const { return m_selectedTab; }
    bool loadingPartner() const { return m_loadingPartner; }
    bool producingOutput() const { return m_producingOutput; }
    bool fullScreen() const { return m_fullScreen; }
    // Both charts with their analyses, boy first; none until both analyses exist.
    std::optional<MatchmakingCharts> pair() const;
    const MatchmakingScreenServices& services() const { return m_services; }

    // The output action's mark; the output buttons and the chooser are disabled while it is up.
    void setProducingOutput(bool producing);
    void selectTab(int tab);
    // The chooser's choice of an open document's chart as the partner.
    void selectMatchPartner(const QString& documentId);
    // The candidates the chooser lists now.
    std::vector<MatchmakingOpenChart> partnerCandidates() const;

    QToolButton* printButton() const { return m_print; }
    QToolButton* exportButton() const { return m_export; }
    QToolButton* collapseButton() const { return m_collapse; }
    QToolButton* closeButton() const { return m_closeIcon; }
    QPushButton* closeTextButton() const { return m_closeText; }
    QToolButton* partnerChooser() const { return m_chooser; } // none on the full-screen page
    QWidget* partnerRow() const { return m_partnerRow; }
    std::vector<QToolButton*> tabButtons() const { return m_tabs; }
    QLabel* emptyText() const { return m_empty; }
    BusyCircle* progress() const { return m_progress; }
    LayoutSurface* view() const { return m_surface; }
    // The tree the body shows now; none unless a view shows.
    const std::optional<LayoutNode>& shownTree() const { return m_shownTree; }

Q_SIGNALS:
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void rebuild();
    void rebuildChooserMenu();
    void close();
    void followActiveAnalysis();
    QString tr(const QString& key) const;
    void notify(const QString& text);

    MatchmakingScreenServices m_services;
    bool m_fullScreen;
    std::function<void()> m_onClose;
    std::function<void()> m_onCollapse;

    std::shared_ptr<const ChartRecord> m_anchorRecord;
    std::shared_ptr<const ChartAnalysis> m_anchorAnalysis;
    bool m_anchorFromPair = false;
    std::optional<QString> m_selectedPartnerId;
    std::shared_ptr<const ChartRecord> m_partnerRecord;
    std::shared_ptr<const ChartAnalysis> m_partnerAnalysis;
    int m_selectedTab = 0;
    bool m_loadingPartner = false;
    bool m_producingOutput = false;

    QToolButton* m_print = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_collapse = nullptr;
    QToolButton* m_closeIcon = nullptr;
    QPushButton* m_closeText = nullptr;
    QWidget* m_partnerRow = nullptr;
    QToolButton* m_chooser = nullptr;
    std::vector<QToolButton*> m_tabs;
    QStackedWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    BusyCircle* m_progress = nullptr;
    QScrollArea* m_scroll = nullptr;
    LayoutSurface* m_surface = nullptr;
    std::optional<LayoutNode> m_shownTree;
};

// A flat button of a Material icon at 20 with its tooltip and object name.
QToolButton* matchmakingIconButton(const QString& icon, const QString& tooltip, const QString& name, QWidget* parent);

// The natural size of a tree laid out at `width` with unbounded height, measured with the
// program's fonts.
QSizeF layoutSizeAtWidth(const LayoutNode& tree, double width);

} // namespace kelvora
