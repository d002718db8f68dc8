#pragma once

#include <deque>
#include <memory>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"

namespace kelvora::test {

// The stored form without its cloud bookkeeping (a read fills in a cloud snapshot of its own).
inline QString birthData(const ChartRecord& chart)
{
    return stripCloudFields(chartRecordToCloudJson(chart));
}

// Answers the save prompt from a script (cancel once it runs out) and records every dialog and notice.
class ScriptedPrompts : public DocumentPrompts {
public:
    std::deque<SaveChoice> answers;
    std::function<void()> whileAsking; // runs inside each save prompt
    QStringList asked; // the prompt texts
    QStringList messages; // dialog titles
    QStringList notices;

    SaveChoice askSaveChanges(const QString&, const QString& text) override
    {
        asked << text;
        if (whileAsking) {
            whileAsking();
        }
        if (answers.empty()) {
            return SaveChoice::cancel;
        }
        const SaveChoice a = answers.front();
        answers.pop_front();
        return a;
    }
    void showMessage(const QString& title, const QString&, const QString&) override { messages << title; }
    void showNotice(const QString& text, std::chrono::milliseconds) override { notices << text; }
};

inline std::shared_ptr<ChartRecord> namedChart(const QString& name)
{
    auto chart = std::make_shared<ChartRecord>(delhiChart());
    chart->id = newChartId();
    chart->name = name;
    return chart;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Open documents over a temporary documents folder, in-memory preferences and scripted dialogs.
class DocumentsTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    MemoryPreferences preferences;
    FakeFileChooser chooser;
    ScriptedPrompts prompts;
    CurrentChartAnalysis analysis;
    RestoreTabsChoice restore = RestoreTabsChoice::ask;
    std::shared_ptr<ChartSaving> saving;
    std::shared_ptr<SessionWriter> session;
    std::unique_ptr<OpenDocuments> documents;

    QString documentsFolder() const { return home.filePath(QStringLiteral("Documents")); }
    QString chartsFolder() const { return documentsFolder() + QStringLiteral("/charts"); }
    QString supportFolder() const { return home.filePath(QStringLiteral("support")); }

    OpenDocuments& make()
    {
        DocumentServices s;
        s.preferences = &preferences;
        s.fileChooser = &chooser;
        s.prompts = &prompts;
        s.documentsFolder = documentsFolder();
        s.supportFolder = supportFolder();
        s.saving = saving;
        s.session = session;
        s.analysis = &analysis;
        s.restoreTabs = [this] { return restore; };
        s.chartEntry = [this](std::shared_ptr<ChartRecord> editing,
                           const std::function<void(std::shared_ptr<ChartRecord>)>& saved) {
            if (editing) {
                editing->name = editedName;
                saved(editing);
            } else if (nextNewChart) {
                saved(std::exchange(nextNewChart, nullptr));
            }
        };
        documents = std::make_unique<OpenDocuments>(std::move(s));
        return *documents;
    }

    // Writes a chart file into the charts folder and gives its path.
    QString chartFile(const ChartRecord& chart, const QString& name)
    {
        const QString path = chartsFolder() + QLatin1Char('/') + name;
        writeBytes(path, chartFileBytes(chart));
        return path;
    }

    // Opens a new chart in a tab as if it came from the chart entry dialog.
    std::shared_ptr<OpenDocument> openNew(const QString& name)
    {
        nextNewChart = namedChart(name);
        documents->newChartDocument();
        return documents->openDocuments().back();
    }

    QString editedName = QStringLiteral("Edited");
    std::shared_ptr<ChartRecord> nextNewChart;
};

} // namespace kelvora::test
