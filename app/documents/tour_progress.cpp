#include "documents/tour_progress.h"

#include <QVariant>

#include "common/errors.h"
#include "common/platform/preferences.h"

namespace kelvora {

const QStringList& tourStepOrder()
{
    static const QStringList order {QStringLiteral("menus"), QStringLiteral("appearance"), QStringLiteral("font"),
        QStringLiteral("tools"), QStringLiteral("printLayouts"), QStringLiteral("tabs"), QStringLiteral("palette"),
        QStringLiteral("save"), QStringLiteral("zoom")};
    return order;
}

QStringList tourStepsToRun(const QStringList& shown, const QStringList& seen, bool force)
{
    QStringList steps;
    for (const QString& step : tourStepOrder()) {
        if (shown.contains(step) && (force || !seen.contains(step))) {
            steps << step;
        }
    }
    return steps;
}

QString tourStepTextKey(const QString& tourName, const QString& step)
{
    if (step == QLatin1String("menus") && tourName == QLatin1String("screenDesign")) {
        return QStringLiteral("tour_designMenus");
    }
    return QStringLiteral("tour_") + step;
}

TourProgress::TourProgress(Preferences& preferences, QString tourName)
    : m_preferences(&preferences)
    , m_tourName(std::move(tourName))
{
}

QString TourProgress::key() const
{
    return QStringLiteral("guidedTour.v1.") + m_tourName;
}

QStringList TourProgress::seenTourSteps() const
{
    const std::optional<QVariant> stored = m_preferences->value(key());
    if (!stored) {
        return {};
    }
    // The INI store reads a one-element list back as a plain text.
    if (stored->typeId() == QMetaType::QString) {
        return {stored->toString()};
    }
    return stored->toStringList();
}

void TourProgress::markTourStepsSeen(const QStringList& steps)
{
    QStringList seen = seenTourSteps();
    seen.removeDuplicates();
    for (const QString& step : steps) {
        if (!seen.contains(step)) {
            seen << step;
        }
    }
    try {
        m_preferences->setValue(key(), seen);
    } catch (const KelvoraError& error) {
        // The tour shows again at the next start, which is all that is lost.
        qWarning("Could not store the tour's progress: %s", qUtf8Printable(error.message()));
    }
}

} // namespace kelvora
