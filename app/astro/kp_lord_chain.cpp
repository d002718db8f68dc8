#include "astro/kp_lord_chain.h"

#include <algorithm>
#include <cmath>

#include "common/angle_index.h"

namespace kelvora {

double normalizeDegrees(double angle)
{
    double r = std::fmod(angle, 360.0);
    if (r == 0.0) {
        return 0.0;
    }
    if (r < 0.0) {
        r += 360.0;
    }
    return r;
}

LordChain kpLordChain(int levels, double longitude)
{
    const double x = normalizeDegrees(longitude);
    const int n = floorIndex(x / kNakshatraWidth);
    int p = n % 9;

    LordChain chain;
    chain.lords.reserve(static_cast<std::size_t>(std::max(levels, 1)));
    chain.lords.push_back(kVimshottariOrder[static_cast<std::size_t>(p)]);

    // Boundaries come from n, not from a running sum, so they are the same for every caller.
    double start = n * kNakshatraWidth;
    double end = (n + 1) * kNakshatraWidth;
    for (int level = 1; level < levels; ++level) {
        const double width = end - start;
        double running = start;
        for (int k = 0; k < 9; ++k) {
            const int q = (p + k) % 9;
            const double boundary
                = k == 8 ? end : kVimshottariYears[static_cast<std::size_t>(q)] * width / 120.0 + running;
            if (x < boundary || k == 8) {
                chain.lords.push_back(kVimshottariOrder[static_cast<std::size_t>(q)]);
                p = q;
                start = running;
                end = boundary;
                break;
            }
            running = boundary;
        }
    }

    const double signStart = kSignWidth * std::floor(x / kSignWidth);
    chain.span.start = std::max(start, signStart);
    chain.span.end = std::min(end, signStart + kSignWidth);
    return chain;
}

std::vector<int> fiveLevelLordChain(double longitude)
{
    return kpLordChain(5, longitude).lords;
}

const std::vector<int>& LordChainCache::chainFor(double longitude) const
{
    if (m_chainKey && *m_chainKey == longitude && m_chain) {
        return *m_chain;
    }
    std::vector<int> chain = fiveLevelLordChain(longitude); // may throw: store nothing before it
    m_chain = std::move(chain);
    m_chainKey = longitude;
    return *m_chain;
}

} // namespace kelvora
