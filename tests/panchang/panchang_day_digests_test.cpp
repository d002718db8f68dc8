// Runs of consecutive days at several places and settings, each day's whole panchang (as its JSON)
// against the digest stored for it: a faster search, a shared record or a skipped library call
// that moved any moment by a microsecond shows here, naming the place and the day.
#include <map>
#include <memory>

#include <QCryptographicHash>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include "charts/time_zone.h"
#include "common/json.h"
#include "panchang/daily_panchang.h"
#include "panchang/daily_panchang_json.h"
#include "panchang/daily_panchang_runner.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

const QString kDigestFile = QStringLiteral(KELVORA_TEST_DATA "/panchang/day_digests.txt");

struct DayRun {
    const char* name;
    double latitude;
    double longitude;
    const char* zone; // empty: the fixed offset
    Microseconds offset;
    int year, month, day;
    int days;
    AyanamsaType ayanamsa;
    bool discCentre;
    bool refraction;
};

// Lunar new years, the Upakarma season, a southern summer, a latitude beyond the steady Ascendant,
// a daylight-saving change, and every kind of ayanamsa handling (fixed, sayana, another mode).
const DayRun kRuns[] = {
    {"ujjain", 23.1765, 75.7885, "", 5h + 30min, 2024, 3, 15, 30, AyanamsaType::lahiri, false, true},
    {"chennai", 13.0827, 80.2707, "Asia/Kolkata", 0h, 2024, 7, 28, 40, AyanamsaType::lahiri, false, true},
    {"london", 51.5074, -0.1278, "Europe/London", 0h, 2025, 3, 20, 20, AyanamsaType::lahiri, true, false},
    {"reykjavik", 64.1466, -21.9426, "Atlantic/Reykjavik", 0h, 2024, 6, 10, 8, AyanamsaType::lahiri, false, true},
    {"sydney", -33.8688, 151.2093, "Australia/Sydney", 0h, 2024, 12, 20, 15, AyanamsaType::raman, false, true},
    {"new_york", 40.7128, -74.006, "America/New_York", 0h, 2024, 10, 28, 12, AyanamsaType::krishnamurtiRefined, false,
        true},
    {"delhi_sayana", 28.6139, 77.209, "", 5h + 30min, 2023, 3, 15, 12, AyanamsaType::sayana, true, true},
};

// The request of a date as the dump makes it: the date's noon, taken at its sunrise.
PanchangRequest requestOf(const DayRun& run, int dayIndex)
{
    PanchangRequest request;
    request.latitude = run.latitude;
    request.longitude = run.longitude;
    request.sunriseDay = true;
    request.settings.panchangAyanamsaType = run.ayanamsa;
    request.settings.calcOnDiskCenter = run.discCentre;
    request.settings.allowForRefraction = run.refraction;
    const auto date
        = std::chrono::sys_days(std::chrono::year(run.year) / run.month / run.day) + std::chrono::days(dayIndex);
    const std::chrono::year_month_day ymd(date);
    request.utcOffset = run.offset;
    if (*run.zone != '\0') {
        request.timeZoneName = QString::fromLatin1(run.zone);
        request.utcOffset = zoneOffsetsAtLocal(*request.timeZoneName, LocalDateTime {ymd, 12, 0, 0, 0}).total();
    }
    request.moment = momentOfUtc(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                         static_cast<int>(static_cast<unsigned>(ymd.day())), 12)
        - request.utcOffset;
    return request;
}

QString digestOf(const DailyPanchang& day)
{
    const std::string text = jsonCompact(dailyPanchangToJson(day));
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().left(24));
}

std::map<QString, QString> storedDigests()
{
    std::map<QString, QString> digests;
    QFile file(kDigestFile);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList parts = in.readLine().split(QLatin1Char(' '));
            if (parts.size() == 2) {
                digests.emplace(parts[0], parts[1]);
            }
        }
    }
    return digests;
}

} // namespace

// The days of a run share their records and annual roles as the dump and the screens do, so the
// second day on reuses what the first found.
TEST(PanchangDayDigests, ConsecutiveDaysAtManyPlacesPrintWhatTheyPrintedBefore)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const std::map<QString, QString> stored = storedDigests();
    std::vector<std::pair<QString, QString>> actual;
    for (const DayRun& run : kRuns) {
        const auto records = std::make_shared<PanchangRecords>();
        AnnualRolesCache annualRoles;
        for (int i = 0; i < run.days; ++i) {
            PanchangContext context(requestOf(run, i), records);
            const DailyPanchang day = dailyPanchangTransitions(context, annualRoles);
            annualRoles.insert_or_assign(day.annualRoles.year, day.annualRoles);
            actual.emplace_back(QStringLiteral("%1/%2").arg(QLatin1String(run.name)).arg(i), digestOf(day));
        }
    }
    if (qEnvironmentVariableIntValue("KELVORA_UPDATE_GOLDEN") == 1) {
        QFile file(kDigestFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        QTextStream out(&file);
        for (const auto& [key, digest] : actual) {
            out << key << ' ' << digest << '\n';
        }
        return;
    }
    ASSERT_EQ(stored.size(), actual.size()) << "digests in " << kDigestFile.toStdString();
    for (const auto& [key, digest] : actual) {
        const auto found = stored.find(key);
        ASSERT_NE(found, stored.end()) << key.toStdString();
        EXPECT_EQ(found->second, digest) << "day " << key.toStdString();
    }
}

// The same days computed alone, each with fresh records on the calling thread, give the same
// digests: sharing and workers change nothing.
TEST(PanchangDayDigests, ADayAloneMatchesItsDigestInTheRun)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const std::map<QString, QString> stored = storedDigests();
    for (const auto& [runIndex, dayIndex] : {std::pair {0, 29}, {1, 17}, {4, 11}}) {
        const DayRun& run = kRuns[runIndex];
        PanchangContext context(requestOf(run, dayIndex));
        const DailyPanchang day = dailyPanchangTransitions(context);
        const QString key = QStringLiteral("%1/%2").arg(QLatin1String(run.name)).arg(dayIndex);
        const auto found = stored.find(key);
        ASSERT_NE(found, stored.end()) << key.toStdString();
        EXPECT_EQ(found->second, digestOf(day)) << "day " << key.toStdString();
    }
}
