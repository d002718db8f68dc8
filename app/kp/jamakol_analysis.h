#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "kp/jamakol_state.h"

// What a Jamakol reading rests on: the bodies of its two layers (the jama ring, then the sky),
// the traditional rules that hold for the question and, for each ring body, its motion against
// Udayam with the moment Udayam reaches it.

namespace kelvora {

struct JamakolBody {
    int body = 0;
    double longitude = 0;
    bool isRing = false;
};

struct JamakolRule {
    QString key; // "jamakolRule…"
    std::optional<bool> favourable; // none for "jamakolRuleNoConclusion"
};

struct JamakolMotion {
    int body = 0;
    QString state; // "jamakolTouching", "jamakolOpposite", "jamakolApproaching", "jamakolCrossed"
    double separation = 0; // (ring longitude − udayam) mod 360
    std::optional<Moment> contact; // none when Udayam does not reach it before the analysis ends
};

struct JamakolAnalysis {
    std::vector<JamakolBody> bodies; // eight ring bodies in ring order, then the sky bodies
    std::vector<JamakolRule> rules; // in the order found
    std::vector<JamakolMotion> motions; // eight, ring order
};

// The analysis of a question. `halfEnd` ends the current solar half (sunset by day, the next
// sunrise at night), `halfMinutes` is that half's length; `localQuestion` is the wall-clock
// reading as for the state. Ring bodies read their signs with the substitution flag, sky bodies
// without. ArgumentError "Invalid Jamakol analysis inputs" for a question house outside 1..12 or a
// half length that is not positive and finite; "Invalid longitude" for a body that is not finite.
JamakolAnalysis analyseJamakol(const JamakolState& state, bool useFixedSignSubstitution, Moment halfEnd,
    Moment question, Moment localQuestion, int questionHouse, double halfMinutes,
    const std::vector<JamakolBody>& skyBodies);

// When the motion analysis ends: `halfEnd`, or with the ring method "fixedSixClock" the next 06:00
// on the local clock when that comes first.
Moment jamakolAnalysisEnd(JamakolRingMethod ringMethod, Moment halfEnd, Moment question, Moment localQuestion);

} // namespace kelvora
