/*
 * Checks how a language code becomes the application's locale: the code is split into parts, its
 * language is tested against what Qt can localize, and English is the answer when Qt cannot. Two
 * tests use a fake for that question, so they do not depend on installed catalogues, and one asks
 * the real ones. The last test loads a language file into a TranslationService to show that the
 * locale and the translated texts are decided separately.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/translation_service.h"
#include "settings_ui/application_locale.h"

namespace kelvora {
namespace {

TEST(ApplicationLocale, LanguageCodesSplitIntoLanguageScriptAndRegion)
{
    const struct {
        const char* code;
        LocaleCode locale;
    } cases[] = {
        {"pt-BR", {"pt", "", "BR"}},
        {"zh-Hant-TW", {"zh", "Hant", "TW"}},
        {"sr-Latn", {"sr", "Latn", ""}},
        {"en", {"en", "", ""}},
        {"es-419", {"es", "", "419"}},
        // Only the first part of each length counts; other lengths are skipped.
        {"de-CH-AT-variant1", {"de", "", "CH"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localeFromLanguageCode(QLatin1String(c.code)), c.locale) << c.code;
    }
    // The codes are written with hyphens but the joined name uses underscores, the form that
    // QLocale reads.
    EXPECT_EQ(localeFromLanguageCode(QStringLiteral("zh-Hant-TW")).name(), QStringLiteral("zh_Hant_TW"));
}

TEST(ApplicationLocale, SupportedLocalesAreEnglishThenTheLocalizedLanguagesOnce)
{
    // Qt localizes only these in this test.
    const QtLocalizes localizes = [](const QString& language) {
        // Hebrew is known here only as "he", so "iw" is accepted only if it is mapped to the
        // current code before this is asked. "pt-BR" is asked as plain "pt".
        return language == QLatin1String("en") || language == QLatin1String("he") || language == QLatin1String("pt");
    };
    const auto names = [](const std::vector<LocaleCode>& locales) {
        QStringList list;
        for (const auto& l : locales) {
            list << l.name();
        }
        return list;
    };
    // "iw" is the old code of Hebrew; Kannada is not localized; a repeated code adds nothing.
    EXPECT_EQ(
        names(supportedLocales(
            {QStringLiteral("kn"), QStringLiteral("iw"), QStringLiteral("pt-BR"), QStringLiteral("pt-BR")}, localizes)),
        QStringList({QStringLiteral("en"), QStringLiteral("iw"), QStringLiteral("pt_BR")}));
    // English is put first in any case, so a loaded "en" must not appear a second time.
    EXPECT_EQ(names(supportedLocales({QStringLiteral("en")}, localizes)), QStringList({QStringLiteral("en")}));
    // The result keeps the code as it was given: "iw" is looked up as "he" but not renamed.
    EXPECT_EQ(applicationLocale(QStringLiteral("iw"), localizes).name(), QStringLiteral("iw"));
    EXPECT_EQ(applicationLocale(QStringLiteral("kn"), localizes).name(), QStringLiteral("en"));
    EXPECT_EQ(currentLanguageSubtag(QStringLiteral("in")), QStringLiteral("id"));
    EXPECT_EQ(currentLanguageSubtag(QStringLiteral("ta")), QStringLiteral("ta"));
}

TEST(ApplicationLocale, QtsOwnCataloguesDecideWithoutAFake)
{
    EXPECT_TRUE(qtTranslationsExist(QStringLiteral("en")));
    // Debian's Qt translations carry German and Brazilian Portuguese, and nothing for Kannada.
    EXPECT_TRUE(qtTranslationsExist(QStringLiteral("de")));
    EXPECT_TRUE(qtTranslationsExist(QStringLiteral("pt")));
    EXPECT_FALSE(qtTranslationsExist(QStringLiteral("kn")));
}

TEST(ApplicationLocale, AnUnlocalizedCurrentLanguageGivesEnglishWhileTheTextsStay)
{
    QTemporaryDir support;
    QTemporaryDir assets;
    QDir().mkpath(support.filePath(QStringLiteral("languages")));
    // Left empty, so the Kannada file is the only language file the service is given.
    QDir().mkpath(assets.filePath(QStringLiteral("languages")));
    QFile file(support.filePath(QStringLiteral("languages/kn.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"code": "kn", "name": "Kannada", "translations": {"uiTheme": "ಥೀಮ್"}})");
    // Closing writes out the buffered text before the service reads the file.
    file.close();
    TranslationService service;
    service.setApplicationSupportFolder(support.path());
    service.setAssetFolder(assets.path());
    service.loadLanguages(false);
    service.selectLanguage(QStringLiteral("kn"));
    const QtLocalizes onlyEnglish = [](const QString& language) { return language == QLatin1String("en"); };
    EXPECT_EQ(applicationLocale(service, onlyEnglish).name(), QStringLiteral("en"));
    EXPECT_EQ(service.translate(QStringLiteral("uiTheme")), QString::fromUtf8("ಥೀಮ್"));
}

} // namespace
} // namespace kelvora
