/*
 * Converts charts to and from JSON, reads their cloud revisions, and reduces birth data to a
 * fingerprint that tells whether two copies describe the same birth. Reading refuses a value of
 * the wrong type with TypeError, while absent optional fields read as none or keep a default. For
 * a fingerprint, each text field of a birth data map passes through normalizedBirthText, and the
 * resulting list is hashed as compact JSON. Differences of case, spacing or number spelling
 * therefore vanish before the hash.
 */
#include "charts/chart_record.h"

#include <array>
#include <charconv>
#include <cmath>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUuid>

#include "charts/chart_coordinates.h"
#include "common/errors.h"

namespace kelvora {

namespace {

// Indexed by the numeric value of ChartKind in both directions, so the order here must follow the
// enumerators. These names are written into stored charts, so renaming one makes existing charts
// of that kind read as natal.
constexpr std::array<const char*, 5> kChartKindNames = {"natal", "horary249", "horary2193", "horary19689", "jamakol"};

[[noreturn]] void failType(const char* key)
{
    throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
}

// Absent and null read as none (the writer stores none contact fields as null).
std::optional<QString> optionalText(const Json& map, const char* key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        failType(key);
    }
    return toQString(*it);
}

// Absent and null both read as none, as in optionalText. The object is returned as a copy, so it
// does not depend on the source map afterwards.
std::optional<Json> optionalMap(const Json& map, const char* key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_object()) {
        failType(key);
    }
    return *it;
}

// A coordinate beyond its limit is refused with the sentence that names it (`name`).
QString requireCoordinate(const Json& map, const char* key, const char* name, double limit)
{
    QString text = requireString(map, key);
    if (const QString problem = coordinateProblem(QLatin1String(name), text, limit); !problem.isEmpty()) {
        // Thrown as a TypeError like a wrongly typed field, so callers meet one kind of failure
        // for a bad coordinate.
        throw TypeError(problem);
    }
    return text;
}

Json textOrNull(const std::optional<QString>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The text a stored value shows as; numbers in their shortest form.
QString valueText(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return toQString(value);
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    // Integers are written directly rather than through a double, so long ones keep all their
    // digits.
    if (value.is_number_integer()) {
        return QString::fromStdString(value.dump());
    }
    if (value.is_number_float()) {
        return shortestDecimalText(value.get<double>());
    }
    return QString::fromStdString(jsonCompact(value));
}

// The whole text must be a plain decimal, with an optional sign and exponent. Empty text, "nan",
// "inf" and hexadecimal fail the pattern before any parsing.
std::optional<double> readDecimal(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?")));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    const std::string utf8 = text.toStdString();
    // std::from_chars accepts no leading plus, so it is stepped over. The pattern has already
    // ruled out empty text, which front() needs.
    const char* begin = utf8.data() + (utf8.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(begin, utf8.data() + utf8.size(), value);
    // A number too large for a double, such as "1e999", ends here as none, and the caller then
    // keeps the text itself.
    if (error != std::errc() || end != utf8.data() + utf8.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool isHoraryChart(const ChartRecord& record)
{
    return record.chartType == ChartKind::horary249 || record.chartType == ChartKind::horary2193
        || record.chartType == ChartKind::horary19689;
}

QString chartKindName(ChartKind kind)
{
    return QLatin1String(kChartKindNames[static_cast<std::size_t>(kind)]);
}

ChartKind chartKindFromName(const QString& name)
{
    for (std::size_t i = 0; i < kChartKindNames.size(); ++i) {
        if (name == QLatin1String(kChartKindNames[i])) {
            return static_cast<ChartKind>(i);
        }
    }
    // Names are compared exactly, case included. Any other name reads as natal instead of failing,
    // and chartRecordToJson then writes it back as "natal".
    return ChartKind::natal;
}

QString newChartId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The keys chartRecordFromJson copies into a snapshot. birthDataMap writes the same ten, so a key
// added to one belongs in the other too.
const QStringList& birthDataKeys()
{
    static const QStringList keys = {
        QStringLiteral("name"),
        QStringLiteral("date"),
        QStringLiteral("time"),
        QStringLiteral("sex"),
        QStringLiteral("cityId"),
        QStringLiteral("longitude"),
        QStringLiteral("latitude"),
        QStringLiteral("timeZone"),
        QStringLiteral("dstOffset"),
        QStringLiteral("inGhatis"),
    };
    return keys;
}

Json birthDataMap(const ChartRecord& record)
{
    Json map = Json::object();
    map["name"] = record.name;
    map["date"] = record.date;
    map["time"] = record.time;
    map["sex"] = record.sex;
    map["cityId"] = record.cityId;
    map["longitude"] = record.longitude;
    map["latitude"] = record.latitude;
    map["timeZone"] = record.timeZone;
    map["dstOffset"] = record.dstOffset;
    map["inGhatis"] = record.inGhatis;
    return map;
}

// A snapshot already present is kept even if the birth data has been edited since; only a record
// without one takes its current values.
void ensureCloudMatch(ChartRecord& record)
{
    if (!record.cloudMatch) {
        record.cloudMatch = birthDataMap(record);
    }
}

Json chartRecordToJson(const ChartRecord& record)
{
    Json map = Json::object();
    map["id"] = record.id;
    // Unset cloud fields are left out, whereas number and the contact fields are written as null.
    // The reader takes both forms as none.
    if (record.cloudGuid) {
        map["cloudGuid"] = *record.cloudGuid;
    }
    if (record.cloudRevision) {
        map["cloudRevision"] = *record.cloudRevision;
    }
    if (record.cloudScope) {
        map["cloudScope"] = *record.cloudScope;
    }
    if (record.cloudMatch) {
        map["cloudMatch"] = *record.cloudMatch;
    }
    map["name"] = record.name;
    map["sex"] = record.sex;
    map["chartType"] = chartKindName(record.chartType);
    map["number"] = textOrNull(record.number);
    map["date"] = record.date;
    map["time"] = record.time;
    map["inGhatis"] = record.inGhatis;
    map["cityId"] = record.cityId;
    map["longitude"] = record.longitude;
    map["latitude"] = record.latitude;
    map["timeZone"] = record.timeZone;
    map["dstOffset"] = record.dstOffset;
    map["address"] = textOrNull(record.address);
    map["phone"] = textOrNull(record.phone);
    map["whatsapp"] = textOrNull(record.whatsapp);
    map["email"] = textOrNull(record.email);
    map["rotation"] = record.rotation;
    return map;
}

ChartRecord chartRecordFromJson(const Json& map)
{
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    ChartRecord record;
    record.cloudGuid = optionalText(map, "cloudGuid");
    record.cloudRevision = optionalText(map, "cloudRevision");
    record.cloudScope = optionalText(map, "cloudScope");
    record.cloudMatch = optionalMap(map, "cloudMatch");
    if (!record.cloudMatch) {
        // The snapshot of a chart stored before cloud matching is its own birth data.
        Json snapshot = Json::object();
        for (const QString& key : birthDataKeys()) {
            const auto it = map.find(key.toStdString());
            // Values are copied as stored, before the type checks below. The null for an absent
            // key later normalizes to empty text, the same as a key that is not there.
            snapshot[key.toStdString()] = it == map.end() ? Json(nullptr) : *it;
        }
        record.cloudMatch = std::move(snapshot);
    }

    record.id = requireString(map, "id");
    record.name = requireString(map, "name");
    record.sex = requireString(map, "sex");
    record.date = requireString(map, "date");
    record.time = requireString(map, "time");
    record.longitude = requireCoordinate(map, "longitude", "Longitude", kLongitudeLimit);
    record.latitude = requireCoordinate(map, "latitude", "Latitude", kLatitudeLimit);
    record.timeZone = requireString(map, "timeZone");
    record.dstOffset = requireString(map, "dstOffset");
    record.cityId = requireInteger(map, "cityId");
    record.chartType = chartKindFromName(requireString(map, "chartType"));

    record.number = optionalText(map, "number");
    record.address = optionalText(map, "address");
    record.phone = optionalText(map, "phone");
    record.whatsapp = optionalText(map, "whatsapp");
    record.email = optionalText(map, "email");
    // Absent or null leaves the record's default in place, so the strict read sees only a real
    // value. The rotation below follows the same rule.
    if (const auto it = map.find("inGhatis"); it != map.end() && !it->is_null()) {
        record.inGhatis = requireBool(map, "inGhatis");
    }
    if (const auto it = map.find("rotation"); it != map.end() && !it->is_null()) {
        record.rotation = requireInteger(map, "rotation");
    }
    return record;
}

// Gives the fewest digits that read back as the same double, positional from 1e-6 to below 1e21
// and scientific outside. So 12.50 gives "12.5" and 77 gives "77.0".
QString shortestDecimalText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // The range below bounds the length: positional output needs at most 21 whole digits, or a few
    // leading zeros and 17 digits. Widening that range means checking this size, since the
    // result's error code is not read.
    std::array<char, 64> buffer {};
    const double magnitude = std::fabs(value);
    const bool positional = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
        positional ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer.data(), static_cast<int>(result.ptr - buffer.data()));
    if (positional) {
        if (!text.contains(QLatin1Char('.'))) {
            text += QStringLiteral(".0");
        }
        return text;
    }
    // "1e-07" is written "1e-7".
    static const QRegularExpression exponentZeros(QStringLiteral("e([+-])0+(\\d)"));
    // Only zeros followed by another digit are dropped, and the sign stays: 1e21 gives "1e+21".
    return text.replace(exponentZeros, QStringLiteral("e\\1\\2"));
}

// Trims, lowers case and turns each run of blanks into one space; an absent key or a map that is
// no object gives empty text. Coordinates are also rewritten as numbers, so the texts "+77.50" and
// "77.5" and the number 77.5 all become "77.5".
QString normalizedBirthText(const Json& map, const QString& key)
{
    // With Unicode properties, \s also matches blanks such as the no-break space.
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString text;
    if (map.is_object()) {
        if (const auto it = map.find(key.toStdString()); it != map.end()) {
            text = valueText(*it);
        }
    }
    text = text.trimmed().toLower().replace(blanks, QStringLiteral(" "));
    if (key == QLatin1String("longitude") || key == QLatin1String("latitude")) {
        // A coordinate that does not read as a finite number keeps its cleaned text, so it still
        // counts in the comparison.
        if (const auto number = readDecimal(text)) {
            return shortestDecimalText(*number);
        }
    }
    return text;
}

// The order of the keys and the normalized spelling both shape the digest, so changing either
// stops new fingerprints from equalling earlier ones. cityId is left out: two charts that differ
// only there match.
QString birthDataFingerprint(const Json& map)
{
    Json list = Json::array();
    for (const char* key : {"name", "date", "time", "sex", "longitude", "latitude", "timeZone", "dstOffset"}) {
        list.push_back(normalizedBirthText(map, QLatin1String(key)));
    }
    bool inGhatis = false;
    if (map.is_object()) {
        const auto it = map.find("inGhatis");
        // Only a JSON true counts; absent, null or the text "true" gives false.
        inGhatis = it != map.end() && it->is_boolean() && it->get<bool>();
    }
    list.push_back(inGhatis);
    const QByteArray digest
        = QCryptographicHash::hash(QByteArray::fromStdString(jsonCompact(list)), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

// Prefers the matching map when it holds anything, else the chart data. With neither, the result
// is the digest of empty texts and false, so all such revisions share one fingerprint.
QString ChartRevision::matchingFingerprint() const
{
    if (!matching.empty()) {
        return birthDataFingerprint(matching);
    }
    return birthDataFingerprint(data ? *data : Json::object());
}

ChartRevision chartRevisionFromJson(const Json& map)
{
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    const auto version = map.find("version");
    // Tested ahead of the other fields, so an unknown version is reported as "syncVersion" and not
    // as a type error in some field. A version stored as text is refused too.
    if (version == map.end() || !version->is_number() || (*version != 1 && *version != 2)) {
        throw ArgumentError(QStringLiteral("syncVersion"));
    }
    ChartRevision revision;
    revision.id = requireString(map, "id");
    revision.chartId = requireString(map, "chartId");
    // Absent or null means no parents, while a single element that is not text refuses the whole
    // revision.
    if (const auto it = map.find("parents"); it != map.end() && !it->is_null()) {
        if (!it->is_array()) {
            failType("parents");
        }
        for (const Json& parent : *it) {
            if (!parent.is_string()) {
                failType("parents");
            }
            revision.parents << toQString(parent);
        }
    }
    revision.data = optionalMap(map, "data");
    // The empty object standing for an absent map is what makes matchingFingerprint fall back to
    // data.
    revision.matching = optionalMap(map, "matching").value_or(Json::object());
    // Absent and null become empty text, yet a value of another type still throws through
    // optionalText.
    const auto text = [&map](const char* key) { return optionalText(map, key).value_or(QString()); };
    revision.deviceId = text("deviceId");
    revision.deviceName = text("deviceName");
    revision.createdAt = text("createdAt");
    revision.originalFileName = text("originalFileName");
    revision.modifiedAt = text("modifiedAt");
    revision.modifiedDeviceId = text("modifiedDeviceId");
    revision.modifiedDeviceName = text("modifiedDeviceName");
    revision.revision = text("revision");
    revision.baseRevision = text("baseRevision");
    revision.storagePath = text("storagePath");
    revision.place = text("place");

    // Anchored, so the entire id must be 1 to 80 ASCII letters, digits or hyphens; a dot, slash or
    // blank fails. The chartId need only be non-empty.
    static const QRegularExpression idPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9-]{1,80}")));
    if (!idPattern.match(revision.id).hasMatch() || revision.chartId.isEmpty()) {
        throw ArgumentError(QStringLiteral("syncInvalidData"));
    }
    return revision;
}

} // namespace kelvora
