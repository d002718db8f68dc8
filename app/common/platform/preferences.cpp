#include "common/platform/preferences.h"

#include <QSettings>

namespace kelvora {

std::optional<QString> Preferences::string(const QString& key) const
{
    const auto v = value(key);
    if (!v || !v->canConvert<QString>()) {
        return std::nullopt;
    }
    return v->toString();
}

std::optional<bool> Preferences::boolean(const QString& key) const
{
    const auto v = value(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->typeId() == QMetaType::Bool) {
        return v->toBool();
    }
    // INI files hand every value back as text.
    const QString text = v->toString();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<long long> Preferences::integer(const QString& key) const
{
    const auto v = value(key);
    if (!v) {
        return std::nullopt;
    }
    bool ok = false;
    const long long n = v->toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

SettingsFilePreferences::SettingsFilePreferences()
    : m_settings(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvora"), QStringLiteral("Kelvora")))
{
}

SettingsFilePreferences::SettingsFilePreferences(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

SettingsFilePreferences::~SettingsFilePreferences() = default;

std::optional<QVariant> SettingsFilePreferences::value(const QString& key) const
{
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    return m_settings->value(key);
}

void SettingsFilePreferences::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

void SettingsFilePreferences::remove(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
}

std::optional<QVariant> MemoryPreferences::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace kelvora
