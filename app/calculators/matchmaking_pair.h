#pragma once

#include <optional>

#include <QString>

#include "common/observable.h"

namespace kelvora {

// The ids of the two charts chosen for matchmaking, as boy and girl.
struct MatchmakingPair {
    QString boyId;
    QString girlId;
    bool operator==(const MatchmakingPair&) const = default;
};

// The pair the matchmaking screen has chosen, or none; the document tabs show their roles from it.
Observable<std::optional<MatchmakingPair>>& matchmakingPair();

} // namespace kelvora
