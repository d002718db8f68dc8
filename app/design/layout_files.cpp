/*
 * Keeps the screen and print layout files in step with the shipped assets and reads and writes
 * them. loadLayouts first creates or completes the file, then reads it strictly; after a failure
 * the caller can use setAsideUnreadableFile, which either moves the file away or puts its name in
 * m_refused. Saves of both files pass through write(), which checks that set, so a file that could
 * not be dealt with is not overwritten.
 */
#include "design/layout_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/errors.h"

namespace kelvora {

namespace {

const QString kTmpSuffix = QStringLiteral(".tmp");
const QString kPendingSuffix = QStringLiteral(".pending");

QString timeStamp()
{
    // The stamp is in UTC and resolves to one second, so two calls can give the same text;
    // freePathWithSuffix tells such names apart.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QSet<QString> layoutIds(const Json& layouts)
{
    QSet<QString> ids;
    for (const Json& layout : layouts) {
        if (const auto id = layout.find("id"); id != layout.end() && id->is_string()) {
            ids.insert(toQString(*id));
        }
    }
    return ids;
}

} // namespace

QByteArray readBundledAsset(const QString& assetName)
{
    QFile file(QStringLiteral(":/") + assetName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Asset not found: %1").arg(assetName));
    }
    return file.readAll();
}

Json readLayoutList(const Json& document)
{
    // The pointer avoids copying while the shape is checked; only the returned list is a copy.
    // Callers can rely on each element being an object.
    const Json* list = &document;
    if (document.is_object()) {
        const auto layouts = document.find("layouts");
        if (layouts == document.end()) {
            throw TypeError(QStringLiteral("Invalid layout list"));
        }
        list = &*layouts;
    }
    if (!list->is_array()) {
        throw TypeError(QStringLiteral("Invalid layout list"));
    }
    for (const Json& layout : *list) {
        if (!layout.is_object()) {
            throw TypeError(QStringLiteral("Invalid layout list"));
        }
    }
    return *list;
}

long long readLayoutsVersion(const Json& document)
{
    if (!document.is_object()) {
        return 0;
    }
    const auto version = document.find("version");
    // A version of another type, such as "2" or 2.0, counts as 0 and so as older than a positive
    // asset version.
    return version != document.end() && version->is_number_integer() ? version->get<long long>() : 0;
}

LayoutFiles::LayoutFiles(QString supportFolder, LayoutAssetReader assets, FileWriteSteps* steps)
    : m_folder(std::move(supportFolder))
    , m_assets(std::move(assets))
    , m_steps(steps ? steps : &m_defaultSteps)
{
}

QString LayoutFiles::pathOf(const QString& fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

QByteArray LayoutFiles::readStored(const QString& path) const
{
    return readWholeFile(path, StoredFileKind::layout);
}

QString LayoutFiles::freePathWithSuffix(const QString& path, const QString& suffix) const
{
    QString candidate = path + suffix;
    // The plain name is tried first, then -2, -3 and so on until one is free, so an earlier kept
    // file is not replaced.
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = path + suffix + QLatin1Char('-') + QString::number(n);
    }
    return candidate;
}

void LayoutFiles::write(const QString& fileName, const QByteArray& bytes, const QString& temporarySuffix)
{
    const QString path = pathOf(fileName);
    // The refusal comes before anything on disk is touched, and lasts until setAsideUnreadableFile
    // manages to move the file away.
    if (m_refused.contains(fileName)) {
        throw IoError(
            QStringLiteral("Not overwriting %1, which could not be read").arg(QDir::toNativeSeparators(path)));
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, bytes, temporarySuffix, *m_steps);
}

void LayoutFiles::ensureMainLayoutFile()
{
    // An existing file is not opened here; damage in it shows only when the layouts are loaded.
    if (!QFileInfo::exists(pathOf(mainFileName))) {
        write(mainFileName, m_assets(mainAssetName), kTmpSuffix);
    }
}

void LayoutFiles::ensureLayoutFile(const QString& fileName, const QString& assetName)
{
    // The asset is read first even when a stored file exists, so a missing asset makes loading
    // fail although the user's file is sound. setAsideUnreadableFile allows for that case.
    const QByteArray assetText = m_assets(assetName);
    const QString path = pathOf(fileName);
    if (!QFileInfo::exists(path)) {
        write(fileName, assetText, kTmpSuffix);
        return;
    }
    const QByteArray storedText = readStored(path);
    const Json stored = parseJson(storedText);
    const Json asset = parseJson(assetText);
    const Json storedLayouts = readLayoutList(stored);
    const Json assetLayouts = readLayoutList(asset);

    const long long storedVersion = readLayoutsVersion(stored);
    // Only the print asset can replace stored layouts by version; for the screen file the versions
    // play no part and new layouts are merged in.
    const bool upgrade = assetName == printAssetName && storedVersion < readLayoutsVersion(asset);

    QSet<QString> known = layoutIds(storedLayouts);
    Json missing = Json::array();
    for (const Json& layout : assetLayouts) {
        const auto id = layout.find("id");
        // A layout without a usable id cannot be matched against the stored ones and would be
        // added again at each load.
        if (id == layout.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
            continue;
        }
        const QString idText = toQString(*id);
        if (!known.contains(idText)) {
            // Recording the id at once keeps an id that occurs twice in the asset from being added
            // twice.
            known.insert(idText);
            missing.push_back(layout);
        }
    }
    // Nothing is new, so the stored file keeps its exact bytes.
    if (!upgrade && missing.empty()) {
        return;
    }
    if (upgrade) {
        // The shipped print layouts replace the stored ones as a whole; the user's file stays beside it.
        const QString keep
            = freePathWithSuffix(path, QStringLiteral(".version%1-%2").arg(storedVersion).arg(timeStamp()));
        // The old bytes are stored, exactly as read, before the file itself is replaced.
        writeFileAtomically(keep, storedText, kTmpSuffix, *m_steps);
        write(fileName, assetText, kTmpSuffix);
        return;
    }
    Json merged;
    // The merged file keeps the stored form: an object retains its other members, such as the
    // version, and a bare array stays an array. New layouts go after the user's own.
    if (stored.is_object()) {
        merged = stored;
        Json layouts = storedLayouts;
        for (const Json& layout : missing) {
            layouts.push_back(layout);
        }
        merged["layouts"] = std::move(layouts);
    } else {
        merged = storedLayouts;
        for (const Json& layout : missing) {
            merged.push_back(layout);
        }
    }
    write(fileName, jsonPrettyBytes(merged), kTmpSuffix);
}

// Goes through the same strict conversion as loadLayouts but without the asset, so the answer
// depends on the stored file alone.
bool LayoutFiles::storedFileReads(const QString& path) const
{
    try {
        for (const Json& layout : readLayoutList(parseJson(readStored(path)))) {
            pageLayoutFromJson(layout);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QList<PageLayout> LayoutFiles::loadLayouts(bool isMain)
{
    const QString fileName = isMain ? mainFileName : printFileName;
    ensureLayoutFile(fileName, isMain ? mainAssetName : printAssetName);
    const Json layouts = readLayoutList(parseJson(readStored(pathOf(fileName))));
    QList<PageLayout> result;
    for (const Json& layout : layouts) {
        result.append(pageLayoutFromJson(layout));
    }
    return result;
}

std::optional<QString> LayoutFiles::setAsideUnreadableFile(bool isMain)
{
    const QString fileName = isMain ? mainFileName : printFileName;
    const QString path = pathOf(fileName);
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    if (storedFileReads(path)) {
        // The file is sound and the failure lay elsewhere (asset, merge): keep it where it is, untouched.
        m_refused.insert(fileName);
        return std::nullopt;
    }
    const QString aside = freePathWithSuffix(path, QStringLiteral(".corrupt-") + timeStamp());
    // A non-empty result from replace() means the move failed and the unreadable file is still in
    // place, so writes to it are barred.
    if (!m_steps->replace(path, aside).isEmpty()) {
        m_refused.insert(fileName);
        return std::nullopt;
    }
    // The original name is free again, so the next loadLayouts can create the file from the asset.
    m_refused.remove(fileName);
    return aside;
}

void LayoutFiles::saveMainLayouts(const QString& text)
{
    write(mainFileName, text.toUtf8(), kTmpSuffix);
}

void LayoutFiles::savePrintLayouts(const QString& text)
{
    const QString path = pathOf(printFileName);
    write(printFileName, encodePrintLayoutDocument(path, parseJson(text.toUtf8())), kTmpSuffix);
}

QByteArray LayoutFiles::encodePrintLayoutDocument(const QString& path, const Json& layouts) const
{
    // The saved version must not fall below the asset's, or ensureLayoutFile would take the user's
    // saved layouts for an old set and replace them. With asset version 3 and stored version 5,
    // the file is written with 5.
    long long version = readLayoutsVersion(parseJson(m_assets(printAssetName)));
    if (QFileInfo::exists(path)) {
        version = std::max(version, readLayoutsVersion(parseJson(readStored(path))));
    }
    Json document = Json::object();
    document["version"] = version;
    document["layouts"] = layouts;
    return jsonPrettyBytes(document);
}

void LayoutFiles::writeChangedLayoutFiles(const QString& savedSnapshot, const QString& currentSnapshot)
{
    const Json saved = parseJson(savedSnapshot.toUtf8());
    const Json current = parseJson(currentSnapshot.toUtf8());
    const std::pair<const char*, QString> pairs[] = {{"screen", mainFileName}, {"print", printFileName}};
    for (const auto& [member, fileName] : pairs) {
        const Json& now = requireKey(current, member);
        // The parts are compared as compact text, so an unchanged list leaves its file untouched.
        // The screen file comes first; if writes to it are refused, the exception ends the loop
        // before the print file.
        if (jsonCompact(now) == jsonCompact(requireKey(saved, member))) {
            continue;
        }
        const QByteArray text
            = fileName == printFileName ? encodePrintLayoutDocument(pathOf(fileName), now) : jsonPrettyBytes(now);
        write(fileName, text, kPendingSuffix);
    }
}

} // namespace kelvora
