#include "common/platform/preferences.h"

#include <QSettings>

#include "common/atomic_file.h"
#include "common/errors.h"

namespace kelvora {

namespace {

// The text after "key=" on the key's last line outside any section but [General], as the file
// holds it: what QSettings read there, before it split it into a list or decoded it.
std::optional<QByteArray> iniValueText(const QByteArray& file, const QByteArray& key)
{
    std::optional<QByteArray> found;
    bool general = true;
    for (const QByteArray& line : file.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            general = trimmed == "[General]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (general && equals > 0 && line.left(equals).trimmed() == key) {
            found = line.mid(equals + 1).trimmed();
        }
    }
    return found;
}

} // namespace

std::optional<QByteArray> Preferences::rawValue(const QString& key) const
{
    const auto v = value(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->typeId() == QMetaType::QByteArray) {
        return v->toByteArray();
    }
    if (v->typeId() == QMetaType::QStringList) {
        return v->toStringList().join(u',').toUtf8();
    }
    return v->toString().toUtf8();
}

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

QString SettingsFilePreferences::problem() const
{
    switch (m_settings->status()) {
    case QSettings::NoError:
        break;
    case QSettings::FormatError:
        return QStringLiteral("Preferences file %1 is malformed").arg(m_settings->fileName());
    case QSettings::AccessError:
        return QStringLiteral("Could not read or write preferences file %1").arg(m_settings->fileName());
    }
    return {};
}

QByteArray SettingsFilePreferences::storedBytes() const
{
    try {
        return readWholeFile(m_settings->fileName(), StoredFileKind::settings);
    } catch (const KelvoraError&) {
        return {};
    }
}

std::optional<QByteArray> SettingsFilePreferences::rawValue(const QString& key) const
{
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    if (const auto text = iniValueText(storedBytes(), key.toUtf8())) {
        return text;
    }
    return Preferences::rawValue(key); // not yet synced to the file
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
