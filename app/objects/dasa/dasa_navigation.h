#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QObject>
#include <QString>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"

namespace kelvora {

// Where the Vimshottari tables of one open chart stand in the period tree: the level (0 dasa …
// 4 pran), the lords stepped into, the lists shown before each step and the list shown now. Every
// table of the chart reads the same navigation, so a step in one moves them all.
class DasaNavigation : public QObject {
    Q_OBJECT
public:
    // `record` (may be none) mirrors the level into its view state.
    explicit DasaNavigation(std::weak_ptr<ChartRecord> record = {}, QObject* parent = nullptr);

    int level() const { return static_cast<int>(m_lordPath.size()); }
    const std::vector<std::int64_t>& lordPath() const { return m_lordPath; }
    const std::vector<std::span<const VimshottariPeriod>>& listStack() const { return m_listStack; }
    std::span<const VimshottariPeriod> currentList() const { return m_current; }
    const VimshottariPeriods& periods() const { return m_periods; }

    // The analysis's Vimshottari list. Another list than the one held returns to level 0 with it;
    // the same list (an unchanged birth, Moon and year length shares it) keeps the navigation.
    void showPeriods(VimshottariPeriods periods);

    // One step into the period at `index` of the current list. Nothing at level 4 (the prans have
    // no sub-periods) or for an index outside the list; false then.
    bool drillIntoPeriod(int index);
    // One step up; nothing at level 0.
    bool drillBack();

Q_SIGNALS:
    void dasaChanged();

private:
    void changed();

    std::weak_ptr<ChartRecord> m_record;
    VimshottariPeriods m_periods;
    std::vector<std::int64_t> m_lordPath;
    std::vector<std::span<const VimshottariPeriod>> m_listStack;
    std::span<const VimshottariPeriod> m_current;
};

// The table actions under their menu names, which the taps run; false when nothing changed.
bool drillIntoDasaPeriod(DasaNavigation& navigation, int index);
bool leaveDasaPeriod(DasaNavigation& navigation);

// The navigation of an open chart, made on first use and kept as long as the record lives.
std::shared_ptr<DasaNavigation> dasaNavigationOf(const std::shared_ptr<ChartRecord>& record);

// Taps on the Vimshottari table: "dasa:back" and "dasa:<row>".
inline constexpr const char* kDasaActionScheme = "dasa";
QString dasaRowActionKey(int row);
QString dasaBackActionKey();
// Runs a "dasa:" key on the navigation; false when the key is none of them or changed nothing.
bool runDasaAction(DasaNavigation& navigation, const QString& key);

} // namespace kelvora
