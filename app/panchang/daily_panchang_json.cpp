/*
 * Turns one day's record into a JSON object by walking its fields in a fixed order and sending
 * every value to a writer given as the template parameter. Both public functions wrap their writer
 * in the same class and call `day`, which hands moments, optional values, lists and keyed values
 * to small helpers. Whatever a method opens with `beginObject` or `beginArray` it closes with
 * `end` before returning, and the nesting depends on that balance. The stream path also carries a
 * memo from day to day, so the text of the annual roles can be repeated instead of built again.
 */
#include "panchang/daily_panchang_json.h"

#include <cstdio>
#include <string_view>
#include <type_traits>

#include "common/iso_utc_text.h"

namespace kelvora {

namespace {

// The document is written once, entry by entry, for two writers: `JsonTreeWriter` builds the tree
// of `dailyPanchangToJson`, `JsonStreamWriter` writes its text for a dump of many days.
template <typename Out> class PanchangWriter {
public:
    // The writer is held by reference and the memo by pointer, so both must outlive this object.
    // With a null memo the annual roles are written out in full.
    explicit PanchangWriter(Out& out, DailyPanchangTextMemo* memo = nullptr)
        : m_out(out)
        , m_memo(memo)
    {
    }

    // The order of the calls is the order in which the writer receives the fields, so moving a
    // line changes the streamed text. The empty default key stands for a value without a name,
    // such as the root or an array element.
    void day(const DailyPanchang& p, std::string_view key = {})
    {
        m_out.beginObject(key);
        moment(p.moment, "moment");
        m_out.value(p.sunriseDay, "sunriseDay");
        // The cast drops fractions of a second toward zero; an offset of five and a half hours
        // gives 19800.
        m_out.value(std::chrono::duration_cast<std::chrono::seconds>(p.utcOffset).count(), "utcOffsetSeconds");
        text(p.timeZoneName, "timeZoneName");
        m_out.value(p.latitude, "latitude");
        m_out.value(p.longitude, "longitude");
        m_out.value(p.weekday, "weekday");
        m_out.value(p.moonPada, "moonPada");
        moment(p.sunrise, "sunrise");
        moment(p.sunset, "sunset");
        moment(p.nextSunrise, "nextSunrise");
        moment(p.moonrise, "moonrise");
        moment(p.moonset, "moonset");
        // The callback passes the name on, because the entries are members of an object; elements
        // of a `list` are written without one.
        keyed(p.values, "values", [this](const PanchangTransition& t, std::string_view k) { transition(t, k); });
        transitionLists(p.transitions, "transitions");
        vakya(p.vakya);
        keyed(p.periods, "periods", [this](const PanchangInterval& i, std::string_view k) { interval(i, k); });
        calendar(p.calendar);
        m_out.value(p.sunTropical, "sunTropical");
        m_out.value(p.sunSidereal, "sunSidereal");
        m_out.value(p.ayanamsa, "ayanamsa");
        m_out.value(p.ayanamsaName, "ayanamsaName");
        moment(p.localNoon, "localNoon");
        transitionLists(p.astronomy, "astronomy");
        // Two levels: `keyed` supplies the name of each array, `list` walks that array, and the
        // innermost interval gets no key because it is an array element.
        keyed(p.specialPeriods, "specialPeriods", [this](const std::vector<PanchangInterval>& l, std::string_view k) {
            list(l, k, [this](const PanchangInterval& i) { interval(i); });
        });
        keyed(p.muhurtaLists, "muhurtaLists", [this](const std::vector<PanchangInterval>& l, std::string_view k) {
            list(l, k, [this](const PanchangInterval& i) { interval(i); });
        });
        keyed(p.labelledPeriods, "labelledPeriods", [this](const std::vector<LabelledInterval>& l, std::string_view k) {
            list(l, k, [this](const LabelledInterval& i) { labelled(i); });
        });
        annualRolesOnce(p.annualRoles);
        list(p.observances, "observances", [this](const ObservanceEntry& e) { observance(e); });
        m_out.end();
    }

private:
    void moment(Moment value, std::string_view key)
    {
        // The text lives in a local buffer, so the writer has to be done with the view when
        // `value` returns. The result of `writeIsoUtc` bounds the view, so no terminating zero is
        // needed.
        char text[kIsoUtcMaxSize];
        m_out.value(std::string_view(text, writeIsoUtc(value, text)), key);
    }

    void moment(const std::optional<Moment>& value, std::string_view key)
    {
        if (value) {
            // The dereferenced value picks the overload that takes a plain `Moment`, so this is
            // not a recursion.
            moment(*value, key);
        } else {
            m_out.value(nullptr, key);
        }
    }

    void text(const std::optional<QString>& value, std::string_view key)
    {
        if (value) {
            m_out.value(*value, key);
        } else {
            m_out.value(nullptr, key);
        }
    }

    void date(std::chrono::year_month_day value, std::string_view key)
    {
        // "2024-03-05" needs 10 characters and a terminator. Even a negative five-digit year with
        // three-digit month and day values takes 15 bytes, so 16 hold whatever these chrono types
        // can contain.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(value.year()),
            static_cast<unsigned>(value.month()), static_cast<unsigned>(value.day()));
        m_out.value(std::string_view(buffer), key);
    }

    // Adds two members to the object the caller has already opened. Transitions, labelled periods
    // and lunar months go through it too, so their spans carry the same two names.
    void startAndEnd(const PanchangInterval& value)
    {
        moment(value.start, "start");
        moment(value.end, "end");
    }

    void interval(const PanchangInterval& value, std::string_view key = {})
    {
        m_out.beginObject(key);
        startAndEnd(value);
        m_out.end();
    }

    void interval(const std::optional<PanchangInterval>& value, std::string_view key)
    {
        if (value) {
            interval(*value, key);
        } else {
            m_out.value(nullptr, key);
        }
    }

    void transition(const PanchangTransition& value, std::string_view key = {})
    {
        m_out.beginObject(key);
        m_out.value(value.index, "index");
        startAndEnd(value);
        m_out.end();
    }

    void labelled(const LabelledInterval& value)
    {
        m_out.beginObject();
        m_out.value(value.label, "label");
        startAndEnd(value);
        m_out.end();
    }

    // `write` must emit exactly one value without a key for its element. An empty vector gives an
    // empty array, not null.
    template <typename T, typename F> void list(const std::vector<T>& values, std::string_view key, F write)
    {
        m_out.beginArray(key);
        for (const T& value : values) {
            write(value);
        }
        m_out.end();
    }

    template <typename T, typename F> void keyed(const KeyedValues<T>& values, std::string_view key, F write)
    {
        m_out.beginObject(key);
        for (const auto& [name, value] : values) {
            // The converted name is a temporary that lives until this call ends, so `write` may
            // use the view during the call but must not keep it. Entries come out in the order in
            // which the container holds them.
            write(value, name.toStdString());
        }
        m_out.end();
    }

    void transitionLists(const KeyedValues<std::vector<PanchangTransition>>& values, std::string_view key)
    {
        keyed(values, key, [this](const std::vector<PanchangTransition>& l, std::string_view k) {
            list(l, k, [this](const PanchangTransition& t) { transition(t); });
        });
    }

    void lunarMonth(const LunarMonthInfo& month, std::string_view key)
    {
        m_out.beginObject(key);
        m_out.value(month.monthIndex, "monthIndex");
        m_out.value(month.adhika, "adhika");
        // Both arms of the conditional need one common type, hence the explicit `Json` around the
        // index and around the null.
        m_out.value(month.kshayaMonthIndex ? Json(*month.kshayaMonthIndex) : Json(nullptr), "kshayaMonthIndex");
        startAndEnd(month);
        m_out.end();
    }

    void solarMonthDate(const std::optional<SolarMonthDate>& value, std::string_view key)
    {
        if (!value) {
            m_out.value(nullptr, key);
            return;
        }
        m_out.beginObject(key);
        m_out.value(value->signIndex, "signIndex");
        m_out.value(value->day, "day");
        m_out.value(value->monthLength, "monthLength");
        date(value->firstDate, "firstDate");
        m_out.end();
    }

    void calendar(const CalendarDates& c)
    {
        m_out.beginObject("calendar");
        lunarMonth(c.amantaMonth, "amantaMonth");
        lunarMonth(c.purnimantaMonth, "purnimantaMonth");
        m_out.value(c.vikramChaitradiYear, "vikramChaitradiYear");
        m_out.value(c.vikramKartikadiYear, "vikramKartikadiYear");
        m_out.value(c.lunarShakaYear, "lunarShakaYear");
        m_out.value(c.civilShakaYear, "civilShakaYear");
        m_out.value(c.civilShakaMonthIndex, "civilShakaMonthIndex");
        m_out.value(c.civilShakaDay, "civilShakaDay");
        solarMonthDate(c.tamilSolarDate, "tamilSolarDate");
        m_out.value(c.solarSignIndex, "solarSignIndex");
        m_out.value(c.solarMonthDay, "solarMonthDay");
        moment(c.solarIngress, "solarIngress");
        // This object and the next are opened inside "calendar" and closed before the following
        // field; the last `end` of the method closes "calendar" itself.
        m_out.beginObject("julianDate");
        m_out.value(c.julianDate.year, "year");
        m_out.value(c.julianDate.month, "month");
        m_out.value(c.julianDate.day, "day");
        m_out.end();
        m_out.beginObject("nationalNirayana");
        m_out.value(c.nationalNirayana.kaliYear, "kaliYear");
        m_out.value(c.nationalNirayana.monthNameIndex, "monthNameIndex");
        m_out.value(c.nationalNirayana.day, "day");
        m_out.end();
        m_out.end();
    }

    void vakya(const VakyaPanchang& v)
    {
        m_out.beginObject("vakya");
        keyed(v.values, "values", [this](const PanchangTransition& t, std::string_view k) { transition(t, k); });
        transitionLists(v.transitions, "transitions");
        m_out.value(v.moonPada, "moonPada");
        solarMonthDate(v.tamilSolarDate, "tamilSolarDate");
        m_out.end();
    }

    // Used with an empty key for the elements of "observances" and with "entry" inside a dated
    // upakarma.
    void observance(const ObservanceEntry& entry, std::string_view key = {})
    {
        m_out.beginObject(key);
        m_out.value(entry.key, "key");
        text(entry.tradition, "tradition");
        m_out.value(dayAnchorKey(entry.anchor), "anchor");
        transition(entry.rulingTransition, "rulingTransition");
        interval(entry.window, "window");
        // An absent parana is written as null in the same place, so an entry has the same members
        // in the same order whether or not it has one.
        if (entry.parana) {
            m_out.beginObject("parana");
            interval(entry.parana->window, "window");
            moment(entry.parana->hariVasaraEnd, "hariVasaraEnd");
            moment(entry.parana->dwadashiEnd, "dwadashiEnd");
            text(entry.parana->note, "note");
            m_out.end();
        } else {
            m_out.value(nullptr, "parana");
        }
        m_out.value(entry.isParanaDay, "isParanaDay");
        text(entry.ruleKey, "ruleKey");
        if (entry.extra) {
            transition(*entry.extra, "extra");
        } else {
            m_out.value(nullptr, "extra");
        }
        text(entry.school, "school");
        m_out.value(entry.strict, "strict");
        keyed(entry.details, "details", [this](const PanchangInterval& i, std::string_view k) { interval(i, k); });
        m_out.end();
    }

    // Writes the roles in full the first time and repeats their stored text while they stay equal.
    // Two days of one lunar year written at the same depth show it: the first captures the bytes,
    // the second passes them to `repeat`.
    void annualRolesOnce(const AnnualRoles& roles)
    {
        // For the tree writer this branch is discarded at compile time, so that class does not
        // need `depth`, `repeat` or `capture`.
        if constexpr (std::is_same_v<Out, JsonStreamWriter>) {
            if (m_memo) {
                // All three tests are needed: the text was captured at one nesting depth, an empty
                // text means that nothing has been captured yet, and the roles must be equal.
                // Without the second test a fresh memo could match default roles and repeat
                // nothing.
                if (m_memo->depth == m_out.depth() && !m_memo->text.empty() && m_memo->roles == roles) {
                    m_out.repeat("annualRoles", m_memo->text);
                    return;
                }
                // Roles and depth describe the text captured next, so the three fields of the memo
                // have to change together.
                m_memo->roles = roles;
                m_memo->depth = m_out.depth();
                // `capture` gets the name itself, so the inner call writes the object without a
                // key.
                m_out.capture("annualRoles", m_memo->text, [&] { annualRoles(roles); });
                return;
            }
        }
        annualRoles(roles, "annualRoles");
    }

    void annualRoles(const AnnualRoles& roles, std::string_view key = {})
    {
        m_out.beginObject(key);
        m_out.value(roles.year, "year");
        list(roles.roles, "roles", [this](const AnnualRole& role) {
            m_out.beginObject();
            m_out.value(role.key, "key");
            moment(role.event, "event");
            moment(role.decidingSunrise, "decidingSunrise");
            m_out.value(role.weekday, "weekday");
            m_out.end();
        });
        // An element pairs a moment with a complete observance, written by the same method as the
        // day's own observances so that both have one shape.
        list(roles.upakarma, "upakarma", [this](const DatedObservance& dated) {
            m_out.beginObject();
            moment(dated.moment, "moment");
            observance(dated.entry, "entry");
            m_out.end();
        });
        m_out.end();
    }

    Out& m_out;
    // Null when no text is to be carried from one day to the next.
    DailyPanchangTextMemo* m_memo;
};

} // namespace

Json dailyPanchangToJson(const DailyPanchang& panchang)
{
    JsonTreeWriter tree;
    // The template argument is deduced from `tree`. The tree is taken after `day` has closed the
    // root object.
    PanchangWriter(tree).day(panchang);
    return tree.take();
}

// The memo is both read and updated, so days that share one must be written one after another.
// Passing the same memo for consecutive days is what makes the repetition work.
void writeDailyPanchang(JsonStreamWriter& out, const DailyPanchang& panchang, DailyPanchangTextMemo& memo)
{
    PanchangWriter(out, &memo).day(panchang);
}

} // namespace kelvora
