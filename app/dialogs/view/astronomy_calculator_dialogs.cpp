/*
 * Runs three calculator dialogs: an ayanamsa for a date and time, the clock time of a ghati
 * duration at a city, and a city's local sidereal time. Each input handler first stores its value
 * in a member and then calls recompute(), which reads the members and the settings and writes the
 * result label. The ayanamsa and sidereal dialogs share the date, time and now buttons of
 * ClockReadingCalculator, whose handlers call back into their afterDatePick() and recompute().
 * Each dialog's constructor calls recompute() last, because it writes to widgets that must exist
 * by then.
 */
#include "dialogs/view/astronomy_calculator_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "astro/angle_format.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "dialogs/view/city_search_field.h"
#include "drawing/time_texts.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "tools_ui/input_formatters.h"

namespace kelvora {

namespace {

constexpr int kCalculatorWidth = 500;

// The result in its outlined box, as wide as the form.
QLabel* resultBox(const QString& objectName, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(12);
    // Lets the user mark the result with the mouse and copy it; a plain label does not allow that.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// Drops the fraction of a second, so a reading taken from now() starts on a full second:
// 10:15:42.73 becomes 10:15:42.
LocalDateTime wholeSeconds(LocalDateTime clock)
{
    clock.microsecond = 0;
    return clock;
}

} // namespace

// Only the reading is set here. The buttons come from addDateTimeNow(), which a derived
// constructor calls at the point where the row belongs in its form.
ClockReadingCalculator::ClockReadingCalculator(
    const QString& titleKey, const QString& helpTopic, AstronomyToolEnvironment environment, QWidget* parent)
    : AstronomyToolDialog(titleKey, helpTopic, kCalculatorWidth, std::move(environment), parent)
    , m_dateTime(wholeSeconds(now()))
{
}

// Must run before the first recompute(): showDateTime() writes to the date and time buttons
// without a null check.
void ClockReadingCalculator::addDateTimeNow()
{
    m_date = addButton(QStringLiteral("dateButton"));
    m_time = addButton(QStringLiteral("timeButton"));
    m_now = addButton(QStringLiteral("nowButton"));
    m_now->setText(translate(QStringLiteral("now")));
    connect(m_date, &QPushButton::clicked, this, &ClockReadingCalculator::chooseDate);
    connect(m_time, &QPushButton::clicked, this, &ClockReadingCalculator::chooseTime);
    connect(m_now, &QPushButton::clicked, this, [this] {
        // Replaces date and time together, without passing through afterDatePick().
        m_dateTime = wholeSeconds(now());
        recompute();
    });
    addCaptioned({{QStringLiteral("date"), m_date}, {QStringLiteral("time"), m_time}, {QString(), m_now}});
}

void ClockReadingCalculator::showDateTime()
{
    m_date->setText(toolDateText(m_dateTime.date));
    m_time->setText(toolTimeText(m_dateTime));
}

void ClockReadingCalculator::chooseDate()
{
    // A cancelled picker gives no value, so the reading and the shown result stay as they are.
    if (const auto picked = pickDate(siderealTimePickerRange(), m_dateTime.date)) {
        // The derived dialog decides what becomes of the time of day when the date changes.
        m_dateTime = afterDatePick(m_dateTime, *picked);
        recompute();
    }
}

void ClockReadingCalculator::chooseTime()
{
    // The picker works in hours and minutes; it opens with zero seconds, and only the hour and
    // minute of the answer are used.
    if (const auto picked = pickTime({m_dateTime.hour, m_dateTime.minute, 0})) {
        m_dateTime = siderealTimeAfterTimePick(m_dateTime, picked->hour, picked->minute);
        recompute();
    }
}

AyanamsaCalculator::AyanamsaCalculator(AstronomyToolEnvironment environment, QWidget* parent)
    : ClockReadingCalculator(
        QStringLiteral("ayanamsaCalculator"), QStringLiteral("ayanamsa"), std::move(environment), parent)
{
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QStringLiteral("ayanamsaKind"));
    for (const QString& name : ayanamsaKindNames()) {
        // The translated label is what the user sees; the untranslated name travels as item data,
        // so lookups do not depend on the language.
        m_kinds->addItem(translate(ayanamsaLabelKey(name)), name);
    }
    // `activated` fires only on a user's choice, so the setCurrentIndex() in setKindName() does
    // not call back into it.
    connect(
        m_kinds, &QComboBox::activated, this, [this](int index) { setKindName(m_kinds->itemData(index).toString()); });
    addCaptioned({{QStringLiteral("selectAyanasmaType"), m_kinds}});
    addDateTimeNow();
    m_value = resultBox(QStringLiteral("ayanamsaValue"), QFont::DemiBold, this);
    addResult(QStringLiteral("ayanamsa"), m_value);
    finish();
    recompute();
}

QString AyanamsaCalculator::valueText() const
{
    return m_value->text();
}

void AyanamsaCalculator::setKindName(const QString& kindName)
{
    m_kindName = kindName;
    const int index = m_kinds->findData(kindName);
    // A name that is not in the list leaves the combo box where it was, yet it is still the one
    // used for the calculation.
    if (index >= 0) {
        m_kinds->setCurrentIndex(index);
    }
    recompute();
}

LocalDateTime AyanamsaCalculator::afterDatePick(const LocalDateTime& current, std::chrono::year_month_day picked) const
{
    return ayanamsaAfterDatePick(current, picked);
}

void AyanamsaCalculator::recompute()
{
    // Comes before the calculation, so the buttons show the current reading even when an error
    // message takes the result's place.
    showDateTime();
    try {
        const double value = computeAyanamsaValue(ayanamsaKindOf(m_kindName), dateTime());
        m_value->setText(formatAngleDms(value, false, settings().showMilliSeconds));
    } catch (const KelvoraError& error) {
        m_value->setText(error.message());
    }
}

// The `environment` parameter has already been moved into the base when m_city is initialised, and
// it hides the accessor of the same name; `this->` reads the base's copy instead.
GhatiCalculator::GhatiCalculator(AstronomyToolEnvironment environment, QWidget* parent)
    : AstronomyToolDialog(
        QStringLiteral("ghatiCalculator"), QStringLiteral("ghati"), kCalculatorWidth, std::move(environment), parent)
    , m_city(this->environment().defaultCity)
    , m_date(now().date)
{
    m_cityField = makeCityField([this](const Place& place) {
        m_city = place;
        recompute();
    });
    // m_city already holds the default city, so only its name and region need showing; the
    // calculation waits until the remaining widgets exist.
    if (m_city) {
        m_cityField->setText(m_city->city.name);
        showCityRegion(m_city);
    }
    addCaptioned({{QStringLiteral("city"), cityBlock()}});
    m_dateButton = addButton(QStringLiteral("dateButton"));
    connect(m_dateButton, &QPushButton::clicked, this, &GhatiCalculator::chooseDate);
    m_ghati = new QLineEdit(ghatiDurationText(m_duration), this);
    m_ghati->setObjectName(QStringLiteral("ghatiField"));
    m_ghati->setPlaceholderText(translate(QStringLiteral("uiHHMMSS")));
    // `textEdited` is not emitted by setText(), so the correction written back in takeGhatiEdit()
    // cannot start the handler again.
    connect(m_ghati, &QLineEdit::textEdited, this, &GhatiCalculator::takeGhatiEdit);
    addCaptioned({{QStringLiteral("date"), m_dateButton}, {QStringLiteral("ghati"), m_ghati}});
    m_result = resultBox(QStringLiteral("ghatiResult"), QFont::Normal, this);
    addResult(QStringLiteral("time"), m_result);
    finish();
    recompute();
}

QString GhatiCalculator::resultText() const
{
    return m_result->text();
}

void GhatiCalculator::chooseCity(const Place& place)
{
    // m_city is not set here; it changes in the callback that the constructor gave to the city
    // field.
    m_cityField->choose(place);
}

void GhatiCalculator::chooseDate()
{
    if (const auto picked = pickDate(siderealTimePickerRange(), m_date)) {
        m_date = siderealTimeAfterDatePick(*picked).date;
        recompute();
    }
}

void GhatiCalculator::takeGhatiEdit(const QString& text)
{
    // Digits only, a ":" after each full pair, every full group above 59 held at 59.
    static const ClampingTimeFormatter formatter;
    const EditValue shown = formatter.formatEdit({}, EditValue::collapsed(text, static_cast<int>(text.size())));
    // Text that is already in shape is left alone, since setText() would move the cursor to the
    // end and clear the undo history.
    if (shown.text != text) {
        m_ghati->setText(shown.text);
        m_ghati->setCursorPosition(shown.caret());
    }
    // Parses the formatted text, so the duration matches what the field shows.
    m_duration = parseGhatiDuration(shown.text);
    recompute();
}

void GhatiCalculator::recompute()
{
    m_dateButton->setText(toolDateText(m_date));
    // Without a city there are no coordinates to calculate with; the date button is up to date by
    // now and the result label keeps its text.
    if (!m_city) {
        return;
    }
    try {
        const LocalDateTime clock = ghatiToClockTime(m_date, m_city->city.longitude, m_city->city.latitude,
            m_city->city.timeZoneId.value_or(QString()), m_duration, solarEventOptionsOf(settings()));
        m_result->setText(clockDateTimeText(clock));
    } catch (const SolarEventUnavailableError&) {
        // A missing solar event gets a translated text of its own; other KelvoraErrors show the
        // message they carry.
        m_result->setText(translate(QStringLiteral("solarEventUnavailable")));
    } catch (const KelvoraError& error) {
        m_result->setText(error.message());
    }
}

// The environment's default city is not taken over here, so the first recompute() shows the date
// and time and leaves the result until a city is chosen.
SiderealTimeCalculator::SiderealTimeCalculator(AstronomyToolEnvironment environment, QWidget* parent)
    : ClockReadingCalculator(
        QStringLiteral("siderealTimeCalculator"), QStringLiteral("sidereal-time"), std::move(environment), parent)
{
    m_cityField = makeCityField([this](const Place& place) {
        m_city = place;
        recompute();
    });
    addCaptioned({{QStringLiteral("city"), cityBlock()}});
    addDateTimeNow();
    m_result = resultBox(QStringLiteral("siderealResult"), QFont::DemiBold, this);
    addResult(QStringLiteral("siderealTime"), m_result);
    finish();
    recompute();
}

QString SiderealTimeCalculator::resultText() const
{
    return m_result->text();
}

void SiderealTimeCalculator::chooseCity(const Place& place)
{
    m_cityField->choose(place);
}

// Ignores the current reading: the new one depends on the picked date alone, whereas
// AyanamsaCalculator passes both on.
LocalDateTime SiderealTimeCalculator::afterDatePick(const LocalDateTime&, std::chrono::year_month_day picked) const
{
    return siderealTimeAfterDatePick(picked);
}

void SiderealTimeCalculator::recompute()
{
    showDateTime();
    if (!m_city) {
        return;
    }
    try {
        const double hours
            = computeLocalSiderealTime(dateTime(), m_city->city.timeZoneId.value_or(QString()), m_city->city.longitude);
        m_result->setText(formatHoursHms(hours, settings().showMilliSeconds));
    } catch (const KelvoraError& error) {
        m_result->setText(error.message());
    }
}

} // namespace kelvora
