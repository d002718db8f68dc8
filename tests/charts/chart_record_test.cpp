/*
 * Checks how chart records travel between JSON and memory, how birth data is reduced to a
 * fingerprint for cloud matching, and how a chart's local date, time and offsets become a UTC
 * moment. Most tests start from one small valid chart or birth data map, spoil or vary a single
 * key, and look at what the reader makes of it. Chart keys of a wrong shape fail with TypeError,
 * while revision versions and ids, offsets, dates and times that do not fit fail with
 * ArgumentError. Several tests compare the message too, since the kind of error alone would not
 * tell which check refused the input.
 */
#include <gtest/gtest.h>

#include "charts/chart_moment.h"
#include "charts/chart_record.h"
#include "common/errors.h"
#include "support/hostile_json.h"

using namespace kelvora;

namespace {

// A chart file as the program writes it, with every optional key present.
const char* const kStoredChart = R"({
  "id": "3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b",
  "cloudGuid": "guid-1",
  "cloudRevision": "rev-7",
  "cloudScope": "scope",
  "cloudMatch": {"name": "Old Name", "date": "01/01/2000", "time": "00:10:00", "sex": "Male", "cityId": 5,
                 "longitude": "77.2", "latitude": "28.6", "timeZone": "+05:30", "dstOffset": "+00:00",
                 "inGhatis": false},
  "name": "  Ravi  Kumar ",
  "sex": "Male",
  "chartType": "horary2193",
  "number": "1024",
  "date": "01/01/2000",
  "time": "00:10:00",
  "inGhatis": true,
  "cityId": 133210,
  "longitude": "77.2090",
  "latitude": "28.6139",
  "timeZone": "+05:30",
  "dstOffset": "+00:00",
  "address": "Delhi",
  "phone": null,
  "whatsapp": null,
  "email": "r@example.com",
  "rotation": 3
})";

// Leaves out the number, inGhatis, the rotation, the contacts and the cloud keys, which the reader
// accepts as absent. Each call parses afresh, so a test may change its copy freely.
Json minimalChart()
{
    return parseJson(std::string(R"({"id": "a", "name": "N", "sex": "Female", "chartType": "natal",
        "date": "15/07/1985", "time": "01:00:00", "cityId": 7, "longitude": "77.2", "latitude": "28.6",
        "timeZone": "+05:30", "dstOffset": "+00:00"})"));
}

// The ten keys of a cloudMatch snapshot. Name and longitude are parameters because the fingerprint
// tests vary their spelling; a test that needs another key changed sets it on the returned map.
Json birthData(const char* name, const char* longitude)
{
    Json map = Json::object();
    map["name"] = name;
    map["date"] = "01/01/2000";
    map["time"] = "00:10:00";
    map["sex"] = "Male";
    map["cityId"] = 1;
    map["longitude"] = longitude;
    map["latitude"] = "28.6";
    map["timeZone"] = "+05:30";
    map["dstOffset"] = "+00:00";
    map["inGhatis"] = false;
    return map;
}

} // namespace

TEST(ChartRecordJson, ChartFileRoundTripKeepsValuesAndKeyOrder)
{
    const Json stored = parseJson(std::string(kStoredChart));
    const ChartRecord record = chartRecordFromJson(stored);
    EXPECT_EQ(record.chartType, ChartKind::horary2193);
    EXPECT_EQ(record.name, QStringLiteral("  Ravi  Kumar ")); // nothing trimmed on reading
    EXPECT_EQ(record.number, QStringLiteral("1024"));
    EXPECT_FALSE(record.phone.has_value());
    EXPECT_EQ(record.rotation, 3);
    EXPECT_TRUE(record.inGhatis);

    const Json written = chartRecordToJson(record);
    // Comparing the printed texts checks the order of the keys as well as their values.
    EXPECT_EQ(jsonPretty(written), jsonPretty(stored));
    EXPECT_EQ(chartRecordFromJson(written), record);
}

TEST(ChartRecordJson, WriterLeavesOutNoneCloudFieldsAndWritesNoneContactsAsNull)
{
    ChartRecord record = chartRecordFromJson(minimalChart());
    // Reading a chart without a snapshot fills one in from its birth data, so it has to be taken
    // away again before the writer can be seen leaving it out.
    record.cloudMatch.reset();
    const Json written = chartRecordToJson(record);
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) {
        keys.push_back(it.key());
    }
    const std::vector<std::string> expected
        = {"id", "name", "sex", "chartType", "number", "date", "time", "inGhatis", "cityId", "longitude", "latitude",
            "timeZone", "dstOffset", "address", "phone", "whatsapp", "email", "rotation"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(written["number"].is_null());
    EXPECT_TRUE(written["email"].is_null());
}

TEST(ChartRecordJson, AbsentKeysTakeTheirDefaults)
{
    Json stored = minimalChart();
    // An unknown name of a kind is read as natal, whereas a chartType that is no text at all is
    // refused, as the cases of the next test show.
    stored["chartType"] = "horoscope";
    const ChartRecord record = chartRecordFromJson(stored);
    EXPECT_EQ(record.chartType, ChartKind::natal);
    EXPECT_FALSE(record.inGhatis);
    EXPECT_EQ(record.rotation, 1);
    EXPECT_FALSE(record.cloudGuid.has_value());

    // The snapshot of a chart stored before cloud matching is its own birth data, absent keys null.
    ASSERT_TRUE(record.cloudMatch.has_value());
    EXPECT_EQ((*record.cloudMatch)["name"], "N");
    EXPECT_EQ((*record.cloudMatch)["cityId"], 7);
    // The record's own inGhatis has defaulted to false, but the snapshot has null: it mirrors the
    // keys as stored, not the record after its defaults.
    EXPECT_TRUE((*record.cloudMatch)["inGhatis"].is_null());
    EXPECT_EQ(record.cloudMatch->size(), 10u);
    EXPECT_TRUE(chartRecordToJson(record).contains("cloudMatch"));
}

TEST(ChartRecordJson, WrongOrMissingRequiredKeysFailWithTypeError)
{
    // One key is spoilt at a time, in required and optional keys alike. Nothing is converted: the
    // text "7" is no city id, 7.5 is not cut to 7, and a coordinate must be a text even when the
    // number itself would do.
    const std::pair<const char*, Json> cases[] = {
        {"id", Json(nullptr)},
        {"name", Json(5)},
        {"cityId", Json("7")},
        {"cityId", Json(7.5)},
        {"chartType", Json(0)},
        {"longitude", Json(77.2)},
        {"inGhatis", Json("true")},
        {"rotation", Json("1")},
        {"cloudGuid", Json(1)},
        {"cloudMatch", Json("x")},
        {"number", Json(12)},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        Json stored = minimalChart();
        stored[key] = value;
        EXPECT_THROW(chartRecordFromJson(stored), TypeError);
    }
    Json missing = minimalChart();
    missing.erase("dstOffset");
    EXPECT_THROW(chartRecordFromJson(missing), TypeError);
    EXPECT_THROW(chartRecordFromJson(Json::array()), TypeError);
}

TEST(ChartRecordJson, ValuesThatWrapOrPoisonAreRefusedWithTheReadersMessage)
{
    // As they arrive from a file: the integers as parsed, the coordinates as texts.
    const std::pair<const char*, const char*> refused[] = {
        {"cityId", "18446744073709551615"},
        {"rotation", "9223372036854775808"},
        {"longitude", R"("720")"},
        {"longitude", R"("181")"},
        {"longitude", R"("1e9")"},
        {"longitude", R"(" -180.5 ")"},
        {"longitude", R"("nan")"},
        {"latitude", R"("90.01")"},
        {"latitude", R"("-inf")"},
    };
    // 18446744073709551615 is 2^64 - 1 and would wrap to -1 in a signed 64-bit integer;
    // 9223372036854775808 is 2^63, one past the largest. " -180.5 " shows that blanks around a
    // number do not hide it from the range check. A nan compares false with both limits, so a
    // plain "below or above" test would let it pass.
    for (const auto& [key, value] : refused) {
        SCOPED_TRACE(value);
        Json stored = minimalChart();
        stored[key] = parseJson(std::string(value));
        try {
            chartRecordFromJson(stored);
            ADD_FAILURE() << "read";
        } catch (const TypeError& e) {
            // A coordinate's sentence names the field and its limits.
            const QString expected = QLatin1String(key) == QLatin1String("longitude")
                ? QStringLiteral("Longitude must lie between -180 and 180 degrees.")
                : QLatin1String(key) == QLatin1String("latitude")
                ? QStringLiteral("Latitude must lie between -90 and 90 degrees.")
                : QStringLiteral("Invalid type for ") + QLatin1String(key);
            EXPECT_EQ(e.message(), expected);
        }
    }
    // The edges read, and a text that is no number is kept for the calculation to refuse.
    const std::pair<const char*, const char*> kept[] = {
        {"cityId", "-9223372036854775808"},
        {"rotation", "9223372036854775807"},
        {"longitude", R"("-180")"},
        {"longitude", R"(" 180.0 ")"},
        {"longitude", R"("77° E")"},
        {"latitude", R"("90")"},
        {"latitude", R"("")"},
    };
    // The integers are the two ends of the signed 64-bit range. Writing the record back must give
    // the stored value unchanged, so " 180.0 " keeps its blanks although it was read as a number
    // for the range check.
    for (const auto& [key, value] : kept) {
        SCOPED_TRACE(value);
        Json stored = minimalChart();
        stored[key] = parseJson(std::string(value));
        EXPECT_EQ(chartRecordToJson(chartRecordFromJson(stored))[key], stored[key]);
    }
}

TEST(ChartRecordJson, HugeAndDeepChartFilesFailOrReadWithoutCrashing)
{
    QByteArray wide = test::objectWithKeys(80000);
    // Joins two objects into one: the first loses its closing brace, and the chart's text, less
    // its opening brace, follows after a comma. The chart's keys thus come after 80000 unknown
    // ones, which the reader passes over.
    wide.chop(1);
    wide += "," + QByteArray::fromStdString(jsonCompact(minimalChart())).mid(1);
    EXPECT_EQ(chartRecordFromJson(parseJson(wide)).name, QStringLiteral("N"));
    // The same keys without the chart's own fail for want of the required ones, not for their
    // number.
    EXPECT_THROW(chartRecordFromJson(parseJson(test::objectWithKeys(80000))), TypeError);

    QByteArray deep = QByteArray::fromStdString(jsonCompact(minimalChart()));
    deep.chop(1);
    // The chopped brace makes room for one more key; the two braces at the end close cloudMatch
    // and the chart. Parsing and reading both stand inside the try, so the depth limit may be met
    // in either.
    deep += R"(,"cloudMatch":{"x":)" + test::nestedLists(100000) + "}}";
    try {
        chartRecordFromJson(parseJson(deep));
        ADD_FAILURE() << "read";
    } catch (const TypeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("JSON nesting exceeds limit."));
    }
}

TEST(ChartRecord, EnsureCloudMatchKeepsTheFirstSnapshot)
{
    ChartRecord record = chartRecordFromJson(minimalChart());
    // Reading has already made a snapshot, so it is removed to let ensureCloudMatch take one
    // itself.
    record.cloudMatch.reset();
    ensureCloudMatch(record);
    ASSERT_TRUE(record.cloudMatch.has_value());
    EXPECT_EQ(*record.cloudMatch, birthDataMap(record));

    record.name = QStringLiteral("Edited");
    // The second call finds a snapshot and leaves it, so it still has "N" after the chart was
    // renamed.
    ensureCloudMatch(record);
    EXPECT_EQ((*record.cloudMatch)["name"], "N");
    // 36 characters is the length of a UUID's text without braces: 32 hexadecimal digits and 4
    // hyphens.
    EXPECT_EQ(newChartId().size(), 36);
}

TEST(BirthDataFingerprint, IgnoresSpellingDetails)
{
    const QString reference = birthDataFingerprint(birthData("Ravi Kumar", "77.2"));
    // A SHA-256 digest has 32 bytes, hence 64 hexadecimal digits, in lower case.
    EXPECT_EQ(reference.size(), 64);
    EXPECT_EQ(reference, reference.toLower());
    // The name is trimmed, its inner runs of blanks become one space and its letters go to lower
    // case; 77.2000 becomes 77.2. Both spellings then give the same text to hash.
    EXPECT_EQ(birthDataFingerprint(birthData("  RAVI   kumar\t", "77.2000")), reference);
    EXPECT_NE(birthDataFingerprint(birthData("Ravi Kumara", "77.2")), reference);

    // cityId takes no part; only a true inGhatis counts.
    Json otherCity = birthData("Ravi Kumar", "77.2");
    otherCity["cityId"] = 99;
    EXPECT_EQ(birthDataFingerprint(otherCity), reference);
    Json ghatiText = birthData("Ravi Kumar", "77.2");
    // The text "true" counts as false here, so the digest stays that of the reference; the chart
    // reader refuses such a value outright.
    ghatiText["inGhatis"] = "true";
    EXPECT_EQ(birthDataFingerprint(ghatiText), reference);
    ghatiText["inGhatis"] = true;
    EXPECT_NE(birthDataFingerprint(ghatiText), reference);
}

TEST(BirthDataFingerprint, CanonicalTextAndDigest)
{
    // echo -n '["ravi kumar","01/01/2000","00:10:00","male","77.2","28.6","+05:30","+00:00",false]' | sha256sum
    EXPECT_EQ(birthDataFingerprint(birthData("Ravi Kumar", "77.20")),
        QStringLiteral("5d2aa4dd88e33dc8d912f0d4073084ed255cb6c2fdebc21a7bc12e16818621c4"));
    // echo -n '["ravi kumar","01/02/1990","10:20:30","male","77.2","28.6","+05:30","0",false]' | sha256sum
    // (a numeric latitude takes part as its shortest text); another zone gives another digest:
    // echo -n '["ravi kumar","01/02/1990","10:20:30","male","77.2","28.6","+05:45","0",false]' | sha256sum
    const struct {
        const char* timeZone;
        const char* digest;
    } digests[] = {
        {"+05:30", "18591baf320714ffb3f0e90daa0ac4bd5b21fd9b9536809226b80341ae579456"},
        {"+05:45", "ef0ce3a3f52c939290b1990b2de72f345deae3ea9f581bb3a4b10a29e7ec61ad"},
    };
    for (const auto& d : digests) {
        SCOPED_TRACE(d.timeZone);
        // There is no cityId, as it takes no part. Normalizing turns the name into "ravi kumar"
        // and 77.20 into 77.2, while the offset "0" goes in as it stands, not as "+00:00".
        Json map = Json::object({{"name", "  Ravi   Kumar "}, {"date", "01/02/1990"}, {"time", "10:20:30"},
            {"sex", "Male"}, {"longitude", "77.20"}, {"latitude", 28.6}, {"timeZone", d.timeZone}, {"dstOffset", "0"},
            {"inGhatis", false}});
        EXPECT_EQ(birthDataFingerprint(map), QLatin1String(d.digest));
    }

    const struct {
        const char* longitude;
        const char* normalized;
    } cases[] = {
        {"77.2090", "77.209"},
        {"77", "77.0"},
        {"-0.50", "-0.5"},
        {"+12.5e1", "125.0"},
        {"77E", "77e"},
        {" 77.2 ", "77.2"},
        {"1e-7", "1e-7"},
        {"", ""},
    };
    // A text that reads as a number is rewritten in its shortest form, with ".0" when it is whole:
    // "+12.5e1" is 125 and becomes "125.0". "77E" has an exponent sign without digits, so it is no
    // number and is merely put in lower case like other text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(
            normalizedBirthText(birthData("x", c.longitude), QStringLiteral("longitude")), QLatin1String(c.normalized));
    }
    Json numeric = birthData("x", "0");
    // A JSON number gives the same text as the string "77" above, so the two ways of storing a
    // coordinate do not part the fingerprints.
    numeric["longitude"] = 77.0;
    EXPECT_EQ(normalizedBirthText(numeric, QStringLiteral("longitude")), QStringLiteral("77.0"));
    EXPECT_EQ(normalizedBirthText(numeric, QStringLiteral("missing")), QString());
}

TEST(ShortestDecimalText, ShortestRoundTripWithPointZero)
{
    const std::pair<double, const char*> cases[] = {
        {77.209, "77.209"},
        {77.0, "77.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-180.0, "-180.0"},
        {0.0, "0.0"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-7"},
    };
    // The text has the fewest digits that read back as the same double: 0.1 + 0.2 is not the
    // double 0.3, so it needs all seventeen. Whole values gain ".0", but not in the exponent form,
    // where 1e21 is "1e+21".
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortestDecimalText(value), QLatin1String(text));
    }
}

TEST(ChartRevision, ReadsAnEntryAndItsMatchingFingerprint)
{
    Json entry = parseJson(std::string(R"({"version": 2, "id": "rev-1", "chartId": "c1", "parents": ["rev-0"],
        "deviceName": "Desk", "data": null})"));
    entry["matching"] = birthData("Ravi Kumar", "77.2");
    ChartRevision revision = chartRevisionFromJson(entry);
    EXPECT_EQ(revision.parents, QStringList {QStringLiteral("rev-0")});
    EXPECT_EQ(revision.deviceName, QStringLiteral("Desk"));
    EXPECT_TRUE(revision.storagePath.isEmpty());
    EXPECT_FALSE(revision.data.has_value());
    EXPECT_EQ(revision.matchingFingerprint(), birthDataFingerprint(birthData("Ravi Kumar", "77.2")));

    // An empty matching map hands over to the revision's data. With neither left, the fingerprint
    // is that of an empty object, so the call still gives a digest.
    revision.matching = Json::object();
    revision.data = birthData("Other", "1");
    EXPECT_EQ(revision.matchingFingerprint(), birthDataFingerprint(birthData("Other", "1")));
    revision.data.reset();
    EXPECT_EQ(revision.matchingFingerprint(), birthDataFingerprint(Json::object()));
}

TEST(ChartRevision, RejectsVersionsIdsAndTypes)
{
    // The version is taken as Json, not as an integer, so that a text such as "1" can be tried
    // too.
    const auto entry = [](Json version, std::string id, std::string chartId) {
        Json map = Json::object();
        map["version"] = std::move(version);
        map["id"] = std::move(id);
        map["chartId"] = std::move(chartId);
        return map;
    };
    // Gives the error's text, or "accepted" when the entry was read. A TypeError is not caught
    // here, which is why the wrongly typed entries below are checked with EXPECT_THROW.
    const auto message = [](const Json& map) {
        try {
            chartRevisionFromJson(map);
        } catch (const ArgumentError& e) {
            return e.message();
        }
        return QStringLiteral("accepted");
    };
    EXPECT_EQ(message(entry(3, "a", "c")), QStringLiteral("syncVersion"));
    EXPECT_EQ(message(entry("1", "a", "c")), QStringLiteral("syncVersion"));
    EXPECT_EQ(message(entry(1, "a b", "c")), QStringLiteral("syncInvalidData"));
    // A regular expression's "$" also matches before a final line break, so an id ending in one
    // shows whether the whole text is checked.
    EXPECT_EQ(message(entry(1, "a\n", "c")), QStringLiteral("syncInvalidData"));
    EXPECT_EQ(message(entry(1, "a", "")), QStringLiteral("syncInvalidData"));
    // 80 characters is the longest id that is read, and 81 is refused.
    EXPECT_EQ(message(entry(1, std::string(80, 'x'), "c")), QStringLiteral("accepted"));
    EXPECT_EQ(message(entry(1, std::string(81, 'x'), "c")), QStringLiteral("syncInvalidData"));

    Json badParents = entry(1, "a", "c");
    badParents["parents"] = Json::array({1});
    EXPECT_THROW(chartRevisionFromJson(badParents), TypeError);
    Json badId = entry(1, "a", "c");
    badId["id"] = 5;
    EXPECT_THROW(chartRevisionFromJson(badId), TypeError);
}

TEST(UtcOffset, ReadsSignedHoursAndMinutes)
{
    EXPECT_EQ(parseUtcOffset(QStringLiteral("+05:30")), std::chrono::minutes(330));
    // The sign covers the minutes as well: -(3 * 60 + 30) is -210, not -180 + 30.
    EXPECT_EQ(parseUtcOffset(QStringLiteral("-03:30")), std::chrono::minutes(-210));
    // The form alone is checked, not the range, so 99 hours and 99 minutes are read as 6039
    // minutes.
    EXPECT_EQ(parseUtcOffset(QStringLiteral("+99:99")), std::chrono::minutes(99 * 60 + 99));
    // The sign, two digits on each side and the colon are all required, and nothing may follow,
    // not even a blank or a line break.
    for (const char* bad : {"+5:30", "05:30", "+05:30 ", "+05:30\n", "", "+0530"}) {
        SCOPED_TRACE(bad);
        try {
            parseUtcOffset(QLatin1String(bad));
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Invalid offset format, expected \"+HH:MM\" or \"-HH:MM\": ") + QLatin1String(bad));
        }
    }
    // Only ASCII digits are digits (Arabic-Indic and full-width ones are not).
    for (const char* bad : {"+\u0660\u0665:30", "+05:\uff13\uff10"}) {
        // QChar::isDigit() accepts these characters, so a check built on it would let them
        // through.
        EXPECT_THROW(parseUtcOffset(QString::fromUtf8(bad)), ArgumentError) << bad;
    }
}

TEST(ChartMoment, UniversalMomentSubtractsZoneAndDaylightSaving)
{
    ChartRecord chart = chartRecordFromJson(minimalChart());
    chart.date = QStringLiteral("01/01/2000");
    chart.time = QStringLiteral("00:10:00");
    // 00:10 less 5:30 is 18:40 of the day before, which here also goes back a month and a year.
    EXPECT_EQ(isoUtcText(chartUniversalMoment(chart)), QStringLiteral("1999-12-31T18:40:00Z"));

    chart.timeZone = QStringLiteral("-05:00");
    chart.dstOffset = QStringLiteral("+01:00");
    // The zone and the daylight saving add up to -04:00, and taking that away puts 00:10 at 04:10
    // UTC.
    EXPECT_EQ(isoUtcText(chartUniversalMoment(chart)), QStringLiteral("2000-01-01T04:10:00Z"));

    // The day comes first and both day and month need two digits. "31/02/2000" has the right form
    // but is no day of the calendar, and "01/13/2000" would pass only if the month were read
    // first.
    for (const char* date :
        {"1/01/2000", "31/02/2000", "01/13/2000", "01-01-2000", "01/01/2000 ", "\u0660\u0661/01/2000"}) {
        chart.date = QString::fromUtf8(date);
        EXPECT_THROW(chartUniversalMoment(chart), ArgumentError) << date;
    }
    chart.date = QStringLiteral("01/01/2000");
    // Neither 24:00:00 nor a sixtieth second is read, so midnight has to be written as 00:00:00 of
    // the next day.
    for (const char* time : {"24:00:00", "23:60:00", "23:59:60", "1:00:00", "10:00:00 ", "10:00", ""}) {
        chart.time = QLatin1String(time);
        EXPECT_THROW(chartUniversalMoment(chart), ArgumentError) << time;
    }
    chart.time = QStringLiteral("23:59:59");
    // The offsets are still -05:00 and +01:00, so four hours are added and the moment falls on the
    // next day.
    EXPECT_EQ(isoUtcText(chartUniversalMoment(chart)), QStringLiteral("2000-01-02T03:59:59Z"));
    chart.date = QStringLiteral("01/01/2000");
    // Date and time are valid again here, so the error can come only from the one-digit hour of
    // the zone.
    chart.timeZone = QStringLiteral("+5:30");
    EXPECT_THROW(chartUniversalMoment(chart), ArgumentError);
}

namespace kelvora {
namespace {

TEST(IsHoraryChart, TheThreeNumberingsAreHoraryNatalAndJamakolAreNot)
{
    for (const auto& [kind, horary] :
        std::vector<std::pair<ChartKind, bool>> {{ChartKind::natal, false}, {ChartKind::horary249, true},
            {ChartKind::horary2193, true}, {ChartKind::horary19689, true}, {ChartKind::jamakol, false}}) {
        // Nothing but the kind is set, so the answer has to come from it and not from the chart's
        // number or other data.
        ChartRecord record;
        record.chartType = kind;
        EXPECT_EQ(isHoraryChart(record), horary) << chartKindName(kind).toStdString();
    }
}

} // namespace
} // namespace kelvora
