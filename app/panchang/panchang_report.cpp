/*
 * Turns one calculated panchang day into a printable report of plain translated text and icon
 * names. buildPanchangTabs is the way in: it builds the shared tab rows once, regroups three of
 * their lists into sections and copies the vakya list. It makes the other three tabs straight from
 * the day, because the row builder leaves the personal and observances lists empty and gives the
 * rising signs without their pushkara times. reportIconKeys then tells which icons to load, and
 * withFontsAndIcons puts the loaded data into the report before its pages are laid out.
 */
#include "panchang/panchang_report.h"

#include <algorithm>

#include <QStringList>

#include "astro/angle_format.h"
#include "charts/utc_offset_text.h"
#include "common/math_util.h"
#include "panchang/panchang_tab_texts.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

using namespace std::chrono;

const QString kDot = QStringLiteral(" · ");

QString t(const char* key)
{
    return translate(QLatin1String(key));
}

QString joinedLines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// Falls back to 0, itself a valid index, when the day has no value for the element, so an icon
// name can still be built: "tithi_0".
int indexAtSunrise(const DailyPanchang& day, const char* element)
{
    const PanchangTransition* value = findKeyed(day.values, QLatin1String(element));
    return value ? value->index : 0;
}

// The lines of an element through the day: its spans, else its value at sunrise.
QString elementLines(const PanchangView& view, const QString& kind, const std::vector<PanchangTransition>* spans,
    const QString& sunriseKind)
{
    QStringList lines;
    // An empty list counts as no list, so the day's single value is printed instead of a blank.
    if (spans && !spans->empty()) {
        for (const PanchangTransition& span : *spans) {
            lines << view.panchangValueName(kind, span.index) + view.uptoSuffix(span);
        }
    } else if (const PanchangTransition* value = findKeyed(view.day().values, sunriseKind)) {
        // Named by `sunriseKind`, not `kind`: for the nakshatra row the spans hold pada indexes,
        // but this fallback holds a nakshatra index.
        lines << view.panchangValueName(sunriseKind, value->index) + view.uptoSuffix(*value);
    }
    return joinedLines(lines);
}

// Starts from the finished row and replaces the value of nakshatra, tithi, yoga and karana with
// all their spans of the day. Rows with other keys keep their text.
PanchangReportRow reportRow(const QString& tabKey, const PanchangRow& row, const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    PanchangReportRow out {row.label, row.value, std::nullopt};
    if (row.key == QLatin1String("nakshatra")) {
        // The pada spans take the place of the nakshatra spans, so a new line starts at each pada.
        // Without them only the nakshatra in the day's values is printed.
        const auto* padas = findKeyed(day.astronomy, QStringLiteral("moonPada"));
        out.value = padas ? elementLines(view, QStringLiteral("moonPada"), padas, row.key)
                          : elementLines(view, row.key, nullptr, row.key);
    } else if (row.key == QLatin1String("tithi") || row.key == QLatin1String("yoga")
        || row.key == QLatin1String("karana")) {
        out.value = elementLines(view, row.key, findKeyed(day.transitions, row.key), row.key);
    }
    if (row.key == QLatin1String("paksha")) {
        out.iconKey = pakshaIconName(day);
    } else if (row.key == QLatin1String("tithi")) {
        // The icon follows the day's own value even when the text lists several: a day with tithi
        // 4 that passes into 5 gets "tithi_4".
        out.iconKey = QStringLiteral("tithi_%1").arg(indexAtSunrise(day, "tithi"));
    } else if (row.key == QLatin1String("nakshatra")) {
        out.iconKey = QStringLiteral("nakshatra_%1").arg(indexAtSunrise(day, "nakshatra"));
    } else {
        out.iconKey = iconNameForRow(tabKey, row, day);
    }
    return out;
}

// sectionPanchangRows decides which rows stay, their section and their order; only titles, final
// values and icons are added here.
PanchangReportTab rowTab(const QString& tabKey, const PanchangRows& rows, const PanchangView& view)
{
    PanchangReportTab tab;
    // Only the title uses the other key; the sectioning and the icon lookup below still need the
    // original `tabKey`.
    tab.title = translate(tabKey == QLatin1String("periodsTab") ? QStringLiteral("muhurataTab") : tabKey);
    for (const auto& [key, sectionRows] : sectionPanchangRows(tabKey, rows, view.day())) {
        PanchangReportSection section;
        section.title = panchangSectionTitle(key, view.day());
        for (const PanchangRow& row : sectionRows) {
            section.rows.push_back(reportRow(tabKey, row, view));
        }
        tab.sections.push_back(std::move(section));
    }
    return tab;
}

PanchangReportTab intervalsTab(const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    // Has to outlive the references returned by `listOf`, which point at it when the day has no
    // list of that kind.
    const std::vector<PanchangTransition> none;
    const auto listOf = [&](const char* kind) -> const std::vector<PanchangTransition>& {
        const auto* list = findKeyed(day.astronomy, QLatin1String(kind));
        return list ? *list : none;
    };
    PanchangReportSection lagna {t("udayaLagna"), {}};
    const std::vector<PanchangTransition>& signs = listOf("udayaLagna");
    if (signs.empty()) {
        lagna.rows.push_back({t("udayaLagna"), t("lagnaUnavailable"), std::nullopt});
    }
    for (const PanchangTransition& span : signs) {
        QStringList lines {formatPanchangRange(view, span)};
        for (const PanchangTransition& window : listOf("pushkaraNavamsha")) {
            // A window is listed under a sign only if it has the sign's index and lies wholly
            // inside the span. The time test keeps apart two spans of the same sign.
            if (window.index == span.index && window.start >= span.start && window.end <= span.end) {
                lines << t("pushkaraNavamsha") + QStringLiteral(": ") + view.formatPanchangMoment(window.start)
                        + QStringLiteral(" – ") + t("upto") + QLatin1Char(' ') + view.formatPanchangMoment(window.end);
            }
        }
        for (const PanchangTransition& bhaga : listOf("pushkaraBhaga")) {
            // Only the start of a bhaga is used, as a moment. One that falls exactly on the span's
            // end is left out, since spans are half-open.
            if (bhaga.index == span.index && bhaga.start >= span.start && bhaga.start < span.end) {
                lines << t("pushkaraBhaga") + QStringLiteral(": ") + view.formatPanchangMoment(bhaga.start);
            }
        }
        lagna.rows.push_back({view.panchangValueName(QStringLiteral("udayaLagna"), span.index), joinedLines(lines),
            QStringLiteral("sign_%1").arg(span.index)});
    }
    lagna.rows.push_back({t("pushkaraBhaga"), t("pushkaraConventionNote"), std::nullopt});

    PanchangReportSection rahita {t("panchakaRahita"), {}};
    if (const auto* periods = findKeyed(day.labelledPeriods, QStringLiteral("panchakaRahita"))) {
        for (const LabelledInterval& period : *periods) {
            // Each label needs a second translation, stored under the same key with "Meaning"
            // added.
            rahita.rows.push_back({translate(period.label) + kDot + translate(period.label + QStringLiteral("Meaning")),
                formatPanchangRange(view, period), QStringLiteral("clock")});
        }
    }
    rahita.rows.push_back({t("panchakaRahita"), t("panchakaScheduleNote"), std::nullopt});
    return {t("intervalsTab"), {std::move(lagna), std::move(rahita)}, std::nullopt};
}

// The rows are copied without icons into one section. The tab has its own subtitle, the report
// header without the ayanamsa.
PanchangReportTab vakyaTab(const PanchangView& view, const PanchangRows& rows)
{
    PanchangReportSection section {t("vakyaTab"), {}};
    for (const PanchangRow& row : rows) {
        section.rows.push_back({row.label, row.value, std::nullopt});
    }
    return {t("vakyaTab"), {std::move(section)}, panchangReportHeader(view, false)};
}

// Makes one section for each span, the chandrabalam spans first and then the tarabalam ones, each
// headed by the time up to which it holds.
PanchangReportTab personalTab(const PanchangView& view)
{
    PanchangReportTab tab {t("personalTab"), {}, std::nullopt};
    for (const bool chandrabalam : {true, false}) {
        std::vector<PanchangTransition> spans = balamDaySpans(view.day(), chandrabalam);
        std::stable_sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        for (const PanchangTransition& span : spans) {
            PanchangReportSection section {
                t(chandrabalam ? "chandrabalam" : "tarabalam") + kDot + view.formatUptoEnd(span), {}};
            for (const char* status : {"favorable", "unfavorable", "pujaNeeded"}) {
                const std::vector<int> indexes = balamStatusIndexes(chandrabalam, span, QLatin1String(status));
                if (indexes.empty()) {
                    continue;
                }
                QStringList entries;
                for (const int i : indexes) {
                    // A tarabalam entry also names its tara, which depends on both the span's
                    // nakshatra and the entry's.
                    entries << (chandrabalam
                            ? signOrNakshatraName(true, i)
                            : signOrNakshatraName(false, i) + kDot + translate(taraKey(span.index, i)));
                }
                section.rows.push_back({t(status), entries.join(kDot), std::nullopt});
            }
            if (chandrabalam) {
                // Counts seven signs back, wrapping below zero: index 2 gives posMod(-5, 12) = 7.
                // Counted from that sign inclusively, the span's sign is the eighth.
                section.rows.push_back({t("ashtamaChandra"),
                    translate(panchangSignKey(posMod(span.index - 7, 12))) + QLatin1Char('\n')
                        + ashtamaChandraPadas(span.index),
                    std::nullopt});
            }
            tab.sections.push_back(std::move(section));
        }
    }
    return tab;
}

// The section always gets at least one row: a message without a sunrise, the observances if there
// are some, or else a "none" message.
PanchangReportTab observancesTab(const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    PanchangReportSection section {t("observancesTab"), {}};
    if (!day.sunrise) {
        section.rows.push_back({t("observancesTab"), t("obsSunriseUnavailable"), std::nullopt});
    } else if (!day.observances.empty()) {
        // These callbacks let the detail lines format times without knowing the view. They capture
        // it by reference, so they must not be kept beyond this call.
        const MomentFormatter moment = [&view](std::optional<Moment> m) { return view.formatPanchangMoment(m); };
        const UptoFormatter upto = [&view](const PanchangInterval& span) { return view.formatUptoEnd(span); };
        for (const ObservanceEntry& observance : day.observances) {
            section.rows.push_back(
                {translate(observance.key) + (observance.isParanaDay ? kDot + t("obsParana") : QString()),
                    joinedLines(observanceDetailLines(observance, moment, upto)), QStringLiteral("calendar_lunar")});
        }
    } else {
        section.rows.push_back({t("observancesTab"), t("obsNone"), std::nullopt});
    }
    // Adds a single note, however many of the day's observances are in scope.
    if (day.sunrise && std::any_of(day.observances.begin(), day.observances.end(), isUpakarmaScopeObservance)) {
        section.rows.push_back({t("obsUpakarmaSchool"), t("obsUpakarmaScope"), std::nullopt});
    }
    return {t("observancesTab"), {std::move(section)}, std::nullopt};
}

} // namespace

// Reads the language and the print settings at the time of the call, so a change to either needs a
// new report. The tabs follow the order of the pushes below, which differs from panchangTabKeys:
// vakya comes after the intervals here.
PanchangReport buildPanchangTabs(const PanchangView& view)
{
    const PanchangTabRows rows = buildPanchangRows(view);
    // The dereference relies on buildPanchangRows creating a list, empty or not, for each key of
    // panchangTabKeys; another key would give null.
    const auto rowsOf
        = [&rows](const char* key) -> const PanchangRows& { return *findKeyed(rows, QLatin1String(key)); };
    PanchangReport report;
    report.title = t("panchang");
    report.subtitle = panchangReportHeader(view);
    report.credit = t("uiCreatedUsingKelvoraVantel2");
    report.printHeader = globalSettings().printHeader;
    report.printFooter = globalSettings().printFooter;
    for (const char* key : {"dailyPanchang", "calendarsTab", "periodsTab"}) {
        report.tabs.push_back(rowTab(QLatin1String(key), rowsOf(key), view));
    }
    report.tabs.push_back(intervalsTab(view));
    report.tabs.push_back(vakyaTab(view, rowsOf("vakyaTab")));
    report.tabs.push_back(personalTab(view));
    report.tabs.push_back(observancesTab(view));
    report.iconNames = buildPanchangIconMap();
    return report;
}

// Needs `iconNames` filled, since the segmenter uses it to find names inside the values. Labels
// and titles are not searched, and the set drops duplicates.
std::set<QString> reportIconKeys(const PanchangReport& report)
{
    const PanchangIconSegmenter segmenter(report.iconNames);
    std::set<QString> keys;
    for (const PanchangReportTab& tab : report.tabs) {
        for (const PanchangReportSection& section : tab.sections) {
            for (const PanchangReportRow& row : section.rows) {
                if (row.iconKey) {
                    keys.insert(*row.iconKey);
                }
                IconTextSegments segments = iconTextSegments(segmenter, row.value);
                while (const auto segment = segments.next()) {
                    if (segment->iconName) {
                        keys.insert(*segment->iconName);
                    }
                }
            }
        }
    }
    return keys;
}

// Replaces the fonts and icons already in the report. The arguments are taken by value and moved
// on, so a caller that moves them in avoids copies.
PanchangReport withFontsAndIcons(PanchangReport report, QList<QByteArray> fonts, QHash<QString, QByteArray> icons)
{
    report.fonts = std::move(fonts);
    report.icons = std::move(icons);
    return report;
}

QString panchangReportHeader(const PanchangView& view, bool withAyanamsa)
{
    const DailyPanchang& day = view.day();
    const LocalDateTime local = view.dayLocalTime();
    const int weekday = int(std::chrono::weekday(sys_days(local.date)).c_encoding());
    const QString first = translate(weekdayKey(weekday)) + QStringLiteral(", ")
        + QString::number(unsigned(local.date.day())) + QLatin1Char(' ')
        + monthShortName(int(unsigned(local.date.month()))) + QLatin1Char(' ') + QString::number(int(local.date.year()))
        + kDot + view.placeLabel().value_or(QString());
    QString second = formatLongitudeDirection(day.longitude, true, translationService()) + QStringLiteral(", ")
        + formatLatitudeDirection(day.latitude, translationService()) + kDot;
    // Each part of the second line brings its own trailing separator, so the ayanamsa can be left
    // out without touching its neighbours.
    if (withAyanamsa) {
        second += t("ayanamsa") + QStringLiteral(": ") + translate(day.ayanamsaName) + QLatin1Char(' ')
            + formatAyanamsaValue(day.ayanamsa) + kDot;
    }
    const seconds zoneOffset = view.offsetAt(day.moment);
    const Microseconds offset = zoneOffset != seconds(0) ? Microseconds(zoneOffset) : day.utcOffset;
    second += t("uiUtc") + QLatin1Char(' ') + formatUtcOffset(offset);
    return first + QLatin1Char('\n') + second;
}

} // namespace kelvora
