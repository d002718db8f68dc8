#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kelvora {

// The layouts a help page can be written for; this build always runs as a desktop.
enum class DeviceKind { desktop, tablet, phone };

QString deviceKindName(DeviceKind kind);

// The form this program runs as, for the screens that choose a help variant, a manual or a
// presentation by it: always desktop, which has no orientation to set.
DeviceKind deviceForm();

// The document name of `topic` for `device`: "getting-started" has a page per layout, "design" one
// for phones, "shortcuts" and "settings" one for tablets and phones; other topics one for all.
QString helpTopicForDevice(const QString& topic, DeviceKind device = DeviceKind::desktop);

// "help/<document>.md" under the asset root.
QString helpPagePath(const QString& assetRoot, const QString& topic, DeviceKind device = DeviceKind::desktop);

// The text of a help asset, or none when it cannot be read; tests give their own.
using HelpPageReader = std::function<std::optional<QString>(const QString& path)>;
std::optional<QString> readHelpAsset(const QString& path);

inline constexpr char kHelpLoadFailed[] = "Unable to load help. Please retry.";

// Every topic's page, or none with the error text when any one could not be read: help is
// offered whole or not at all.
struct HelpPages {
    std::optional<QHash<QString, QString>> pages;
    QString error;
};
HelpPages loadHelpPages(
    const QString& assetRoot, const HelpPageReader& read = readHelpAsset, DeviceKind device = DeviceKind::desktop);

// The list's group of a topic, and the groups in their order.
QString helpTopicGroup(const QString& id);
const QStringList& helpTopicGroups();
// A topic's icon as the name of a file of assets/icons/material without ".svg".
QString helpTopicIcon(const QString& id);

// Whether `a` stands before `b` in the list: by group, "getting-started" and "numerology" first
// in theirs, else in the table's order.
bool compareHelpTopics(const QString& a, const QString& b);

// Whether the topic is kept for the search text: its title or page holds the trimmed, lower-cased
// query; an empty query keeps all.
bool matchesHelpSearch(const QString& id, const QString& search, const QHash<QString, QString>& pages);

// The ids the list shows for the search text, in list order.
QStringList helpTopicList(const QString& search, const QHash<QString, QString>& pages);

// The topic a link opens: a target ending in ".md" without "://", whose last "/" part without
// ".md" is a topic; none for any other target.
std::optional<QString> helpLinkTopic(const QString& target);

// The window's size after dragging the handle (dx, dy) by `delta`: centred, so both sides move;
// at least 560 × 360 unless the available area is smaller, at most that area.
inline constexpr int kHelpMinimumWidth = 560;
inline constexpr int kHelpMinimumHeight = 360;
QSize resizeHelpWindow(QSize stored, QSize available, int dx, int dy, QPoint delta);

} // namespace kelvora
