/*
 * Stores the print bundles as one JSON document with a version and a list. Saving checks the whole
 * list before it touches the disk and builds the document anew, while seeding merges on the JSON
 * itself, so the entries already in the user's file are carried over. Both write through
 * replaceFileWithText, which exchanges the file as a whole. Nothing is cached between calls, so a
 * load gives what the file holds at that moment.
 */
#include "printing/print_bundle_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "common/errors.h"
#include "design/layout_files.h"

namespace kelvora {

namespace {

const QString kInvalidBundles = QStringLiteral("Bundles require unique names and at least one layout.");

void makeFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw IoError(QStringLiteral("Could not create %1").arg(QDir::toNativeSeparators(folder)));
    }
}

// Checks one bundle against those accepted before it and, if it passes, adds its id and folded
// name to the two sets. Names are compared trimmed and in lower case, so "Daily" and " daily "
// clash; ids are compared exactly. The sets must be shared over the whole list, and a rejected
// bundle leaves them as they were.
bool isValidForSaving(const PrintBundle& bundle, QSet<QString>& ids, QSet<QString>& names)
{
    const QString name = bundle.name.trimmed();
    const QString folded = name.toLower();
    if (bundle.id.isEmpty() || ids.contains(bundle.id) || name.isEmpty() || names.contains(folded)
        || bundle.layoutIds.isEmpty()) {
        return false;
    }
    // A set smaller than the list means a repeated layout: "a", "b", "a" gives 2 against 3.
    const QSet<QString> distinct(bundle.layoutIds.begin(), bundle.layoutIds.end());
    if (distinct.size() != bundle.layoutIds.size()) {
        return false;
    }
    ids.insert(bundle.id);
    names.insert(folded);
    return true;
}

} // namespace

Json printBundleToJson(const PrintBundle& bundle)
{
    Json layoutIds = Json::array();
    for (const QString& id : bundle.layoutIds) {
        layoutIds.push_back(id.toStdString());
    }
    Json map = Json::object();
    map["id"] = bundle.id.toStdString();
    // The name is written as given; the trimming in isValidForSaving serves the comparison alone.
    map["name"] = bundle.name.toStdString();
    map["layoutIds"] = std::move(layoutIds);
    return map;
}

QString printBundleStoredForm(const PrintBundle& bundle)
{
    return QString::fromStdString(jsonCompact(printBundleToJson(bundle)));
}

PrintBundleStore::PrintBundleStore(PrintBundleStoreParts parts)
    : m_parts(std::move(parts))
{
}

QString PrintBundleStore::printBundleFile() const
{
    const QString folder = m_parts.supportFolder ? m_parts.supportFolder()
                                                 : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty answer from either source stops here, before it could become the path
    // "/print_bundles.json".
    if (folder.isEmpty()) {
        throw IoError(QStringLiteral("The application support folder is unavailable"));
    }
    return folder + QLatin1Char('/') + fileName;
}

QList<PrintBundle> PrintBundleStore::loadPrintBundles() const
{
    const QString path = printBundleFile();
    if (!QFileInfo::exists(path)) {
        return {};
    }
    const Json document = parseJson(readWholeFile(path, StoredFileKind::layout));
    if (!document.is_object()) {
        throw TypeError(QStringLiteral("Invalid print bundle file"));
    }
    const auto version = document.find("version");
    // The number is compared as a double, so 1 and 1.0 both pass, while the text "1" does not.
    if (version == document.end() || !version->is_number() || version->get<double>() != 1.0) {
        throw TypeError(QStringLiteral("Unsupported print bundle file"));
    }
    const auto entries = document.find("bundles");
    if (entries == document.end() || !entries->is_array()) {
        throw TypeError(QStringLiteral("Invalid print bundle file"));
    }
    QList<PrintBundle> bundles;
    // One malformed entry fails the whole load, so callers never get a partial list.
    for (const Json& entry : *entries) {
        if (!entry.is_object()) {
            throw TypeError(QStringLiteral("Invalid print bundle entry"));
        }
        bundles.append(printBundleFromJson(entry));
    }
    return bundles;
}

void PrintBundleStore::savePrintBundles(const QList<PrintBundle>& bundles) const
{
    QSet<QString> ids;
    QSet<QString> names;
    // An empty list passes this loop and is written as a document without bundles.
    for (const PrintBundle& bundle : bundles) {
        if (!isValidForSaving(bundle, ids, names)) {
            throw ArgumentError(kInvalidBundles);
        }
    }
    const QString path = printBundleFile();
    makeFolderOf(path);
    Json list = Json::array();
    for (const PrintBundle& bundle : bundles) {
        list.push_back(printBundleToJson(bundle));
    }
    Json document = Json::object();
    document["version"] = 1;
    document["bundles"] = std::move(list);
    replaceFileWithText(path, QByteArray::fromStdString(jsonCompact(document)));
}

void PrintBundleStore::seedPrintBundles(const QString& file) const
{
    const QByteArray assetText = m_parts.readAsset ? m_parts.readAsset(assetName) : readBundledAsset(assetName);
    // The asset is validated ahead of both branches, so it is checked even when its text is then
    // written unparsed.
    const Json defaults = validatePrintBundleDocument(QString::fromUtf8(assetText));
    if (!QFileInfo::exists(file)) {
        makeFolderOf(file);
        // The shipped text as it is, so that a first start writes exactly the asset.
        replaceFileWithText(file, assetText);
        return;
    }
    // The user's file is validated as well before anything is merged into it.
    Json document = validatePrintBundleDocument(QString::fromUtf8(readWholeFile(file, StoredFileKind::layout)));
    QSet<QString> ids;
    for (const Json& entry : document["bundles"]) {
        ids.insert(toQString(entry["id"]));
    }
    // The merge works on a copy: the user's entries keep their order and missing defaults follow.
    // With ids a, x in the file and a, b in the asset the result is a, x, b. Only ids are
    // compared, so a default the user renamed keeps its new name, and one that was removed is
    // appended again.
    Json merged = document["bundles"];
    bool added = false;
    for (const Json& entry : defaults["bundles"]) {
        const QString id = toQString(entry["id"]);
        if (!ids.contains(id)) {
            // Remembering the id keeps a default that occurs twice in the asset from being
            // appended twice.
            ids.insert(id);
            merged.push_back(entry);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    document["bundles"] = std::move(merged);
    replaceFileWithText(file, QByteArray::fromStdString(jsonCompact(document)));
}

void PrintBundleStore::replaceFileWithText(const QString& path, const QByteArray& text) const
{
    // Stands in when no steps were given and lives just for this call. Steps passed in the parts
    // are not owned, so they must outlive the store's last write.
    FileWriteSteps defaultSteps;
    writeFileAtomically(path, text, m_parts.steps ? *m_parts.steps : defaultSteps);
}

} // namespace kelvora
