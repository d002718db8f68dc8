/*
 * Turns a calculated day and its observance entries into what the personal and observances tabs
 * print: clipped spans, lists of birth indexes and translated lines. For the balam part, a span
 * from `balamDaySpans` goes to `balamStatusIndexes`, which tests its `index` against each birth
 * value. The observance lines take their time formatting from the caller's two formatters, while
 * words come from `translate`. No state is kept between calls.
 */
#include "panchang/panchang_tab_texts.h"

#include <algorithm>
#include <array>

#include "common/math_util.h"
#include "panchang/panchang_format.h"
#include "panchang/panchang_names.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

using namespace std::chrono;

// Order matters: `taraKey` indexes this by distance modulo nine, and `balamStatus` judges the same
// positions counted from 1.
constexpr std::array<const char*, 9> kTaraKeys
    = {"Janma", "Sampat", "Vipat", "Kshema", "Pratyak", "Sadhana", "Naidhana", "Mitra", "Parama Mitra"};

// Both counts include the birth position itself, so equal `transit` and `birth` give 1. `posMod`
// keeps the distance non-negative when the transit index is the smaller: transit 0 and birth 5
// give 7, hence house 8, unfavorable.
QString balamStatus(bool chandrabalam, int transit, int birth)
{
    if (chandrabalam) {
        const int house = posMod(transit - birth, 12) + 1;
        switch (house) {
        case 1:
        case 3:
        case 6:
        case 7:
        case 10:
        case 11:
            return QStringLiteral("favorable");
        case 2:
        case 5:
        case 9:
            return QStringLiteral("pujaNeeded");
        default:
            return QStringLiteral("unfavorable");
        }
    }
    // The 27 nakshatras form three rounds of nine. Transit 2 and birth 25 are 4 apart, so tara 5,
    // unfavorable; of the odd taras just the ninth is favorable. "pujaNeeded" does not occur on
    // this branch.
    const int tara = posMod(transit - birth, 27) % 9 + 1;
    return tara % 2 == 0 || tara == 9 ? QStringLiteral("favorable") : QStringLiteral("unfavorable");
}

} // namespace

std::vector<PanchangTransition> balamDaySpans(const DailyPanchang& day, bool chandrabalam)
{
    Moment start = day.moment;
    if (day.sunrise) {
        start = *day.sunrise;
    } else {
        const PanchangView view(day);
        const LocalDateTime local = view.dayLocalTime();
        // `sys_days` reads the local date as if it were UTC, so the zone's offset is subtracted to
        // get the real instant: at +5:30, local midnight is 18:30 UTC of the day before.
        const Moment midnight = Moment(sys_days(local.date));
        start = midnight - view.offsetAt(day.moment);
    }
    const Moment end = day.sunrise && day.nextSunrise ? *day.nextSunrise : start + hours(24);
    const auto* source = chandrabalam ? findKeyed(day.astronomy, QStringLiteral("moonSign"))
                                      : findKeyed(day.transitions, QStringLiteral("nakshatra"));
    std::vector<PanchangTransition> spans;
    // Absent source data gives an empty result rather than an error.
    for (const PanchangTransition& span : source ? *source : std::vector<PanchangTransition> {}) {
        // Strict comparisons drop a span that merely touches the day, such as one ending exactly
        // at `start`.
        if (span.end > start && span.start < end) {
            PanchangTransition clipped = span;
            clipped.start = std::max(span.start, start);
            clipped.end = std::min(span.end, end);
            spans.push_back(clipped);
        }
    }
    return spans;
}

std::vector<int> balamStatusIndexes(bool chandrabalam, const PanchangTransition& span, const QString& status)
{
    std::vector<int> indexes;
    // With the Moon's sign at 0, "pujaNeeded" collects 4, 8 and 11, whose houses are 9, 5 and 2.
    // Asking for it with tarabalam gives an empty list.
    for (int birth = 0; birth < (chandrabalam ? 12 : 27); ++birth) {
        if (balamStatus(chandrabalam, span.index, birth) == status) {
            indexes.push_back(birth);
        }
    }
    return indexes;
}

QString taraKey(int transit, int birth)
{
    return QLatin1String(kTaraKeys[std::size_t(posMod(transit - birth, 27) % 9)]);
}

QString ashtamaChandraPadas(int moonSign)
{
    // Counting inclusively, the eighth sign lies seven further on, so seven is taken off and
    // wrapped: `moonSign` 0 gives sign 5.
    const int sign = posMod(moonSign - 7, 12);
    QStringList groups;
    int nakshatra = -1;
    QStringList padas;
    // Writes out the nakshatra collected so far; the starting -1 makes the first call do nothing.
    const auto flush = [&] {
        if (nakshatra >= 0) {
            groups << signOrNakshatraName(false, nakshatra) + QStringLiteral(" (") + translate(QStringLiteral("pada"))
                    + QLatin1Char(' ') + padas.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
    };
    // The zodiac's 108 padas split into nine per sign and four per nakshatra. Sign 5 covers padas
    // 45 to 53: nakshatra 11 from its second pada, all of 12, and the first two of 13.
    for (int pada = 9 * sign; pada <= 9 * sign + 8; ++pada) {
        if (pada / 4 != nakshatra) {
            flush();
            nakshatra = pada / 4;
            padas.clear();
        }
        padas << QString::number(pada % 4 + 1);
    }
    // The loop writes a group only when the next nakshatra begins, so the last one is still
    // pending here.
    flush();
    return groups.join(QStringLiteral(" · "));
}

QStringList observanceDetailLines(
    const ObservanceEntry& observance, const MomentFormatter& moment, const UptoFormatter& upto)
{
    // A span of zero length stands for a single instant and is shown as one time instead of a
    // range.
    const auto spanText
        = [&](const PanchangInterval& span) { return span.start == span.end ? moment(span.start) : upto(span); };
    QStringList lines;
    if (observance.tradition) {
        lines << translate(*observance.tradition);
    }
    if (observance.school) {
        lines << translate(*observance.school);
    }
    const PanchangTransition& tithi = observance.rulingTransition;
    lines << translate(QStringLiteral("tithi")) + QStringLiteral(": ")
            + formatTithiName(tithi.index, [](const QString& key) { return translate(key); }) + QStringLiteral(" · ")
            + upto(tithi);
    if (observance.ruleKey) {
        lines << translate(*observance.ruleKey);
    }
    if (observance.extra) {
        lines << translate(QStringLiteral("nakshatra")) + QStringLiteral(": ")
                + signOrNakshatraName(false, observance.extra->index) + QStringLiteral(" · ") + upto(*observance.extra);
    }
    for (const auto& [key, span] : observance.details) {
        lines << translate(key) + QStringLiteral(": ") + spanText(span);
    }
    if (!observance.parana && !observance.ruleKey) {
        lines << translate(dayAnchorKey(observance.anchor));
    }
    // `ruleKey` is optional, and an empty one compares unequal to the key, so an entry with no
    // rule can get this note too, after its anchor line.
    if (!observance.parana && !observance.window && observance.ruleKey != QLatin1String("obsUpakarmaConsult")
        && observance.details.empty()) {
        lines << translate(QStringLiteral("obsKalaFallback"));
    }
    if (observance.window) {
        lines << spanText(*observance.window);
    }
    // Without a window a dash takes its place, and the two end times below are still listed.
    if (const auto& parana = observance.parana) {
        lines << translate(QStringLiteral("obsParana")) + QStringLiteral(": ")
                + (parana->window ? upto(*parana->window) : QStringLiteral("—"));
        lines << translate(QStringLiteral("obsHariVasaraEnd")) + QStringLiteral(": ") + moment(parana->hariVasaraEnd);
        lines << translate(QStringLiteral("obsDwadashiEnd")) + QStringLiteral(": ") + moment(parana->dwadashiEnd);
        if (parana->note) {
            lines << translate(*parana->note);
        }
    }
    return lines;
}

bool isUpakarmaScopeObservance(const ObservanceEntry& observance)
{
    // Any school is enough by itself; the two keys admit entries that carry none.
    return observance.school.has_value() || observance.key == QLatin1String("obsRigUpakarma")
        || observance.key == QLatin1String("obsSamaUpakarma");
}

} // namespace kelvora
