#pragma once

#include <cstddef>
#include <string>

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// QString in and out of ordered JSON as UTF-8 text.
namespace nlohmann {
template <> struct adl_serializer<QString> {
    static void to_json(ordered_json& j, const QString& s) { j = s.toStdString(); }
    static void from_json(const ordered_json& j, QString& s) { s = QString::fromStdString(j.get<std::string>()); }
};
} // namespace nlohmann

namespace kelvora {

// Stored forms keep their keys in insertion order.
using Json = nlohmann::ordered_json;

// One line, no blanks ("{"a":1}").
std::string jsonCompact(const Json& value);
// Two-space indentation with a final newline, the form of every file the user keeps.
std::string jsonPretty(const Json& value);
QByteArray jsonPrettyBytes(const Json& value);

// The deepest nesting `parseJson` accepts: copying and writing a value recurse once per level.
inline constexpr std::size_t kJsonMaxDepth = 256;

// Parses JSON text in time linear in its size. Every failure is a TypeError: a syntax error or a
// number out of range with the parser's message, nesting deeper than kJsonMaxDepth with "JSON
// nesting exceeds limit.". A key repeated in one object keeps its first place and its last value.
Json parseJson(const QByteArray& text);
Json parseJson(const std::string& text);
// The same with a smaller nesting limit (at most kJsonMaxDepth) and its own message.
Json parseJson(const QByteArray& text, std::size_t maxDepth, const QString& depthMessage);

// Appends a member whose key the caller knows the object does not hold yet, without the ordered
// map's linear search for it; for building large maps from unique keys.
void appendNewMember(Json& object, std::string key, Json value);

// Typed reads of a map entry that fail with TypeError naming the key.
const Json& requireKey(const Json& map, const char* key);
QString requireString(const Json& map, const char* key);
bool requireBool(const Json& map, const char* key);
double requireNumber(const Json& map, const char* key);
// A whole number within the signed 64-bit range; anything else fails with "Invalid type for <key>".
long long requireInteger(const Json& map, const char* key);

inline QString toQString(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace kelvora
