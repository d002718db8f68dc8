#include "common/platform/preferences.h"

#include <fcntl.h>
#include <limits>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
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

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

// Creates the folder (owner only) and an empty owner-only file when they are missing, so that the
// first write of QSettings, which keeps the mode of the file it replaces, never makes one that
// others can read. `privateFolder` also closes a folder that exists: the user's own settings
// folder, never a folder a caller named.
void prepareSettingsFile(const QString& path, bool privateFolder)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, kOwnerFolder);
    } else if (privateFolder) {
        QFile::setPermissions(folder, kOwnerFolder);
    }
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
#endif
}

// QSettings writes through "<name>.XXXXXX" (six random letters and digits) and renames it; a kill
// between the two leaves the copy, full of the user's settings, beside the file. Removed under
// QSettings' own lock, so that no write in progress loses its copy. A suffix of lower-case letters
// alone ("backup") is taken for a name the user gave.
void removeLeftTemporaryCopies(const QString& path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) {
        return;
    }
    const QFileInfo file(path);
    const QRegularExpression copy(
        QStringLiteral("^%1\\.(?![a-z]{6}$)[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(file.fileName())));
    QDir folder(file.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (copy.match(name).hasMatch()) {
            folder.remove(name);
        }
    }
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
    , m_privateFolder(true)
{
    removeLeftTemporaryCopies(m_settings->fileName());
}

SettingsFilePreferences::SettingsFilePreferences(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    removeLeftTemporaryCopies(m_settings->fileName());
}

void SettingsFilePreferences::write(const QString& key, const std::optional<QVariant>& before)
{
    const QString path = m_settings->fileName();
    prepareSettingsFile(path, m_privateFolder);
    // A QSettings keeps its first error for good. A reader made for this write shares the pending
    // change (Qt keeps one copy of a file's contents), writes it as it opens, and tells how it went.
    const QSettings written(path, QSettings::IniFormat);
    if (written.status() == QSettings::AccessError) {
        // Taken back, so that nothing read from here claims what the file does not hold.
        if (before) {
            m_settings->setValue(key, *before);
        } else {
            m_settings->remove(key);
        }
        throw IoError(QStringLiteral("Could not write preferences file %1").arg(QDir::toNativeSeparators(path)));
    }
    // A file made before it was kept private is mended by its next write.
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, kOwnerFile);
    }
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
    const std::optional<QVariant> before = this->value(key);
    m_settings->setValue(key, value);
    write(key, before);
}

void SettingsFilePreferences::remove(const QString& key)
{
    const std::optional<QVariant> before = value(key);
    m_settings->remove(key);
    write(key, before);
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

QString SettingsFilePreferences::fileName() const
{
    return m_settings->fileName();
}

QByteArray SettingsFilePreferences::storedBytes() const
{
    try {
        // Whole whatever its size: these bytes become the copy kept of a file that does not read.
        return readWholeFile(m_settings->fileName(), std::numeric_limits<qint64>::max());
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
