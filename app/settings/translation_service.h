#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>

#include "common/json.h"

namespace kelvora {

class FileWriteSteps;
class Preferences;

// One interface language: a normalised code ("zh-Hant-TW"), a display name and its texts.
struct LanguageRecord {
    QString code;
    QString name;
    QHash<QString, QString> translations;

    bool operator==(const LanguageRecord&) const = default;
};

// {"code", "name", "translations"} in this order; translation keys ascending, so that a catalog
// file changes only where its texts change.
Json languageToJson(const LanguageRecord& record);
// Reads a catalog map; fails with ArgumentError "Invalid language catalog" or "Invalid language code".
LanguageRecord languageFromJson(const Json& map);
// The compact JSON text of a catalog map read back through `languageFromJson`, keys sorted:
// equal for catalogs that hold the same texts.
QString canonicalCatalogText(const Json& map);

// Trims, turns "_" into "-" and writes the subtags in their usual case: "zh_hant_tw" gives
// "zh-Hant-TW". Fails with ArgumentError "Invalid language code".
QString normalizeLanguageCode(const QString& code);

// Fetches changed catalogs into the catalog folder between the two loads of the start-up.
class LanguageCatalogUpdater {
public:
    virtual ~LanguageCatalogUpdater() = default;
    // `progress` is called with the name of each language being updated. The future gives the
    // number of catalogs replaced and never fails; it answers on the calling thread.
    virtual QFuture<int> updateLanguageCatalogs(
        const QString& directory, const std::function<void(const QString& name)>& progress)
        = 0;
};

// The updater without an account server: nothing changes.
class NoLanguageCatalogUpdates : public LanguageCatalogUpdater {
public:
    QFuture<int> updateLanguageCatalogs(const QString&, const std::function<void(const QString&)>&) override
    {
        return QtFuture::makeReadyFuture(0);
    }
};

// The languages of the interface and the lookup through which every screen gets its texts.
// Emits `changed` after every load and every change of language or texts.
class TranslationService : public QObject {
    Q_OBJECT
public:
    using Language = std::shared_ptr<LanguageRecord>;

    explicit TranslationService(QObject* parent = nullptr);
    ~TranslationService() override;

    // Where things are; the defaults are the user's application-support folder, the compiled
    // assets (":/assets", holding "languages/<code>.json"), no preferences (no legacy migration)
    // and plain file writes.
    void setApplicationSupportFolder(const QString& folder) { m_supportFolder = folder; }
    void setAssetFolder(const QString& folder) { m_assetFolder = folder; }
    void setPreferences(Preferences* preferences) { m_preferences = preferences; }
    void setFileWriteSteps(FileWriteSteps* steps) { m_steps = steps; }

    // The text of a key: current language, else the fallback (or the built-in English record),
    // else the built-in table, else the key. Allocates nothing: texts are shared, not copied.
    QString translate(const QString& key) const
    {
        const auto& primary = currentRecord().translations;
        if (const auto it = primary.constFind(key); it != primary.constEnd()) {
            return *it;
        }
        const auto& second = (m_fallback ? *m_fallback : *m_builtInEnglish).translations;
        if (const auto it = second.constFind(key); it != second.constEnd()) {
            return *it;
        }
        const auto& table = *m_table;
        if (const auto it = table.constFind(key); it != table.constEnd()) {
            return *it;
        }
        return key;
    }

    // Fills "{0}", "{1}"… with the arguments as text (a null argument gives ""); a placeholder
    // without an argument stays as it is.
    QString translateWithArgs(const QString& key, const QVariantList& args) const;

    const std::vector<Language>& languages() const { return m_languages; }
    const QHash<QString, QString>& filesByCode() const { return m_filesByCode; }
    LanguageRecord& builtInEnglish() { return *m_builtInEnglish; }
    LanguageRecord& current() { return m_current ? *m_current : *m_builtInEnglish; }
    const LanguageRecord& currentRecord() const { return m_current ? *m_current : *m_builtInEnglish; }
    const LanguageRecord* fallback() const { return m_fallback.get(); }
    const std::optional<QString>& languagesDirectory() const { return m_languagesDirectory; }
    int revision() const { return m_revision; }

    // Loads or reloads every catalog of the support folder's "languages" folder, seeding it from
    // the assets (and the legacy preferences list) when it does not exist. Never throws: a failure
    // keeps the languages loaded before and is logged.
    void loadLanguages(bool notify = true);
    // The texts of the asset catalog of a language, read once per run; empty when there is none.
    QHash<QString, QString> loadAssetCatalog(const QString& code);
    // Writes a catalog through a temporary file; throws IoError.
    void saveLanguageCatalog(const QString& file, const LanguageRecord& record);
    // Writes the current language to its file; StateError when no catalog folder is known.
    void saveCurrentLanguage();
    // Puts the texts into the current language and saves it; on a failed save the previous texts
    // come back and the failure is rethrown.
    void applyTranslationEdits(const QHash<QString, QString>& edits);
    // Makes the language of the code current, else the "en" catalog, else the built-in English.
    void selectLanguage(const QString& code);
    // Adds to the record every key it lacks (built-in table, "en" asset, English base, the
    // language's own asset, later ones winning). The file is left as it is.
    void completeLanguageCatalog(
        LanguageRecord& record, const QString& file, const QHash<QString, QString>& englishBase);

Q_SIGNALS:
    void changed();

private:
    QString assetLanguagesFolder() const;
    QString defaultLanguagesDirectory() const;
    void seedLanguagesDirectory(const QString& directory);

    const QHash<QString, QString>* m_table;
    Language m_builtInEnglish;
    Language m_current;
    Language m_fallback;
    std::vector<Language> m_languages;
    QHash<QString, QString> m_filesByCode;
    QHash<QString, QHash<QString, QString>> m_assetCatalogCache;
    std::optional<QString> m_languagesDirectory;
    int m_revision = 0;
    bool m_loading = false;

    QString m_supportFolder;
    QString m_assetFolder = QStringLiteral(":/assets");
    Preferences* m_preferences = nullptr;
    FileWriteSteps* m_steps = nullptr;
};

// The process-wide service, created on first use.
TranslationService& translationService();

// Lookups through the process-wide service.
inline QString translate(const QString& key)
{
    return translationService().translate(key);
}
QString translateWithArgs(const QString& key, const QVariantList& args);
// A translated text with "{0}", "{1}"… filled as `translateWithArgs` fills them.
QString fillTranslationArgs(const QString& text, const QVariantList& args);

void selectLanguage(TranslationService& service, const QString& code);
void completeLanguageCatalog(TranslationService& service, LanguageRecord& record, const QString& file,
    const QHash<QString, QString>& englishBase);

} // namespace kelvora
