/*
 * Moves through the period tree by holding spans into the period list, with a stack of the lists
 * shown before and the lords chosen on the way down. Path and stack grow and shrink together, so
 * the length of the path is the level. Each successful move ends in changed(), which writes the
 * level into the record and then emits the signal. Tap keys are parsed at the end and run through
 * the same two steps.
 */
#include "objects/dasa/dasa_navigation.h"

#include "charts/chart_result.h"

namespace kelvora {

DasaNavigation::DasaNavigation(std::weak_ptr<ChartRecord> record, QObject* parent)
    : QObject(parent)
    , m_record(std::move(record))
{
}

void DasaNavigation::showPeriods(VimshottariPeriods periods)
{
    if (periods == m_periods) {
        return;
    }
    m_periods = std::move(periods);
    // The path and the stacked spans belong to the previous tree, so they have to go before
    // changed() lets a listener read them.
    m_lordPath.clear();
    m_listStack.clear();
    m_current = m_periods ? m_periods->mainPeriods() : std::span<const VimshottariPeriod>();
    changed();
}

bool DasaNavigation::drillIntoPeriod(int index)
{
    if (level() >= 4 || index < 0 || static_cast<std::size_t>(index) >= m_current.size()) {
        return false;
    }
    const VimshottariPeriod& period = m_current[static_cast<std::size_t>(index)];
    m_lordPath.push_back(period.lord);
    m_listStack.push_back(m_current);
    m_current = period.subPeriods;
    changed();
    return true;
}

bool DasaNavigation::drillBack()
{
    // At the top there is nothing to pop.
    if (m_listStack.empty()) {
        return false;
    }
    m_current = m_listStack.back();
    m_listStack.pop_back();
    m_lordPath.pop_back();
    changed();
    return true;
}

void DasaNavigation::changed()
{
    // The record is held weakly, so the navigation does not keep a closed chart alive.
    if (const std::shared_ptr<ChartRecord> record = m_record.lock()) {
        record->view.dasaLevel = level();
    }
    Q_EMIT dasaChanged();
}

bool drillIntoDasaPeriod(DasaNavigation& navigation, int index)
{
    return navigation.drillIntoPeriod(index);
}

bool leaveDasaPeriod(DasaNavigation& navigation)
{
    return navigation.drillBack();
}

std::shared_ptr<DasaNavigation> dasaNavigationOf(const std::shared_ptr<ChartRecord>& record)
{
    static WeakChartCache<std::shared_ptr<DasaNavigation>> navigations;
    if (const auto* found = navigations.find(record)) {
        return *found;
    }
    auto navigation = std::make_shared<DasaNavigation>(record);
    navigations.insert(record, navigation);
    return navigation;
}

QString dasaRowActionKey(int row)
{
    return QLatin1String(kDasaActionScheme) + QLatin1Char(':') + QString::number(row);
}

QString dasaBackActionKey()
{
    return QLatin1String(kDasaActionScheme) + QStringLiteral(":back");
}

bool runDasaAction(DasaNavigation& navigation, const QString& key)
{
    if (key == dasaBackActionKey()) {
        return leaveDasaPeriod(navigation);
    }
    const QString prefix = QLatin1String(kDasaActionScheme) + QLatin1Char(':');
    if (!key.startsWith(prefix)) {
        return false;
    }
    // Row text that is no number leaves `ok` false: "dasa:3" steps into index 3, "dasa:x" returns
    // false.
    bool ok = false;
    const int row = key.mid(prefix.size()).toInt(&ok);
    return ok && drillIntoDasaPeriod(navigation, row);
}

} // namespace kelvora
