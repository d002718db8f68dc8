#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvora {

class FileWriteSteps;
class Preferences;

inline constexpr char kRecentChartsKey[] = "recentCharts";
// Where a stored list that does not read is kept, in the support folder.
inline constexpr char kBrokenRecentChartsFileName[] = "recentCharts.broken.json";
inline constexpr int kMaxRecentCharts = 10;

struct RecentChartEntry {
    QString id;
    QString name;
    QString path;

    friend bool operator==(const RecentChartEntry&, const RecentChartEntry&) = default;
};

// The recently used charts, newest first, kept under "recentCharts" as the JSON text of a list of
// {"id", "name", "path"} maps.
class RecentCharts {
public:
    RecentCharts(Preferences& preferences, QString chartsFolder, QString supportFolder);

    const QList<RecentChartEntry>& entries() const { return m_entries; }
    const QString& chartsFolder() const { return m_chartsFolder; }

    // Puts the chart at the head (one entry per id), keeps at most ten, and stores the list. A
    // blank path adds nothing; a list the store could not take is not kept.
    void addRecentChart(const QString& id, const QString& name, const QString& path);
    // Stores the list; paths inside the charts folder are stored relative to it. False, with the
    // failure logged, when the store could not write it: the list is a convenience, its failure
    // fails no open or save.
    bool saveRecentCharts();
    // Reads the stored list: paths under "/Documents/charts/" or relative are taken inside the
    // charts folder, absolute ones (also "C:…") kept; entries whose file is gone are dropped; at
    // most ten are kept, and the list is stored again. A stored text that does not read is kept
    // in the support folder beside the key's removal, and the list starts empty.
    void loadRecentCharts();
    void loadRecentCharts(FileWriteSteps& steps);

private:
    QString storedPath(const QString& path) const;
    QString loadedPath(const QString& stored) const;
    void keepRawValue(const QByteArray& raw, FileWriteSteps& steps) const;
    // A stored value that the INI file split on unquoted commas.
    void loadSplitValue(const QStringList& parts, FileWriteSteps& steps);
    // Places the stored paths, drops entries whose file is gone, keeps ten; stores the list again.
    void takeLoaded(QList<RecentChartEntry> stored, bool storeAgain);

    Preferences& m_preferences;
    QString m_chartsFolder;
    QString m_supportFolder;
    QList<RecentChartEntry> m_entries;
};

} // namespace kelvora
