#pragma once

#include <QByteArray>
#include <QString>

#include "charts/chart_record.h"

namespace kelvora {

class FileWriteSteps;

// What a save of a chart file asks of the copy in the user's drive: a cloud identity before the
// write, the write itself one at a time after every earlier operation of that service, and the
// upload of what was saved. Cloud sync replaces this local form.
class ChartSaving {
public:
    virtual ~ChartSaving() = default;
    // Gives the chart its cloud identity; never fails the save. Locally: nothing.
    virtual void prepareChartForSave(ChartRecord&) { }
    // Writes the file text whole or not at all; a failure throws and leaves the old file.
    virtual void writeChartText(const QString& path, const QByteArray& bytes) = 0;
    // Records the saved chart for upload; never fails the save. Locally: nothing.
    virtual void uploadSavedChart(const ChartRecord&, const QString&) { }
};

// Writes chart files on this machine through a unique temporary file, synced and renamed over the
// old one, so a crash or a full disk mid-save leaves the old file. Calls run in order on the
// calling thread, so no write overlaps another.
class LocalChartSaving : public ChartSaving {
public:
    LocalChartSaving();
    explicit LocalChartSaving(FileWriteSteps& steps); // tests make a step fail
    void writeChartText(const QString& path, const QByteArray& bytes) override;

private:
    FileWriteSteps* m_steps;
};

} // namespace kelvora
