/*
 * Turns a tithi index into translation keys and a display name, with one shared reduction so that
 * the half and the tithi agree for any index.
 */
#include "panchang/panchang_names.h"

#include <array>

namespace kelvora {

namespace {

constexpr std::array<const char*, 14> kTithiKeys = {"pratipad", "dvitiya", "tritiya", "chaturthi", "panchmi", "sashti",
    "saptami", "ashtami", "navami", "dasami", "ekadasi", "dvadasi", "trayodasi", "chaturdasi"};

int tithiOfMonth(int tithi)
{
    // The remainder of a negative number is negative in C++, hence the added 30: -1 becomes 29.
    return ((tithi % 30) + 30) % 30;
}

} // namespace

QString tithiNameKey(int tithi)
{
    const int d = tithiOfMonth(tithi);
    const int e = d % 15;
    if (e == 14) {
        return d > 14 ? QStringLiteral("amavasya") : QStringLiteral("purnima");
    }
    return QLatin1String(kTithiKeys[static_cast<std::size_t>(e)]);
}

QString formatTithiName(int tithi, const KeyTranslator& translate)
{
    const QString half = tithiOfMonth(tithi) > 14 ? QStringLiteral("krishna") : QStringLiteral("shukla");
    return translate(half) + QLatin1Char(' ') + translate(tithiNameKey(tithi));
}

} // namespace kelvora
