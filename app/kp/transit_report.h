#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/key_translator.h"
#include "common/moment.h"
#include "kp/kp_transits.h"

// The fixed texts, times and pages of the transit report.

namespace kelvora {

struct ChartViewState;

inline constexpr int kTransitRowsPerBlock = 24;

// The fixed texts of one report; `fonts` (`loadLocalFonts`' list) is filled by the printing side.
struct TransitReportHeader {
    QString title; // "transitPrint", " — ", the body's name
    QString dateTimeLabel; // "date" / "time"
    QString datePattern; // "dd/MM/yyyy" or "MM/dd/yyyy"
    QString creditLine;
    QString utcLabel;
    QStringList columnTitles;
    QStringList signNames; // 12
    QStringList lordNames; // 9, Sun to Ketu
    QList<QByteArray> fonts;
};

// "sun" … "fortuna", "ascendant" for 13; empty for any other index.
QString transitBodyKey(int body);
// "Su" … "Fo", "asc" for 13; empty for any other index.
QString transitBodyAbbreviation(int body);

// "signs", then "starLord", "subLord", "sSubLord" and "transitSub" n for n from 3: level + 1 titles.
QStringList transitColumnTitles(TransitResolution resolution, const KeyTranslator& translate);
// The resolution drop-down's text: the titles joined by " / " up to "subSub", then "transitLevel",
// the level plus one, " — " and the last title.
QString transitResolutionLabel(TransitResolution resolution, const KeyTranslator& translate);

TransitReportHeader buildTransitReportHeader(
    TransitResolution resolution, int body, const KeyTranslator& translate, bool monthFirst);

// "Transit_<body key>_<resolution name>.pdf".
QString transitReportFileName(int body, TransitResolution resolution);

// Blocks of 24 rows per page: 3 up to "subSub", 2 up to "sub5", 1 deeper.
int transitBlocksPerPage(TransitResolution resolution);
int transitRowsPerPage(TransitResolution resolution);
// Pages of `rowCount` rows, at least one.
int transitPageCount(int rowCount, TransitResolution resolution);

// A page's blocks side by side, each the index range [first, last) of its rows; a block past the
// rows is empty (first == last).
struct TransitBlock {
    int first = 0;
    int last = 0;
};
std::vector<std::vector<TransitBlock>> paginateTransitRows(int rowCount, TransitResolution resolution);

// The label, the sign and the whole hours and minutes of the offset: "UTC-05:30".
QString transitOffsetText(const QString& utcLabel, std::chrono::seconds offset);
// The instant shifted by the offset in the pattern plus " HH:mm:ss", with "." and six digits of
// milliseconds and microseconds from "sub3" on.
QString transitTimeText(
    Moment instant, std::chrono::seconds offset, const QString& datePattern, TransitResolution resolution);

// The zone typed times are read in: the chart's transit zone plus its daylight-saving offset (each
// 0 when missing); with no chart the system's offset at `now`.
std::chrono::seconds transitZoneOffset(const ChartViewState* view, Moment now);

// The UTC instant of a wall time of the transit zone typed as a date (in the user's order) and a
// time "HH:mm:ss"; none when either text does not parse.
std::optional<Moment> formatTransitDateTime(
    const QString& dateText, const QString& timeText, bool monthFirst, std::chrono::seconds zoneOffset);
// The date and time texts of an instant in that zone.
QString transitDateText(Moment instant, bool monthFirst, std::chrono::seconds zoneOffset);
QString transitClockText(Moment instant, std::chrono::seconds zoneOffset);

// The computer's local clock reading at a moment, and the moment of such a reading.
LocalDateTime systemLocalDateTime(Moment instant);
Moment momentOfSystemLocal(const LocalDateTime& local);

// Body, level and the four texts as typed, joined by "/".
QString transitInputSignature(int body, TransitResolution resolution, const QString& startDate,
    const QString& startTime, const QString& endDate, const QString& endTime);

} // namespace kelvora
