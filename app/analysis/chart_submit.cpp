#include "analysis/chart_submit.h"

#include <QDate>

#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"

namespace kelvora {

namespace {

void call(const std::function<void()>& hook)
{
    if (hook) {
        hook();
    }
}

std::optional<QString> textOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

void writeChartFields(
    ChartRecord& record, const ChartDialogFields& fields, ChartKind kind, std::optional<qint64> cityId, bool monthFirst)
{
    record.name = fields.name.trimmed();
    const auto date = dateOfField(fields.date, monthFirst);
    record.date = date ? dateFieldText(*date, false) : fields.date;
    record.time = fields.time;
    record.chartType = kind;
    record.number = kind == ChartKind::natal ? std::nullopt : std::optional<QString>(fields.number.trimmed());
    if (cityId) {
        record.cityId = *cityId;
    }
    record.longitude = fields.longitude.trimmed();
    record.latitude = fields.latitude.trimmed();
    record.timeZone = fields.timeZone.trimmed();
    record.dstOffset = fields.dstOffset.trimmed();
    record.phone = textOrNone(fields.phone);
    record.email = textOrNone(fields.email);
}

ChartSubmitOutcome submitChartDialog(ChartDialogState& state, const ChartSubmitHooks& hooks, bool monthFirst,
    ChartAnalysisCaches& caches, ProgressService& progress, FeatureActionGuard& guard)
{
    if (state.busy) {
        return ChartSubmitOutcome::ignored;
    }
    const QDate now = QDate::currentDate();
    const std::chrono::year_month_day today {std::chrono::year {now.year()},
        std::chrono::month {static_cast<unsigned>(now.month())}, std::chrono::day {static_cast<unsigned>(now.day())}};
    if (const auto date = parseDateText(state.fields.date, monthFirst, today)) {
        state.fields.date = *date;
    }
    if (const auto time = splitTimeText(state.fields.time)) {
        state.fields.time = *time;
    }
    if (!parseDateField(state.fields.date, monthFirst) || !parseTimeOfDayText(state.fields.time)) {
        call(hooks.validateFormFields);
        return ChartSubmitOutcome::invalid;
    }
    if (state.kind != ChartKind::natal && hooks.validateForm && !hooks.validateForm()) {
        return ChartSubmitOutcome::invalid;
    }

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
    const std::optional<ChartRecord> saved = modifying ? std::optional<ChartRecord>(*modifying) : std::nullopt;
    std::shared_ptr<ChartRecord> chart = modifying;
    const auto restore = [&] {
        if (chart) {
            caches.takePreparedAnalysis(chart);
        }
        if (modifying) {
            *modifying = *saved;
        }
    };

    ChartSubmitOutcome outcome = ChartSubmitOutcome::refused;
    try {
        const FeatureKind kind = modifying ? FeatureKind::modifyChart : FeatureKind::newChart;
        const bool done = guard.runOncePerKind(kind, [&] {
            if (!shown()) {
                return false;
            }
            if (!chart) {
                chart = std::make_shared<ChartRecord>();
                chart->id = newChartId();
            }
            writeChartFields(*chart, state.fields, state.kind, state.pickedCityId, monthFirst);
            if (!modifying) {
                ensureCloudMatch(*chart);
            }
            caches.keepPreparedAnalysis(chart, hooks.compute(chart));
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
        restore();
        if (shown() && hooks.notice) {
            hooks.notice(QStringLiteral("chartCalculationFailed"));
        }
        outcome = ChartSubmitOutcome::failed;
    }
    hold.close();
    if (shown()) {
        state.busy = false;
        call(hooks.redraw);
    }
    return outcome;
}

} // namespace kelvora
