#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "kp/kp_transits.h"
#include "objects/kp/kp_lord_cells.h"
#include "tools_ui/view/date_time_text_field.h"

class QDialog;
class QLabel;
class QTableWidget;
class QToolButton;

namespace kelvora {

class NoticeArea;

// How the panel computes and reads the clock; empty members take the program's own (the point's
// transit search with the user's settings, the system clock).
struct UpcomingTransitsSources {
    std::function<std::vector<KpSubTransit>(int point, Moment start)> compute;
    // The start `direction` pages of ten sub periods from `start`.
    std::function<Moment(int point, Moment start, int direction)> page;
    std::function<Moment()> now;
    DateTimeFieldEnvironment fields;
};

// The coming KP sub periods of a point (a body, or a cusp `transit_point::firstCusp + h - 1`),
// ten a page from a start, with the sub-sub periods of the selected one; previous and next move the
// start by ten sub periods, the calendar button sets it. Pages already visited are not searched
// again until the start is set anew or the point changes.
class UpcomingTransitsPanel : public QWidget {
    Q_OBJECT
public:
    UpcomingTransitsPanel(
        int point, KpLordCellStyle style, UpcomingTransitsSources sources = {}, QWidget* parent = nullptr);

    int point() const { return m_point; }
    // Another point starts again from now.
    void setPoint(int point);
    // The list from `start` (now when none): step 0, the visited pages forgotten.
    void setStart(std::optional<Moment> start = std::nullopt);
    // Previous (-1) or next (+1) ten sub periods.
    void step(int direction);
    // The start dialog: date and time of the current start; saving restarts the list there.
    QDialog* editStart();
    void selectRow(int row);

    Moment start() const { return m_start; }
    int stepIndex() const { return m_step; }
    const std::map<int, Moment>& startByStep() const { return m_startByStep; }
    int selectedRow() const { return m_selectedRow; }
    bool busy() const { return m_busy; }
    bool pending() const { return m_pending; }
    const std::optional<std::vector<KpSubTransit>>& entries() const { return m_entries; }
    QString failure() const { return m_failure; }
    int pageSearches() const { return m_pageSearches; }

    QTableWidget* listTable() const { return m_list; }
    QTableWidget* subTable() const { return m_subs; }
    QLabel* startLabel() const { return m_startLabel; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* editButton() const { return m_edit; }

private:
    void compute();
    void refresh();
    void fillList();
    void fillSubs();
    QString lordText(const std::vector<int>& lords) const;
    QString timeText(Moment instant) const;
    bool monthFirst() const;

    int m_point;
    KpLordCellStyle m_style;
    UpcomingTransitsSources m_sources;
    Moment m_start;
    int m_step = 0;
    std::map<int, Moment> m_startByStep;
    int m_selectedRow = 0;
    bool m_busy = false;
    bool m_pending = false;
    int m_generation = 0;
    int m_pageSearches = 0;
    std::optional<std::vector<KpSubTransit>> m_entries;
    QString m_failure;

    QToolButton* m_edit = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_listStatus = nullptr;
    QLabel* m_subStatus = nullptr;
    QTableWidget* m_list = nullptr;
    QTableWidget* m_subs = nullptr;
    NoticeArea* m_notices = nullptr;
};

// Puts the panel of `point` into a popup's empty area.
UpcomingTransitsPanel* fillUpcomingTransitsArea(QWidget* area, int point, const KpLordCellStyle& style);

} // namespace kelvora
