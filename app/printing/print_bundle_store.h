#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "common/atomic_file.h"
#include "common/json.h"
#include "design/print_bundle.h"

namespace kelvora {

// The map of a bundle with the keys "id", "name", "layoutIds", in that order.
Json printBundleToJson(const PrintBundle& bundle);
// The compact JSON of `printBundleToJson`: what tells two bundles apart on screen.
QString printBundleStoredForm(const PrintBundle& bundle);

// What the store reads and writes besides its own logic; every part has a program default.
struct PrintBundleStoreParts {
    std::function<QString()> supportFolder; // none: the application-support folder
    std::function<QByteArray(const QString& assetName)> readAsset; // none: the compiled-in assets
    FileWriteSteps* steps = nullptr; // not owned; none: the real file operations
};

// The user's print bundles in "print_bundles.json" of the support folder, and the default bundles
// that ship in "assets/print_bundles.json". Holds no state: every call reads or writes the file.
class PrintBundleStore {
public:
    static inline const QString fileName = QStringLiteral("print_bundles.json");
    static inline const QString assetName = QStringLiteral("assets/print_bundles.json");

    explicit PrintBundleStore(PrintBundleStoreParts parts = {});

    // The path of the user's file; IoError when the platform gives no support folder.
    QString printBundleFile() const;
    // The bundles in file order; none when there is no file. Types are checked strictly, emptiness
    // and uniqueness are not (a bundle naming a deleted layout loads as it is).
    QList<PrintBundle> loadPrintBundles() const;
    // Replaces the user's file with the list after checking all of it; ArgumentError "Bundles
    // require unique names and at least one layout." writes nothing.
    void savePrintBundles(const QList<PrintBundle>& bundles) const;
    // Writes the asset's document when `file` does not exist, else appends the default bundles
    // whose ids the file lacks and keeps everything else of it; writes nothing when none lacks.
    void seedPrintBundles(const QString& file) const;
    // Replaces `path` whole with `text`, through a temporary sibling.
    void replaceFileWithText(const QString& path, const QByteArray& text) const;

private:
    PrintBundleStoreParts m_parts;
};

} // namespace kelvora
