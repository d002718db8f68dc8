/*
 * Provides a ready-made day and a temporary change of translated texts, for tests that need a
 * known panchang without computing one. The day's times all hang on one sunrise constant, so
 * moving it moves the whole day.
 */
#pragma once

#include <chrono>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>

#include "panchang/daily_panchang.h"
#include "settings/translation_service.h"

namespace kelvora::test {

using namespace std::chrono_literals;

// A made-up day at Ujjain's offset (+05:30): sunrise 06:40, sunset 18:20, next sunrise 06:39 the
// next morning, 5 March 2025. Only what a test sets beyond this is there.
inline const Moment kFixtureSunrise = momentOfUtc(2025, 3, 5, 1, 10);

// Takes the index first, unlike the brace form of the type, which has it last.
inline PanchangTransition valueSpan(int index, Moment start, Moment end)
{
    PanchangTransition span;
    span.start = start;
    span.end = end;
    span.index = index;
    return span;
}

inline DailyPanchang fixtureDay()
{
    DailyPanchang day;
    day.moment = kFixtureSunrise;
    day.sunriseDay = true;
    day.utcOffset = 5h + 30min;
    day.latitude = 23.1765;
    day.longitude = 75.7885;
    day.weekday = 3;
    day.moonPada = 2;
    day.sunrise = kFixtureSunrise;
    // 06:40 plus 11:40 gives the sunset at 18:20.
    day.sunset = kFixtureSunrise + 11h + 40min;
    day.nextSunrise = kFixtureSunrise + 23h + 59min;
    // All four spans contain the sunrise; only the yoga, 30 hours long from there, outlasts the
    // next one.
    day.values = {{QStringLiteral("tithi"), valueSpan(5, kFixtureSunrise - 3h, kFixtureSunrise + 6h)},
        {QStringLiteral("nakshatra"), valueSpan(19, kFixtureSunrise - 5h, kFixtureSunrise + 4h)},
        {QStringLiteral("yoga"), valueSpan(3, kFixtureSunrise - 1h, kFixtureSunrise + 30h)},
        {QStringLiteral("karana"), valueSpan(1, kFixtureSunrise - 3h, kFixtureSunrise + 2h)}};
    // Sidereal is tropical less ayanamsa: 344.5 - 24.2089 = 320.2911, rounded to 320.3. Change the
    // three together.
    day.sunTropical = 344.5;
    day.sunSidereal = 320.3;
    day.ayanamsa = 24.2089;
    day.ayanamsaName = QStringLiteral("lahiri");
    day.calendar.amantaMonth.monthIndex = 11;
    day.calendar.vikramChaitradiYear = 2081;
    return day;
}

// Replaces texts of the current language for the life of the object.
class TextOverride {
public:
    explicit TextOverride(std::vector<std::pair<QString, QString>> texts)
    {
        QHash<QString, QString>& current = translationService().current().translations;
        for (auto& [key, text] : texts) {
            // The old text is read before the insert overwrites it; a missing key is noted as
            // none, which an empty text could not express.
            m_saved.emplace_back(key, current.contains(key) ? std::optional(current.value(key)) : std::nullopt);
            current.insert(key, text);
        }
    }
    ~TextOverride()
    {
        // Looks the current language up again, so it must be the one that was current at
        // construction.
        QHash<QString, QString>& current = translationService().current().translations;
        for (const auto& [key, text] : m_saved) {
            if (text) {
                current.insert(key, *text);
            } else {
                // A key that did not exist before must vanish again, not stay with an empty text.
                current.remove(key);
            }
        }
    }
    // A copy would restore the texts a second time.
    TextOverride(const TextOverride&) = delete;
    TextOverride& operator=(const TextOverride&) = delete;

private:
    std::vector<std::pair<QString, std::optional<QString>>> m_saved;
};

} // namespace kelvora::test
