/*
 * Holds the place, date and UTC offset of a panchang form and turns them into a calculation
 * request. Edits update the fields; recalculatePanchang then checks them, renews the offset from
 * the place's time zone, tries out the request and hands over to refreshPanchang with the runner.
 * `utcEditedManually` decides whether the zone or the typed offset counts. Loading state, results
 * and failures are stored here and announced through changed().
 */
#include "panchang_ui/panchang_inputs.h"

#include <QtConcurrent/QtConcurrentRun>

#include "charts/chart_moment.h"
#include "charts/date_time_fields.h"
#include "charts/ephemeris.h"
#include "charts/time_zone.h"
#include "common/errors.h"
#include "common/failure_text.h"
#include "kp/period_helpers.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

// `settings` may be null and `search` may be empty. The translations and the runner are held by
// reference and must outlive this object.
PanchangInputs::PanchangInputs(const AppSettings* settings, PlaceSearch search, TranslationService& translations,
    DailyPanchangRunner& runner, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_search(std::move(search))
    , m_translations(translations)
    , m_runner(runner)
{
}

bool PanchangInputs::monthFirst() const
{
    return m_settings != nullptr && m_settings->monthFirstDate;
}

// Needs at least three characters; shorter text gets a finished empty future, so callers handle
// one kind of answer.
QFuture<QList<Place>> PanchangInputs::placeSuggestions(const QString& text) const
{
    if (text.size() <= 2 || !m_search) {
        return QtFuture::makeReadyFuture(QList<Place>());
    }
    return m_search(text);
}

// Clearing the manual flag first lets the new place's zone set the offset again.
void PanchangInputs::choosePlace(const Place& place)
{
    utcEditedManually = false;
    selectedPlace = place;
    placeText = place.city.name;
    Q_EMIT changed();
    // Done here as well because recalculatePanchang may return at its field check before it renews
    // the offset.
    updateUtcOffsetFromPlace();
    recalculatePanchang();
}

// Text that differs from the chosen name drops the place, so no request uses a place the field no
// longer names. Typing the name again does not restore it.
void PanchangInputs::placeTextEdited(const QString& text)
{
    placeText = text;
    if (selectedPlace && text != selectedPlace->city.name) {
        selectedPlace.reset();
        Q_EMIT changed();
    }
}

void PanchangInputs::utcTextEdited(const QString& text)
{
    utcText = text;
    utcEditedManually = true;
}

// Takes the offset in force at noon of the entered date, so a zone with summer time can give
// different text in January and July. Without a place, zone or readable date the text stays as it
// is.
void PanchangInputs::updateUtcOffsetFromPlace()
{
    if (!selectedPlace || !selectedPlace->city.timeZoneId) {
        return;
    }
    const std::optional<LocalDateTime> noon = panchangDay(*this);
    if (!noon) {
        return;
    }
    try {
        const auto offset = zoneOffsetsAtLocal(*selectedPlace->city.timeZoneId, *noon).total();
        utcText = formatUtcOffset(offset);
        Q_EMIT changed();
    } catch (const KelvoraError&) {
        // A zone the time-zone database lacks leaves the offset as typed.
    }
}

// A missing place gives nullopt and is tested first; an unreadable date throws.
std::optional<PanchangRequest> PanchangInputs::panchangRequest() const
{
    if (!selectedPlace) {
        return std::nullopt;
    }
    const std::optional<LocalDateTime> noon = panchangDay(*this);
    if (!noon) {
        throw ArgumentError(QStringLiteral("Invalid date: ") + dateText);
    }
    const std::chrono::minutes offset = parseUtcOffset(utcText);
    PanchangRequest request;
    // Noon is fixed by the offset in the field, not by the zone. Chrono months and days convert
    // only to unsigned, hence the double casts.
    request.moment = momentOfCivilDate(static_cast<int>(noon->date.year()),
        static_cast<int>(static_cast<unsigned>(noon->date.month())),
        static_cast<int>(static_cast<unsigned>(noon->date.day())), std::chrono::hours {12},
        static_cast<int>(offset.count()));
    request.utcOffset = offset;
    request.latitude = selectedPlace->city.latitude;
    request.longitude = selectedPlace->city.longitude;
    if (m_settings != nullptr) {
        request.settings = *m_settings;
    }
    // A typed offset may disagree with the zone, so the zone name is then left out.
    if (!utcEditedManually) {
        request.timeZoneName = selectedPlace->city.timeZoneId;
    }
    request.sunriseDay = true;
    return request;
}

void PanchangInputs::recalculatePanchang()
{
    // A validator, when set, replaces the plain check that the date reads.
    if (validateFields ? !validateFields() : !panchangDay(*this)) {
        return;
    }
    if (!selectedPlace) {
        markWithoutPlace();
        return;
    }
    if (!utcEditedManually) {
        updateUtcOffsetFromPlace();
    }
    try {
        // A trial run: the result is dropped and only an exception matters.
        panchangRequest();
    } catch (...) {
        // An offset or date that does not read ends this request: an older one still running
        // must not apply its result over the message.
        ++refreshGeneration;
        // Starting to load clears the error text, so the message is set after this call; ending
        // the load keeps it.
        setLoading(true);
        errorText = failureText(std::current_exception());
        setLoading(false);
        return;
    }
    refreshPanchang(*this, m_runner);
}

void PanchangInputs::markWithoutPlace()
{
    errorText = m_translations.translate(QStringLiteral("selectPlace"));
    Q_EMIT changed();
}

void PanchangInputs::setLoading(bool loading)
{
    busy = loading;
    if (loading) {
        errorText.reset();
    }
    Q_EMIT changed();
}

// The label is taken when the result is applied, and is empty if the place has been dropped by
// then.
void PanchangInputs::applyPanchang(const DailyPanchang& panchang)
{
    day = panchang;
    placeLabel = selectedPlace ? std::optional<QString>(selectedPlace->city.name) : std::nullopt;
    Q_EMIT changed();
}

void PanchangInputs::applyPanchangFailure(const std::exception_ptr& failure)
{
    errorText = failureText(failure);
    Q_EMIT changed();
}

// Empty when the date does not read, so it also serves as the validity check.
std::optional<LocalDateTime> panchangDay(const PanchangInputs& inputs)
{
    const auto date = dateOfField(inputs.dateText, inputs.monthFirst());
    if (!date) {
        return std::nullopt;
    }
    return LocalDateTime {*date, 12, 0, 0, 0};
}

// Moves the date by `delta` days, backward when negative; a date that cannot be shifted leaves the
// form unchanged.
void stepPanchangDay(PanchangInputs& inputs, int delta)
{
    if (inputs.validateFields ? !inputs.validateFields() : !panchangDay(inputs)) {
        return;
    }
    // Read again because a custom validator may pass a date that does not parse.
    const std::optional<LocalDateTime> current = panchangDay(inputs);
    const auto next = current ? shiftedCivilDate(current->date, delta) : std::nullopt;
    if (!next) {
        return;
    }
    inputs.dateText = dateFieldText(*next, inputs.monthFirst());
    // Announced before recalculating, so the new date is signalled even if the calculation stops
    // early.
    Q_EMIT inputs.changed();
    inputs.recalculatePanchang();
}

} // namespace kelvora
