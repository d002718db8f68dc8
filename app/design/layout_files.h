#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include "common/atomic_file.h"
#include "common/json.h"
#include "design/page_layout.h"

namespace kelvora {

// Gives the bytes of a shipped asset ("assets/main_layout.json"); throws IoError when it is missing.
using LayoutAssetReader = std::function<QByteArray(const QString& assetName)>;
// Reads an asset from the application's compiled-in resources.
QByteArray readBundledAsset(const QString& assetName);

// The arrays of layout maps of a stored document: a bare array or an object with "layouts".
// Throws TypeError("Invalid layout list") for anything else.
Json readLayoutList(const Json& document);
// The integer "version" of an object document, else 0.
long long readLayoutsVersion(const Json& document);

// The two layout files in the support folder: created from the shipped assets, completed with the
// layouts a newer asset brings, read into records and written back. Every write replaces a
// completely written temporary file, so a crash never leaves a half-written file behind.
class LayoutFiles {
public:
    static inline const QString mainFileName = QStringLiteral("main_layout.json");
    static inline const QString printFileName = QStringLiteral("print_layout.json");
    static inline const QString mainAssetName = QStringLiteral("assets/main_layout.json");
    static inline const QString printAssetName = QStringLiteral("assets/print_layout.json");

    // `steps` (optional, not owned) replaces the file operations in tests.
    explicit LayoutFiles(
        QString supportFolder, LayoutAssetReader assets = readBundledAsset, FileWriteSteps* steps = nullptr);

    QString supportFolder() const { return m_folder; }
    QString pathOf(const QString& fileName) const;

    // Start-up: copies the shipped screen layouts when the user has none yet.
    void ensureMainLayoutFile();
    // Creates the file from the asset or merges the asset's new layouts into it; a newer shipped
    // print version replaces the stored print layouts, after keeping the old file beside it.
    void ensureLayoutFile(const QString& fileName, const QString& assetName);
    void ensurePrintLayoutFile(const QString& fileName) { ensureLayoutFile(fileName, printAssetName); }

    // Ensures, then strictly reads the screen (isMain) or print layouts; throws on any failure.
    QList<PageLayout> loadLayouts(bool isMain);
    // After a failed load: moves a stored file that does not read aside as "<name>.corrupt-<time>",
    // so that no later save can overwrite it, and gives the new path. When there is no such file
    // none is given; when the file reads (the failure lay elsewhere) or cannot be moved, every
    // later write to it is refused instead.
    std::optional<QString> setAsideUnreadableFile(bool isMain);
    bool writesRefused(const QString& fileName) const { return m_refused.contains(fileName); }

    // Writes after a single change; `text` is the JSON array of all layouts of that list.
    void saveMainLayouts(const QString& text);
    void savePrintLayouts(const QString& text);
    // The print document for `layouts`: the asset's version, or the stored file's when that is greater.
    QByteArray encodePrintLayoutDocument(const QString& path, const Json& layouts) const;
    // Writes the files whose part differs between two design edit snapshots, through ".pending".
    void writeChangedLayoutFiles(const QString& savedSnapshot, const QString& currentSnapshot);

private:
    void write(const QString& fileName, const QByteArray& bytes, const QString& temporarySuffix);
    QString freePathWithSuffix(const QString& path, const QString& suffix) const;
    QByteArray readStored(const QString& path) const;
    bool storedFileReads(const QString& path) const;

    QString m_folder;
    LayoutAssetReader m_assets;
    FileWriteSteps m_defaultSteps;
    FileWriteSteps* m_steps;
    QSet<QString> m_refused;
};

} // namespace kelvora
