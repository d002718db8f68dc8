/*
 * Turns interface language codes into locales and picks those that a predicate says Qt can
 * localize. A code is split into its subtags, and the language is brought up to date only for the
 * question put to the predicate. The overloads that take the service read the codes from it and
 * pass them to the overloads that take strings.
 */
#include "settings_ui/application_locale.h"

#include <algorithm>

#include <QDir>
#include <QLibraryInfo>

#include "settings/translation_service.h"

namespace kelvora {

QString LocaleCode::name() const
{
    QStringList parts {language};
    if (!script.isEmpty()) {
        parts << script;
    }
    if (!region.isEmpty()) {
        parts << region;
    }
    return parts.join(QLatin1Char('_'));
}

QLocale LocaleCode::toQLocale() const
{
    return QLocale(name());
}

LocaleCode localeFromLanguageCode(const QString& code)
{
    const QStringList parts = code.split(QLatin1Char('-'));
    LocaleCode locale;
    locale.language = parts.value(0);
    // For "zh-Hant-TW" this gives "Hant" and "TW"; in "ca-valencia" the second part fits neither
    // length and is dropped.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.size() == 4 && locale.script.isEmpty()) {
            locale.script = part;
        } else if ((part.size() == 2 || part.size() == 3) && locale.region.isEmpty()) {
            locale.region = part;
        }
    }
    return locale;
}

QString currentLanguageSubtag(const QString& language)
{
    // The two-letter subtags the IANA registry deprecates with a preferred value.
    static const QHash<QString, QString> replaced = {{QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("ji"), QStringLiteral("yi")},
        {QStringLiteral("jw"), QStringLiteral("jv")}, {QStringLiteral("mo"), QStringLiteral("ro")}};
    return replaced.value(language, language);
}

bool qtTranslationsExist(const QString& language)
{
    if (language == QLatin1String("en")) {
        return true;
    }
    // The second pattern lets a language count that has only regional files: "qtbase_pt_BR.qm" is
    // enough for "pt".
    const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return !folder
                .entryList(
                    {QStringLiteral("qtbase_%1.qm").arg(language), QStringLiteral("qtbase_%1_*.qm").arg(language)},
                    QDir::Files)
                .isEmpty();
}

std::vector<LocaleCode> supportedLocales(const QStringList& languageCodes, const QtLocalizes& localizes)
{
    // English is put in without asking the predicate, so the list is never empty. A later "en"
    // equals this entry and is skipped, while "en-GB" differs by its region and can be added.
    std::vector<LocaleCode> locales {LocaleCode {QStringLiteral("en"), {}, {}}};
    for (const QString& code : languageCodes) {
        const LocaleCode locale = localeFromLanguageCode(code);
        // The predicate is asked about "he" for a code "iw", but the locale that is listed keeps
        // "iw".
        if (localizes(currentLanguageSubtag(locale.language))
            && std::find(locales.begin(), locales.end(), locale) == locales.end()) {
            locales.push_back(locale);
        }
    }
    return locales;
}

std::vector<LocaleCode> supportedLocales(const TranslationService& translations, const QtLocalizes& localizes)
{
    QStringList codes;
    for (const auto& record : translations.languages()) {
        if (record) {
            codes << record->code;
        }
    }
    return supportedLocales(codes, localizes);
}

LocaleCode applicationLocale(const QString& currentCode, const QtLocalizes& localizes)
{
    const LocaleCode locale = localeFromLanguageCode(currentCode);
    if (localizes(currentLanguageSubtag(locale.language))) {
        return locale;
    }
    // The same bare "en" that opens the list of supported locales, so the fallback is found there.
    return LocaleCode {QStringLiteral("en"), {}, {}};
}

LocaleCode applicationLocale(const TranslationService& translations, const QtLocalizes& localizes)
{
    return applicationLocale(translations.currentRecord().code, localizes);
}

} // namespace kelvora
