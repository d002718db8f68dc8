#pragma once

#include <optional>
#include <set>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "panchang/panchang_icons.h"
#include "panchang/panchang_rows.h"

// The printed panchang of one day as plain data: seven tabs of titled sections of rows with
// their icons, handed unchanged to the worker that lays out its PDF pages.

namespace kelvora {

struct PanchangReportRow {
    QString label;
    QString value; // lines joined by "\n"
    std::optional<QString> iconKey;

    friend bool operator==(const PanchangReportRow&, const PanchangReportRow&) = default;
};

struct PanchangReportSection {
    QString title; // empty: no heading
    std::vector<PanchangReportRow> rows;

    friend bool operator==(const PanchangReportSection&, const PanchangReportSection&) = default;
};

struct PanchangReportTab {
    QString title;
    std::vector<PanchangReportSection> sections;
    std::optional<QString> subtitle; // none: the report's

    friend bool operator==(const PanchangReportTab&, const PanchangReportTab&) = default;
};

struct PanchangReport {
    QString title;
    QString subtitle;
    QString credit;
    QString printHeader;
    QString printFooter;
    std::vector<PanchangReportTab> tabs;
    QList<QByteArray> fonts; // `loadLocalFonts`' list, filled before the pages are laid out
    QHash<QString, QByteArray> icons; // icon name → SVG text, filled likewise
    PanchangIconMap iconNames;

    friend bool operator==(const PanchangReport&, const PanchangReport&) = default;
};

// The report of a day in the current language, with the settings' print header and footer: the
// daily, calendars and muhurta tabs in their sections, then the intervals, vakya, personal and
// observances tabs.
PanchangReport buildPanchangTabs(const PanchangView& view);

// The icons the report draws: those of its rows and those of the names inside its values.
std::set<QString> reportIconKeys(const PanchangReport& report);

PanchangReport withFontsAndIcons(PanchangReport report, QList<QByteArray> fonts, QHash<QString, QByteArray> icons);

// Two lines: weekday, date and place; coordinates, the ayanamsa (`withAyanamsa`) and the UTC
// offset.
QString panchangReportHeader(const PanchangView& view, bool withAyanamsa = true);

} // namespace kelvora
