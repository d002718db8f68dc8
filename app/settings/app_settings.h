#pragma once

#include <QString>

#include "common/json.h"
#include "settings/settings_enums.h"

namespace kelvora {

// The user's calculation and display settings. One record is process-wide (`globalSettings`);
// the settings dialog replaces it as a whole. Field names are the stored keys.
struct AppSettings {
    ChartStyle chartType = ChartStyle::southIndian;
    QString language = QStringLiteral("en");
    bool monthFirstDate = false; // dates shown "MM/dd/yyyy" instead of "dd/MM/yyyy"
    bool showDateTimePickers = false;
    QString documentFontFamily = QStringLiteral("Roboto");
    double minimumFontSize = 10;
    double maximumFontSize = 20;
    bool allowDifferentFontSizes = false;
    QString printFooter;
    QString printHeader;
    bool showMilliSeconds = false;
    NodeType rahuKetu = NodeType::meanNode;
    DasaYearLength daysInDasa = DasaYearLength::days365;
    HouseSystem houseSystemVedic = HouseSystem::sripati;
    HouseSystem houseSystemKP = HouseSystem::placidus;
    bool calcOnDiskCenter = false;
    bool allowForRefraction = false;
    DasaPoortham dasaPoortham = DasaPoortham::points12;
    LagnaInTransit lagnaInTransit = LagnaInTransit::lagnaAtTimeOfEvent;
    AyanamsaType ayanamsaType = AyanamsaType::krishnamurtiRefined;
    AyanamsaType panchangAyanamsaType = AyanamsaType::lahiri; // never `custom`
    JamakolRingMethod jamakolRingMethod = JamakolRingMethod::fixedSixClock;
    JamakolUdayamMethod jamakolUdayamMethod = JamakolUdayamMethod::equalSolarHalf;
    JamakolArudamMethod jamakolArudamMethod = JamakolArudamMethod::clockMinutes;
    JamakolMaandiMethod jamakolMaandiMethod = JamakolMaandiMethod::sunOffset;
    bool jamakolFunctionalSigns = true;
    bool geocentricLatitude = false;
    HouseInDigbala houseInDigbala = HouseInDigbala::useCusp;
    MercuryNature mercInDrigbala = MercuryNature::maleficIfWithMalefic;
    MercuryNature mercInPakshabala = MercuryNature::maleficIfWithMalefic;
    KarakaScheme karakas = KarakaScheme::karaka7NoRahu;
    NodeType varshaPhala = NodeType::trueNode;
    JupiterDrikBala jupiterDrikBala = JupiterDrikBala::fullWeight;
    VirgoRashiPinda virgoRashiPinda = VirgoRashiPinda::points5;
    AshtakavargaType ashtakVargaType = AshtakavargaType::parashara;
    ExpForPadas expForPadas = ExpForPadas::falseVal;
    int cityId = 133210; // places database id of the default place
    int cuspalOrder1 = 1;
    int cuspalOrder2 = 0;
    int cuspalOrder3 = 2;
    int cuspalOrder4 = 3;
    bool cuspalElimination = false;
    int userDefinedStartYear = 291;
    int userDefinedStartMonth = 4;
    int userDefinedStartDay = 14;
    double userDefinedStartAyan = 0;
    double ayanDiffOffset = 0;
    bool useMeanSolarReturn = false; // a stored map without the key reads true

    bool operator==(const AppSettings&) const = default;
};

// A record with the values of a first run.
AppSettings newSettings();

// Reads a stored settings map. A missing required enumeration, a non-text or unknown member name
// in one, or a present value of the wrong JSON type fails with TypeError or ArgumentError; so
// does an integer outside the range of its field and an angle that `isSettingsAngle` refuses.
AppSettings settingsFromJson(const Json& map);

// Whether "userDefinedStartAyan" or "ayanDiffOffset" may hold these degrees: a finite value within
// ±360. Far larger ones lose every digit when a longitude is reduced to the circle (an offset of
// 1e308 put every body at 64°). The settings pages refuse what this refuses.
bool isSettingsAngle(double degrees);

// The 48 keys in their stored order, enumerations by member name.
Json settingsToJson(const AppSettings& settings);

// The process-wide settings: filled at start-up, replaced by the settings dialog.
AppSettings& globalSettings();

} // namespace kelvora
