#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "design/design_document_controller.h"
#include "design/design_geometry.h"
#include "design/layout_files.h"
#include "design/page_layout.h"
#include "support/test_support.h"

namespace kelvora::test {

// A support folder in a temporary directory with assets given by the test.
struct LayoutFolder {
    QTemporaryDir dir;
    QHash<QString, QByteArray> assets;

    LayoutAssetReader reader()
    {
        return [this](const QString& name) {
            if (!assets.contains(name)) {
                throw IoError(QStringLiteral("Asset not found: %1").arg(name));
            }
            return assets.value(name);
        };
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    QStringList files(const QString& pattern = QStringLiteral("*")) const
    {
        return QDir(dir.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }
};

// File operations that record what they do and can fail or act at a chosen step.
class RecordingSteps : public FileWriteSteps {
public:
    QStringList written;
    bool failReplace = false;
    std::function<void()> duringWrite;

    QString writeAndFlush(const QString& path, const QByteArray& bytes) override
    {
        // Without the unique tail of the temporary file's name: "main_layout.json.tmp".
        written.append(QDir(path).dirName().chopped(7));
        if (duringWrite) {
            duringWrite();
        }
        return FileWriteSteps::writeAndFlush(path, bytes);
    }
    QString replace(const QString& from, const QString& to) override
    {
        return failReplace ? QStringLiteral("Input/output error") : FileWriteSteps::replace(from, to);
    }
};

// The chart whose view picks the layout and page in display mode.
struct FakeChart : ActiveChartView {
    int layout = 0;
    int page = 0;
    int layoutIndex() const override { return layout; }
    int pageIndex() const override { return page; }
    void setView(int l, int p) override
    {
        layout = l;
        page = p;
    }
};

// The JSON text of one layout `prefix` whose one page holds `objects`; a fixed report when asked.
inline QByteArray layoutsWith(const QString& prefix, const QList<DesignObject>& objects, bool fixedReport = false)
{
    Json widgets = Json::array();
    for (const DesignObject& object : objects) {
        widgets.push_back(designObjectToJson(object));
    }
    Json page = {{"id", prefix + QStringLiteral("p")}, {"name", "Page 1"}, {"widgets", widgets}};
    Json layout = {{"id", prefix}, {"name", prefix}, {"pages", Json::array({page})}};
    if (fixedReport) {
        layout["fixedReport"] = "vimshottariDasa";
    }
    return jsonPrettyBytes(Json::array({layout}));
}

// The JSON text of a layout list: one layout per id, each with one page holding `objects` objects.
inline QByteArray layoutListText(const QStringList& ids, int objects = 0, const char* prefix = "")
{
    Json list = Json::array();
    int n = 0;
    for (const QString& id : ids) {
        Json widgets = Json::array();
        for (int i = 0; i < objects; ++i) {
            widgets.push_back({{"id", QStringLiteral("%1o%2").arg(id).arg(++n)}, {"type", "VedicObjectWidget"},
                {"x", 10.0 * i}, {"y", 10.0}, {"width", 100.0}, {"height", 100.0}, {"zIndex", 0},
                {"properties", {{"objectType", 27}}}});
        }
        Json page = {{"id", id + QStringLiteral("p")}, {"name", "Page 1"}, {"widgets", widgets}};
        list.push_back({{"id", id}, {"name", QString(prefix) + id}, {"pages", Json::array({page})}});
    }
    return jsonPrettyBytes(list);
}

// The ids of the layouts of a stored document.
inline QStringList idsOf(const QByteArray& text)
{
    QStringList ids;
    for (const Json& layout : readLayoutList(parseJson(text))) {
        ids.append(toQString(layout["id"]));
    }
    return ids;
}

inline QByteArray printDocumentText(long long version, const QByteArray& layouts)
{
    Json document = Json::object();
    document["version"] = version;
    document["layouts"] = parseJson(layouts);
    return jsonPrettyBytes(document);
}

// A controller over a temporary support folder with small assets: screen layouts a and b, print
// layouts "fixed" (a fixed report), p1 and p2, each page holding `objects` objects.
struct LayoutControllerFolder {
    LayoutFolder folder;
    RecordingSteps steps;
    MemoryPreferences preferences;
    FakeChart chart;
    std::shared_ptr<LayoutFiles> files;
    std::unique_ptr<DesignDocumentController> controller;

    explicit LayoutControllerFolder(int objects)
    {
        folder.assets[LayoutFiles::mainAssetName] = layoutListText({"a", "b"}, objects);
        Json print = parseJson(layoutListText({"fixed", "p1", "p2"}, objects));
        print[0]["fixedReport"] = "vimshottariDasa";
        folder.assets[LayoutFiles::printAssetName] = printDocumentText(1, jsonPrettyBytes(print));
        files = std::make_shared<LayoutFiles>(folder.dir.path(), folder.reader(), &steps);
    }

    // A new controller with the chart's view, loaded.
    DesignDocumentController& loadController(DesignTranslator translate)
    {
        controller = std::make_unique<DesignDocumentController>(files, &preferences, std::move(translate));
        controller->setActiveChart(&chart);
        controller->load();
        return *controller;
    }
};

} // namespace kelvora::test
