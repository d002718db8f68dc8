#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QPointF>
#include <QString>
#include <QStringList>

#include "drawing/chart_hit_region.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// Taps on page objects. A node that reacts to a tap carries an action key as its `key`: a scheme,
// a colon and an argument. "open:<point>" ("open:cusp4", "open:rahu") opens that point's details;
// any other scheme goes to the handler its object kind registered. The chart painters name their
// hit regions with the same point keys. Only a page shown on screen builds such keys.

// "open:sun" … "open:fortuna", "open:cusp1" … "open:cusp12"; `unknown` gives "open:unknown".
QString pointActionKey(BodyKind kind);
// The point of an "open:" key; none for any other text.
std::optional<BodyKind> pointOfActionKey(const QString& key);

// A pointer gesture over a node whose key has a gesture handler: a drag or pinch (a scale gesture
// of one or more pointers), a scroll of the wheel, or a tap that did not move. Page units.
struct PageGesture {
    enum class Kind { scaleStart, scaleUpdate, scroll, tap };
    explicit PageGesture(Kind kind = Kind::tap)
        : kind(kind)
    {
    }
    Kind kind;
    QPointF point; // tap: in the node's own coordinates
    QPointF movement; // scaleUpdate with one pointer: since the last update
    double scale = 1.0; // scaleUpdate with two pointers: since the start
    int pointers = 1;
    double scrollDelta = 0; // scroll: positive scrolls down
};

// Where the taps of a shown page go.
struct PageTaps {
    ChartDetailsOpener opener; // the "open:" keys
    // By scheme ("nadi", "dasa" …): the handler gets the whole key.
    std::map<QString, std::function<void(const QString& key)>> handlers;
    // By scheme: handlers of the gestures over a keyed surface, which then takes no plain taps.
    std::map<QString, std::function<void(const QString& key, const PageGesture&)>> gestures;

    // The innermost action among the hits of `hitTest` (outermost first); none when nothing there
    // reacts: a key without a handler is only a name.
    std::optional<QString> actionOf(const QStringList& hits) const;
    // Runs the action; false when nothing takes it.
    bool dispatch(const QString& action) const;
    // The innermost hit whose scheme has a gesture handler; none when there is none.
    std::optional<QString> gestureOf(const QStringList& hits) const;
};

} // namespace kelvora
