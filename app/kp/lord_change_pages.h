#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "charts/transit_search.h"
#include "common/moment.h"

namespace kelvora {

// The coming moments at which a body's KP lords change: periods during which its sign lord and
// its lord chain down to a chosen level (6 to 10 levels in all) stay the same, 15 to a page.

// One period: it ends at `end`, the first moment the body is outside the period's span; its
// lords are those of the longitude at its start (the page's start or the previous row's end).
struct LordChangeRow {
    Moment end;
    int signLord = 0;
    std::array<int, 9> chain {}; // star lord, sub lord, … nine levels

    friend bool operator==(const LordChangeRow&, const LordChangeRow&) = default;
};

inline constexpr int kLordChangeRowsPerPage = 15;
inline constexpr int kLordChangeMinLevels = 6;
inline constexpr int kLordChangeMaxLevels = 10;

// The period that starts at `start`: its span is that of the deepest shown chain level, cut to the
// sign (so a sign change ends it as well), left through its end while direct, its start while
// retrograde.
LordChangeRow lordChangeRowAt(BodyTransitCalculator& calculator, Moment start, int levelCount);
// Fifteen periods from `start`, each starting at the previous one's end.
std::vector<LordChangeRow> computeLordChangePage(BodyTransitCalculator& calculator, Moment start, int levelCount);

struct LordChangePage {
    Moment start;
    std::vector<LordChangeRow> rows;
};

// The pages of the detailed-info dialog: computed pages stay cached, so paging back and forth
// computes only a start that has no page yet. A load that must compute sets `calculating` and
// names the start in `pending`; the dialog computes it and hands the outcome to `finish`.
class LordChangePager {
public:
    int levelCount() const { return m_levelCount; }
    const std::vector<LordChangePage>& pages() const { return m_pages; }
    int currentIndex() const { return m_current; }
    bool calculating() const { return m_calculating; }
    const std::optional<Moment>& pending() const { return m_pending; }
    // The failure of the last computation, until a page is shown again.
    const std::optional<QString>& error() const { return m_error; }
    // The rows of the current page; none while no page is current.
    const std::vector<LordChangeRow>* rowsShown() const;

    // The cached page of `start`, or a computation of it.
    void load(Moment start);
    // The computation of `start` ended: a non-empty list becomes the last page and the current one;
    // a failure is kept to be shown. Either way the calculating flag is cleared.
    void finish(Moment start, std::vector<LordChangeRow> rows);
    void fail(Moment start, QString message);

    // "<<": the page before, when there is one.
    void previous();
    // ">>": the next cached page, else the page after the last one; with no page at all (the first
    // computation failed) the page from `now`.
    void next(Moment now);
    // Another level count drops every page and starts again at `now`.
    void changeLevel(int levelCount, Moment now);
    // Opening: no pages, the page from `now`.
    void start(Moment now);

private:
    int m_levelCount = kLordChangeMinLevels;
    std::vector<LordChangePage> m_pages;
    int m_current = -1;
    bool m_calculating = false;
    std::optional<Moment> m_pending;
    std::optional<QString> m_error;
};

} // namespace kelvora
