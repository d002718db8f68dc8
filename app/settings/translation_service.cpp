/*
 * Loads language catalogs from a folder of JSON files, fills that folder when it does not exist
 * yet, and saves edited texts back to it. loadLanguages drives the work: it reads the catalogs,
 * completes their missing texts from the English and shipped ones, and then swaps the new list in.
 * Loading, selecting and editing each raise m_revision before they emit the changed signal. Saving
 * throws StateError as long as no catalog folder is set.
 */
#include "settings/translation_service.h"

#include <algorithm>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlobalStatic>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "settings/english_text_table.h"

namespace kelvora {

namespace {

// Catalog files and their folders; the lines go to the diagnostic output.
void logLine(const QString& line)
{
    qInfo().noquote() << line;
}

QString errorText(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const KelvoraError*>(&e)) {
        return k->message();
    }
    return QString::fromUtf8(e.what());
}

Json readCatalogMap(const QString& path)
{
    Json map = parseJson(readWholeFile(path, StoredFileKind::languageCatalog));
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    return map;
}

LanguageRecord readCatalogFile(const QString& path)
{
    return languageFromJson(readCatalogMap(path));
}

// The ".json" files of a folder (not its sub-folders), sorted by full path.
QStringList catalogFiles(const QString& folder)
{
    QStringList files;
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        // The suffix is compared in lower case, so "TA.JSON" counts as a catalog too.
        if (info.suffix().toLower() == QLatin1String("json")) {
            files.append(info.absoluteFilePath());
        }
    }
    // A fixed order makes the outcome independent of the file system, which matters because
    // loadLanguages keeps the first file of a duplicated code.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

Json languageToJson(const LanguageRecord& record)
{
    // QHash may iterate in a different order from run to run, so the texts pass through a sorted
    // map; equal records then give the same JSON.
    const std::map<QString, QString> sorted(record.translations.keyValueBegin(), record.translations.keyValueEnd());
    Json translations = Json::object();
    for (const auto& [key, text] : sorted) {
        appendNewMember(translations, key.toStdString(), text);
    }
    Json map = Json::object();
    map["code"] = record.code;
    map["name"] = record.name;
    map["translations"] = std::move(translations);
    return map;
}

// Checks the structure before it builds the record. Every structural fault gives the same
// ArgumentError, as does a name that is blank after trimming; a malformed code fails with the
// message of normalizeLanguageCode. An empty "translations" object is accepted, and members other
// than the three read here are dropped.
LanguageRecord languageFromJson(const Json& map)
{
    const ArgumentError invalid(QStringLiteral("Invalid language catalog"));
    if (!map.is_object()) {
        throw invalid;
    }
    const auto code = map.find("code");
    const auto name = map.find("name");
    const auto translations = map.find("translations");
    if (code == map.end() || !code->is_string() || name == map.end() || !name->is_string() || translations == map.end()
        || !translations->is_object()) {
        throw invalid;
    }
    LanguageRecord record;
    record.name = toQString(*name).trimmed();
    if (record.name.isEmpty()) {
        throw invalid;
    }
    for (const auto& [key, text] : translations->items()) {
        if (!text.is_string()) {
            throw invalid;
        }
        record.translations.insert(QString::fromStdString(key), toQString(text));
    }
    record.code = normalizeLanguageCode(toQString(*code));
    return record;
}

// The round trip through a record removes differences that do not matter: maps that differ only in
// the spelling of the code, blanks around the name, the order of texts or extra members give the
// same text. An invalid map throws.
QString canonicalCatalogText(const Json& map)
{
    return QString::fromStdString(jsonCompact(languageToJson(languageFromJson(map))));
}

QString normalizeLanguageCode(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{2,8}(?:-[A-Za-z0-9]{1,8})*$"));
    QString text = code.trimmed();
    text.replace(u'_', u'-');
    if (!pattern.match(text).hasMatch()) {
        throw ArgumentError(QStringLiteral("Invalid language code"));
    }
    QStringList parts = text.split(u'-');
    parts[0] = parts[0].toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QString& part = parts[i];
        // A part of four characters is written with a capital first letter, other later parts in
        // upper case: "zh_hant_tw" becomes "zh-Hant-TW".
        if (part.size() == 4) {
            part = part.left(1).toUpper() + part.mid(1).toLower();
        } else {
            part = part.toUpper();
        }
    }
    return parts.join(u'-');
}

TranslationService::TranslationService(QObject* parent)
    : QObject(parent)
    , m_table(&builtInEnglishTable())
    , m_builtInEnglish(std::make_shared<LanguageRecord>())
{
    m_builtInEnglish->code = QStringLiteral("en");
    m_builtInEnglish->name = QStringLiteral("English");
    // QHash is implicitly shared, so no texts are copied here. A later edit of this record
    // detaches its hash and leaves the built-in table unchanged.
    m_builtInEnglish->translations = *m_table;
}

TranslationService::~TranslationService() = default;

QString TranslationService::translateWithArgs(const QString& key, const QVariantList& args) const
{
    return fillTranslationArgs(translate(key), args);
}

QString fillTranslationArgs(const QString& text, const QVariantList& args)
{
    // The source text is scanned once, so a "{0}" that arrives inside an argument is not expanded
    // again.
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\d+)\\}"));
    QString result;
    qsizetype last = 0;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        bool ok = false;
        const qsizetype index = match.captured(1).toLongLong(&ok);
        // A placeholder without an argument stays as it is: "{0} and {1}" with the single argument
        // "A" gives "A and {1}". A number too large for 64 bits is treated alike.
        if (!ok || index >= args.size()) {
            continue;
        }
        result += QStringView(text).mid(last, match.capturedStart() - last);
        const QVariant& arg = args.at(index);
        // A null or invalid argument removes its placeholder and puts nothing in its place.
        if (arg.isValid() && !arg.isNull()) {
            result += arg.toString();
        }
        last = match.capturedEnd();
    }
    // A replaced placeholder ends at position 3 or later, so 0 means that nothing was replaced.
    if (last == 0) {
        return text;
    }
    result += QStringView(text).mid(last);
    return result;
}

QString TranslationService::assetLanguagesFolder() const
{
    return m_assetFolder + QStringLiteral("/languages");
}

QString TranslationService::defaultLanguagesDirectory() const
{
    const QString support = m_supportFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : m_supportFolder;
    return QDir(support).filePath(QStringLiteral("languages"));
}

void TranslationService::loadLanguages(bool notify)
{
    if (m_loading) {
        return; // the load in progress serves this caller too
    }
    m_loading = true;
    // The code is remembered rather than the record, because the load builds new records and the
    // selection has to be found again among them.
    const QString rememberedCode = currentRecord().code;
    try {
        const QString directory = m_languagesDirectory.value_or(defaultLanguagesDirectory());
        m_languagesDirectory = directory;
        // Only a missing folder is seeded. An existing but empty one stays empty, and the built-in
        // English then becomes the current language.
        if (!QFileInfo::exists(directory)) {
            seedLanguagesDirectory(directory);
        }
        const QStringList files = catalogFiles(directory);

        // The English texts are fetched in a pass of their own because other catalogs need them
        // and may sort first: "de.json" is completed before the main pass reaches "en.json".
        QHash<QString, QString> englishBase;
        for (const QString& file : files) {
            try {
                LanguageRecord record = readCatalogFile(file);
                if (record.code == QLatin1String("en")) {
                    englishBase = std::move(record.translations);
                    break;
                }
            } catch (const std::exception&) {
                // Reported by the main pass.
            }
        }

        std::vector<Language> loaded;
        QHash<QString, QString> filesByCode;
        for (const QString& file : files) {
            try {
                auto record = std::make_shared<LanguageRecord>(readCatalogFile(file));
                if (filesByCode.contains(record->code)) {
                    logLine(QStringLiteral("Duplicate language code %1: %2").arg(record->code, file));
                    continue;
                }
                completeLanguageCatalog(*record, file, englishBase);
                filesByCode.insert(record->code, file);
                loaded.push_back(std::move(record));
            } catch (const std::exception& e) {
                logLine(QStringLiteral("Ignoring language file %1: %2").arg(file, errorText(e)));
            }
        }
        std::stable_sort(
            loaded.begin(), loaded.end(), [](const Language& a, const Language& b) { return a->name < b->name; });

        const auto withCode = [&loaded](const QString& code) -> Language {
            const auto it
                = std::find_if(loaded.begin(), loaded.end(), [&code](const Language& l) { return l->code == code; });
            return it == loaded.end() ? nullptr : *it;
        };
        // Both lookups must run before the list is moved away. The members change only from here
        // on, so a failure while seeding or listing files leaves the former languages and
        // selection in place.
        Language fallback = withCode(QStringLiteral("en"));
        Language current = withCode(rememberedCode);
        m_languages = std::move(loaded);
        m_fallback = fallback;
        m_filesByCode = std::move(filesByCode);
        m_current = current ? current : (fallback ? fallback : m_builtInEnglish);
    } catch (const IoError&) {
        m_languagesDirectory.reset(); // determined afresh by the next load
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Could not load language catalogs: %1").arg(errorText(e)));
    }
    // Reached after a caught failure as well, so listeners are told either way. The guard is
    // cleared before the signal, which lets a slot start another load.
    m_loading = false;
    ++m_revision;
    if (notify) {
        Q_EMIT changed();
    }
}

// Collects the shipped catalogs by code, lays the legacy ones from the preferences over them and
// writes the result. A shipped catalog that cannot be read throws before anything is written, so
// the folder stays missing and a later load seeds it again.
void TranslationService::seedLanguagesDirectory(const QString& directory)
{
    std::map<QString, LanguageRecord> byCode;
    for (const QString& file : catalogFiles(assetLanguagesFolder())) {
        LanguageRecord record = readCatalogFile(file);
        QString code = record.code;
        // When two shipped files share a code, the later path replaces the earlier one here,
        // unlike in loadLanguages.
        byCode[code] = std::move(record);
    }

    const QString legacyKey = QStringLiteral("languages");
    const bool hasLegacy = m_preferences && m_preferences->contains(legacyKey);
    if (hasLegacy) {
        try {
            const Json list = parseJson(m_preferences->string(legacyKey).value_or(QString()).toUtf8());
            if (!list.is_array()) {
                throw TypeError(QStringLiteral("Expected a list"));
            }
            for (const Json& element : list) {
                LanguageRecord legacy = languageFromJson(element);
                // For a code without a shipped catalog this creates an empty record, so a
                // legacy-only language is kept too. Legacy texts win over shipped ones: shipped
                // a=1, b=2 with legacy b=3 gives a=1, b=3.
                LanguageRecord& kept = byCode[legacy.code];
                QHash<QString, QString> merged = kept.translations;
                for (auto it = legacy.translations.cbegin(); it != legacy.translations.cend(); ++it) {
                    merged.insert(it.key(), it.value());
                }
                kept.code = legacy.code;
                kept.name = legacy.name;
                kept.translations = std::move(merged);
            }
        } catch (const std::exception& e) {
            logLine(QStringLiteral("Could not migrate legacy language catalogs: %1").arg(errorText(e)));
        }
    }

    // The catalogs are written into a side folder that becomes the catalog folder only once all
    // are written: a folder left half-seeded by a failed write would never be seeded again, and
    // the legacy texts not yet written would be lost with the legacy key.
    const QString seeding = directory + QStringLiteral(".seeding");
    // Clears what an interrupted seeding may have left, so that no stale file is renamed into the
    // catalog folder.
    QDir(seeding).removeRecursively();
    if (!QDir().mkpath(seeding)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(seeding));
    }
    try {
        for (const auto& [code, record] : byCode) {
            saveLanguageCatalog(QDir(seeding).filePath(code + QStringLiteral(".json")), record);
        }
        if (!QDir().rename(seeding, directory)) {
            throw IoError(QStringLiteral("Could not create folder %1").arg(directory));
        }
    } catch (...) {
        QDir(seeding).removeRecursively();
        throw;
    }
    // Reached only after the rename, so the legacy key is still there for another try when writing
    // the catalogs fails.
    if (hasLegacy) {
        try {
            m_preferences->remove(legacyKey);
        } catch (const KelvoraError&) {
            // The catalogs are seeded; the old key goes with a later write.
        }
    }
}

// A shipped catalog that is missing or cannot be read counts as one without texts. Success and
// failure are both cached by code.
QHash<QString, QString> TranslationService::loadAssetCatalog(const QString& code)
{
    if (const auto it = m_assetCatalogCache.constFind(code); it != m_assetCatalogCache.constEnd()) {
        return *it;
    }
    QHash<QString, QString> translations;
    try {
        translations
            = readCatalogFile(assetLanguagesFolder() + QLatin1Char('/') + code + QStringLiteral(".json")).translations;
    } catch (const std::exception&) {
        translations.clear(); // remembered as empty, so the asset is not read again
    }
    m_assetCatalogCache.insert(code, translations);
    return translations;
}

void TranslationService::completeLanguageCatalog(
    LanguageRecord& record, const QString&, const QHash<QString, QString>& englishBase)
{
    // Layers the fallback texts from weakest to strongest: built-in table, shipped English,
    // installed English, shipped catalog of the record's own language. Each overlay replaces
    // earlier texts of the same key, so English remains only where the language has no shipped
    // text.
    QHash<QString, QString> base = *m_table;
    const auto overlay = [&base](const QHash<QString, QString>& texts) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            base.insert(it.key(), it.value());
        }
    };
    overlay(loadAssetCatalog(QStringLiteral("en")));
    overlay(englishBase);
    overlay(loadAssetCatalog(record.code));

    // In memory only: a rewritten file would no longer match the digest of the catalog installed
    // or shipped, and the language would never be updated again.
    for (auto it = base.cbegin(); it != base.cend(); ++it) {
        // The record's own text wins over every layer, even when it is empty, because only absent
        // keys are filled in.
        if (!record.translations.contains(it.key())) {
            record.translations.insert(it.key(), it.value());
        }
    }
}

void TranslationService::saveLanguageCatalog(const QString& file, const LanguageRecord& record)
{
    const QByteArray bytes = jsonPrettyBytes(languageToJson(record));
    if (m_steps) {
        writeFileAtomically(file, bytes, *m_steps, NewFileAccess::everyone);
    } else {
        writeFileAtomically(file, bytes, NewFileAccess::everyone);
    }
}

void TranslationService::saveCurrentLanguage()
{
    if (!m_languagesDirectory) {
        throw StateError(QStringLiteral("Language directory is unavailable"));
    }
    Language language = m_current ? m_current : m_builtInEnglish;
    // A language goes back to the file it was read from, whatever its name: code "ta" read from
    // "tamil.json" is saved there, since a new "ta.json" would be a second file with the same
    // code.
    const QString file = m_filesByCode.value(
        language->code, QDir(*m_languagesDirectory).filePath(language->code + QStringLiteral(".json")));
    saveLanguageCatalog(file, *language);
    // The file map and the list change only after the write has succeeded. The built-in English
    // joins the list here when it is saved for the first time.
    m_filesByCode.insert(language->code, file);
    if (std::find(m_languages.begin(), m_languages.end(), language) == m_languages.end()) {
        m_languages.push_back(language);
    }
}

void TranslationService::applyTranslationEdits(const QHash<QString, QString>& edits)
{
    LanguageRecord& language = current();
    // Holds the old text of each edited key, or nullopt where the key was absent, so that undoing
    // can tell a text to restore from a key to remove.
    QHash<QString, std::optional<QString>> previous;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        const auto old = language.translations.constFind(it.key());
        previous.insert(
            it.key(), old == language.translations.constEnd() ? std::nullopt : std::optional<QString>(*old));
    }
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        language.translations.insert(it.key(), it.value());
    }
    // The edits are already in the record because saving writes from it. If saving throws, they
    // are undone and the error is passed on, with no new revision and no signal.
    try {
        saveCurrentLanguage();
    } catch (...) {
        for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
            if (it.value()) {
                language.translations.insert(it.key(), *it.value());
            } else {
                language.translations.remove(it.key());
            }
        }
        throw;
    }
    ++m_revision;
    Q_EMIT changed();
}

void TranslationService::selectLanguage(const QString& code)
{
    // A malformed code throws here, before the selection changes.
    const QString normalized = normalizeLanguageCode(code);
    const auto it = std::find_if(
        m_languages.begin(), m_languages.end(), [&normalized](const Language& l) { return l->code == normalized; });
    // A well-formed but unknown code selects the English catalog, or the built-in English when
    // there is none. The signal follows even if the selection stays the same.
    m_current = it != m_languages.end() ? *it : (m_fallback ? m_fallback : m_builtInEnglish);
    ++m_revision;
    Q_EMIT changed();
}

// Created on first use, and only once even when several threads ask together. It is destroyed at
// program exit, so translationService() must not be called after that.
Q_GLOBAL_STATIC(TranslationService, processTranslationService)

TranslationService& translationService()
{
    return *processTranslationService;
}

QString translateWithArgs(const QString& key, const QVariantList& args)
{
    return translationService().translateWithArgs(key, args);
}

void selectLanguage(TranslationService& service, const QString& code)
{
    service.selectLanguage(code);
}

// Gives code outside the class the completion step that loadLanguages uses; it changes the record
// in place and writes no file.
void completeLanguageCatalog(TranslationService& service, LanguageRecord& record, const QString& file,
    const QHash<QString, QString>& englishBase)
{
    service.completeLanguageCatalog(record, file, englishBase);
}

} // namespace kelvora
