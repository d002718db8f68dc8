#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "common/help_topics.h"
#include "common/json.h"
#include "settings/english_text_table.h"
#include "settings/shipped_catalog_digests.h"
#include "settings/translation_service.h"

using namespace kelvora;

namespace {

const QString kAssets = QStringLiteral(":/assets/languages/");

Json shippedMap(const QString& code)
{
    QFile file(kAssets + code + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
    return parseJson(file.readAll().toStdString());
}

// The placeholders of a text in order of their numbers, each as often as it appears.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{\\d+\\}"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        found << it.next().captured();
    }
    found.sort();
    return found;
}

// The interface languages and their names in their own scripts.
struct Shipped {
    const char* code;
    const char* name;
};
constexpr Shipped kShipped[] = {
    {"en", "English"},
    {"gu", "ગુજરાતી"},
    {"hi", "हिन्दी"},
    {"kn", "ಕನ್ನಡ"},
    {"ml", "മലയാളം"},
    {"ta", "தமிழ்"},
    {"te", "తెలుగు"},
};

} // namespace

TEST(ShippedCatalogs, AreTheSevenLanguagesNamedInTheirOwnScripts)
{
    QStringList files = QDir(kAssets).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QStringList expected;
    for (const Shipped& s : kShipped) {
        expected << QString::fromLatin1(s.code) + QStringLiteral(".json");
        const LanguageRecord record = languageFromJson(shippedMap(QString::fromLatin1(s.code)));
        EXPECT_EQ(record.code, QString::fromLatin1(s.code));
        EXPECT_EQ(record.name, QString::fromUtf8(s.name));
    }
    EXPECT_EQ(files, expected);
}

// Catalogs translate the whole built-in English table and nothing else: no key of their own, no
// empty text, and the placeholders of the English text neither dropped, added nor renumbered, so
// that `translateWithArgs` fills them. A key left out shows in English: the test lists them.
TEST(ShippedCatalogs, TranslateEveryTableKeyAndKeepItsPlaceholders)
{
    const QHash<QString, QString>& table = builtInEnglishTable();
    for (const Shipped& s : kShipped) {
        const QString code = QString::fromLatin1(s.code);
        SCOPED_TRACE(s.code);
        const LanguageRecord record = languageFromJson(shippedMap(code));
        EXPECT_FALSE(record.name.isEmpty());
        for (auto it = record.translations.cbegin(); it != record.translations.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            ASSERT_TRUE(table.contains(it.key()));
            EXPECT_FALSE(it.value().trimmed().isEmpty());
            EXPECT_EQ(placeholders(it.value()), placeholders(table.value(it.key())));
        }
        QStringList missing;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!record.translations.contains(it.key())) {
                missing << it.key();
            }
        }
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << s.code << " lacks " << missing.size()
                                       << " keys: " << missing.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(ShippedCatalogs, TheDigestTableHoldsTheDigestOfEachCanonicalForm)
{
    const QHash<QString, QString>& digests = shippedCatalogDigests();
    EXPECT_EQ(digests.size(), qsizetype(std::size(kShipped)));
    static const QRegularExpression hex(QStringLiteral("^[a-f0-9]{64}$"));
    for (const Shipped& s : kShipped) {
        const QString code = QString::fromLatin1(s.code);
        SCOPED_TRACE(s.code);
        const QByteArray canonical = canonicalCatalogText(shippedMap(code)).toUtf8();
        const QString expected
            = QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex());
        EXPECT_TRUE(hex.match(digests.value(code)).hasMatch());
        EXPECT_EQ(digests.value(code), expected);
    }
}

// The help buttons' tooltips read each topic's title through its key: the English text of every
// key is the title the help window shows.
TEST(HelpTopicTitles, EachTopicsKeyHoldsItsTitleAndTheTooltipReadsIt)
{
    const QHash<QString, QString>& english = builtInEnglishTable();
    const KeyTranslator inEnglish = [&](const QString& key) { return english.value(key, key); };
    for (const HelpTopic& topic : helpTopics()) {
        SCOPED_TRACE(topic.id.toStdString());
        EXPECT_EQ(english.value(QStringLiteral("helpTopic:") + topic.id), topic.title);
        EXPECT_EQ(helpButtonTooltip(topic.id, inEnglish), helpButtonTooltip(topic.id));
    }
    EXPECT_EQ(helpButtonTooltip(QStringLiteral("no-such-topic"), inEnglish),
        helpButtonTooltip(QStringLiteral("no-such-topic")));
}
