/*
 * Maps points to "open:" keys and back, and decides which of the keys under a pointer reacts. A
 * tap takes two steps: actionOf picks a key from the hits, and dispatch then runs it through the
 * opener or the handler of its scheme. gestureOf makes the same kind of choice from the separate
 * gesture map.
 */
#include "drawing/page_taps.h"

#include "astro/astro_names.h"
#include "drawing/chart_cell.h"

namespace kelvora {

namespace {

const QString kOpenScheme = QStringLiteral("open");

QString schemeOf(const QString& key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    // Needs at least one character before the colon: "dasa:3" gives "dasa", while "dasa" and ":3"
    // both give an empty scheme, which the lookups over hits skip.
    return colon > 0 ? key.left(colon) : QString();
}

QString pointName(BodyKind kind)
{
    const int index = bodyKindIndex(kind);
    if (index >= body::sun && index <= body::fortuna) {
        return bodyFullNameKey(index);
    }
    if (index >= bodyKindIndex(BodyKind::cusp1) && index <= bodyKindIndex(BodyKind::cusp12)) {
        return QStringLiteral("cusp%1").arg(index - bodyKindIndex(BodyKind::cusp1) + 1);
    }
    return QStringLiteral("unknown");
}

} // namespace

QString pointActionKey(BodyKind kind)
{
    return kOpenScheme + QLatin1Char(':') + pointName(kind);
}

std::optional<BodyKind> pointOfActionKey(const QString& key)
{
    if (schemeOf(key) != kOpenScheme) {
        return std::nullopt;
    }
    // Inverts pointActionKey by trying each kind, so the two directions cannot drift apart. If
    // several kinds share a name, the lowest index wins.
    for (int index = 0; index <= bodyKindIndex(BodyKind::unknown); ++index) {
        const auto kind = static_cast<BodyKind>(index);
        if (pointActionKey(kind) == key) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<QString> PageTaps::actionOf(const QStringList& hits) const
{
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        const QString scheme = schemeOf(*it);
        if (scheme.isEmpty()) {
            continue;
        }
        // An "open:" key whose argument names no point is passed over, so the search goes on to
        // the node around it.
        if (scheme == kOpenScheme ? opener && pointOfActionKey(*it) : handlers.contains(scheme)) {
            return *it;
        }
    }
    return std::nullopt;
}

bool PageTaps::dispatch(const QString& action) const
{
    if (const std::optional<BodyKind> point = pointOfActionKey(action)) {
        if (!opener) {
            return false;
        }
        opener(*point);
        return true;
    }
    // An empty std::function throws when called, so a registered but empty handler counts as none.
    const auto handler = handlers.find(schemeOf(action));
    if (handler == handlers.end() || !handler->second) {
        return false;
    }
    handler->second(action);
    return true;
}

std::optional<QString> PageTaps::gestureOf(const QStringList& hits) const
{
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        const QString scheme = schemeOf(*it);
        if (!scheme.isEmpty() && gestures.contains(scheme)) {
            return *it;
        }
    }
    return std::nullopt;
}

} // namespace kelvora
