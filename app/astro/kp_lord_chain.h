#pragma once

#include <atomic>
#include <concepts>
#include <limits>
#include <optional>
#include <vector>

#include "astro/nakshatra.h"

namespace kelvora {

inline constexpr double kSignWidth = 30.0;

// Longitudes in degrees; `start` belongs to the span, `end` does not.
struct DegreeSpan {
    double start = 0.0;
    double end = 0.0;

    friend bool operator==(const DegreeSpan&, const DegreeSpan&) = default;
};

// Star lord first, then sub lord, sub-sub lord and so on; `span` is the innermost part.
struct LordChain {
    DegreeSpan span;
    std::vector<int> lords;
};

// The angle reduced into [0, 360) (fmod, +0.0 for a zero remainder, +360 for a negative one).
// A tiny negative angle such as -1e-20 gives exactly 360.0 because the addition rounds up.
// NaN and infinities give NaN.
double normalizeDegrees(double angle);

// KP lords of `longitude` to `levels` levels (at least the star lord). Each level splits the part
// above into nine in proportion to the vimshottari years, starting with the enclosing lord; a
// longitude on a computed boundary belongs to the part that begins there. The span is the
// innermost part clipped to the sign of the longitude. ArgumentError for NaN or infinities.
LordChain kpLordChain(int levels, double longitude);

// Star, sub, sub-sub and two deeper lords of `longitude`.
std::vector<int> fiveLevelLordChain(double longitude);

// The five-level chain kept on a chart point or house cusp for the longitude it was computed
// for. Copies carry the cache along with the longitude they hold. A shared analysis is read from
// several threads at once, so a stale cache is filled under a lock and published through the key:
// a reader that sees its longitude as the key reads a chain that no one writes any more.
class LordChainCache {
public:
    LordChainCache() = default;
    LordChainCache(const LordChainCache& other);
    LordChainCache(LordChainCache&& other) noexcept;
    LordChainCache& operator=(const LordChainCache& other);
    LordChainCache& operator=(LordChainCache&& other) noexcept;
    ~LordChainCache() = default;

    // The cached chain when `longitude` equals the key, else a fresh one stored for it. When the
    // chain cannot be computed (NaN, infinities) the error propagates and the cache is unchanged.
    const std::vector<int>& chainFor(double longitude) const;

    std::optional<double> chainKey() const;
    std::optional<std::vector<int>> cachedChain() const;

private:
    class FillLock;

    // NaN while empty, since NaN equals no longitude; stored after the chain (release).
    mutable std::atomic<double> m_key {std::numeric_limits<double>::quiet_NaN()};
    // Held while the chain is written or copied.
    mutable std::atomic_flag m_filling;
    mutable std::vector<int> m_chain;
};

// A chart point: its longitude and its chain cache.
template <typename Point>
concept LordChainPoint = requires(const Point& point)
{
    {
        point.longitude
        } -> std::convertible_to<double>;
    {
        point.lordChain
        } -> std::convertible_to<const LordChainCache&>;
};

// A house cusp: its KP cusp longitude and its chain cache.
template <typename Cusp>
concept LordChainCusp = requires(const Cusp& cusp)
{
    {
        cusp.kpCusp
        } -> std::convertible_to<double>;
    {
        cusp.lordChain
        } -> std::convertible_to<const LordChainCache&>;
};

template <LordChainPoint Point> const std::vector<int>& pointLordChain(const Point& point)
{
    return point.lordChain.chainFor(point.longitude);
}
template <LordChainPoint Point> int pointStarLord(const Point& point)
{
    return pointLordChain(point)[0];
}
template <LordChainPoint Point> int pointSubLord(const Point& point)
{
    return pointLordChain(point)[1];
}

template <LordChainCusp Cusp> const std::vector<int>& positionLordChain(const Cusp& cusp)
{
    return cusp.lordChain.chainFor(cusp.kpCusp);
}
template <LordChainCusp Cusp> int positionStarLord(const Cusp& cusp)
{
    return positionLordChain(cusp)[0];
}
template <LordChainCusp Cusp> int positionSubLord(const Cusp& cusp)
{
    return positionLordChain(cusp)[1];
}

// The names the house tables use for the same cusp accessors.
template <LordChainCusp Cusp> const std::vector<int>& cuspLordChain(const Cusp& cusp)
{
    return positionLordChain(cusp);
}
template <LordChainCusp Cusp> int cuspStarLord(const Cusp& cusp)
{
    return positionStarLord(cusp);
}
template <LordChainCusp Cusp> int cuspSubLord(const Cusp& cusp)
{
    return positionSubLord(cusp);
}

} // namespace kelvora
