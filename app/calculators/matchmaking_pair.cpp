#include "calculators/matchmaking_pair.h"

#include <QGlobalStatic>

namespace kelvora {

namespace {
Q_GLOBAL_STATIC(Observable<std::optional<MatchmakingPair>>, sharedPair)
}

Observable<std::optional<MatchmakingPair>>& matchmakingPair()
{
    return *sharedPair;
}

} // namespace kelvora
