#pragma once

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

// Parses JSON text; a syntax error becomes a TypeError with the parser's message.
Json parseJson(const QByteArray& text);
Json parseJson(const std::string& text);

// Typed reads of a map entry that fail with TypeError naming the key.
const Json& requireKey(const Json& map, const char* key);
QString requireString(const Json& map, const char* key);
bool requireBool(const Json& map, const char* key);
double requireNumber(const Json& map, const char* key);
long long requireInteger(const Json& map, const char* key);

inline QString toQString(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace kelvora
