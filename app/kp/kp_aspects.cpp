/*
 * Finds which aspect, if any, each of nine bodies casts on the others. kpAspectGrid takes the
 * shorter arc of a pair and walks the shared table from aspectKinds until one kind fits within the
 * narrower of the kind's orb and the casting body's. Hits point into that table, which lives until
 * the program ends.
 */
#include "kp/kp_aspects.h"

#include <cmath>

#include "astro/astro_names.h"

namespace kelvora {

const std::vector<AspectKind>& aspectKinds()
{
    // At these orbs no two ranges overlap, so a separation fits at most one kind. Widening the
    // semisextile to 5 would reach 35 and cut into the decile's range from 34.5, and then the
    // order would decide.
    static const std::vector<AspectKind> kinds = {
        {QStringLiteral("uiAspectConjunction"), 0, 8, QStringLiteral("☌")},
        {QStringLiteral("uiAspectOpposition"), 180, 8, QStringLiteral("☍")},
        {QStringLiteral("uiAspectTrine"), 120, 8, QStringLiteral("△")},
        {QStringLiteral("uiAspectSquare"), 90, 8, QStringLiteral("□")},
        {QStringLiteral("uiAspectSextile"), 60, 6, QStringLiteral("✱")},
        {QStringLiteral("uiAspectSemisquare"), 45, 4, QStringLiteral("∠")},
        {QStringLiteral("uiAspectSesquiquadrate"), 135, 2, QStringLiteral("⚼")},
        {QStringLiteral("uiAspectSemisextile"), 30, 4, QStringLiteral("⚺")},
        {QStringLiteral("uiAspectQuincunx"), 150, 2, QStringLiteral("⚻")},
        {QStringLiteral("uiAspectQuintile"), 72, 4, QStringLiteral("Q")},
        {QStringLiteral("uiAspectBiquintile"), 144, 1.5, QStringLiteral("BQ")},
        {QStringLiteral("uiAspectVigintile"), 18, 1.5, QStringLiteral("V")},
        {QStringLiteral("uiAspectDecile"), 36, 1.5, QStringLiteral("D")},
        {QStringLiteral("uiAspectTredecile"), 108, 1.5, QStringLiteral("T")},
        {QStringLiteral("uiAspectQuindecile"), 165, 1.5, QStringLiteral("QD")},
    };
    return kinds;
}

double aspectPlanetOrb(const QString& bodyKey)
{
    static const std::pair<const char*, double> orbs[] = {{"sun", 8.0}, {"moon", 6.0}, {"mercury", 5.0}, {"venus", 5.0},
        {"mars", 6.0}, {"jupiter", 6.0}, {"saturn", 6.0}, {"rahu", 5.0}, {"ketu", 5.0}};
    for (const auto& [key, orb] : orbs) {
        if (bodyKey == QLatin1String(key)) {
            return orb;
        }
    }
    return 5.0;
}

AspectGrid kpAspectGrid(const std::array<double, 9>& longitudes)
{
    AspectGrid grid;
    for (int r = 0; r < 9; ++r) {
        // The orb is the casting body's, so the grid need not be symmetric: at 7 degrees the Sun
        // (orb 8) casts a conjunction on the Moon, but the Moon (orb 6) casts none back.
        const double planetOrb = aspectPlanetOrb(bodyFullNameKey(r));
        for (int c = 0; c < 9; ++c) {
            if (r == c) {
                continue;
            }
            double d = std::abs(longitudes[static_cast<size_t>(r)] - longitudes[static_cast<size_t>(c)]);
            // Longitudes are expected in 0 to 360: 350 and 10 differ by 340, which becomes 20.
            if (d > 180) {
                d = 360 - d;
            }
            for (const AspectKind& kind : aspectKinds()) {
                const double orb = std::min(planetOrb, kind.orb);
                const double deviation = std::abs(d - kind.angle);
                if (deviation <= orb) {
                    // The orb is at least 1.5 here, so the division is defined; 7 degrees off with
                    // orb 8 gives a strength of 0.125.
                    grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = AspectHit {&kind, d, 1 - deviation / orb};
                    break;
                }
            }
        }
    }
    return grid;
}

QString aspectPlanetGlyph(int body)
{
    // The Sun, Mars and Venus carry the emoji presentation selector (U+FE0F).
    static const char* const glyphs[] = {
        "\u2600\uFE0F", "\U0001F319", "\u2642\uFE0F", "\u263F", "\u2643", "\u2640\uFE0F", "\u2644", "\u260A", "\u260B"};
    return body >= 0 && body < 9 ? QString::fromUtf8(glyphs[body]) : QString();
}

} // namespace kelvora
