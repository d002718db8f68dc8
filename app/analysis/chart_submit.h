#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "analysis/chart_analysis.h"
#include "analysis/feature_runner.h"
#include "charts/chart_record.h"

// The submit of the new or modify chart dialog: completes the typed date and time, checks them,
// computes the chart's analysis under the guard of its feature kind and keeps it for the home
// screen, and puts a modified record back exactly as it was when the computation fails or is
// refused.

namespace kelvora {

struct ChartDialogFields {
    QString name;
    QString date; // in the user's order
    QString time;
    QString number; // horary and jamakol charts
    QString place;
    QString longitude;
    QString latitude;
    QString timeZone;
    QString dstOffset;
    QString phone;
    QString email;
};

struct ChartDialogState {
    ChartDialogFields fields;
    std::optional<qint64> pickedCityId;
    ChartKind kind = ChartKind::natal;
    std::shared_ptr<ChartRecord> modifying; // none for a new chart
    bool busy = false;
};

// What the dialog lends the submit.
struct ChartSubmitHooks {
    std::function<bool()> dialogShown;
    std::function<void()> validateFormFields; // shows every field's error text
    std::function<bool()> validateForm; // the number field of horary and jamakol charts
    std::function<void()> clearFocus;
    std::function<void()> redraw;
    std::function<void(int milliseconds)> wait;
    std::function<std::shared_ptr<const ChartAnalysis>(const std::shared_ptr<ChartRecord>&)> compute;
    std::function<void(const std::shared_ptr<ChartRecord>&)> complete; // the dialog's completion callback
    std::function<void()> close;
    std::function<void(const QString& key)> notice;
};

enum class ChartSubmitOutcome {
    ignored, // busy
    invalid, // a field did not pass its check
    refused, // another action of the kind was running, or the dialog went away
    cast, // computed and handed to the completion callback
    failed, // the computation failed; a modified record is as before
};

// Writes the fields into a record: the date in "dd/MM/yyyy", the number for charts other than
// natal, the picked city.
void writeChartFields(ChartRecord& record, const ChartDialogFields& fields, ChartKind kind,
    std::optional<qint64> cityId, bool monthFirst);

ChartSubmitOutcome submitChartDialog(ChartDialogState& state, const ChartSubmitHooks& hooks, bool monthFirst,
    ChartAnalysisCaches& caches = chartAnalysisCaches(), ProgressService& progress = ProgressService::instance(),
    FeatureActionGuard& guard = FeatureActionGuard::instance());

} // namespace kelvora
