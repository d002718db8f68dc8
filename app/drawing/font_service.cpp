/*
 * Turns a requested family, weight and slant into a text style whose family name can be resolved
 * to fonts. Free functions check the family against the catalogue and add script fallbacks, then
 * ask the service for the name. In local mode that name is handed out at once while the family's
 * files are registered later from the event loop, so a style may name a family that has no alias
 * yet. When registration succeeds, the alias is stored and the revision rises; `changed` then
 * tells listeners to look again.
 */
#include "drawing/font_service.h"

#include <algorithm>
#include <atomic>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include "common/errors.h"
#include "common/json.h"
#include "drawing/font_file.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

const QString kRoboto = QStringLiteral("Roboto");

} // namespace

// Ids start at 1, and the atomic counter keeps them distinct even when services are created on
// different threads.
FontService::FontService(QObject* parent)
    : QObject(parent)
    , m_id([] {
        static std::atomic<quint64> next = 0;
        return ++next;
    }())
{
}

// The folder check comes before any member is touched, so a throw leaves the previous files,
// styles and loads as they were. Aliases of an earlier scan stay until their family is loaded
// again.
void FontService::useLocalFontFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        throw IoError(QStringLiteral("Cannot list the font folder: ") + folder);
    }
    m_localFiles.clear();
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The match is case-sensitive: a file ending in ".TTF" is skipped.
        if (!entry.fileName().endsWith(QLatin1String(".ttf"))) {
            continue;
        }
        // A file without a style suffix (NotoColorEmoji.ttf) is filed under its base name.
        const QString name = entry.completeBaseName();
        const qsizetype dash = name.indexOf(QLatin1Char('-'));
        // All styles of a family gather under one key, in name order: NotoSans-Bold.ttf and
        // NotoSans-Regular.ttf both go under notosans.
        m_localFiles[sanitizeFamilyName(dash < 0 ? name : name.left(dash))].append(entry.absoluteFilePath());
    }
    m_useLocalFonts = true;
    m_styleCache.clear();
    m_pendingLocalLoads.clear();
    // Loads already queued carry the old number and do nothing when they run, so they cannot start
    // a load entered after this scan.
    ++m_scan;
}

TextStyle FontService::styleForFamily(const QString& family, int weight, FontStyle fontStyle)
{
    if (m_useLocalFonts) {
        // Local mode returns before the style cache, which only web mode fills. The name is valid
        // to use while the load is pending.
        ensureLocalFamily(family);
        TextStyle style;
        style.fontWeight = weight;
        style.fontStyle = fontStyle;
        style.fontFamily = localFamilyName(family);
        return style;
    }
    const auto key = std::make_tuple(family, weight, fontStyle);
    auto it = m_styleCache.find(key);
    if (it == m_styleCache.end()) {
        TextStyle style;
        style.fontWeight = weight;
        style.fontStyle = fontStyle;
        style.fontFamily = family;
        it = m_styleCache.emplace(key, style).first;
    }
    return it->second;
}

// The returned reference points into a std::map, so later insertions leave it valid, but the next
// folder scan clears the map and ends its life.
const FontService::LocalLoad& FontService::ensureLocalFamily(const QString& family)
{
    if (const auto it = m_pendingLocalLoads.find(family); it != m_pendingLocalLoads.end()) {
        return it->second;
    }
    // Entries are keyed by the name as written, so "Noto Sans" and "NotoSans" load separately
    // although they share files and alias.
    auto& entry = m_pendingLocalLoads[family];
    // Without an application object nothing is queued, and the entry stays pending until
    // `finishPendingLoads`.
    if (QCoreApplication::instance()) {
        const int scan = m_scan;
        // Queuing keeps file reading and the `changed` signal out of the caller's text layout.
        // With `this` as context, Qt drops the call if the service is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, family, scan] {
                if (scan == m_scan) {
                    runLocalLoad(family);
                }
            },
            Qt::QueuedConnection);
    }
    return entry;
}

void FontService::finishPendingLoads()
{
    // The names are copied first because a slot on `changed` may add entries or rescan the folder,
    // which would clear the map under the loop.
    QStringList pending;
    for (const auto& [family, load] : m_pendingLocalLoads) {
        if (load.state == LocalLoad::State::pending) {
            pending.append(family);
        }
    }
    for (const QString& family : pending) {
        runLocalLoad(family);
    }
}

void FontService::runLocalLoad(const QString& family)
{
    const auto it = m_pendingLocalLoads.find(family);
    // A load can be reached both from the queue and from `finishPendingLoads`; whichever comes
    // second finds the state settled, or the entry gone after a rescan, and leaves.
    if (it == m_pendingLocalLoads.end() || it->second.state != LocalLoad::State::pending) {
        return;
    }
    LocalLoad& load = it->second;
    const QStringList files = m_localFiles.value(sanitizeFamilyName(family));
    QList<QByteArray> data;
    for (const QString& path : files) {
        // An unreadable file is left out, so the family still loads from its other styles.
        if (auto bytes = readFontFile(path)) {
            data.append(std::move(*bytes));
        }
    }
    const QStringList registered = (data.isEmpty() || !m_registrar) ? QStringList() : m_registrar(data);
    if (files.isEmpty() || registered.isEmpty()) {
        load.state = LocalLoad::State::failed;
        load.error = QStringLiteral("Local font is missing: ") + family;
    } else {
        load.state = LocalLoad::State::loaded;
        // The alias is stored before the signal, so a listener resolving the name gets the new
        // families, and the raised revision makes caches kept under the old one miss.
        m_aliases[localFamilyName(family)] = registered;
        ++m_revision;
    }
    // Sent after a failure too; the revision then stays the same.
    Q_EMIT changed();
}

QStringList FontService::resolvedFamilies(const QString& family) const
{
    if (const auto it = m_aliases.constFind(family); it != m_aliases.constEnd()) {
        return *it;
    }
    return {family};
}

const QStringList& FontService::sortedFamilies()
{
    if (!m_sortedFamilies) {
        QStringList names(webFontFamilies().cbegin(), webFontFamilies().cend());
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            const QString la = a.toLower();
            const QString lb = b.toLower();
            // Names differing only in case fall back to an exact comparison, so the order doesn't
            // depend on the set's iteration order.
            return la == lb ? a < b : la < lb;
        });
        // Stored before the signal, so a slot that calls back here gets the finished list instead
        // of building it again.
        m_sortedFamilies = names;
        Q_EMIT changed();
    }
    return *m_sortedFamilies;
}

FontService& fontService()
{
    // Never deleted, so its destructor doesn't run during program exit, after the application
    // object may be gone.
    static FontService* service = new FontService;
    return *service;
}

const QSet<QString>& webFontFamilies()
{
    static const QSet<QString> families = [] {
        QSet<QString> names;
        QFile file(QStringLiteral(":/assets/fonts/web_font_families.json"));
        if (file.open(QIODevice::ReadOnly)) {
            const Json list = parseJson(file.readAll());
            for (const auto& name : list) {
                names.insert(QString::fromStdString(name.get<std::string>()));
            }
        }
        // Added even when the resource cannot be opened, so the default family is in the set
        // whatever the file holds.
        names.insert(kRoboto);
        return names;
    }();
    return families;
}

QString knownFamilyOrDefault(const QString& family)
{
    // The comparison is exact, so a catalogue name typed in another case also becomes Roboto.
    return webFontFamilies().contains(family) ? family : kRoboto;
}

DocumentFont documentFontOf(const AppSettings& settings)
{
    const QString& family = settings.documentFontFamily;
    return {knownFamilyOrDefault(family.isEmpty() ? kRoboto : family), settings.language};
}

QString currentFontFamily()
{
    return knownFamilyOrDefault(globalSettings().documentFontFamily);
}

std::optional<QString> fontFamilyForLanguage(const QString& languageCode)
{
    static const QHash<QString, QString> scripts = {
        {QStringLiteral("hi"), QStringLiteral("Noto Sans Devanagari")},
        {QStringLiteral("gu"), QStringLiteral("Noto Sans Gujarati")},
        {QStringLiteral("kn"), QStringLiteral("Noto Sans Kannada")},
        {QStringLiteral("ml"), QStringLiteral("Noto Sans Malayalam")},
        {QStringLiteral("ta"), QStringLiteral("Noto Sans Tamil")},
        {QStringLiteral("te"), QStringLiteral("Noto Sans Telugu")},
    };
    if (const auto it = scripts.constFind(languageCode); it != scripts.constEnd()) {
        return *it;
    }
    return std::nullopt;
}

QString sanitizeFamilyName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            out.append(c);
        } else if (u >= u'A' && u <= u'Z') {
            // The gap between the cases is 32: 'T' (84) becomes 't' (116). Only ASCII is handled,
            // so a name without ASCII letters or digits gives an empty string.
            out.append(QChar(u + (u'a' - u'A')));
        }
    }
    return out;
}

QString localFamilyName(const QString& name)
{
    return QStringLiteral("KelvoraLocal_") + sanitizeFamilyName(name);
}

TextStyle withFontFamily(FontService& service, const QString& family, const TextStyle& style)
{
    // Only the family and fallbacks of the lookup are used; an unset weight stays unset although
    // 400 was asked for.
    const TextStyle resolved = service.styleForFamily(
        knownFamilyOrDefault(family), style.fontWeight.value_or(400), style.fontStyle.value_or(FontStyle::normal));
    TextStyle out = style;
    out.fontFamily = resolved.fontFamily;
    if (resolved.fontFamilyFallback) {
        out.fontFamilyFallback = resolved.fontFamilyFallback;
    }
    return out;
}

TextStyle withLanguageFallback(FontService& service, TextStyle style, const QString& languageCode)
{
    const std::optional<QString> script = fontFamilyForLanguage(languageCode);
    if (!script) {
        return style;
    }
    // The empty style makes the script font a regular 400 lookup whatever the weight of `style`;
    // the catalogue check applies here as well.
    const TextStyle resolved = withFontFamily(service, *script, TextStyle {});
    QStringList fallbacks;
    fallbacks.append(resolved.fontFamily.value_or(*script));
    if (style.fontFamilyFallback) {
        // Existing fallbacks keep their order behind the script font: for "ta" in web mode, {A, B}
        // becomes {Noto Sans Tamil, A, B}, provided the catalogue has that family.
        fallbacks.append(*style.fontFamilyFallback);
    }
    style.fontFamilyFallback = std::move(fallbacks);
    return style;
}

TextStyle requestedStyle(const TextStyleRequest& request)
{
    TextStyle style;
    style.color = request.color;
    style.fontSize = request.fontSize;
    style.fontWeight = request.fontWeight;
    style.fontStyle = request.fontStyle;
    style.height = request.height;
    style.decoration = request.decoration;
    return style;
}

TextStyle appTextStyle(const TextStyleRequest& request, const DocumentFont& font)
{
    // The document family is set first and the script font then put ahead of the fallbacks; in
    // local mode each of the two lookups may queue a load.
    return withLanguageFallback(
        fontService(), withFontFamily(fontService(), font.family, requestedStyle(request)), font.language);
}

} // namespace kelvora
