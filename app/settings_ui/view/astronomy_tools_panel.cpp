/*
 * Shows and edits the active chart's date and time and its transit moment through four text
 * fields. The constructor fills the fields, and each change to the chart runs through
 * applyChartAndTransitTimes: a submitted field calls it directly, and a now button first writes
 * the present into its own pair of fields. That method completes the texts, checks them, writes
 * the chart, closes the panel and only then announces the chart. The field texts hold the entry
 * between these steps, so nothing reaches the chart until all four are valid.
 */
#include "settings_ui/view/astronomy_tools_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/astronomy_calculators.h"
#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"
#include "common/view/help_button.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_apply.h"
#include "settings_ui/transit_clock.h"

namespace kelvora {

namespace {

// "HH:mm:ss" of a text `parseTimeOfDayText` accepted.
ClockTime clockOfText(const QString& text)
{
    // A part the text lacks reads as 0, since value() gives an empty string past the end: "14:05"
    // becomes 14, 5, 0.
    const QStringList parts = text.split(QLatin1Char(':'));
    return {parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt()};
}

// No completion leaves the text as typed, so the checks that follow see the user's own entry.
void complete(DateTimeTextField& field, const std::optional<QString>& completion)
{
    if (completion) {
        field.setText(*completion);
    }
}

} // namespace

AstronomyToolsPanel::AstronomyToolsPanel(QuickPanelServices services, std::function<void()> closePanel,
    DateTimeFieldEnvironment environment, std::function<Moment()> now, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_closePanel(std::move(closePanel))
    , m_now(now ? std::move(now) : std::function<Moment()>(presentInstant))
{
    setObjectName(QStringLiteral("astronomyToolsPanel"));
    const AppSettings& settings = environment.settings ? *environment.settings : globalSettings();
    // The picker setting is read once here: the panel is 560 wide with pickers and 500 without.
    setFixedWidth(settings.showDateTimePickers ? kWidthWithPickers : kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(new HelpButton(QStringLiteral("astronomy-tools"), this), 0, Qt::AlignRight);

    m_chartDate = new DateTimeTextField(true, environment, this);
    m_chartTime = new DateTimeTextField(false, environment, this);
    m_transitDate = new DateTimeTextField(true, environment, this);
    m_transitTime = new DateTimeTextField(false, environment, this);
    m_chartDate->setObjectName(QStringLiteral("chartDateField"));
    m_chartTime->setObjectName(QStringLiteral("chartTimeField"));
    m_transitDate->setObjectName(QStringLiteral("transitDateField"));
    m_transitTime->setObjectName(QStringLiteral("transitTimeField"));
    m_chartNow = new QPushButton(translate(QStringLiteral("now")), this);
    m_transitNow = new QPushButton(translate(QStringLiteral("now")), this);
    m_chartNow->setObjectName(QStringLiteral("chartNowButton"));
    m_transitNow->setObjectName(QStringLiteral("transitNowButton"));

    const auto addRow = [this, column](const char* subject, DateTimeTextField* date, DateTimeTextField* time,
                            QPushButton* nowButton) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* label = new QLabel(translate(QString::fromLatin1(subject)) + QLatin1Char(' ')
                + translate(QStringLiteral("date")) + QLatin1Char(':'),
            this);
        QFont font = label->font();
        font.setPixelSize(16);
        font.setBold(true);
        label->setFont(font);
        label->setFixedWidth(100);
        row->addWidget(label);
        date->setFixedWidth(120);
        row->addWidget(date);
        row->addWidget(time, 1);
        nowButton->setFlat(true);
        row->addWidget(nowButton);
        column->addLayout(row);
    };
    addRow("chart", m_chartDate, m_chartTime, m_chartNow);
    addRow("transit", m_transitDate, m_transitTime, m_transitNow);

    // Null both when the services carry no active-chart holder and when the holder has no chart.
    // The chart fields are then not filled, while the transit fields still get the present.
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    const bool mf = monthFirst();
    if (chart) {
        // A stored date that cannot be converted is shown as stored rather than dropped, so the
        // user can correct it.
        m_chartDate->setText(storedDateToDisplayDate(chart->date, mf).value_or(chart->date));
        m_chartTime->setText(chart->time);
    }
    const ChartViewState view = chart ? chart->view : ChartViewState {};
    // A chart without a transit moment of its own starts at the present one.
    const LocalDateTime transit = transitClockReading(view, view.transitDate.value_or(m_now()));
    m_transitDate->setText(dateFieldText(transit.date, mf));
    m_transitTime->setText(toolTimeText(transit));

    for (DateTimeTextField* field : {m_chartDate, m_chartTime, m_transitDate, m_transitTime}) {
        field->setOnSubmitted([this](const QString&) { applyChartAndTransitTimes(); });
    }
    connect(m_chartNow, &QPushButton::clicked, this, &AstronomyToolsPanel::setChartTimeToNow);
    connect(m_transitNow, &QPushButton::clicked, this, &AstronomyToolsPanel::setTransitTimeToNow);
}

bool AstronomyToolsPanel::monthFirst() const
{
    return m_chartDate->monthFirst();
}

bool AstronomyToolsPanel::applyChartAndTransitTimes()
{
    const bool mf = monthFirst();
    // One day, taken from the chart date field's clock, serves both dates, so partial entries are
    // completed against the same day.
    const auto today = m_chartDate->now().date;
    complete(*m_chartDate, parseDateText(m_chartDate->text(), mf, today));
    complete(*m_chartTime, splitTimeText(m_chartTime->text()));
    complete(*m_transitDate, parseDateText(m_transitDate->text(), mf, today));
    complete(*m_transitTime, splitTimeText(m_transitTime->text()));
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    // Read again from the fields, because the completion above may have replaced the typed texts.
    const auto chartDate = dateOfField(m_chartDate->text(), mf);
    const auto transitDate = dateOfField(m_transitDate->text(), mf);
    if (!chartDate || !transitDate || !parseTimeOfDayText(m_chartTime->text())
        || !parseTimeOfDayText(m_transitTime->text())) {
        validateDateTimeFields(this);
        return false;
    }
    // Valid entries without a chart end here: no message is shown and the panel stays open.
    if (!chart) {
        return false;
    }
    // The stored date is day first whatever order the field shows: April 3 entered month first is
    // stored with the 3 ahead of the 4.
    chart->date = dateFieldText(*chartDate, false);
    chart->time = m_chartTime->text();
    const ClockTime clock = clockOfText(m_transitTime->text());
    chart->view.transitDate
        = transitMomentAfterEntry(chart->view, LocalDateTime {*transitDate, clock.hour, clock.minute, clock.second, 0});
    // The panel may go with the close: keep what the announcement needs.
    auto* activeChart = m_services.activeChart;
    if (m_closePanel) {
        m_closePanel();
    }
    // The pointer is not null here, since a chart was found through it above. Members must not be
    // used from here on, because closing may have destroyed the panel.
    reannounceActiveChart(*activeChart);
    return true;
}

// The chart's present comes from the date field's clock, while the transit button converts m_now
// to the transit clock. Applying covers all four fields, so an invalid transit entry also keeps
// the new chart time from being written.
void AstronomyToolsPanel::setChartTimeToNow()
{
    const LocalDateTime now = m_chartDate->now();
    m_chartDate->setText(dateFieldText(now.date, monthFirst()));
    m_chartTime->setText(toolTimeText(now));
    applyChartAndTransitTimes();
}

void AstronomyToolsPanel::setTransitTimeToNow()
{
    // The present moment as the transit clock shows it.
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    const LocalDateTime now = transitClockReading(chart ? chart->view : ChartViewState {}, m_now());
    m_transitDate->setText(dateFieldText(now.date, monthFirst()));
    m_transitTime->setText(toolTimeText(now));
    // This comes last because a successful apply closes the panel and may destroy it.
    applyChartAndTransitTimes();
}

} // namespace kelvora
