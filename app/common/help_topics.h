#pragma once

#include <optional>
#include <vector>

#include <QString>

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

} // namespace kelvora
