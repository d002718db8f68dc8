#include "documents/help_pages.h"

#include <algorithm>

#include <QFile>

#include "common/help_topics.h"

namespace kelvora {

namespace {

int tableIndex(const QString& id)
{
    const auto& topics = helpTopics();
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return t.id == id; });
    return it == topics.end() ? int(topics.size()) : int(it - topics.begin());
}

bool leadsItsGroup(const QString& id)
{
    return id == QLatin1String("getting-started") || id == QLatin1String("numerology");
}

} // namespace

QString deviceKindName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::tablet:
        return QStringLiteral("tablet");
    case DeviceKind::phone:
        return QStringLiteral("phone");
    case DeviceKind::desktop:
        break;
    }
    return QStringLiteral("desktop");
}

DeviceKind deviceForm()
{
    return DeviceKind::desktop;
}

QString helpTopicForDevice(const QString& topic, DeviceKind device)
{
    bool variant = false;
    if (topic == QLatin1String("getting-started")) {
        variant = true;
    } else if (topic == QLatin1String("design")) {
        variant = device == DeviceKind::phone;
    } else if (topic == QLatin1String("shortcuts") || topic == QLatin1String("settings")) {
        variant = device != DeviceKind::desktop;
    }
    return variant ? topic + QLatin1Char('-') + deviceKindName(device) : topic;
}

QString helpPagePath(const QString& assetRoot, const QString& topic, DeviceKind device)
{
    return assetRoot + QStringLiteral("/help/") + helpTopicForDevice(topic, device) + QStringLiteral(".md");
}

std::optional<QString> readHelpAsset(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

HelpPages loadHelpPages(const QString& assetRoot, const HelpPageReader& read, DeviceKind device)
{
    QHash<QString, QString> pages;
    for (const HelpTopic& topic : helpTopics()) {
        std::optional<QString> text = read(helpPagePath(assetRoot, topic.id, device));
        if (!text) {
            return {std::nullopt, QString::fromLatin1(kHelpLoadFailed)};
        }
        pages.insert(topic.id, std::move(*text));
    }
    return {std::move(pages), {}};
}

QString helpTopicGroup(const QString& id)
{
    if (id.startsWith(QLatin1String("numerology"))) {
        return QStringLiteral("NUMEROLOGY TOOLS");
    }
    static const QStringList usingTheApp {QStringLiteral("getting-started"), QStringLiteral("glossary"),
        QStringLiteral("settings"), QStringLiteral("account"), QStringLiteral("design"), QStringLiteral("printing"),
        QStringLiteral("shortcuts")};
    static const QStringList features {QStringLiteral("kp"), QStringLiteral("vedic"), QStringLiteral("varshaphala"),
        QStringLiteral("jamakol"), QStringLiteral("panch-pakshi"), QStringLiteral("panchang"),
        QStringLiteral("matchmaking")};
    if (usingTheApp.contains(id)) {
        return QStringLiteral("USING THE APP");
    }
    if (features.contains(id)) {
        return QStringLiteral("ASTROLOGY FEATURES");
    }
    return QStringLiteral("TIMING & CALCULATORS");
}

const QStringList& helpTopicGroups()
{
    static const QStringList groups {QStringLiteral("USING THE APP"), QStringLiteral("ASTROLOGY FEATURES"),
        QStringLiteral("NUMEROLOGY TOOLS"), QStringLiteral("TIMING & CALCULATORS")};
    return groups;
}

QString helpTopicIcon(const QString& id)
{
    if (id.startsWith(QLatin1String("numerology"))) {
        return QStringLiteral("pin");
    }
    static const QHash<QString, QString> icons {
        {QStringLiteral("panch-pakshi"), QStringLiteral("flutter_dash")},
        {QStringLiteral("panchang"), QStringLiteral("calendar_month")},
        {QStringLiteral("jamakol"), QStringLiteral("explore")},
        {QStringLiteral("settings"), QStringLiteral("tune")},
        {QStringLiteral("printing"), QStringLiteral("print")},
        {QStringLiteral("design"), QStringLiteral("dashboard_customize")},
        {QStringLiteral("getting-started"), QStringLiteral("menu_book")},
    };
    return icons.value(id, QStringLiteral("star_outline"));
}

bool compareHelpTopics(const QString& a, const QString& b)
{
    const int groupA = int(helpTopicGroups().indexOf(helpTopicGroup(a)));
    const int groupB = int(helpTopicGroups().indexOf(helpTopicGroup(b)));
    if (groupA != groupB) {
        return groupA < groupB;
    }
    if (leadsItsGroup(a) != leadsItsGroup(b)) {
        return leadsItsGroup(a);
    }
    return tableIndex(a) < tableIndex(b);
}

bool matchesHelpSearch(const QString& id, const QString& search, const QHash<QString, QString>& pages)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty()) {
        return true;
    }
    return helpTopicTitle(id).value_or(QString()).toLower().contains(query)
        || pages.value(id).toLower().contains(query);
}

QStringList helpTopicList(const QString& search, const QHash<QString, QString>& pages)
{
    QStringList ids;
    for (const HelpTopic& topic : helpTopics()) {
        if (matchesHelpSearch(topic.id, search, pages)) {
            ids << topic.id;
        }
    }
    std::stable_sort(ids.begin(), ids.end(), compareHelpTopics);
    return ids;
}

std::optional<QString> helpLinkTopic(const QString& target)
{
    if (!target.endsWith(QLatin1String(".md")) || target.contains(QLatin1String("://"))) {
        return std::nullopt;
    }
    QString id = target.split(QLatin1Char('/')).last();
    id.remove(QStringLiteral(".md"));
    if (!helpTopicTitle(id)) {
        return std::nullopt;
    }
    return id;
}

QSize resizeHelpWindow(QSize stored, QSize available, int dx, int dy, QPoint delta)
{
    const auto side = [](int current, int limit, int move, int minimum) {
        const int from = std::clamp(current, 0, std::max(limit, 0));
        return std::clamp(from + 2 * move, std::min(std::max(limit, 0), minimum), std::max(limit, 0));
    };
    return {side(stored.width(), available.width(), delta.x() * dx, kHelpMinimumWidth),
        side(stored.height(), available.height(), delta.y() * dy, kHelpMinimumHeight)};
}

} // namespace kelvora
