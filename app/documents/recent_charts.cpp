#include "documents/recent_charts.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "common/platform/preferences.h"

namespace kelvora {

namespace {

const QString kChartsMarker = QStringLiteral("/Documents/charts/");

bool isAbsoluteText(const QString& path)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
        || driveLetter.match(path).hasMatch();
}

QList<RecentChartEntry> decodeEntries(const QString& text)
{
    const Json list = parseJson(text.toUtf8());
    if (!list.is_array()) {
        throw TypeError(QStringLiteral("Recent charts must be a list"));
    }
    QList<RecentChartEntry> entries;
    for (const Json& item : list) {
        entries.append({requireString(item, "id"), requireString(item, "name"), requireString(item, "path")});
    }
    return entries;
}

} // namespace

RecentCharts::RecentCharts(Preferences& preferences, QString chartsFolder, QString supportFolder)
    : m_preferences(preferences)
    , m_chartsFolder(QDir::cleanPath(std::move(chartsFolder)))
    , m_supportFolder(std::move(supportFolder))
{
}

void RecentCharts::addRecentChart(const QString& id, const QString& name, const QString& path)
{
    if (path.trimmed().isEmpty()) {
        return;
    }
    const QList<RecentChartEntry> before = m_entries;
    m_entries.removeIf([&id](const RecentChartEntry& e) { return e.id == id; });
    m_entries.prepend({id, name, path});
    while (m_entries.size() > kMaxRecentCharts) {
        m_entries.removeLast();
    }
    if (!saveRecentCharts()) {
        m_entries = before; // the home screen shows what the next start reads
    }
}

QString RecentCharts::storedPath(const QString& path) const
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString prefix = m_chartsFolder + QLatin1Char('/');
    return clean.startsWith(prefix) ? clean.mid(prefix.size()) : path;
}

QString RecentCharts::loadedPath(const QString& stored) const
{
    QString path = stored.trimmed();
    const qsizetype marker = path.indexOf(kChartsMarker);
    if (marker >= 0) {
        path = path.mid(marker + kChartsMarker.size());
    }
    return isAbsoluteText(path) ? path : m_chartsFolder + QLatin1Char('/') + path;
}

bool RecentCharts::saveRecentCharts()
{
    Json list = Json::array();
    for (const RecentChartEntry& e : m_entries) {
        list.push_back(Json {{"id", e.id}, {"name", e.name}, {"path", storedPath(e.path)}});
    }
    try {
        m_preferences.setValue(QLatin1String(kRecentChartsKey), QString::fromStdString(jsonCompact(list)));
    } catch (const KelvoraError& error) {
        qWarning("Could not store the recent charts: %s", qUtf8Printable(error.message()));
        return false;
    }
    return true;
}

void RecentCharts::keepRawValue(const QByteArray& raw, FileWriteSteps& steps) const
{
    QDir().mkpath(m_supportFolder);
    writeFileAtomically(QDir(m_supportFolder).filePath(QLatin1String(kBrokenRecentChartsFileName)), raw, steps);
}

void RecentCharts::loadRecentCharts(FileWriteSteps& steps)
{
    m_entries.clear();
    const QString key = QLatin1String(kRecentChartsKey);
    const auto value = m_preferences.value(key);
    if (value && value->typeId() == QMetaType::QStringList) {
        // An unquoted comma in the INI line splits the text into a list, whose text would be empty:
        // the line as written is read instead, and kept aside as it was.
        loadSplitValue(value->toStringList(), steps);
        return;
    }
    const auto text = m_preferences.string(key);
    if (!text || text->trimmed().isEmpty()) {
        return;
    }
    QList<RecentChartEntry> stored;
    try {
        stored = decodeEntries(*text);
    } catch (const KelvoraError&) {
        // A list that does not read would fail every start: it is kept aside and the list starts
        // empty. When the copy cannot be written the text stays where it is, for the next start.
        const QByteArray raw = m_preferences.rawValue(key).value_or(text->toUtf8());
        try {
            keepRawValue(raw, steps);
            m_preferences.remove(key);
        } catch (const KelvoraError&) {
        }
        return;
    }
    takeLoaded(std::move(stored), true);
}

void RecentCharts::loadSplitValue(const QStringList& parts, FileWriteSteps& steps)
{
    const QString key = QLatin1String(kRecentChartsKey);
    const QByteArray raw = m_preferences.rawValue(key).value_or(parts.join(u',').toUtf8());
    // The line as written keeps the quotes and spaces that the split dropped; the joined parts
    // read when the line holds escapes.
    std::optional<QList<RecentChartEntry>> stored;
    for (const QString& candidate : {QString::fromUtf8(raw), parts.join(u',')}) {
        try {
            stored = decodeEntries(candidate);
            break;
        } catch (const KelvoraError&) {
        }
    }
    bool kept = true;
    try {
        keepRawValue(raw, steps);
    } catch (const KelvoraError&) {
        kept = false; // the stored line stays, the only copy of the raw value, for the next start
    }
    if (stored) {
        takeLoaded(std::move(*stored), kept);
    } else if (kept) {
        try {
            m_preferences.remove(key);
        } catch (const KelvoraError&) {
            // The line stays for the next start, which keeps it aside again.
        }
    }
}

void RecentCharts::takeLoaded(QList<RecentChartEntry> stored, bool storeAgain)
{
    for (RecentChartEntry& e : stored) {
        e.path = loadedPath(e.path);
        if (QFileInfo::exists(e.path) && m_entries.size() < kMaxRecentCharts) {
            m_entries.append(std::move(e));
        }
    }
    if (storeAgain) {
        saveRecentCharts();
    }
}

void RecentCharts::loadRecentCharts()
{
    FileWriteSteps steps;
    loadRecentCharts(steps);
}

} // namespace kelvora
