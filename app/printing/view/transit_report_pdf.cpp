/*
 * Builds the transit report as PDF bytes and runs that build in the background with one result and
 * one cancel. A request goes to start(), which hands it to the spawn function; by default that
 * renders on a thread of Qt's pool. The finished build comes back through settle(), which passes
 * the bytes or a readable failure to the promise. The worker and the build share only a stop flag,
 * which the renderer polls between pages and while drawing. A worker serves one build: once it is
 * closed, its outcome no longer changes.
 */
#include "printing/view/transit_report_pdf.h"

#include <exception>
#include <limits>
#include <typeinfo>

#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPainter>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "common/errors.h"
#include "common/failure_text.h"
#include "printing/view/report_pdf_writer.h"

namespace kelvora {

namespace {

Q_LOGGING_CATEGORY(transitPdfLog, "kelvora.transit.pdf")

constexpr double kPageMargin = 36;
constexpr double kBlockGap = 12;
constexpr double kHeaderHeight = 28;
constexpr double kRowHeight = 27;
constexpr double kPadding = 3;
constexpr double kTextSize = 9;
const QColor kHeaderFill(0xEE, 0xEE, 0xEE);
const QColor kRowRule(0xE0, 0xE0, 0xE0);

QString cancelledMessage()
{
    return QStringLiteral("Transit report cancelled");
}

// The families form a fallback list. For bold text the bold family comes first, so Qt tries it
// before the regular ones.
QFont textFont(const ReportPdfWriter& writer, double size, bool bold)
{
    QFont font;
    font.setFamilies(bold ? QStringList {writer.boldFamily()} + writer.families() : writer.families());
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// A line of text in its box, the font shrunk until the text fits the width.
void drawFitted(QPainter& painter, const QRectF& box, const QString& text, QFont font)
{
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    // Text that is too wide gets a proportionally smaller font: 125 wide in a box of 100 turns 9
    // points into 7.2. The floor of 1 keeps the size positive, so extremely long text can still be
    // wider than the box.
    if (width > box.width() && width > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * box.width() / width));
    }
    painter.setFont(font);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// A box of two lines: the upper one as it is, the lower one shrunk to fit.
void drawTwoLines(QPainter& painter, const QRectF& box, const QString& upper, const QString& lower, const QFont& font)
{
    const QRectF inner = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // For a row 27 high, the padding of 3 above and below leaves 21, so each line gets 10.5.
    const double half = inner.height() / 2;
    painter.setFont(font);
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), half),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, upper);
    drawFitted(painter, QRectF(inner.left(), inner.top() + half, inner.width(), half), lower, font);
}

// Joins the sign's name and the names of its lords, in row order, as in "A / B / C". A row without
// lords gives the sign name alone.
QString lordText(const TransitRow& row, const TransitReportHeader& header)
{
    QStringList parts {header.signNames.value(row.sign)};
    for (const int lord : row.lords) {
        parts << header.lordNames.value(lord);
    }
    return parts.join(QStringLiteral(" / "));
}

} // namespace

// Describes the pages as section blocks first and lets the writer produce the bytes at the end.
// Throws StateError when `cancelled` returns true at one of the checks; an empty `cancelled` means
// the build can't be stopped.
QByteArray renderTransitReportPdf(const TransitPdfRequest& request, const std::function<bool()>& cancelled)
{
    const TransitReportHeader& header = request.header;
    ReportPdfWriter writer(header.fonts);
    writer.setTitle(header.title);
    writer.setAuthor(QStringLiteral("Kelvora Vantel"));
    writer.setMargin(kPageMargin);
    const int offset = request.pageOffset;
    const std::optional<int> total = request.totalPages;
    // A request may cover just part of a report, so numbering is shifted: with offset 4 and total
    // 12, page 1 reads "5 / 12". Without a total, the writer's own page count is used.
    writer.setPageFooter([offset, total](int page, int pages) {
        return QStringLiteral("%1 / %2").arg(offset + page).arg(total.value_or(pages));
    });

    const QString pattern = header.datePattern;
    // The range in the heading uses the sign resolution's time format whatever the request's
    // resolution is; the rows below follow the request.
    const QString range = transitTimeText(request.start, request.zoneOffset, pattern, TransitResolution::sign)
        + QStringLiteral(" – ") + transitTimeText(request.end, request.zoneOffset, pattern, TransitResolution::sign)
        + QStringLiteral(" (") + transitOffsetText(header.utcLabel, request.zoneOffset) + QLatin1Char(')');
    ReportSection section;
    section.header = {ReportBandText {header.title, {16, Qt::black, true}, Qt::AlignHCenter}, ReportBandSpace {6},
        ReportBandText {range, {kTextSize}, Qt::AlignHCenter}, ReportBandSpace {12}};
    section.footer = {ReportBandSpace {8},
        ReportBandRow {{header.creditLine, {8}, Qt::AlignLeft}, {QString(), {8}, Qt::AlignRight}, true}};

    const QFont font = textFont(writer, kTextSize, false);
    const auto pages = paginateTransitRows(static_cast<int>(request.rows.size()), request.resolution);
    const auto check = [cancelled] {
        if (cancelled && cancelled()) {
            throw StateError(cancelledMessage());
        }
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        check();
        // Breaks go between pages only, so three pages get two breaks and the report doesn't open
        // with one.
        if (p > 0) {
            section.blocks.emplace_back(ReportPageBreak {std::numeric_limits<double>::infinity()});
        }
        const std::vector<TransitBlock> blocks = pages[p];
        // Each page's drawing holds its own texts, so that painting reads nothing shared.
        std::vector<std::vector<std::pair<QString, QString>>> columns;
        for (const TransitBlock& block : blocks) {
            std::vector<std::pair<QString, QString>> lines;
            // A block is a half-open range of row indexes: first 10 and last 13 give rows 10, 11
            // and 12.
            for (int r = block.first; r < block.last; ++r) {
                const TransitRow& row = request.rows[std::size_t(r)];
                lines.emplace_back(transitTimeText(row.instant, request.zoneOffset, pattern, request.resolution),
                    lordText(row, header));
            }
            columns.push_back(std::move(lines));
        }
        const QString dateTimeLabel = header.dateTimeLabel;
        const QString titles = header.columnTitles.join(QStringLiteral(" / "));
        section.blocks.emplace_back(ReportDrawing {kHeaderHeight + kTransitRowsPerBlock * kRowHeight,
            [columns, dateTimeLabel, titles, font, check](QPainter& painter, const QRectF& area) {
                // This runs when the block is painted, after the loop that built it has moved on,
                // so cancelling is tested again here.
                check();
                const auto count = static_cast<double>(columns.size());
                // Columns share the width left after the gaps: three columns in 504 get (504 - 24)
                // / 3 = 160 each and start at 0, 172 and 344. Empty blocks still count, so the
                // others keep their places.
                const double width = (area.width() - kBlockGap * (count - 1)) / count;
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    if (columns[k].empty()) {
                        continue;
                    }
                    const double left = area.left() + static_cast<double>(k) * (width + kBlockGap);
                    const QRectF head(left, area.top(), width, kHeaderHeight);
                    painter.fillRect(head, kHeaderFill);
                    painter.setPen(Qt::black);
                    drawTwoLines(painter, head, dateTimeLabel, titles, font);
                    double top = head.bottom();
                    for (const auto& [time, lords] : columns[k]) {
                        const QRectF box(left, top, width, kRowHeight);
                        painter.setPen(Qt::black);
                        drawTwoLines(painter, box, time, lords, font);
                        painter.setPen(QPen(kRowRule, 0.3));
                        painter.drawLine(box.bottomLeft(), box.bottomRight());
                        top += kRowHeight;
                    }
                }
            }});
    }
    writer.addSection(std::move(section));
    QByteArray bytes = writer.write();
    // A cancel that arrives during the write must end in the exception too, not in a finished
    // document.
    check();
    return bytes;
}

// The closure owns the request, so the caller's copy may go away while the thread works. Failures,
// cancelling included, travel in the future.
QFuture<QByteArray> TransitPdfWorker::spawnOnThread(TransitPdfRequest request, std::function<bool()> cancelled)
{
    return QtConcurrent::run(
        [request = std::move(request), cancelled = std::move(cancelled)](QPromise<QByteArray>& promise) {
            try {
                promise.addResult(renderTransitReportPdf(request, cancelled));
            } catch (...) {
                promise.setException(std::current_exception());
            }
        });
}

TransitPdfWorker::TransitPdfWorker(Spawn spawn, QObject* parent)
    : QObject(parent)
    , m_spawn(spawn ? std::move(spawn) : Spawn(&TransitPdfWorker::spawnOnThread))
    , m_result(std::make_shared<QPromise<QByteArray>>())
    , m_stop(std::make_shared<std::atomic_bool>(false))
{
    // The promise is started here and not in start(), because cancel() may finish it before a
    // build was ever asked for.
    m_result->start();
}

// Doesn't wait for the build: waiting callers get the cancelled failure, and the build sees the
// raised flag at its next check.
TransitPdfWorker::~TransitPdfWorker()
{
    cancel();
}

// Works once. A second call, or one after cancel(), starts nothing and returns the existing
// result. An exception from the spawn function goes into the future instead of reaching the
// caller.
QFuture<QByteArray> TransitPdfWorker::start(TransitPdfRequest request)
{
    if (m_started || m_closed) {
        return result();
    }
    m_started = true;
    // The build holds the flag itself and not `this`, since it may outlive the worker.
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    try {
        QFuture<QByteArray> task = m_spawn(std::move(request), [stop] { return stop->load(); });
        // With the worker as context, settle() runs in the worker's thread and is not called once
        // the worker is destroyed.
        task.then(this, [this](QFuture<QByteArray> finished) { settle(finished); });
    } catch (...) {
        if (!m_closed) {
            m_result->setException(std::current_exception());
            close();
        }
    }
    return result();
}

// Fails the result at once, without waiting for the build to notice. Does nothing after the worker
// has closed.
void TransitPdfWorker::cancel()
{
    if (m_closed) {
        return;
    }
    m_result->setException(std::make_exception_ptr(StateError(cancelledMessage())));
    close();
}

void TransitPdfWorker::settle(QFuture<QByteArray> finished)
{
    // A build that ends after cancel() is dropped here, as the promise has already been finished.
    if (m_closed) {
        return;
    }
    try {
        // Reading result() from a future that holds none is not allowed, so this case is split
        // off. If waiting rethrows nothing, the build ended without bytes or an error, and that is
        // reported as a failure of its own.
        if (finished.resultCount() == 0) {
            finished.waitForFinished(); // rethrows the build's failure
            throw StateError(QStringLiteral("PDF worker exited before completion"));
        }
        m_result->addResult(finished.result());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Only the message reaches the screen; the rest of the failure stays in the log.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            qCWarning(transitPdfLog) << "transit PDF build failed:" << typeid(error).name() << error.what();
        } catch (...) {
            qCWarning(transitPdfLog) << "transit PDF build failed";
        }
        m_result->setException(std::make_exception_ptr(StateError(failureText(failure))));
    }
    close();
}

// The result or exception must be set before this call, because nothing can be added after
// finish(). The closed mark comes first: finish() may run continuations immediately, and one that
// calls cancel() must find the worker closed.
void TransitPdfWorker::close()
{
    m_closed = true;
    m_stop->store(true);
    m_result->finish();
}

} // namespace kelvora
