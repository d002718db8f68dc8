#pragma once

#include <functional>

#include <QWidget>

#include "common/moment.h"
#include "settings_ui/view/quick_panels.h"
#include "tools_ui/view/date_time_text_field.h"

class QPushButton;

namespace kelvora {

// The toolbar's "timebar" panel: the active chart's own date and time and its transit moment,
// each a date field, a time field and a "now" button; Enter in any field applies all four. The
// transit fields show the clock at the chart's transit offsets.
class AstronomyToolsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kWidthWithPickers = 560;

    // `environment` is what the fields read (settings, local clock, pickers); `now` the present
    // moment, the program's present (`presentInstant`) when empty.
    AstronomyToolsPanel(QuickPanelServices services, std::function<void()> closePanel,
        DateTimeFieldEnvironment environment = {}, std::function<Moment()> now = {}, QWidget* parent = nullptr);

    DateTimeTextField* chartDateField() const { return m_chartDate; }
    DateTimeTextField* chartTimeField() const { return m_chartTime; }
    DateTimeTextField* transitDateField() const { return m_transitDate; }
    DateTimeTextField* transitTimeField() const { return m_transitTime; }
    QPushButton* chartNowButton() const { return m_chartNow; }
    QPushButton* transitNowButton() const { return m_transitNow; }

    // Completes the four texts and, when all are valid, writes the chart's date and time and its
    // transit moment, closes the panel and announces the chart again; else the rejected fields
    // show their message and the chart stays. True when applied.
    bool applyChartAndTransitTimes();
    void setChartTimeToNow();
    void setTransitTimeToNow();

private:
    bool monthFirst() const;

    QuickPanelServices m_services;
    std::function<void()> m_closePanel;
    std::function<Moment()> m_now;
    DateTimeTextField* m_chartDate;
    DateTimeTextField* m_chartTime;
    DateTimeTextField* m_transitDate;
    DateTimeTextField* m_transitTime;
    QPushButton* m_chartNow;
    QPushButton* m_transitNow;
};

} // namespace kelvora
