/*
 * Checks how help text is split into lines, spans and blocks. Single lines go through
 * parseHelpLine and whole texts through parseHelpMarkdown, whose blocks hold lines of the same
 * form. Expected spans are written as one string through plain(), so a table row can state both
 * the text and which parts are strong.
 */
#include <gtest/gtest.h>

#include "documents/help_markdown.h"

namespace kelvora {
namespace {

// Joins the spans and puts strong ones in angle brackets, so "**bold** and `code`" reads "<bold>
// and <code>". Brackets in the source text come out the same way, as in the "<b>x</b>" row.
QString plain(const std::vector<HelpSpan>& spans)
{
    QString text;
    for (const HelpSpan& span : spans) {
        text += span.strong ? QStringLiteral("<") + span.text + QStringLiteral(">") : span.text;
    }
    return text;
}

TEST(HelpMarkdown, EachLineTakesTheFirstRuleThatApplies)
{
    struct Case {
        const char* line;
        HelpLineKind kind;
        const char* shown; // heading text, or the spans with strong ones in <>
    };
    // Near misses sit beside the forms they resemble: seven hashes, a hash without a space and
    // "10.x" stay paragraphs with their marks intact.
    const Case cases[] = {
        {"# Getting started", HelpLineKind::banner, "Getting started"},
        {"## Tabs", HelpLineKind::section, "Tabs"},
        {"### Sub", HelpLineKind::subheading, "Sub"},
        {"###### Six", HelpLineKind::subheading, "Six"},
        {"####### seven", HelpLineKind::paragraph, "####### seven"},
        {"#word", HelpLineKind::paragraph, "#word"},
        {"## **not bold** here", HelpLineKind::section, "**not bold** here"},
        {"> Keep **this**", HelpLineKind::callout, "Keep <this>"},
        {">no space", HelpLineKind::paragraph, ">no space"},
        {"[a] (b.md)", HelpLineKind::paragraph, "[a] (b.md)"},
        {"10. x", HelpLineKind::numbered, "x"},
        {"10.x", HelpLineKind::paragraph, "10.x"},
        {"- a `code` b", HelpLineKind::bullet, "a <code> b"},
        {"-no space", HelpLineKind::paragraph, "-no space"},
        {"**a*b**", HelpLineKind::paragraph, "**a*b**"},
        {"**bold** and `code`", HelpLineKind::paragraph, "<bold> and <code>"},
        {"<b>x</b>", HelpLineKind::paragraph, "<b>x</b>"},
        {"", HelpLineKind::paragraph, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const HelpLine line = parseHelpLine(QString::fromUtf8(c.line));
        EXPECT_EQ(line.kind, c.kind);
        // Headings are compared by their raw text, so inline marks survive in "**not bold** here";
        // the other kinds are compared by their spans.
        const bool heading
            = c.kind == HelpLineKind::banner || c.kind == HelpLineKind::section || c.kind == HelpLineKind::subheading;
        EXPECT_EQ(heading ? line.text : plain(line.spans), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(parseHelpLine(QStringLiteral("10. x")).number, 10);
}

TEST(HelpMarkdown, ALinkLineShowsItsButtonsAndNothingElse)
{
    // The words around the two links are dropped, which is why spans must be empty below.
    const HelpLine line = parseHelpLine(QStringLiteral("See [Panchang](panchang.md) or else [KP](docs/kp.md) now"));
    EXPECT_EQ(line.kind, HelpLineKind::links);
    ASSERT_EQ(line.links.size(), 2U);
    EXPECT_EQ(line.links[0].text, QStringLiteral("Panchang"));
    EXPECT_EQ(line.links[0].target, QStringLiteral("panchang.md"));
    EXPECT_EQ(line.links[1].target, QStringLiteral("docs/kp.md"));
    EXPECT_TRUE(line.spans.empty());
    // A list item or a callout is no link line.
    EXPECT_EQ(parseHelpLine(QStringLiteral("> see [KP](kp.md)")).kind, HelpLineKind::callout);
}

TEST(HelpMarkdown, BlankRunsBreakBlocksOnceAndLineBreaksKeepOneBlock)
{
    // Seven lines give three blocks: the two empty lines after a count as one break, the line of
    // spaces after b is another, and the single newline keeps c and d together.
    const auto blocks = parseHelpMarkdown(QStringLiteral("a\n\n\nb\n   \nc\nd"));
    ASSERT_EQ(blocks.size(), 3U);
    EXPECT_EQ(blocks[0].size(), 1U);
    EXPECT_EQ(blocks[1].size(), 1U);
    ASSERT_EQ(blocks[2].size(), 2U);
    EXPECT_EQ(plain(blocks[2][0].spans), QStringLiteral("c"));
    EXPECT_EQ(plain(blocks[2][1].spans), QStringLiteral("d"));
    // A line of blanks inside a block is kept as an empty line.
    const auto kept = parseHelpMarkdown(QStringLiteral("a\n\nb\n"));
    ASSERT_EQ(kept.size(), 2U);
    // The final newline leaves an empty line after b, hence two lines.
    EXPECT_EQ(kept[1].size(), 2U);
}

} // namespace
} // namespace kelvora
