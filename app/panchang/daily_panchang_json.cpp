#include "panchang/daily_panchang_json.h"

#include <cstdio>

namespace kelvora {

namespace {

Json momentJson(Moment moment)
{
    return isoUtcText(moment);
}

template <typename T, typename F> Json optionalJson(const std::optional<T>& value, F toJson)
{
    return value ? toJson(*value) : Json(nullptr);
}

Json optionalMoment(const std::optional<Moment>& moment)
{
    return optionalJson(moment, momentJson);
}

Json optionalText(const std::optional<QString>& text)
{
    return optionalJson(text, [](const QString& value) { return Json(value); });
}

Json dateJson(std::chrono::year_month_day date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string(text);
}

Json intervalJson(const PanchangInterval& interval)
{
    return Json {{"start", momentJson(interval.start)}, {"end", momentJson(interval.end)}};
}

Json transitionJson(const PanchangTransition& transition)
{
    Json json {{"index", transition.index}};
    json.update(intervalJson(transition));
    return json;
}

Json labelledJson(const LabelledInterval& interval)
{
    Json json {{"label", interval.label}};
    json.update(intervalJson(interval));
    return json;
}

template <typename T, typename F> Json listJson(const std::vector<T>& list, F toJson)
{
    Json json = Json::array();
    for (const T& item : list) {
        json.push_back(toJson(item));
    }
    return json;
}

template <typename T, typename F> Json keyedJson(const KeyedValues<T>& map, F toJson)
{
    Json json = Json::object();
    for (const auto& [key, value] : map) {
        json[key.toStdString()] = toJson(value);
    }
    return json;
}

Json transitionLists(const KeyedValues<std::vector<PanchangTransition>>& map)
{
    return keyedJson(map, [](const auto& list) { return listJson(list, transitionJson); });
}

Json lunarMonthJson(const LunarMonthInfo& month)
{
    Json json {{"monthIndex", month.monthIndex}, {"adhika", month.adhika},
        {"kshayaMonthIndex", optionalJson(month.kshayaMonthIndex, [](int index) { return Json(index); })}};
    json.update(intervalJson(month));
    return json;
}

Json solarMonthDateJson(const SolarMonthDate& date)
{
    return Json {{"signIndex", date.signIndex}, {"day", date.day}, {"monthLength", date.monthLength},
        {"firstDate", dateJson(date.firstDate)}};
}

Json calendarJson(const CalendarDates& c)
{
    return Json {{"amantaMonth", lunarMonthJson(c.amantaMonth)}, {"purnimantaMonth", lunarMonthJson(c.purnimantaMonth)},
        {"vikramChaitradiYear", c.vikramChaitradiYear}, {"vikramKartikadiYear", c.vikramKartikadiYear},
        {"lunarShakaYear", c.lunarShakaYear}, {"civilShakaYear", c.civilShakaYear},
        {"civilShakaMonthIndex", c.civilShakaMonthIndex}, {"civilShakaDay", c.civilShakaDay},
        {"tamilSolarDate", optionalJson(c.tamilSolarDate, solarMonthDateJson)}, {"solarSignIndex", c.solarSignIndex},
        {"solarMonthDay", c.solarMonthDay}, {"solarIngress", momentJson(c.solarIngress)},
        {"julianDate", {{"year", c.julianDate.year}, {"month", c.julianDate.month}, {"day", c.julianDate.day}}},
        {"nationalNirayana",
            {{"kaliYear", c.nationalNirayana.kaliYear}, {"monthNameIndex", c.nationalNirayana.monthNameIndex},
                {"day", c.nationalNirayana.day}}}};
}

Json vakyaJson(const VakyaPanchang& vakya)
{
    return Json {{"values", keyedJson(vakya.values, transitionJson)},
        {"transitions", transitionLists(vakya.transitions)}, {"moonPada", vakya.moonPada},
        {"tamilSolarDate", optionalJson(vakya.tamilSolarDate, solarMonthDateJson)}};
}

Json observanceJson(const ObservanceEntry& entry)
{
    return Json {{"key", entry.key}, {"tradition", optionalText(entry.tradition)},
        {"anchor", dayAnchorKey(entry.anchor)}, {"rulingTransition", transitionJson(entry.rulingTransition)},
        {"window", optionalJson(entry.window, intervalJson)},
        {"parana",
            optionalJson(entry.parana,
                [](const ParanaResult& parana) {
                    return Json {{"window", optionalJson(parana.window, intervalJson)},
                        {"hariVasaraEnd", momentJson(parana.hariVasaraEnd)},
                        {"dwadashiEnd", momentJson(parana.dwadashiEnd)}, {"note", optionalText(parana.note)}};
                })},
        {"isParanaDay", entry.isParanaDay}, {"ruleKey", optionalText(entry.ruleKey)},
        {"extra", optionalJson(entry.extra, transitionJson)}, {"school", optionalText(entry.school)},
        {"strict", entry.strict}, {"details", keyedJson(entry.details, intervalJson)}};
}

Json annualRolesJson(const AnnualRoles& roles)
{
    return Json {{"year", roles.year},
        {"roles",
            listJson(roles.roles,
                [](const AnnualRole& role) {
                    return Json {{"key", role.key}, {"event", momentJson(role.event)},
                        {"decidingSunrise", optionalMoment(role.decidingSunrise)}, {"weekday", role.weekday}};
                })},
        {"upakarma", listJson(roles.upakarma, [](const DatedObservance& dated) {
             return Json {{"moment", momentJson(dated.moment)}, {"entry", observanceJson(dated.entry)}};
         })}};
}

} // namespace

Json dailyPanchangToJson(const DailyPanchang& p)
{
    const auto offsetSeconds = std::chrono::duration_cast<std::chrono::seconds>(p.utcOffset).count();
    return Json {{"moment", momentJson(p.moment)}, {"sunriseDay", p.sunriseDay}, {"utcOffsetSeconds", offsetSeconds},
        {"timeZoneName", optionalText(p.timeZoneName)}, {"latitude", p.latitude}, {"longitude", p.longitude},
        {"weekday", p.weekday}, {"moonPada", p.moonPada}, {"sunrise", optionalMoment(p.sunrise)},
        {"sunset", optionalMoment(p.sunset)}, {"nextSunrise", optionalMoment(p.nextSunrise)},
        {"moonrise", optionalMoment(p.moonrise)}, {"moonset", optionalMoment(p.moonset)},
        {"values", keyedJson(p.values, transitionJson)}, {"transitions", transitionLists(p.transitions)},
        {"vakya", vakyaJson(p.vakya)}, {"periods", keyedJson(p.periods, intervalJson)},
        {"calendar", calendarJson(p.calendar)}, {"sunTropical", p.sunTropical}, {"sunSidereal", p.sunSidereal},
        {"ayanamsa", p.ayanamsa}, {"ayanamsaName", p.ayanamsaName}, {"localNoon", optionalMoment(p.localNoon)},
        {"astronomy", transitionLists(p.astronomy)},
        {"specialPeriods", keyedJson(p.specialPeriods, [](const auto& list) { return listJson(list, intervalJson); })},
        {"muhurtaLists", keyedJson(p.muhurtaLists, [](const auto& list) { return listJson(list, intervalJson); })},
        {"labelledPeriods",
            keyedJson(p.labelledPeriods, [](const auto& list) { return listJson(list, labelledJson); })},
        {"annualRoles", annualRolesJson(p.annualRoles)}, {"observances", listJson(p.observances, observanceJson)}};
}

} // namespace kelvora
