#pragma once

#include <vector>

#include <QString>

namespace kelvora {

// A run of text of a help line; bold and code spans both show in weight 700.
struct HelpSpan {
    QString text;
    bool strong = false;
};

// A link button: its text and the target given to the help window.
struct HelpLink {
    QString text;
    QString target;
};

enum class HelpLineKind { banner, section, subheading, callout, links, numbered, bullet, paragraph };

// One line of a help document as the window shows it. Headings keep their text as it stands;
// other lines carry their inline spans.
struct HelpLine {
    HelpLineKind kind = HelpLineKind::paragraph;
    QString text; // headings: the text after the marks
    std::vector<HelpSpan> spans; // callouts, items and paragraphs
    std::vector<HelpLink> links; // link lines
    int number = 0; // numbered items
};

// A block of lines; a gap stands after each.
using HelpBlock = std::vector<HelpLine>;

// The spans of `text`: "**bold**" and "`code`" (neither holding its own mark), the rest plain.
std::vector<HelpSpan> parseHelpInline(const QString& text);

// One line, by the first rule that applies: heading ("#" to "######" and white space), callout
// ("> "), link line (any "[text](target)"; the rest of the line is dropped), numbered ("10. ") or
// bullet ("- ") item, else a paragraph.
HelpLine parseHelpLine(const QString& line);

// The document split into blocks at each line break, white space, line break; each block split
// into its lines, empty ones included.
std::vector<HelpBlock> parseHelpMarkdown(const QString& document);

} // namespace kelvora
