/*
 * Prepares the texts, page layout and time conversions of a transit report. The resolution's level
 * drives the layout: it sets the number of lord columns, which limits how many blocks fit side by
 * side, and from that follow rows per page, page count and the index ranges of each block. Times
 * are instants shifted by a zone offset for display, and typed times go the opposite way with the
 * same offset. The functions keep no state between calls.
 */
#include "kp/transit_report.h"

#include <cstdlib>

#include <QDateTime>

#include "astro/astro_names.h"
#include "charts/chart_record.h"
#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"

namespace kelvora {

namespace {

const char* const kBodyKeys[] = {"sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu", "ketu",
    "uranus", "neptune", "pluto", "fortuna", "ascendant"};
const char* const kBodyAbbreviations[]
    = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke", "Ur", "Ne", "Pl", "Fo", "asc"};
// This bound guards the lookups in both arrays above, so it must equal the length of each; a new
// body needs an entry in both and a higher count.
constexpr int kNamedBodies = 14;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

LocalDateTime wallTime(Moment instant, std::chrono::seconds offset)
{
    // The offset is added to the instant and the result read at offset 0. This keeps the seconds
    // of an offset, which would be lost in the whole minutes passed to localDateTime elsewhere
    // here.
    return localDateTime(instant + offset, 0);
}

QString datePart(const LocalDateTime& local, const QString& pattern)
{
    const int year = static_cast<int>(local.date.year());
    // A chrono month or day converts only to unsigned, and only explicitly, hence the two casts.
    const auto month = static_cast<int>(static_cast<unsigned>(local.date.month()));
    const auto day = static_cast<int>(static_cast<unsigned>(local.date.day()));
    QString text = pattern;
    // The replacements insert only digits, so a later one cannot hit text put in by an earlier
    // one.
    text.replace(QStringLiteral("yyyy"), QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    text.replace(QStringLiteral("MM"), twoDigits(month));
    text.replace(QStringLiteral("dd"), twoDigits(day));
    return text;
}

QString clockPart(const LocalDateTime& local)
{
    return twoDigits(local.hour) + QLatin1Char(':') + twoDigits(local.minute) + QLatin1Char(':')
        + twoDigits(local.second);
}

} // namespace

QString transitBodyKey(int body)
{
    return body >= 0 && body < kNamedBodies ? QString::fromLatin1(kBodyKeys[body]) : QString();
}

QString transitBodyAbbreviation(int body)
{
    return body >= 0 && body < kNamedBodies ? QString::fromLatin1(kBodyAbbreviations[body]) : QString();
}

QStringList transitColumnTitles(TransitResolution resolution, const KeyTranslator& translate)
{
    const int level = transitLevel(resolution);
    QStringList titles {translate(QStringLiteral("signs"))};
    const char* const named[] = {"starLord", "subLord", "sSubLord"};
    // The first three lord levels have names of their own and deeper ones are numbered from 3.
    // Level 5 gives the sign, three named titles, then numbers 3 and 4: six titles in all.
    for (int i = 1; i <= level && i <= 3; ++i) {
        titles << translate(QLatin1String(named[i - 1]));
    }
    for (int n = 3; n < level; ++n) {
        titles << translate(QStringLiteral("transitSub")) + QLatin1Char(' ') + QString::number(n);
    }
    return titles;
}

QString transitResolutionLabel(TransitResolution resolution, const KeyTranslator& translate)
{
    const QStringList titles = transitColumnTitles(resolution, translate);
    const int level = transitLevel(resolution);
    if (level <= transitLevel(TransitResolution::subSub)) {
        return titles.join(QStringLiteral(" / "));
    }
    // The number shown counts the sign as a level, so it is one above the number in the last title
    // by two: level 4 shows 5 beside the sub numbered 3.
    return translate(QStringLiteral("transitLevel")) + QLatin1Char(' ') + QString::number(level + 1)
        + QStringLiteral(" — ") + titles.back();
}

TransitReportHeader buildTransitReportHeader(
    TransitResolution resolution, int body, const KeyTranslator& translate, bool monthFirst)
{
    TransitReportHeader header;
    header.title = translate(QStringLiteral("transitPrint")) + QStringLiteral(" — ") + translate(transitBodyKey(body));
    header.dateTimeLabel
        = translate(QStringLiteral("date")) + QStringLiteral(" / ") + translate(QStringLiteral("time"));
    header.datePattern = monthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
    header.creditLine = translate(QStringLiteral("uiCreatedUsingKelvoraVantel2"));
    header.utcLabel = translate(QStringLiteral("uiUtc"));
    header.columnTitles = transitColumnTitles(resolution, translate);
    for (int sign = 0; sign < 12; ++sign) {
        header.signNames << translate(signNameKey(sign));
    }
    // Names are needed only for bodies 0 to 8, since the header lists lords and not every body
    // that can be reported.
    for (int lord = 0; lord <= 8; ++lord) {
        header.lordNames << translate(transitBodyKey(lord));
    }
    return header;
}

QString transitReportFileName(int body, TransitResolution resolution)
{
    return QStringLiteral("Transit_") + transitBodyKey(body) + QLatin1Char('_') + transitResolutionName(resolution)
        + QStringLiteral(".pdf");
}

int transitBlocksPerPage(TransitResolution resolution)
{
    const int level = transitLevel(resolution);
    // level + 1 is the number of lord columns in a block. Up to 4 columns leave room for three
    // blocks, 5 to 7 for two, and 8 or more for one.
    if (level + 1 <= 4) {
        return 3;
    }
    return level + 1 > 7 ? 1 : 2;
}

int transitRowsPerPage(TransitResolution resolution)
{
    return transitBlocksPerPage(resolution) * kTransitRowsPerBlock;
}

int transitPageCount(int rowCount, TransitResolution resolution)
{
    const int perPage = transitRowsPerPage(resolution);
    // Rounds up to whole pages: at 72 rows a page, 72 rows give 1 and 73 give (73 + 71) / 72 = 2.
    // No rows would give 0, which max raises to 1.
    return std::max(1, (rowCount + perPage - 1) / perPage);
}

std::vector<std::vector<TransitBlock>> paginateTransitRows(int rowCount, TransitResolution resolution)
{
    const int blocks = transitBlocksPerPage(resolution);
    std::vector<std::vector<TransitBlock>> pages;
    for (int page = 0; page < transitPageCount(rowCount, resolution); ++page) {
        std::vector<TransitBlock> columns;
        for (int k = 0; k < blocks; ++k) {
            // Blocks are numbered on across pages and cut off at the row count. With 100 rows and
            // three blocks a page, the second page gets 72 to 96, 96 to 100 and the empty 100 to
            // 100.
            const int first = std::min(rowCount, (page * blocks + k) * kTransitRowsPerBlock);
            columns.push_back({first, std::min(rowCount, first + kTransitRowsPerBlock)});
        }
        pages.push_back(std::move(columns));
    }
    return pages;
}

QString transitOffsetText(const QString& utcLabel, std::chrono::seconds offset)
{
    // The absolute value is taken before splitting so that the minus sign appears once: -19800 s
    // is 330 minutes and prints as "-05:30". Seconds beyond a whole minute are dropped.
    const long long minutes = std::llabs(offset.count()) / 60;
    return utcLabel + (offset.count() < 0 ? QLatin1Char('-') : QLatin1Char('+')) + twoDigits(int(minutes / 60))
        + QLatin1Char(':') + twoDigits(int(minutes % 60));
}

QString transitTimeText(
    Moment instant, std::chrono::seconds offset, const QString& datePattern, TransitResolution resolution)
{
    const LocalDateTime local = wallTime(instant, offset);
    QString text = datePart(local, datePattern) + QLatin1Char(' ') + clockPart(local);
    if (transitLevel(resolution) >= transitLevel(TransitResolution::sub3)) {
        // Padding to six digits keeps the fraction's value: 42 microseconds print as ".000042",
        // not ".42".
        text += QStringLiteral(".%1").arg(local.microsecond, 6, 10, QLatin1Char('0'));
    }
    return text;
}

std::chrono::seconds transitZoneOffset(const ChartViewState* view, Moment now)
{
    if (view) {
        return std::chrono::seconds(
            view->timeZoneTransitSeconds.value_or(0) + view->dstOffsetTransitSeconds.value_or(0));
    }
    // The offset is the one in force at `now`, daylight saving included; it does not depend on the
    // dates that are later converted with it.
    return std::chrono::seconds(toQDateTime(now).toLocalTime().offsetFromUtc());
}

std::optional<Moment> formatTransitDateTime(
    const QString& dateText, const QString& timeText, bool monthFirst, std::chrono::seconds zoneOffset)
{
    const std::optional<std::chrono::year_month_day> date = dateOfField(dateText, monthFirst);
    // Both texts are checked before the slices below, which read digits at positions 0, 3 and 6;
    // toInt would quietly turn unreadable text into 0.
    if (!date || !parseTimeOfDayText(timeText)) {
        return std::nullopt;
    }
    const LocalDateTime wall {
        *date, timeText.mid(0, 2).toInt(), timeText.mid(3, 2).toInt(), timeText.mid(6, 2).toInt()};
    // The wall time is first read as if it were UTC, then the offset is taken away, the reverse of
    // wallTime: 10:00 at +05:30 becomes 04:30 UTC.
    return momentOfLocal(wall, 0) - zoneOffset;
}

QString transitDateText(Moment instant, bool monthFirst, std::chrono::seconds zoneOffset)
{
    return dateFieldText(wallTime(instant, zoneOffset).date, monthFirst);
}

QString transitClockText(Moment instant, std::chrono::seconds zoneOffset)
{
    return clockPart(wallTime(instant, zoneOffset));
}

LocalDateTime systemLocalDateTime(Moment instant)
{
    // Qt gives the offset in seconds and localDateTime takes minutes, hence the division by 60.
    return localDateTime(instant, toQDateTime(instant).toLocalTime().offsetFromUtc() / 60);
}

Moment momentOfSystemLocal(const LocalDateTime& local)
{
    const QDate date(int(local.date.year()), int(unsigned(local.date.month())), int(unsigned(local.date.day())));
    // Qt is asked only for the system offset at this wall reading, so leaving out the microseconds
    // here does no harm; the moment itself is built from `local`.
    const QDateTime wall(date, QTime(local.hour, local.minute, local.second), Qt::LocalTime);
    return momentOfLocal(local, wall.offsetFromUtc() / 60);
}

QString transitInputSignature(int body, TransitResolution resolution, const QString& startDate,
    const QString& startTime, const QString& endDate, const QString& endTime)
{
    // Date texts may contain "/" themselves, so the joined text cannot be reliably split back into
    // its six parts.
    return QStringList {
        QString::number(body), QString::number(transitLevel(resolution)), startDate, startTime, endDate, endTime}
        .join(QLatin1Char('/'));
}

} // namespace kelvora
