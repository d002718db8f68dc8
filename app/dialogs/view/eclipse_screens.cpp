/*
 * Shows eclipses from a start date as cards, with one class serving the local solar, lunar and
 * global solar lists. Changes of date, count or city are stored in members and then lead to
 * search(), which fills m_local or m_phases according to m_list and has showEclipseCards() rebuild
 * the cards from them. A KelvoraError empties both vectors and puts its message in the failure
 * line. The inputs, failure line and card list come from the base class's helpers and must exist
 * before the first search.
 */
#include "dialogs/view/eclipse_screens.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "astro/angle_format.h"
#include "calculators/astronomy_calculators.h"
#include "charts/chart_record.h"
#include "common/errors.h"
#include "dialogs/view/city_search_field.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kListWidth = 600;

const char* titleOf(EclipseList list)
{
    switch (list) {
    case EclipseList::localSolar:
        return "localSolarEclipses";
    case EclipseList::lunar:
        return "lunarEclipses";
    case EclipseList::globalSolar:
        return "solarEclipses";
    }
    // Reached only for a value outside the enumerators. The switch has no default, which lets
    // compilers warn when a new list is added without a title.
    return "";
}

QString timeText(const std::optional<Moment>& time)
{
    // A missing time becomes an empty text, which lets a phase without a known end still be shown.
    return time ? formatEclipseTime(*time) : QString();
}

QString heading(const QString& kindKey)
{
    return translate(kindKey) + QLatin1Char(' ') + translate(QStringLiteral("eclipse"));
}

} // namespace

EclipseListScreen::EclipseListScreen(EclipseList list, AstronomyToolEnvironment environment, QWidget* parent)
    : AstronomyToolDialog(
        QLatin1String(titleOf(list)), QStringLiteral("eclipses"), kListWidth, std::move(environment), parent)
    , m_list(list)
    , m_startDate(now().date)
{
    m_dateButton = addButton(QStringLiteral("dateButton"));
    connect(m_dateButton, &QPushButton::clicked, this, &EclipseListScreen::chooseDate);
    // The field takes its text from m_count before textChanged is connected below, so filling it
    // does not start a search while the screen is half built.
    m_countField = new QLineEdit(QString::number(m_count), this);
    m_countField->setObjectName(QStringLiteral("countField"));
    m_countField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (large()) {
        m_countField->setFixedWidth(60);
    }
    connect(m_countField, &QLineEdit::textChanged, this, &EclipseListScreen::takeCount);
    addCaptioned({{QStringLiteral("fromDate"), m_dateButton}, {QStringLiteral("noOfEclipses"), m_countField}});
    if (list == EclipseList::localSolar) {
        // The callback uses m_cityField, which is assigned when makeCityField() returns, so it
        // must not run before then. It stores the city ahead of search(), because the local search
        // is skipped without one.
        m_cityField = makeCityField([this](const Place& place) {
            m_city = place;
            m_cityField->setText(placeOneLineText(place));
            search();
        });
        addCaptioned({{QStringLiteral("city"), cityBlock()}});
    }
    addCalculateButton([this] { search(); });
    addFailureLine();
    addCardList(large() ? 400 : 200);
    finish();
    // Comes last because search() writes to the date button, the failure line and the card list.
    // The local list stays empty at this point, as no city has been chosen yet.
    search();
}

void EclipseListScreen::chooseCity(const Place& place)
{
    // The lunar and global lists have no city field, so the call does nothing there.
    if (m_cityField) {
        m_cityField->choose(place);
    }
}

void EclipseListScreen::chooseDate()
{
    const DatePickerRange range = eclipsePickerRange();
    // A cancelled picker leaves both the date and the current list as they were.
    if (const auto picked = pickDate(range, m_startDate)) {
        m_startDate = *picked;
        search();
    }
}

void EclipseListScreen::takeCount(const QString& text)
{
    // Text that is no whole number keeps the count, and the list with it.
    if (const auto count = eclipseCountOfText(text)) {
        m_count = *count;
        // textChanged fires on each edit, so typing 12 into an empty field passes through 1 and
        // searches for that first.
        search();
    }
}

void EclipseListScreen::search()
{
    // The caption is refreshed here, so the first search and a newly picked date both update it
    // without code of their own.
    m_dateButton->setText(toolDateText(m_startDate));
    QString failure;
    try {
        switch (m_list) {
        case EclipseList::localSolar:
            if (m_city) {
                // GeoPosition takes the longitude before the latitude; swapping them would still
                // compile.
                const GeoPosition place {m_city->city.longitude, m_city->city.latitude, 0};
                m_local = searchLocalSolarEclipses(m_startDate, m_count, place);
            }
            break;
        case EclipseList::lunar:
            m_phases = searchLunarEclipses(m_startDate, m_count);
            break;
        case EclipseList::globalSolar:
            m_phases = searchGlobalSolarEclipses(m_startDate, m_count);
            break;
        }
    } catch (const KelvoraError& error) {
        // Results of an earlier search are dropped, so that old cards do not stay beside the
        // message. Exceptions of other types are not caught here.
        failure = error.message();
        m_local.clear();
        m_phases.clear();
    }
    // Runs after success as well as failure, so the failure line follows the latest search.
    showFailure(failure);
    showEclipseCards();
}

void EclipseListScreen::showEclipseCards()
{
    const bool fraction = settings().showMilliSeconds;
    std::vector<QFrame*> made;
    if (m_list == EclipseList::localSolar) {
        for (const LocalEclipseInfo& eclipse : m_local) {
            std::vector<std::pair<QString, QString>> rows {{QStringLiteral("visible"), translate(eclipse.visibleKey)},
                {QStringLiteral("maximum"), formatEclipseTime(eclipse.maximum)}};
            for (std::size_t i = 0; i < eclipse.contacts.size(); ++i) {
                if (eclipse.contacts[i]) {
                    // The number comes from the position in contacts, not from the rows shown. If
                    // only the first and fourth are present, the rows are contact1 and contact4.
                    rows.emplace_back(QStringLiteral("contact%1").arg(i + 1), formatEclipseTime(*eclipse.contacts[i]));
                }
            }
            rows.emplace_back(QStringLiteral("magnitude"), shortestDecimalText(eclipse.magnitude));
            rows.emplace_back(QStringLiteral("ratio"), shortestDecimalText(eclipse.diameterRatio));
            rows.emplace_back(QStringLiteral("obstruction"), shortestDecimalText(eclipse.obscuration));
            rows.emplace_back(QStringLiteral("diaOfShadow"),
                translateWithArgs(QStringLiteral("uiDistanceKm"), {shortestDecimalText(eclipse.shadowDiameterKm)}));
            rows.emplace_back(QStringLiteral("altitudeOfSun"), formatAngleDms(eclipse.sunAltitude, true, fraction));
            rows.emplace_back(
                QStringLiteral("elongationOfMoon"), formatAngleDms(eclipse.moonElongation, true, fraction));
            made.push_back(resultCard(heading(eclipse.kindKey), rows, 150));
        }
    } else {
        // The order of the labels has to match the order of the pairs in phaseTimes, because the
        // loop below joins them by index.
        const QStringList labels = m_list == EclipseList::lunar
            ? QStringList {QStringLiteral("partial"), QStringLiteral("total"), QStringLiteral("penumbral")}
            : QStringList {QStringLiteral("begin"), QStringLiteral("total"), QStringLiteral("centerLine")};
        for (const EclipsePhases& eclipse : m_phases) {
            std::vector<std::pair<QString, QString>> rows {
                {QStringLiteral("maximum"), formatEclipseTime(eclipse.maximum)}};
            for (int pair = 0; pair < 3; ++pair) {
                // phaseTimes holds begin and end side by side: pair 1 reads entries 2 and 3, pair
                // 2 entries 4 and 5. A phase without a begin gets no row; one without an end shows
                // its begin followed by " - ".
                const auto& begin = eclipse.phaseTimes[static_cast<std::size_t>(2 * pair)];
                if (begin) {
                    rows.emplace_back(labels[pair],
                        timeText(begin) + QStringLiteral(" - ")
                            + timeText(eclipse.phaseTimes[static_cast<std::size_t>(2 * pair + 1)]));
                }
            }
            made.push_back(resultCard(heading(eclipse.kindKey), rows, 100));
        }
    }
    showCards(made);
}

} // namespace kelvora
