#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "common/key_translator.h"

namespace kelvora {

// One document of the help window: its id (the asset's base name) and its title.
struct HelpTopic {
    QString id;
    QString title;
};

// The help topics in their base order.
const std::vector<HelpTopic>& helpTopics();

// The title of `id`; none when the id is not a topic.
std::optional<QString> helpTopicTitle(const QString& id);

// "Help: " and the topic's title, or "Getting started" for an id that is not a topic.
QString helpButtonTooltip(const QString& id);
// The same in the interface language: `translate` gives "uiHelpColon0" and the title's key,
// "helpTopic:" and the id ("helpTopicUnknown" for an id that is not a topic).
QString helpButtonTooltip(const QString& id, const KeyTranslator& translate);

} // namespace kelvora
