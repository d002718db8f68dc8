#include "documents/help_markdown.h"

#include <QRegularExpression>

namespace kelvora {

std::vector<HelpSpan> parseHelpInline(const QString& text)
{
    static const QRegularExpression mark(QStringLiteral("\\*\\*([^*]+)\\*\\*|`([^`]+)`"));
    std::vector<HelpSpan> spans;
    qsizetype from = 0;
    auto matches = mark.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > from) {
            spans.push_back({text.mid(from, match.capturedStart() - from), false});
        }
        const QString inner = match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2);
        spans.push_back({inner, true});
        from = match.capturedEnd();
    }
    if (from < text.size()) {
        spans.push_back({text.mid(from), false});
    }
    return spans;
}

HelpLine parseHelpLine(const QString& line)
{
    static const QRegularExpression heading(QStringLiteral("^(#{1,6})\\s+"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\(([^ \\n]+)\\)"));
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.\\s+"));
    HelpLine result;
    if (const auto match = heading.match(line); match.hasMatch()) {
        const qsizetype level = match.capturedLength(1);
        result.kind = level == 1 ? HelpLineKind::banner : level == 2 ? HelpLineKind::section : HelpLineKind::subheading;
        result.text = line.mid(match.capturedEnd());
        return result;
    }
    if (line.startsWith(QLatin1String("> "))) {
        result.kind = HelpLineKind::callout;
        result.spans = parseHelpInline(line.mid(2));
        return result;
    }
    for (auto links = link.globalMatch(line); links.hasNext();) {
        const QRegularExpressionMatch match = links.next();
        result.links.push_back({match.captured(1), match.captured(2)});
    }
    if (!result.links.empty()) {
        result.kind = HelpLineKind::links;
        return result;
    }
    if (const auto match = numbered.match(line); match.hasMatch()) {
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        // A number too long for an int still counts as an item; its badge shows the digits.
        result.kind = HelpLineKind::numbered;
        result.number = ok ? number : 0;
        result.text = match.captured(1);
        result.spans = parseHelpInline(line.mid(match.capturedEnd()));
        return result;
    }
    if (line.startsWith(QLatin1String("- "))) {
        result.kind = HelpLineKind::bullet;
        result.spans = parseHelpInline(line.mid(2));
        return result;
    }
    result.spans = parseHelpInline(line);
    return result;
}

std::vector<HelpBlock> parseHelpMarkdown(const QString& document)
{
    static const QRegularExpression blockBreak(QStringLiteral("\\n\\s*\\n"));
    std::vector<HelpBlock> blocks;
    for (const QString& text : document.split(blockBreak)) {
        HelpBlock block;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            block.push_back(parseHelpLine(line));
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

} // namespace kelvora
