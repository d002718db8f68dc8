/*
 * Builds the reading of a question from an already computed state plus a list of sky bodies. Ring
 * and sky bodies are joined in one vector, and two spans over it go through the same layer rules,
 * the ring with the caller's substitution flag and the sky without it. The chart-wide rules and
 * the layer rules append to one list in a fixed order, with a neutral entry if none held. The
 * motions then use speeds chosen from the state's ring and Udayam methods, so these have to be the
 * ones its longitudes were computed with.
 */
#include "kp/jamakol_analysis.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/errors.h"
#include "common/math_util.h"
#include "kp/jamakol_signs.h"

namespace kelvora {

namespace {

// In degrees. It absorbs rounding in the modulo, so a separation of 359.999999999 counts as
// touching and not as almost a full circle.
constexpr double kTouchingTolerance = 1e-8;

// The result points into the layer's storage, so it is valid only while that vector does not grow.
// With duplicate ids the first entry wins.
const JamakolBody* firstWithId(std::span<const JamakolBody> layer, int body)
{
    for (const JamakolBody& entry : layer) {
        if (entry.body == body) {
            return &entry;
        }
    }
    return nullptr;
}

// Rules 4 to 7 of one layer, appended to `rules` in their order.
void addLayerRules(
    std::span<const JamakolBody> layer, bool flag, int udayamSign, int kavippuSign, std::vector<JamakolRule>& rules)
{
    const int lord = jamakolSignLord(udayamSign);
    const JamakolBody* lordBody = firstWithId(layer, lord);
    // The ring holds bodies 0 to 6, so a sign lord is found there; a sky list without the lord
    // gets none of these rules.
    if (!lordBody) {
        return;
    }
    // Only the body's sign follows the flag; udayamSign and kavippuSign are whole signs. With the
    // flag a lord at 40 degrees reads as sign 0 and not 1.
    const int lordSign = readSign(flag, lordBody->longitude);
    if (lordSign == kavippuSign) {
        rules.push_back({QStringLiteral("jamakolRuleLordKavippu"), false});
    }
    const QString dignity = planetDignity(lord, flag, lordBody->longitude);
    // The spelling has to match what planetDignity returns, or this rule would silently stop
    // firing.
    if (dignity == QLatin1String("deblitated")) {
        rules.push_back({QStringLiteral("jamakolRuleLordDebilitated"), false});
    }
    if (dignity == QLatin1String("exalted")) {
        rules.push_back({QStringLiteral("jamakolRuleLordExalted"), true});
    }
    for (const int house : {10, 11}) {
        // Counts inclusively from Udayam: with udayamSign 9, house 10 is (9 + 10 - 1) % 12 = sign
        // 6.
        const int houseSign = (udayamSign + house - 1) % 12;
        const int houseLord = jamakolSignLord(houseSign);
        const JamakolBody* houseLordBody = firstWithId(layer, houseLord);
        if (!houseLordBody) {
            continue;
        }
        const int a = lordSign;
        const int b = readSign(flag, houseLordBody->longitude);
        bool connected = b == udayamSign || a == houseSign;
        // When one body rules both signs, a equals b by itself and would prove nothing. With
        // udayamSign 11, house 10 is sign 8 and body 4 rules both, so only the placement test
        // above counts.
        if (!connected && lord != houseLord) {
            const bool exchange = jamakolSignLord(a) == houseLord && jamakolSignLord(b) == lord;
            connected = a == b || exchange;
        }
        if (connected) {
            rules.push_back({QStringLiteral("jamakolRuleSuccessConnection"), true});
        }
    }
}

} // namespace

Moment jamakolAnalysisEnd(JamakolRingMethod ringMethod, Moment halfEnd, Moment question, Moment localQuestion)
{
    if (ringMethod != JamakolRingMethod::fixedSixClock) {
        return halfEnd;
    }
    using namespace std::chrono;
    Moment six = floor<days>(localQuestion) + hours(6);
    // At exactly 06:00 the next one is a full day away, so the span is never zero.
    if (!(localQuestion < six)) {
        six += days(1);
    }
    // The local reading is not on the same time line as halfEnd, so only the gap to 06:00 is
    // carried over: a local 22:00 gives question + 8 hours.
    return std::min(halfEnd, question + (six - localQuestion));
}

JamakolAnalysis analyseJamakol(const JamakolState& state, bool useFixedSignSubstitution, Moment halfEnd,
    Moment question, Moment localQuestion, int questionHouse, double halfMinutes,
    const std::vector<JamakolBody>& skyBodies)
{
    if (questionHouse < 1 || questionHouse > 12 || !std::isfinite(halfMinutes) || !(halfMinutes > 0.0)) {
        throw ArgumentError(QStringLiteral("Invalid Jamakol analysis inputs"));
    }
    JamakolAnalysis analysis;
    for (size_t k = 0; k < kJamakolRingOrder.size(); ++k) {
        analysis.bodies.push_back({kJamakolRingOrder[k], state.ringLongitudes[k], true});
    }
    // The spans below point into this vector, so it must be complete before they are made; a later
    // insertion could leave them dangling.
    analysis.bodies.insert(analysis.bodies.end(), skyBodies.begin(), skyBodies.end());
    const std::span<const JamakolBody> all(analysis.bodies);
    const std::span<const JamakolBody> ring = all.first(kJamakolRingOrder.size());
    const std::span<const JamakolBody> sky = all.subspan(kJamakolRingOrder.size());
    // The rules look up only some bodies, so without this pass a bad longitude in another one
    // would go unnoticed.
    for (const JamakolBody& body : all) {
        readSign(false, body.longitude); // a body that is not finite fails here
    }

    const int udayamSign = jamakolWholeSign(state.udayam);
    const int kavippuSign = jamakolWholeSign(state.kavippu);
    const int arudamSign = jamakolWholeSign(state.arudam);
    // Udayam's own sign is house 1. With udayamSign 10, sign 3 gives posMod(-7, 12) + 1 = 6.
    const auto houseOf = [udayamSign](int sign) { return posMod(sign - udayamSign, 12) + 1; };

    std::vector<JamakolRule>& rules = analysis.rules;
    if (kavippuSign == udayamSign) {
        rules.push_back({QStringLiteral("jamakolRuleKavippuUdayam"), false});
    }
    if (houseOf(kavippuSign) == questionHouse) {
        rules.push_back({QStringLiteral("jamakolRuleKavippuQuestion"), false});
    }
    const int arudamHouse = houseOf(arudamSign);
    if (arudamHouse == 6 || arudamHouse == 8 || arudamHouse == 12) {
        rules.push_back({QStringLiteral("jamakolRuleArudam"), false});
    }
    addLayerRules(ring, useFixedSignSubstitution, udayamSign, kavippuSign, rules);
    addLayerRules(sky, false, udayamSign, kavippuSign, rules);
    if (state.maandi && jamakolWholeSign(*state.maandi) == udayamSign) {
        rules.push_back({QStringLiteral("jamakolRuleMaandi"), false});
    }
    if (rules.empty()) {
        rules.push_back({QStringLiteral("jamakolRuleNoConclusion"), std::nullopt});
    }

    const Moment end = jamakolAnalysisEnd(state.ringMethod, halfEnd, question, localQuestion);
    // Speeds are in degrees per minute: half a degree on the clock ring, otherwise one full circle
    // per solar half.
    const double ringRate = state.ringMethod == JamakolRingMethod::fixedSixClock ? 0.5 : 360.0 / halfMinutes;
    double udayamRate = 360.0 / halfMinutes;
    // Rounded sign lengths take precedence, so the speed agrees with how that Udayam was computed:
    // 60 minutes per sign gives 0.5.
    if (state.tamilSignMinutes) {
        udayamRate = 30.0 / state.tamilSignMinutes->minutesPerSign;
    } else if (state.udayamMethod == JamakolUdayamMethod::fixedHour) {
        udayamRate = 0.5;
    }
    for (const JamakolBody& body : ring) {
        const double sep = posMod(body.longitude - state.udayam, 360.0);
        JamakolMotion motion;
        motion.body = body.body;
        motion.separation = sep;
        const bool touching = sep < kTouchingTolerance || 360.0 - sep < kTouchingTolerance;
        if (touching) {
            motion.state = QStringLiteral("jamakolTouching");
        } else if (std::fabs(sep - 180.0) < kTouchingTolerance) {
            motion.state = QStringLiteral("jamakolOpposite");
        } else if (sep < 180.0) {
            motion.state = QStringLiteral("jamakolApproaching");
        } else {
            motion.state = QStringLiteral("jamakolCrossed");
        }
        // The ring moves backwards and Udayam forwards, so the gap closes at the sum of both
        // speeds: 90 degrees at 0.5 + 0.5 takes 90 minutes. Touching counts as zero, since a gap
        // just under 360 would otherwise cost a whole round.
        const double minutes = (touching ? 0.0 : sep) / (ringRate + udayamRate);
        const Moment contact = question + Microseconds(std::llround(minutes * 60'000'000.0));
        // A contact exactly at the end is left out.
        if (contact < end) {
            motion.contact = contact;
        }
        analysis.motions.push_back(std::move(motion));
    }
    return analysis;
}

} // namespace kelvora
