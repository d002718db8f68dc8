/*
 * Finds the lords of a longitude by repeated nine-fold subdivision and caches the five-level
 * result. The longitude is reduced to one turn, placed in its nakshatra, then narrowed level by
 * level, the lord found at one level heading the sequence of the next. The cache pairs one chain
 * with its longitude; const readers on several threads may fill it, so the chain is written under
 * a spin lock before its key is stored.
 */
#include "astro/kp_lord_chain.h"

#include <algorithm>
#include <cmath>
#include <thread>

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
    // Zero or negative levels still yield the star lord, and the clamp keeps a negative count from
    // becoming a huge reserve size.
    chain.lords.reserve(static_cast<std::size_t>(std::max(levels, 1)));
    chain.lords.push_back(kVimshottariOrder[static_cast<std::size_t>(p)]);

    // Boundaries come from n, not from a running sum, so they are the same for every caller.
    double start = n * kNakshatraWidth;
    double end = (n + 1) * kNakshatraWidth;
    for (int level = 1; level < levels; ++level) {
        const double width = end - start;
        double running = start;
        // For 1.0° the star part is 0 to 13.33 under Ketu. Ketu's sub part ends at 7 * 13.33 / 120
        // = 0.78 and Venus's at 3.0, so Venus is the sub lord and 0.78 to 3.0 is split next,
        // starting from Venus. The ninth part takes `end` itself, so rounding cannot leave a level
        // without a lord.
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

// Writers are rare (once per point and longitude) and short, so they spin.
class LordChainCache::FillLock {
public:
    explicit FillLock(std::atomic_flag& flag)
        : m_flag(flag)
    {
        while (m_flag.test_and_set(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    FillLock(const FillLock&) = delete;
    FillLock& operator=(const FillLock&) = delete;
    ~FillLock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag& m_flag;
};

LordChainCache::LordChainCache(const LordChainCache& other)
{
    const FillLock lock(other.m_filling);
    m_chain = other.m_chain;
    m_key.store(other.m_key.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// The source's key goes back to NaN along with its chain, or it would answer the old longitude
// with an emptied vector.
LordChainCache::LordChainCache(LordChainCache&& other) noexcept
{
    const FillLock lock(other.m_filling);
    m_chain = std::move(other.m_chain);
    m_key.store(other.m_key.exchange(std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed),
        std::memory_order_relaxed);
}

LordChainCache& LordChainCache::operator=(const LordChainCache& other)
{
    if (this != &other) {
        LordChainCache copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LordChainCache& LordChainCache::operator=(LordChainCache&& other) noexcept
{
    if (this != &other) {
        const FillLock lock(other.m_filling);
        m_chain = std::move(other.m_chain);
        m_key.store(other.m_key.exchange(std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed),
            std::memory_order_relaxed);
    }
    return *this;
}

// The reference holds until the cache is refilled for another longitude, assigned or moved from,
// so threads sharing a cache must ask for the same longitude.
const std::vector<int>& LordChainCache::chainFor(double longitude) const
{
    if (m_key.load(std::memory_order_acquire) == longitude) {
        return m_chain;
    }
    std::vector<int> chain = fiveLevelLordChain(longitude); // may throw: store nothing before it
    const FillLock lock(m_filling);
    // Another thread may have stored this longitude meanwhile, and its readers already use m_chain
    // without the lock, so it must not be written again.
    if (m_key.load(std::memory_order_relaxed) != longitude) {
        m_chain = std::move(chain);
        m_key.store(longitude, std::memory_order_release);
    }
    return m_chain;
}

std::optional<double> LordChainCache::chainKey() const
{
    const double key = m_key.load(std::memory_order_acquire);
    return std::isnan(key) ? std::nullopt : std::optional<double>(key);
}

std::optional<std::vector<int>> LordChainCache::cachedChain() const
{
    const FillLock lock(m_filling);
    if (std::isnan(m_key.load(std::memory_order_relaxed))) {
        return std::nullopt;
    }
    return m_chain;
}

} // namespace kelvora
