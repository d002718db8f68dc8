#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace kelvora {

class Preferences;

// The steps of every tour in their fixed order.
const QStringList& tourStepOrder();

// The steps of a run: the shown ones, unless `force` only those not seen, in the tour order.
QStringList tourStepsToRun(const QStringList& shown, const QStringList& seen, bool force);

// The text key of a step's bubble: "tour_designMenus" for the menus of the design screen, else
// "tour_" and the step.
QString tourStepTextKey(const QString& tourName, const QString& step);

// The steps a user has seen in one tour, as a string list under "guidedTour.v1.<tour>". Keys
// that are no step are kept: a later version may know them.
class TourProgress {
public:
    TourProgress(Preferences& preferences, QString tourName);

    QString key() const;
    QStringList seenTourSteps() const;
    // Stores the seen steps and `steps`, each once, the stored ones first in their order.
    void markTourStepsSeen(const QStringList& steps);

private:
    Preferences* m_preferences;
    QString m_tourName;
};

} // namespace kelvora
