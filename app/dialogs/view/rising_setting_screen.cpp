/*
 * Computes risings and settings from a start date and shows them in a table or on cards.
 * recompute() does the whole pass: it reads date, place and settings afresh, stores the results in
 * m_rows, turns them into m_texts and draws from those texts. The constructor, the calculate
 * button and a newly picked date all lead to it. Whether m_table was created decides how the rows
 * are drawn, so the choice is made once, at construction.
 */
#include "dialogs/view/rising_setting_screen.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "astro/angle_format.h"
#include "calculators/astronomy_calculators.h"
#include "calculators/eclipse_search.h"
#include "common/errors.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kPanelWidth = 700;
const QString kMissing = QStringLiteral("—");

// GeoPosition is filled with the longitude first and the latitude second; swapping them would move
// the place.
GeoPosition programDefaultPlace()
{
    const DefaultPlace place = applicationDefaultPlace();
    return {place.longitude, place.latitude, 0};
}

} // namespace

RisingSettingScreen::RisingSettingScreen(AstronomyToolEnvironment environment, QWidget* parent)
    : AstronomyToolDialog(
        QStringLiteral("risingSetting"), QStringLiteral("rise-set"), kPanelWidth, std::move(environment), parent)
    , m_startDate(now().date)
{
    m_dateButton = addButton(QStringLiteral("dateButton"));
    connect(m_dateButton, &QPushButton::clicked, this, &RisingSettingScreen::chooseDate);
    addCaptioned({{QStringLiteral("fromDate"), m_dateButton}});
    addCalculateButton([this] { recompute(); });
    addFailureLine();
    if (large()) {
        m_table = new QTableWidget(0, 6, this);
        m_table->setObjectName(QStringLiteral("riseSetTable"));
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->verticalHeader()->hide();
        // The order matches the texts that recompute() puts in each row, so a column moved here
        // must move there too. The first "degree" belongs to the rising, the second to the
        // setting.
        const char* headers[] = {"planet", "rising", "degree", "setting", "degree", "akas"};
        const int widths[] = {80, 150, 80, 150, 80, 100};
        for (int column = 0; column < 6; ++column) {
            m_table->setHorizontalHeaderItem(column, new QTableWidgetItem(translate(QLatin1String(headers[column]))));
            m_table->setColumnWidth(column, widths[column]);
        }
        body()->addWidget(m_table, 1);
    } else {
        addCardList(200);
    }
    finish();
    // Comes last because it writes to the date button, the failure line and the table or card list
    // set up above.
    recompute();
}

QStringList RisingSettingScreen::rowTexts(int row) const
{
    // With seven rows, 0 to 6 give their texts, while -1 and 7 give an empty list. The sign is
    // checked before the cast to an unsigned index.
    return row >= 0 && row < static_cast<int>(m_texts.size()) ? m_texts[static_cast<std::size_t>(row)] : QStringList();
}

void RisingSettingScreen::chooseDate()
{
    // A picker closed without a date leaves the earlier date and results as they are.
    if (const auto picked = pickDate(eclipsePickerRange(), m_startDate)) {
        m_startDate = *picked;
        recompute();
    }
}

void RisingSettingScreen::recompute()
{
    m_dateButton->setText(toolDateText(m_startDate));
    // A place function given in the environment wins and is asked on each run; otherwise the
    // program's default place is used.
    const GeoPosition place = environment().defaultPlace ? environment().defaultPlace() : programDefaultPlace();
    QString failure;
    try {
        m_rows = computeRisingSetting(m_startDate, settings(), place);
    } catch (const KelvoraError& error) {
        failure = error.message();
        // Otherwise the rows of the previous run would stand beside the new failure. With no rows,
        // no texts are built and the table shrinks to zero rows.
        m_rows.clear();
    }
    showFailure(failure);
    const bool fraction = settings().showMilliSeconds;
    const auto time = [](const std::optional<Moment>& t) { return t ? formatEclipseTime(*t) : kMissing; };
    const auto degree
        = [&](const std::optional<double>& d) { return d ? formatAngleDms(*d, false, fraction) : kMissing; };
    m_texts.clear();
    for (const RiseSetInfo& info : m_rows) {
        // Positions matter: the table columns, the card fields and rowTexts() all rely on this
        // order. A missing value becomes a dash, so each row has six texts.
        m_texts.push_back({translate(info.bodyKey), time(info.riseTime), degree(info.riseLongitude), time(info.setTime),
            degree(info.setLongitude), info.akasHours ? formatAngleDms(*info.akasHours, true, fraction) : kMissing});
    }
    if (m_table) {
        m_table->setRowCount(static_cast<int>(m_texts.size()));
        for (int row = 0; row < static_cast<int>(m_texts.size()); ++row) {
            for (int column = 0; column < 6; ++column) {
                auto* item = new QTableWidgetItem(m_texts[static_cast<std::size_t>(row)][column]);
                if (column == 0) {
                    QFont font = item->font();
                    font.setWeight(QFont::DemiBold);
                    item->setFont(font);
                }
                // The table owns the item and deletes the one it replaces, so repeated runs do not
                // pile up items.
                m_table->setItem(row, column, item);
            }
        }
        return;
    }
    std::vector<QFrame*> made;
    for (const QStringList& texts : m_texts) {
        made.push_back(resultCard(texts[0],
            {{QStringLiteral("rising"), texts[1]}, {QStringLiteral("riseDegree"), texts[2]},
                {QStringLiteral("setting"), texts[3]}, {QStringLiteral("setDegree"), texts[4]},
                {QStringLiteral("akas"), texts[5]}},
            110));
    }
    showCards(made);
}

} // namespace kelvora
