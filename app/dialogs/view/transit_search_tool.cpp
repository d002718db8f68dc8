/*
 * Lets the user pick a body, a date and four lords, then searches for the body's next entry into
 * the division those lords determine. The lords live in m_choice; after each change the four boxes
 * are refilled from it, and showState() brings the date, result and button up to date. Picking a
 * planet or date starts no search: calculateNextTransit() reads both when the button is pressed.
 * The search runs in that call and blocks until it returns or throws.
 */
#include "dialogs/view/transit_search_tool.h"

#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "astro/body_index.h"
#include "calculators/astronomy_calculators.h"
#include "common/failure_text.h"
#include "kp/transit_report.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

Q_LOGGING_CATEGORY(transitToolLog, "kelvora.transit.search")

constexpr int kWideWidth = 700;

const char* const kPlanetKeys[]
    = {"ascendant", "sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu", "ketu"};
// The index is the level number, shared with m_levels and the level choices in m_choice.
const char* const kLevelKeys[] = {"signLord", "starLord", "subLord", "sSubLord"};

// A lord from 0 (Sun) to 8 (Ketu) gives its translated name. Another number, or a body without a
// key, is shown as digits, so 13 reads "13".
QString lordName(int lord)
{
    const QString key = lord >= body::sun && lord <= body::ketu ? transitBodyKey(lord) : QString();
    return key.isEmpty() ? QString::number(lord) : translate(key);
}

} // namespace

TransitSettings programTransitSettings(const AppSettings& settings)
{
    const DefaultPlace place = applicationDefaultPlace();
    return transitSettingsOf(settings, place.latitude, place.longitude);
}

TransitSearchTool::TransitSearchTool(AstronomyToolEnvironment environment, Find find, QWidget* parent)
    : AstronomyToolDialog(
        QStringLiteral("transit"), QStringLiteral("transits"), kWideWidth, std::move(environment), parent)
    , m_find(std::move(find))
    , m_searchDate(now())
{
    setObjectName(QStringLiteral("transitSearchTool"));
    // Searches start on a whole second, as they also do after the now button.
    m_searchDate.microsecond = 0;
    // The default search builds its calculator on each call, so settings changed while the tool is
    // open apply to the next search.
    if (!m_find) {
        m_find = [this](int body, Moment from, int number) {
            BodyTransitCalculator calculator(body, programTransitSettings(settings()));
            return findKpSubdivisionEntry(calculator, from, number);
        };
    }
    m_planet = new QComboBox(this);
    m_planet->setObjectName(QStringLiteral("transitPlanet"));
    for (const char* key : kPlanetKeys) {
        // The untranslated key travels as item data, and bodyIndex() identifies the body by it,
        // whatever the display language.
        m_planet->addItem(translate(QLatin1String(key)), QLatin1String(key));
    }
    addCaptioned({{QStringLiteral("planet"), m_planet}});

    m_date = addButton(QStringLiteral("transitDateButton"));
    m_now = addButton(QStringLiteral("transitNowButton"));
    m_now->setText(translate(QStringLiteral("now")));
    connect(m_date, &QPushButton::clicked, this, &TransitSearchTool::chooseDate);
    connect(m_now, &QPushButton::clicked, this, [this] {
        m_searchDate = now();
        m_searchDate.microsecond = 0;
        showState();
    });
    std::vector<std::pair<QString, QWidget*>> dateRow {{QStringLiteral("date"), m_date}, {QString(), m_now}};
    if (large()) {
        m_calculate = addButton(QStringLiteral("transitCalculate"));
        m_calculate->setText(translate(QStringLiteral("calculate")));
        connect(m_calculate, &QPushButton::clicked, this, &TransitSearchTool::calculateNextTransit);
        dateRow.emplace_back(QString(), m_calculate);
    }
    addCaptioned(dateRow);

    std::vector<std::pair<QString, QWidget*>> levels;
    for (int level = 0; level < 4; ++level) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("transitLevel%1").arg(level));
        connect(box, &QComboBox::currentIndexChanged, this, [this, level, box](int index) {
            // Refilling a box changes its current index and fires this signal. Without the guard,
            // fillLevels() would call chooseLevel(), which calls fillLevels() again.
            if (m_filling) {
                return;
            }
            // The blank first entry carries no data, so choosing it passes no value and clears the
            // level.
            const QVariant value = box->itemData(index);
            chooseLevel(level, value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
        });
        m_levels[std::size_t(level)] = box;
        levels.emplace_back(QLatin1String(kLevelKeys[level]), box);
    }
    addCaptioned(levels);
    if (!large()) {
        m_calculate = addButton(QStringLiteral("transitCalculate"));
        m_calculate->setText(translate(QStringLiteral("calculate")));
        connect(m_calculate, &QPushButton::clicked, this, &TransitSearchTool::calculateNextTransit);
        body()->addWidget(m_calculate);
    }
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("transitResult"));
    QFont bold = m_result->font();
    bold.setBold(true);
    m_result->setFont(bold);
    addResult(QStringLiteral("nextTransit"), m_result);
    addFailureLine();
    finish();
    fillLevels();
    showState();
}

// Turns the selected key back into a body number by comparing it with each body's key. The
// ascendant is tested first because its number, 13, lies outside the loop's range of 0 to 8; an
// unmatched key falls back to the Sun.
int TransitSearchTool::bodyIndex() const
{
    const QString key = m_planet->currentData().toString();
    if (key == QLatin1String("ascendant")) {
        return body::ascendant;
    }
    for (int b = body::sun; b <= body::ketu; ++b) {
        if (transitBodyKey(b) == key) {
            return b;
        }
    }
    return body::sun;
}

void TransitSearchTool::chooseLevel(int level, std::optional<int> value)
{
    chooseTransitLevel(m_choice, level, value);
    // One choice can alter what the other levels offer, so all four boxes are rebuilt.
    fillLevels();
    showState();
}

void TransitSearchTool::fillLevels()
{
    m_filling = true;
    for (int level = 0; level < 4; ++level) {
        QComboBox* box = m_levels[std::size_t(level)];
        box->clear();
        box->addItem(QString());
        const std::vector<int> options = transitLevelOptions(m_choice, level);
        for (const int lord : options) {
            box->addItem(lordName(lord), lord);
        }
        const std::optional<int> chosen = m_choice.levelChoices[std::size_t(level)];
        // The blank entry shifts the options by one: with lords 3 and 5 on offer, a chosen 5
        // selects index 2. A chosen lord that is not on offer gives -1, which becomes the blank
        // entry at 0.
        box->setCurrentIndex(chosen ? std::max(0, box->findData(*chosen)) : 0);
        box->setEnabled(!options.empty());
    }
    m_filling = false;
}

void TransitSearchTool::showState()
{
    m_date->setText(toolDateText(m_searchDate.date));
    m_result->setText(m_nextTransitAt ? clockDateTimeText(*m_nextTransitAt) : QString());
    // Only the small layout disables the button until a division is determined; on the large one
    // calculateNextTransit() makes that check itself.
    if (!large()) {
        m_calculate->setEnabled(m_choice.chosenDivision.has_value());
    }
}

void TransitSearchTool::chooseDate()
{
    if (const auto picked = pickDate(siderealTimePickerRange(), m_searchDate.date)) {
        // A picked day starts at midnight, whereas the now button keeps the time of day.
        m_searchDate = LocalDateTime {*picked, 0, 0, 0, 0};
        showState();
    }
}

void TransitSearchTool::calculateNextTransit()
{
    if (!m_choice.chosenDivision) {
        qCWarning(transitToolLog) << "no sub-sub division chosen";
        return;
    }
    // A failure is shown in place of the result, which keeps its previous value.
    try {
        const Moment found = m_find(bodyIndex(), momentOfSystemLocal(m_searchDate), m_choice.chosenDivision->number);
        // Assigned only after the search has returned, so an exception leaves the earlier moment
        // untouched.
        m_nextTransitAt = systemLocalDateTime(found);
        showFailure(QString());
    } catch (...) {
        showFailure(kelvora::failureText(std::current_exception()));
    }
    showState();
}

} // namespace kelvora
