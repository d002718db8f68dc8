#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "analysis/chart_analysis.h"
#include "analysis/feature_runner.h"
#include "charts/chart_record.h"
#include "charts/place.h"

// The submit of the new or modify chart dialog: completes the typed date and time, checks them,
// computes the chart's analysis under the guard of its feature kind and keeps it for the home
// screen, and puts a modified record back exactly as it was when the computation fails or is
// refused.

namespace kelvora {

struct ChartDialogFields {
    QString name;
    QString sex; // "Male" or "Female", or the word a chart file holds
    QString date; // in the user's order
    QString time;
    QString number; // horary and jamakol charts
    QString place;
    QString longitude;
    QString latitude;
    QString timeZone;
    QString dstOffset;
    QString address;
    QString phone;
    QString fax; // kept in the record's `whatsapp`
    QString email;
    bool inGhatis = false; // the dialog shows no control: kept as the chart had it
};

struct ChartDialogState {
    ChartDialogFields fields;
    std::optional<qint64> pickedCityId;
    std::optional<QString> pickedZone; // the picked city's time zone, when it has one
    bool offsetTyped = false; // the user typed an offset since the last city choice
    ChartKind kind = ChartKind::natal;
    std::shared_ptr<ChartRecord> modifying; // none for a new chart
    bool busy = false;
};

// What the dialog lends the submit.
struct ChartSubmitHooks {
    std::function<bool()> dialogShown;
    std::function<void()> validateFormFields; // shows every field's error text: date, time, coordinates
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

// The largest number of a chart kind's numbering (the smallest is 1); 0 for natal charts.
int chartNumberRangeMax(ChartKind kind);
// True when the trimmed text reads as a whole number from 1 to the kind's largest.
bool chartNumberValid(const QString& text, ChartKind kind);

struct ZoneOffsetTexts {
    QString timeZone; // the standard offset, "+HH:MM"
    QString dstOffset; // the daylight-saving part
};

// The offsets of a zone for the moment the fields give: the date in stored form when it is valid
// in the user's order (else `today`), the time when it is "HH:mm:ss" (else midnight). None for a
// zone the database does not know.
std::optional<ZoneOffsetTexts> zoneOffsetTextsFor(const QString& zoneName, const QString& dateText,
    const QString& timeText, bool monthFirst, std::chrono::year_month_day today);

// A city chosen from the suggestions: its name, coordinates and offsets go into the fields and it
// becomes the picked city, forgetting an offset typed before.
void applyPickedCity(ChartDialogState& state, const Place& place, bool monthFirst, std::chrono::year_month_day today);

// Writes the trimmed fields into a record: the date in "dd/MM/yyyy", the number for charts other
// than natal, the picked city (without one the record keeps its own city id and coordinates).
void writeChartFields(ChartRecord& record, const ChartDialogFields& fields, ChartKind kind,
    std::optional<qint64> cityId, bool monthFirst);

// Completes and checks the texts (the date, the time, and coordinates that read as degrees within
// ±180 and ±90), computes the offsets again for the entered moment unless one was typed, and
// casts. A new chart without a picked city fails like a failed computation.
ChartSubmitOutcome submitChartDialog(ChartDialogState& state, const ChartSubmitHooks& hooks, bool monthFirst,
    ChartAnalysisCaches& caches = chartAnalysisCaches(), ProgressService& progress = ProgressService::instance(),
    FeatureActionGuard& guard = FeatureActionGuard::instance());

} // namespace kelvora
