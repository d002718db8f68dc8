#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"
#include "common/key_translator.h"
#include "settings/app_settings.h"

// The label and value texts of one chart string by its key (a member name of the natal, transit
// or annual string enumerations). One object shows one key; there is no template syntax.

namespace kelvora {

// A label is the translated label key and ":" (no blank); empty, without the colon, for a key
// that has no rule. `showLabel` is the flag given, passed through.
struct ChartStringValue {
    QString label;
    QString value;
    bool showLabel = true;

    friend bool operator==(const ChartStringValue&, const ChartStringValue&) = default;
};

// Which chart a string object is about: natal objects read the natal layer and its day details,
// transit objects the transit layer and its day, annual objects the annual layer and the annual
// return. The dasa and record keys read the birth whatever the family.
enum class ChartStringFamily { natal, transit, annual };

// The family of a stored string object type ("NatalStringWidget" …); natal for any other type.
ChartStringFamily chartStringFamilyOf(const QString& typeName);

// Everything an evaluation reads; it changes nothing.
struct ChartStringInputs {
    std::shared_ptr<const ChartAnalysis> analysis;
    std::shared_ptr<const ChartRecord> record;
    AppSettings settings;
    std::function<Moment()> localNow; // the present as the clock reads it; none: the system clock
    KeyTranslator translate; // none: the process-wide translation
};

// The label of a key with a rule; the value is empty while the analysis, the layer's day details
// or (for the record keys "personName", "nameDetails", "age", "siderealTime" and "dasaBalance")
// the record are missing, or when the record's texts do not read. The numerology keys read the
// record's birth date (and transit date); without a natal record their value is the text of
// "numNatalRequired".
ChartStringValue evaluateChartString(const QString& key, bool showLabel, const ChartStringInputs& inputs,
    ChartStringFamily family = ChartStringFamily::natal);

// Hours of the local mean time correction: the zone and daylight offsets ("+HH:MM") less the
// east longitude over 15. Local mean time is the clock time less it.
double localMeanTimeCorrection(const QString& zoneText, const QString& dstText, double eastLongitude);

// The present on this computer's clock, held as a moment.
Moment systemLocalNow();

} // namespace kelvora
