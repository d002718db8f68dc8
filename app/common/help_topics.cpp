/*
 * Holds the fixed table of help topics and builds the help button tooltips from it. Title lookup
 * scans this one table, and both tooltip forms go through that lookup, so an id added here is
 * known to all of them at once. The plain tooltip uses the English titles directly, while the
 * translated one uses the table only to decide which key to ask for.
 */
#include "common/help_topics.h"

#include <algorithm>

namespace kelvora {

const std::vector<HelpTopic>& helpTopics()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The list's order is the order callers see, and each id appears once.
    static const std::vector<HelpTopic> topics {
        {QStringLiteral("transits"), QStringLiteral("Transits and transit print")},
        {QStringLiteral("ayanamsa"), QStringLiteral("Ayanamsa Calculator")},
        {QStringLiteral("ghati"), QStringLiteral("Ghati Calculator")},
        {QStringLiteral("sidereal-time"), QStringLiteral("Sidereal Time Calculator")},
        {QStringLiteral("eclipses"), QStringLiteral("Eclipses")},
        {QStringLiteral("rise-set"), QStringLiteral("Rising and setting")},
        {QStringLiteral("numerology-date"), QStringLiteral("Date Calculator")},
        {QStringLiteral("numerology-name"), QStringLiteral("Name Calculator")},
        {QStringLiteral("numerology-pyramid"), QStringLiteral("Name Pyramid")},
        {QStringLiteral("numerology-comparison"), QStringLiteral("Name Comparison")},
        {QStringLiteral("numerology-compatibility"), QStringLiteral("Date Compatibility")},
        {QStringLiteral("numerology-number"), QStringLiteral("Number Calculator")},
        {QStringLiteral("glossary"), QStringLiteral("Words you will meet")},
        {QStringLiteral("getting-started"), QStringLiteral("Getting started and chart files")},
        {QStringLiteral("kp"), QStringLiteral("KP, cuspal links and body popups")},
        {QStringLiteral("nadi"), QStringLiteral("Nadi astrology: charts, coordinates and analysis")},
        {QStringLiteral("vedic"), QStringLiteral("Vedic charts, divisions and strengths")},
        {QStringLiteral("varshaphala"), QStringLiteral("Varshaphala and dasa periods")},
        {QStringLiteral("numerology"), QStringLiteral("Numerology: all six calculators")},
        {QStringLiteral("panch-pakshi"), QStringLiteral("Panch Pakshi: five-bird timing")},
        {QStringLiteral("jamakol"), QStringLiteral("Jamakol Prasannam")},
        {QStringLiteral("panchang"), QStringLiteral("Panchang and calendars")},
        {QStringLiteral("astronomy-tools"), QStringLiteral("Transits and astronomy calculators")},
        {QStringLiteral("matchmaking"), QStringLiteral("Matchmaking and comparison")},
        {QStringLiteral("design"), QStringLiteral("Design Mode and print layouts")},
        {QStringLiteral("printing"), QStringLiteral("Print Layouts and Print")},
        {QStringLiteral("shortcuts"), QStringLiteral("Keyboard shortcuts")},
        {QStringLiteral("settings"), QStringLiteral("All settings explained")},
        {QStringLiteral("account"), QStringLiteral("Cloud sync, account and updates")},
    };
    return topics;
}

std::optional<QString> helpTopicTitle(const QString& id)
{
    const auto& topics = helpTopics();
    // The match is exact and case-sensitive: "kp" is found, "KP" is not.
    const auto topic = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return t.id == id; });
    if (topic == topics.end()) {
        return std::nullopt;
    }
    return topic->title;
}

QString helpButtonTooltip(const QString& id)
{
    // The fallback is a shorter text than the title of the "getting-started" topic, so an unknown
    // id reads "Help: Getting started".
    return QStringLiteral("Help: ") + helpTopicTitle(id).value_or(QStringLiteral("Getting started"));
}

QString helpButtonTooltip(const QString& id, const KeyTranslator& translate)
{
    // The id goes into a key only after the table has confirmed it: "kp" asks for "helpTopic:kp",
    // while an unknown id never reaches the translator. `translate` must hold a function, since
    // calling an empty std::function throws.
    const QString title
        = translate(helpTopicTitle(id) ? QStringLiteral("helpTopic:") + id : QStringLiteral("helpTopicUnknown"));
    // The title replaces every "{0}" in the translated pattern, so each language can place it
    // where its word order needs it. A pattern without the mark comes back without the title.
    return translate(QStringLiteral("uiHelpColon0")).replace(QStringLiteral("{0}"), title);
}

} // namespace kelvora
