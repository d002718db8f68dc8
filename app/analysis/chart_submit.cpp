/*
 * Carries a chart dialog's typed texts through completion, checks and computation into a chart
 * record. The submit first normalises the fields in the dialog state, then writes them into the
 * record and computes inside the guard, and keeps the analysis in the caches before the completion
 * hook receives the chart. A modified record is changed in place, so a copy taken beforehand is
 * what undoes a failed or refused attempt. Because hooks may let the dialog go away, its presence
 * is asked again after the longer steps.
 */
#include "analysis/chart_submit.h"

#include "analysis/application_default_place.h"
#include "charts/chart_coordinates.h"
#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"
#include "charts/time_zone.h"
#include "common/errors.h"
#include "kp/period_helpers.h"

namespace kelvora {

namespace {

// Calling an empty `std::function` throws, so hooks that may be left out go through here.
void call(const std::function<void()>& hook)
{
    if (hook) {
        hook();
    }
}

// Text of blanks only counts as none, so an optional contact field is stored as absent and not as
// an empty string.
std::optional<QString> textOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

int chartNumberRangeMax(ChartKind kind)
{
    switch (kind) {
    case ChartKind::natal:
        return 0;
    case ChartKind::horary249:
        return 249;
    case ChartKind::horary2193:
        return 2193;
    case ChartKind::horary19689:
        return 19689;
    case ChartKind::jamakol:
        return 108;
    }
    // Reached only by a value outside the enumerators. A maximum of 0 makes `chartNumberValid`
    // refuse every number, as it does for natal charts.
    return 0;
}

bool chartNumberValid(const QString& text, ChartKind kind)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number >= 1 && number <= chartNumberRangeMax(kind);
}

std::optional<ZoneOffsetTexts> zoneOffsetTextsFor(const QString& zoneName, const QString& dateText,
    const QString& timeText, bool monthFirst, std::chrono::year_month_day today)
{
    const auto date = dateOfField(dateText, monthFirst);
    // The date is rewritten day first whatever the user's order, because it is parsed again
    // together with the time below.
    const QString stored = dateFieldText(date.value_or(today), false);
    const QString time = parseTimeOfDayText(timeText) ? timeText : QStringLiteral("00:00:00");
    const auto moment = parseDateTimeText(stored, time);
    if (!moment) {
        return std::nullopt;
    }
    try {
        return ZoneOffsetTexts {formatUtcOffset(standardOffsetOfZone(zoneName, *moment)),
            formatUtcOffset(daylightOffsetOfZone(zoneName, *moment))};
    } catch (const ArgumentError&) {
        // The callers leave the offset texts as they are when they get none. Other exceptions pass
        // through.
        return std::nullopt;
    }
}

void applyPickedCity(ChartDialogState& state, const Place& place, bool monthFirst, std::chrono::year_month_day today)
{
    ChartDialogFields& fields = state.fields;
    fields.place = place.city.name;
    fields.longitude = shortestDecimalText(place.city.longitude);
    fields.latitude = shortestDecimalText(place.city.latitude);
    state.pickedCityId = place.city.id;
    state.pickedZone = place.city.timeZoneId;
    // Lets the submit compute the offsets again from the new city's zone. For a city without a
    // zone `pickedZone` is now empty, so the offset texts stay as they were both here and at the
    // submit.
    state.offsetTyped = false;
    if (place.city.timeZoneId) {
        if (const auto offsets
            = zoneOffsetTextsFor(*place.city.timeZoneId, fields.date, fields.time, monthFirst, today)) {
            fields.timeZone = offsets->timeZone;
            fields.dstOffset = offsets->dstOffset;
        }
    }
}

void writeChartFields(
    ChartRecord& record, const ChartDialogFields& fields, ChartKind kind, std::optional<qint64> cityId, bool monthFirst)
{
    record.name = fields.name.trimmed();
    record.sex = fields.sex.trimmed();
    const auto date = dateOfField(fields.date, monthFirst);
    // A date that does not parse is stored as typed; `submitChartDialog` has rejected such a date
    // before it calls this.
    record.date = date ? dateFieldText(*date, false) : fields.date;
    record.time = fields.time.trimmed();
    record.inGhatis = fields.inGhatis;
    record.chartType = kind;
    // Clears the number a record may still hold from another kind when it becomes natal.
    record.number = kind == ChartKind::natal ? std::nullopt : std::optional<QString>(fields.number.trimmed());
    if (cityId) {
        record.cityId = *cityId;
    }
    record.longitude = fields.longitude.trimmed();
    record.latitude = fields.latitude.trimmed();
    record.timeZone = fields.timeZone.trimmed();
    record.dstOffset = fields.dstOffset.trimmed();
    record.address = textOrNone(fields.address);
    record.phone = textOrNone(fields.phone);
    record.whatsapp = textOrNone(fields.fax);
    record.email = textOrNone(fields.email);
}

ChartSubmitOutcome submitChartDialog(ChartDialogState& state, const ChartSubmitHooks& hooks, bool monthFirst,
    ChartAnalysisCaches& caches, ProgressService& progress, FeatureActionGuard& guard)
{
    // The hooks called below may run dialog code, so a second submit can arrive before the first
    // one returns.
    if (state.busy) {
        return ChartSubmitOutcome::ignored;
    }
    const std::chrono::year_month_day today = nowAtApplicationDefaultPlace().date;
    // Completed texts go back into the state, so the checks, the offsets and the record all use
    // the same values. Text that cannot be completed stays for the check below to reject.
    if (const auto date = parseDateText(state.fields.date, monthFirst, today)) {
        state.fields.date = *date;
    }
    if (const auto time = splitTimeText(state.fields.time)) {
        state.fields.time = *time;
    }
    // A coordinate beyond its limit would make a chart whose file can never be read again.
    const bool coordinates = coordinateTextWithin(state.fields.longitude, kLongitudeLimit)
        && coordinateTextWithin(state.fields.latitude, kLatitudeLimit);
    if (!parseDateField(state.fields.date, monthFirst) || !parseTimeOfDayText(state.fields.time) || !coordinates) {
        call(hooks.validateFormFields);
        return ChartSubmitOutcome::invalid;
    }
    if (state.kind != ChartKind::natal && hooks.validateForm && !hooks.validateForm()) {
        return ChartSubmitOutcome::invalid;
    }
    // A date moved into another season since the city was chosen gets that season's offsets.
    if (state.pickedZone && !state.offsetTyped) {
        if (const auto offsets
            = zoneOffsetTextsFor(*state.pickedZone, state.fields.date, state.fields.time, monthFirst, today)) {
            state.fields.timeZone = offsets->timeZone;
            state.fields.dstOffset = offsets->dstOffset;
        }
    }

    // Evaluated anew at each use, since the answer can change during the wait or the computation.
    // Without the hook the dialog counts as shown.
    const auto shown = [&] { return !hooks.dialogShown || hooks.dialogShown(); };
    call(hooks.clearFocus);
    ProgressHold hold = beginProgressHold(progress);
    state.busy = true;
    call(hooks.redraw);
    if (hooks.wait) {
        hooks.wait(30);
    }

    // A plain copy keeps everything, the view state included, for putting the record back.
    const std::shared_ptr<ChartRecord> modifying = state.modifying;
    // Must be copied before `writeChartFields` overwrites the record. `restore` assigns the copy
    // back into the same object, so everyone sharing the pointer sees the old values again.
    const std::optional<ChartRecord> saved = modifying ? std::optional<ChartRecord>(*modifying) : std::nullopt;
    std::shared_ptr<ChartRecord> chart = modifying;
    const auto restore = [&] {
        // `chart` is still null when a new chart fails before its record is made. Taking the
        // prepared analysis and dropping it keeps a later refresh from finding the result of an
        // abandoned attempt.
        if (chart) {
            caches.takePreparedAnalysis(chart);
        }
        if (modifying) {
            *modifying = *saved;
        }
    };

    // Stands unless the chart is cast or something throws: it covers the guard turning the action
    // down and the dialog going away.
    ChartSubmitOutcome outcome = ChartSubmitOutcome::refused;
    try {
        const FeatureKind kind = modifying ? FeatureKind::modifyChart : FeatureKind::newChart;
        const bool done = guard.runOncePerKind(kind, [&] {
            if (!shown()) {
                return false;
            }
            if (!chart) {
                // A modified chart keeps the city it has; a new one needs a chosen city.
                if (!state.pickedCityId) {
                    // Thrown inside the `try`, so it ends in the same restore and notice as a
                    // failed computation.
                    throw ArgumentError(QStringLiteral("selectPlace"));
                }
                chart = std::make_shared<ChartRecord>();
                chart->id = newChartId();
            }
            writeChartFields(*chart, state.fields, state.kind, state.pickedCityId, monthFirst);
            if (!modifying) {
                ensureCloudMatch(*chart);
            }
            caches.keepPreparedAnalysis(chart, hooks.compute(chart));
            // False when the dialog went away during the computation, which sends the caller into
            // `restore`.
            return shown();
        });
        if (!done) {
            restore();
        } else if (shown()) {
            if (hooks.complete) {
                hooks.complete(chart);
            }
            call(hooks.close);
            outcome = ChartSubmitOutcome::cast;
        }
    } catch (...) {
        // Exceptions from the completion or close hook arrive here too. The record is put back
        // before the notice, so whatever the notice redraws shows the old values.
        restore();
        if (shown() && hooks.notice) {
            hooks.notice(QStringLiteral("chartCalculationFailed"));
        }
        outcome = ChartSubmitOutcome::failed;
    }
    // The progress hold ends on every path, while the state and the redraw are touched only if the
    // dialog is still there.
    hold.close();
    if (shown()) {
        state.busy = false;
        call(hooks.redraw);
    }
    return outcome;
}

} // namespace kelvora
