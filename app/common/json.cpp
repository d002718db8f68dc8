#include "common/json.h"

#include "common/errors.h"

namespace kelvora {

std::string jsonCompact(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonPretty(const Json& value)
{
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

QByteArray jsonPrettyBytes(const Json& value)
{
    return QByteArray::fromStdString(jsonPretty(value));
}

Json parseJson(const std::string& text)
{
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw TypeError(QString::fromUtf8(e.what()));
    }
}

Json parseJson(const QByteArray& text)
{
    return parseJson(text.toStdString());
}

const Json& requireKey(const Json& map, const char* key)
{
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    const auto it = map.find(key);
    if (it == map.end()) {
        throw TypeError(QStringLiteral("Missing key: %1").arg(QLatin1String(key)));
    }
    return *it;
}

QString requireString(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    if (!v.is_string()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return toQString(v);
}

bool requireBool(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    if (!v.is_boolean()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return v.get<bool>();
}

double requireNumber(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    if (!v.is_number()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return v.get<double>();
}

long long requireInteger(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    if (!v.is_number_integer()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return v.get<long long>();
}

} // namespace kelvora
