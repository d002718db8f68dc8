/*
 * Collects by regular expression the keys that the sources look up as string literals and checks
 * that each has an entry in the built-in English table. One test walks the .cpp and .h files under
 * app and passes their text to keysUsedIn. The other feeds the same function a small sample, so a
 * pattern that stops matching shows up there by name.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "settings/english_text_table.h"

using namespace kelvora;

namespace {

// The keys the program looks up by a literal: translate, translateWithArgs, the render contexts'
// tr and vedicKeyText, and the documents' key helper; then the kind tables, whose member names are
// shown through the translations (the settings' choices and the divisional table kinds).
QSet<QString> keysUsedIn(const QString& text)
{
    // The literal must be the whole argument: after the wrapper's closing bracket only a comma or
    // a bracket may follow. In tr(QStringLiteral("dasa")) a bracket follows, so dasa is taken; in
    // tr(QStringLiteral("jamakolStatus") + statusKey) a plus sign follows, so that half key is
    // skipped.
    static const QRegularExpression wrapped(QString::fromLatin1(
        R"re(\b(?:translate|translateWithArgs|tr|vedicKeyText)\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|u)\(\s*"([^"]+)"\s*\)\s*[,)])re"));
    static const QRegularExpression bare(
        QString::fromLatin1(R"re(\b(?:translate|translateWithArgs|tr|vedicKeyText|key)\(\s*"([^"]+)"\s*[,)])re"));
    // Takes the text after the first macro argument up to the next closing bracket, so a member
    // list may span lines but may not contain a bracket itself.
    static const QRegularExpression enumMembers(
        QString::fromLatin1(R"re(KELVORA_ENUM_MEMBERS\(\s*\w+\s*,([^)]*)\))re"));
    static const QRegularExpression divisionalKind(QString::fromLatin1(R"re(\{\s*"(\w+Table)"\s*,\s*Varga::)re"));
    static const QRegularExpression quoted(QString::fromLatin1(R"re("([^"]+)")re"));
    QSet<QString> keys;
    for (const QRegularExpression* pattern : {&wrapped, &bare, &divisionalKind}) {
        for (auto it = pattern->globalMatch(text); it.hasNext();) {
            keys.insert(it.next().captured(1));
        }
    }
    // A repeated group would keep only its last match, so the list is captured whole and its
    // quoted names are picked out in a second pass.
    for (auto it = enumMembers.globalMatch(text); it.hasNext();) {
        const QString members = it.next().captured(1);
        for (auto member = quoted.globalMatch(members); member.hasNext();) {
            keys.insert(member.next().captured(1));
        }
    }
    return keys;
}

} // namespace

TEST(TranslationKeys, EveryKeyTheProgramLooksUpHasItsEnglishText)
{
    const QHash<QString, QString>& table = builtInEnglishTable();
    QStringList missing;
    int walked = 0;
    QDirIterator files(QStringLiteral(KELVORA_SOURCE_DIR "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QSet<QString> keys = keysUsedIn(QString::fromUtf8(file.readAll()));
        // Keys are distinct within one file, not across files: a key used in two files adds two.
        walked += int(keys.size());
        for (const QString& key : keys) {
            if (!table.contains(key)) {
                missing << key + QStringLiteral(" (") + file.fileName().section(QLatin1Char('/'), -2)
                        + QLatin1Char(')');
            }
        }
    }
    missing.sort();
    EXPECT_GT(walked, 300); // the patterns still find the call sites
    EXPECT_TRUE(missing.isEmpty()) << "keys without English text: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(TranslationKeys, ThePatternsFindLiteralKeysAndSkipBuiltOnes)
{
    const QSet<QString> keys = keysUsedIn(QString::fromLatin1(R"re(
        translate(QStringLiteral("uiNewChart"));
        context.tr(QStringLiteral("dasa")) + QLatin1Char(':');
        translateWithArgs(QStringLiteral("uiCouldNotOpen0Because1"), {path});
        m_prompts->show(key("uiCouldNotSaveChart"), other);
        context.tr(QStringLiteral("jamakolStatus") + statusKey);
        KELVORA_ENUM_MEMBERS(VirgoRashiPinda, "points5", "points6")
        {"navamshaTable", Varga::d9},
    )re"));
    EXPECT_EQ(keys,
        (QSet<QString> {QStringLiteral("uiNewChart"), QStringLiteral("dasa"), QStringLiteral("uiCouldNotOpen0Because1"),
            QStringLiteral("uiCouldNotSaveChart"), QStringLiteral("points5"), QStringLiteral("points6"),
            QStringLiteral("navamshaTable")}));
}
