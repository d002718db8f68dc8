/*
 * Chooses icon names for panchang rows and splits value texts into plain pieces and names that
 * carry an icon. buildPanchangIconMap collects the translated names, PanchangIconSegmenter turns
 * them into one search pattern, and IconTextSegments walks the matches of that pattern on demand.
 * The map holds texts already translated, so a map and its segmenter keep the language they were
 * built in.
 */
#include "panchang/panchang_icons.h"

#include <algorithm>
#include <utility>

#include "panchang/panchang_names.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Each key serves both as translation key and as the end of a "planet_" icon name, so changing one
// changes the lookup and the file path together.
const QStringList kPlanetKeys = {QStringLiteral("sun"), QStringLiteral("moon"), QStringLiteral("mars"),
    QStringLiteral("mercury"), QStringLiteral("jupiter"), QStringLiteral("venus"), QStringLiteral("saturn"),
    QStringLiteral("rahu"), QStringLiteral("ketu")};

// Row keys with a fixed icon, tried in this order.
constexpr std::pair<const char*, const char*> kFixedIcons[] = {
    {"sunrise", "sunrise"},
    {"nextSunrise", "sunrise"},
    {"sunset", "sunset"},
    {"moonrise", "moonrise"},
    {"moonset", "moonset"},
    {"dayLength", "day"},
    {"nightLength", "night"},
    {"madhyahna", "afternoon"},
    {"civilShaka", "indian_flag"},
    {"nationalNirayana", "indian_flag"},
    {"calculatedFor", "calendar"},
    {"gregorianDate", "calendar"},
    {"julianDate", "calendar"},
    {"solarIngress", "calendar"},
    {"amanta", "calendar_lunar"},
    {"purnimanta", "calendar_lunar"},
    {"vikramChaitradi", "year_cycle"},
    {"vikramKartikadi", "year_cycle"},
    {"gujaratiSamvat", "year_cycle"},
    {"lunarShaka", "year_cycle"},
    {"kaliyugaYear", "epoch"},
    {"kaliAhargana", "epoch"},
    {"julianDayNumber", "epoch"},
    {"modifiedJulianDay", "epoch"},
    {"rataDie", "epoch"},
    {"solarMonth", "calendar"},
    {"pravishte", "calendar"},
    {"moonSign", "planet_moon"},
    {"solar", "planet_sun"},
    {"sunNakshatra", "planet_sun"},
    {"sunPada", "planet_sun"},
    {"drikAyana", "day"},
    {"traditionalAyana", "day"},
    {"gola", "compass"},
    {"homahuti", "yoga"},
    {"chandraVasa", "planet_moon"},
    {"rahuVasa", "planet_rahu"},
    {"dishaShool", "compass"},
    {"nakshatraShool", "compass"},
    {"vara", "calendar"},
    {"ayanamsa", "compass"},
};

// ASCII only: an accented or Devanagari letter next to a name does not count as touching it.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Keeps the texts unique, so a lookup by name has one answer. Replacing only the icon leaves the
// entry at its first position.
void insertName(PanchangIconMap& map, const QString& name, const QString& icon)
{
    for (auto& [text, existing] : map) {
        if (text == name) {
            existing = icon;
            return;
        }
    }
    map.emplace_back(name, icon);
}

} // namespace

const QStringList& panchangIconNames()
{
    // Built on the first call and shared afterwards; callers get a reference to the same list.
    static const QStringList names = [] {
        QStringList list;
        for (int i = 0; i < 12; ++i) {
            list << QStringLiteral("sign_%1").arg(i);
        }
        for (int i = 0; i < 27; ++i) {
            list << QStringLiteral("nakshatra_%1").arg(i);
        }
        for (int i = 0; i < 30; ++i) {
            list << QStringLiteral("tithi_%1").arg(i);
        }
        for (const QString& planet : kPlanetKeys) {
            list << QStringLiteral("planet_") + planet;
        }
        for (int i = 0; i < 6; ++i) {
            list << QStringLiteral("ritu_") + rituKey(i);
        }
        list << QStringLiteral("paksha_shukla") << QStringLiteral("paksha_krishna");
        for (const QString& role : annualRoleKeys()) {
            list << QStringLiteral("role_") + role;
        }
        // Together with the planet icons these cover every icon named in kFixedIcons, plus the
        // "clock" and "info" that iconNameForRow falls back to.
        list << QStringLiteral("sunrise") << QStringLiteral("sunset") << QStringLiteral("moonrise")
             << QStringLiteral("moonset") << QStringLiteral("day") << QStringLiteral("night")
             << QStringLiteral("afternoon") << QStringLiteral("calendar") << QStringLiteral("calendar_lunar")
             << QStringLiteral("year_cycle") << QStringLiteral("epoch") << QStringLiteral("compass")
             << QStringLiteral("yoga") << QStringLiteral("clock") << QStringLiteral("info")
             << QStringLiteral("indian_flag");
        return list;
    }();
    return names;
}

QString panchangIconPath(const QString& name)
{
    return QStringLiteral(":/assets/panchang_icons/") + name + QStringLiteral(".svg");
}

bool isTintedPanchangIcon(const QString& name)
{
    // The prefixes cover whole families, such as "tithi_0" to "tithi_29".
    return !name.startsWith(QLatin1String("tithi_")) && !name.startsWith(QLatin1String("paksha_"))
        && name != QLatin1String("indian_flag");
}

QString iconNameForRow(const QString& tabKey, const PanchangRow& row, const DailyPanchang& day)
{
    if (annualRoleKeys().contains(row.key)) {
        return QStringLiteral("role_") + row.key;
    }
    if (row.key == QLatin1String("drikRitu")) {
        return QStringLiteral("ritu_") + rituKey(drikRituIndex(day));
    }
    if (row.key == QLatin1String("lunarRitu")) {
        // Integer division puts two months in one ritu: month indexes 4 and 5 both give 2.
        return QStringLiteral("ritu_") + rituKey(day.calendar.amantaMonth.monthIndex / 2);
    }
    // Tried before the tab test, so a "sunrise" row keeps its own icon even on a timed tab.
    for (const auto& [key, icon] : kFixedIcons) {
        if (row.key == QLatin1String(key)) {
            return QLatin1String(icon);
        }
    }
    if (tabKey == QLatin1String("periodsTab") || tabKey == QLatin1String("intervalsTab")) {
        return QStringLiteral("clock");
    }
    // Unanchored, so a time anywhere in the value counts, but it needs two digits on both sides:
    // "06:15" matches and "6:15" does not.
    static const QRegularExpression time(QStringLiteral("\\d{2}:\\d{2}"));
    if (row.value.contains(time)) {
        return QStringLiteral("clock");
    }
    // A "yoga" row gets here only when its value holds no time; otherwise it has already become
    // "clock".
    return row.key == QLatin1String("yoga") ? QStringLiteral("yoga") : QStringLiteral("info");
}

QString pakshaIconName(const DailyPanchang& day)
{
    const PanchangTransition* tithi = findKeyed(day.values, QStringLiteral("tithi"));
    // Indexes 0 to 14 are the bright half and 15 to 29 the dark one. A day without a tithi entry
    // falls back to the bright icon.
    return tithi && tithi->index > 14 ? QStringLiteral("paksha_krishna") : QStringLiteral("paksha_shukla");
}

QString nakshatraIconName(const QString& kind, int index)
{
    // Four padas make a nakshatra: pada 107 gives 107 / 4 = 26, the last one.
    return QStringLiteral("nakshatra_%1").arg(kind.endsWith(QLatin1String("Pada")) ? index / 4 : index);
}

PanchangIconMap buildPanchangIconMap()
{
    PanchangIconMap map;
    for (int i = 0; i < 12; ++i) {
        insertName(map, translate(panchangSignKey(i)), QStringLiteral("sign_%1").arg(i));
    }
    for (int i = 0; i < 27; ++i) {
        insertName(map, translate(panchangNakshatraKey(i)), QStringLiteral("nakshatra_%1").arg(i));
    }
    for (const QString& planet : kPlanetKeys) {
        insertName(map, translate(planet), QStringLiteral("planet_") + planet);
    }
    for (int i = 0; i < 30; ++i) {
        // The whole name with its half is stored, so a tithi without its half in a text is not
        // found through this entry.
        insertName(map, formatTithiName(i, [](const QString& key) { return translate(key); }),
            QStringLiteral("tithi_%1").arg(i));
    }
    for (int i = 0; i < 6; ++i) {
        insertName(map, translate(rituKey(i)), QStringLiteral("ritu_") + rituKey(i));
    }
    return map;
}

PanchangIconSegmenter::PanchangIconSegmenter(PanchangIconMap names)
    : m_names(std::move(names))
{
    QStringList alternatives;
    for (const auto& [name, icon] : m_names) {
        // An empty alternative would match at every position of a text.
        if (!name.isEmpty()) {
            alternatives << name;
        }
    }
    // A regular expression takes the first alternative that fits, not the longest. With "ab"
    // before "abc", the text "abc" would yield only "ab".
    std::stable_sort(alternatives.begin(), alternatives.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Escaped after sorting, because the added backslashes would distort the lengths. Escaping
    // makes dots or brackets in a name match literally.
    for (QString& name : alternatives) {
        name = QRegularExpression::escape(name);
    }
    // With no names the pattern stays unset, and next() hands out the text as one plain segment.
    if (!alternatives.isEmpty()) {
        m_pattern.emplace(alternatives.join(QLatin1Char('|')));
    }
}

std::optional<QString> PanchangIconSegmenter::iconOf(const QString& name) const
{
    const QString* icon = findKeyed(m_names, name);
    return icon ? std::optional(*icon) : std::nullopt;
}

IconTextSegments::IconTextSegments(const PanchangIconSegmenter& segmenter, QString text)
    : m_segmenter(&segmenter)
    , m_text(std::move(text))
{
}

// For "in Leo now" with the name "Leo", the calls give "in ", then "Leo" with its icon, then "
// now", then nothing.
std::optional<IconTextSegment> IconTextSegments::next()
{
    if (m_pending) {
        // The exchange also clears the field; a plain move would leave the optional engaged and
        // the name would come again.
        return std::exchange(m_pending, std::nullopt);
    }
    // The iterator is made once, on the first call that needs it; making it again would restart
    // the search at the beginning of the text.
    if (!m_matches && m_segmenter->pattern() && !m_text.isEmpty()) {
        m_matches = m_segmenter->pattern()->globalMatch(m_text);
    }
    while (m_matches && m_matches->hasNext()) {
        const QRegularExpressionMatch match = m_matches->next();
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        // A rejected match leaves m_end alone, so its characters go out with the next plain
        // segment.
        if ((start > 0 && isAsciiLetter(m_text[start - 1])) || (end < m_text.size() && isAsciiLetter(m_text[end]))) {
            continue;
        }
        IconTextSegment name {match.captured(), m_segmenter->iconOf(match.captured())};
        // Everything before m_end has been handed out or waits in m_pending, so the old value is
        // where the plain text before this name begins.
        const qsizetype plainStart = std::exchange(m_end, end);
        if (start > plainStart) {
            m_pending = std::move(name);
            return IconTextSegment {m_text.mid(plainStart, start - plainStart), std::nullopt};
        }
        return name;
    }
    // The tail after the last name, or the whole text when no name was taken. Moving m_end to the
    // end makes later calls return nothing.
    if (m_end < m_text.size()) {
        const qsizetype plainStart = std::exchange(m_end, m_text.size());
        return IconTextSegment {m_text.mid(plainStart), std::nullopt};
    }
    return std::nullopt;
}

std::vector<IconTextSegment> IconTextSegments::rest()
{
    std::vector<IconTextSegment> segments;
    // Continues from wherever next() stands, including a pending name, and uses the sequence up.
    while (auto segment = next()) {
        segments.push_back(std::move(*segment));
    }
    return segments;
}

IconTextSegments iconTextSegments(const PanchangIconSegmenter& segmenter, const QString& text)
{
    return IconTextSegments(segmenter, text);
}

} // namespace kelvora
