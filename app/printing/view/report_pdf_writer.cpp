#include "printing/view/report_pdf_writer.h"

#include <algorithm>
#include <functional>

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextOption>

#include "common/errors.h"
#include "printing/print_document.h"

namespace kelvora {

namespace {

constexpr double kTextSize = 10;
constexpr double kHeadingSize = 15;
constexpr double kGap = 8;
constexpr double kCellPadding = 4;

QString familyOf(const QByteArray& data)
{
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.value(0);
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QByteArray xmpMetadata(const QString& title, const QString& author, const QString& subject)
{
    const auto alt = [](const QString& text) {
        return QStringLiteral("<rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt>").arg(xmlEscaped(text));
    };
    return QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:title>%1</dc:title><dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
        "<dc:description>%3</dc:description></rdf:Description></rdf:RDF></x:xmpmeta>"
        "<?xpacket end=\"w\"?>")
        .arg(alt(title), xmlEscaped(author), alt(subject))
        .toUtf8();
}

// Text wraps at word boundaries, and inside a word only where the word alone is wider than the
// line (a long name), so nothing runs past the margin.
QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

double wrappedTextHeight(const QFont& font, QString text, double width, QPaintDevice* device)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font, device);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The widths of a table's columns over `width`: equal without weights; otherwise a column of
// weight 2 or more shares what the content columns leave in proportion to its weight. Content
// columns that would crowd out the flexible ones are narrowed alike.
std::vector<double> columnWidths(const ReportTable& table, int columns, double width,
    const std::function<double(const QString&, bool header)>& advance)
{
    const auto count = static_cast<std::size_t>(std::max(1, columns));
    if (table.columnWeights.size() != count) {
        return std::vector<double>(count, width / double(count));
    }
    constexpr double kFlexibleMinimum = 48;
    std::vector<double> widths(count, 0);
    double content = 0;
    double weights = 0;
    int flexible = 0;
    for (std::size_t c = 0; c < count; ++c) {
        if (table.columnWeights[c] >= 2) {
            weights += table.columnWeights[c];
            ++flexible;
            continue;
        }
        const auto cellWidth = [&](const QStringList& row, bool header) {
            return c < std::size_t(row.size()) ? advance(row[qsizetype(c)], header) + 2 * kCellPadding + 1 : 0.0;
        };
        widths[c] = cellWidth(table.header, true);
        for (const QStringList& row : table.rows) {
            widths[c] = std::max(widths[c], cellWidth(row, false));
        }
        content += widths[c];
    }
    const double room = width - kFlexibleMinimum * flexible;
    if (content > room && content > 0) {
        const double scale = std::max(room, width / 2) / content;
        for (std::size_t c = 0; c < count; ++c) {
            widths[c] *= scale;
        }
        content *= scale;
    }
    for (std::size_t c = 0; c < count; ++c) {
        if (table.columnWeights[c] >= 2) {
            widths[c] = (width - content) * table.columnWeights[c] / weights;
        }
    }
    return widths;
}

// What pass one placed on a page, for pass two to paint.
struct Placed {
    int page = 0;
    QRectF rect;
    std::function<void(QPainter&, const QRectF&)> paint;
};

} // namespace

ReportPdfWriter::ReportPdfWriter(const QList<QByteArray>& fonts)
{
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const QString family = familyOf(fonts[i]);
        if (family.isEmpty()) {
            continue;
        }
        if (i == 1) {
            m_bold = family;
        } else if (!m_families.contains(family)) {
            m_families << family;
        }
    }
    if (m_families.isEmpty()) {
        m_families << QStringLiteral("Helvetica");
    }
    if (m_bold.isEmpty()) {
        m_bold = m_families.front();
    }
}

QByteArray ReportPdfWriter::write() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // one unit a point
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Kelvora Vantel"));
    // Qt's PDF writer has no author or subject entry of its own; they go into the XMP metadata.
    writer.setDocumentXmpMetadata(xmpMetadata(m_title, m_author, m_subject));

    const auto font = [this](double size, bool bold) {
        QFont f;
        QStringList families = m_families;
        if (bold) {
            families.prepend(m_bold);
        }
        f.setFamilies(families);
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    };
    const QFont text = font(kTextSize, false);
    const QFont strong = font(kTextSize, true);
    const QFont heading = font(kHeadingSize, true);
    const double pageWidth = PrintGeometry::pdfWidth;
    const double pageHeight = PrintGeometry::pdfHeight;
    const double left = m_margin;
    const double width = pageWidth - 2 * m_margin;
    const double top = m_margin + kBandHeight;
    const double bottom = pageHeight - m_margin - kBandHeight;
    const auto textHeight
        = [&](const QFont& f, const QString& s, double w) { return wrappedTextHeight(f, s, w, &writer); };

    // Pass one: place every block, starting a page where the rest does not fit.
    std::vector<Placed> placed;
    int page = -1;
    double y = top;
    const auto newPage = [&] {
        ++page;
        y = top;
    };
    const auto room = [&](double height) {
        if (y + height > bottom && y > top) {
            newPage();
        }
    };
    const auto place = [&](double height, std::function<void(QPainter&, const QRectF&)> paint) {
        placed.push_back({page, QRectF(left, y, width, height), std::move(paint)});
        y += height;
    };
    const auto placeText = [&](const QFont& f, const QString& s) {
        const double h = textHeight(f, s, width);
        room(h);
        place(h, [f, s](QPainter& p, const QRectF& r) {
            p.setFont(f);
            p.drawText(r, s, wrapping(Qt::AlignLeft | Qt::AlignTop));
        });
        y += kGap;
    };
    for (const ReportSection& section : m_sections) {
        newPage();
        for (const ReportBlock& block : section.blocks) {
            if (const auto* h = std::get_if<ReportHeading>(&block)) {
                placeText(h->size > 0 ? font(h->size, true) : heading, h->text);
            } else if (const auto* t = std::get_if<ReportParagraph>(&block)) {
                placeText(text, t->text);
            } else if (const auto* table = std::get_if<ReportTable>(&block)) {
                const int columns = static_cast<int>(std::max<qsizetype>(table->header.size(),
                    table->rows.isEmpty() ? 1
                                          : std::max_element(table->rows.begin(), table->rows.end(),
                                              [](const QStringList& a, const QStringList& b) {
                                                  return a.size() < b.size();
                                              })->size()));
                const std::vector<double> cells
                    = columnWidths(*table, columns, width, [&](const QString& s, bool isHeader) {
                          return QFontMetricsF(isHeader ? strong : text, &writer).horizontalAdvance(s);
                      });
                const auto rowHeight = [&](const QFont& f, const QStringList& row) {
                    double h = 0;
                    for (qsizetype c = 0; c < row.size() && c < columns; ++c) {
                        h = std::max(h, textHeight(f, row[c], cells[std::size_t(c)] - 2 * kCellPadding));
                    }
                    return std::max(h + 2 * kCellPadding, table->minRowHeight);
                };
                const QTextOption flags = wrapping(table->centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
                const auto placeRow = [&](const QFont& f, const QStringList& row, bool isHeader) {
                    place(rowHeight(f, row), [f, row, cells, isHeader, flags](QPainter& p, const QRectF& r) {
                        p.setFont(f);
                        double x = r.left();
                        for (qsizetype c = 0; c < row.size() && c < qsizetype(cells.size()); ++c) {
                            const QRectF box(x, r.top(), cells[std::size_t(c)], r.height());
                            x += box.width();
                            if (isHeader) {
                                p.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
                            }
                            p.drawRect(box);
                            p.drawText(
                                box.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding), row[c], flags);
                        }
                    });
                };
                const double headerHeight = table->header.isEmpty() ? 0 : rowHeight(strong, table->header);
                for (qsizetype r = 0; r < table->rows.size(); ++r) {
                    const double h = rowHeight(text, table->rows[r]);
                    const int before = page;
                    room((r == 0 ? headerHeight : 0) + h);
                    if ((r == 0 || page != before) && !table->header.isEmpty()) {
                        placeRow(strong, table->header, true);
                    }
                    placeRow(text, table->rows[r], false);
                }
                y += kGap;
            } else if (const auto* image = std::get_if<ReportImage>(&block)) {
                const QImage picture = image->image;
                const double h = std::min(image->height, bottom - top);
                room(h);
                place(h, [picture](QPainter& p, const QRectF& r) {
                    const QSizeF size = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRectF(r.left() + (r.width() - size.width()) / 2, r.top(), size.width(), size.height()),
                        picture);
                });
                y += kGap;
            } else if (const auto* icon = std::get_if<ReportIcon>(&block)) {
                const QByteArray svg = icon->svg;
                const double size = icon->size;
                room(size);
                place(size, [svg, size](QPainter& p, const QRectF& r) {
                    QSvgRenderer renderer(svg);
                    renderer.render(&p, QRectF(r.topLeft(), QSizeF(size, size)));
                });
                y += kGap;
            } else if (const auto* drawing = std::get_if<ReportDrawing>(&block)) {
                const double h = std::min(drawing->height, bottom - top);
                room(h);
                place(h, drawing->paint);
            }
        }
    }
    const int pages = std::max(1, page + 1);

    // Pass two: paint each page with its header, its blocks and its footer.
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw StateError(QStringLiteral("Could not start the PDF."));
    }
    const QFont small = font(8, false);
    std::size_t next = 0;
    for (int p = 0; p < pages; ++p) {
        if (p > 0) {
            writer.newPage();
        }
        painter.setPen(Qt::black);
        painter.setFont(small);
        if (!m_header.isEmpty()) {
            painter.drawText(QRectF(left, kMargin, width, kBandHeight), Qt::AlignHCenter | Qt::AlignTop, m_header);
        }
        const QRectF footer(left, bottom, width, kBandHeight);
        painter.drawLine(QPointF(left, bottom + 4), QPointF(left + width, bottom + 4));
        if (!m_footer.isEmpty()) {
            painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, m_footer);
        }
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
            m_pageFooter ? m_pageFooter(p + 1, pages) : printPageNumberText(p + 1, pages));
        for (; next < placed.size() && placed[next].page == p; ++next) {
            painter.save();
            placed[next].paint(painter, placed[next].rect);
            painter.restore();
        }
    }
    painter.end();
    return bytes;
}

} // namespace kelvora
