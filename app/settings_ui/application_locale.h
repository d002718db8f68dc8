#pragma once

#include <functional>
#include <vector>

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kelvora {

class TranslationService;

// A locale as a language code gives it: the language, an optional 4-letter script and an
// optional 2- or 3-letter region.
struct LocaleCode {
    QString language;
    QString script;
    QString region;

    // "pt_BR", "zh_Hant_TW": the form QLocale and the translation catalogues are named by.
    QString name() const;
    QLocale toQLocale() const;
    bool operator==(const LocaleCode&) const = default;
};

// Splits "zh-Hant-TW" at "-": the language first; of the later parts the first of 4 characters
// is the script and the first of 2 or 3 the region.
LocaleCode localeFromLanguageCode(const QString& code);

// The current code of a deprecated language subtag ("iw" is "he", "in" is "id"); others unchanged.
QString currentLanguageSubtag(const QString& language);

// Whether Qt carries translations of its own dialogs for a language ("he", "pt"). English, the
// language Qt is written in, always.
using QtLocalizes = std::function<bool(const QString& language)>;
bool qtTranslationsExist(const QString& language);

// English first, then the locale of each language code that Qt localizes, each once, in the
// given order.
std::vector<LocaleCode> supportedLocales(
    const QStringList& languageCodes, const QtLocalizes& localizes = qtTranslationsExist);
std::vector<LocaleCode> supportedLocales(
    const TranslationService& translations, const QtLocalizes& localizes = qtTranslationsExist);

// The locale of the current interface language when Qt localizes it, else English. The program's
// own texts stay in the interface language either way.
LocaleCode applicationLocale(const QString& currentCode, const QtLocalizes& localizes = qtTranslationsExist);
LocaleCode applicationLocale(
    const TranslationService& translations, const QtLocalizes& localizes = qtTranslationsExist);

} // namespace kelvora
