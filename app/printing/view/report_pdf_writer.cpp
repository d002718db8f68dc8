/*
 * Turns report sections into PDF bytes in two passes. ReportPdfWriter::write() sets up the writer,
 * then ReportLayout measures each block, assigns it a page and rectangle and stores a closure that
 * can draw it; paintPages() afterwards walks the pages and draws the bands and the stored
 * closures. Two passes are needed because the page texts include the total number of pages. Both
 * passes use the same fonts, wrapping rules and device, since a difference between them would make
 * text overrun the space measured for it. The sections, the fonts and the writer have to stay
 * alive until painting has ended.
 */
#include "printing/view/report_pdf_writer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextOption>

#include "common/errors.h"
#include "printing/print_document.h"

namespace kelvora {

namespace {

// Sizes are in points, which are also the drawing units because the writer runs at 72 per inch.
constexpr double kTextSize = 10;
constexpr double kHeadingSize = 15;
// Left free below headings, paragraphs, images, icons and plain tables. Drawings, labelled tables
// and images that fill the page add no gap, so such blocks can join up with what follows.
constexpr double kGap = 8;
constexpr double kCellPadding = 4;
const QSizeF kA4Portrait(PrintGeometry::pdfWidth, PrintGeometry::pdfHeight);

// A page of `size` points without margins; a wider one is the portrait size turned.
QPageLayout pageLayoutOfSize(QSizeF size)
{
    // A page 842 wide and 595 high is described as 595 by 842 with landscape orientation.
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Point),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Registers the font with the application and returns the first family it contains, or an empty
// string when Qt cannot load the data; the constructor skips such entries.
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
    // The three values go in through a single arg() call, which replaces all places at once.
    // Chained calls would treat a "%2" inside a title as a place to fill. Title and description
    // are language alternatives and the creator an ordered list, as XMP defines these properties.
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

// Gives the height that text takes when wrapped to width. QTextLayout breaks at a line separator
// and not at a newline, hence the replacement. The device matters because the font's point size is
// resolved against its resolution.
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
    // With a width of 500 and weights 1, 2 and 3, a first column whose widest text is 60 gets 60 +
    // 8 + 1 = 69. The remaining 431 is split 2 to 3 into 172.4 and 258.6. If no weight reaches 2,
    // nothing takes up the rest and the table may be narrower than width.
    const auto count = static_cast<std::size_t>(std::max(1, columns));
    // A weight list that does not match the number of columns is ignored: four columns over 500
    // get 125 each.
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
        // A row shorter than the table asks for no width in its missing columns. Otherwise the
        // text gets its padding on both sides and one point of slack.
        const auto cellWidth = [&](const QStringList& row, bool header) {
            return c < std::size_t(row.size()) ? advance(row[qsizetype(c)], header) + 2 * kCellPadding + 1 : 0.0;
        };
        widths[c] = cellWidth(table.header, true);
        for (const QStringList& row : table.rows) {
            widths[c] = std::max(widths[c], cellWidth(row, false));
        }
        content += widths[c];
    }
    // Sets aside 48 points for each flexible column. Two content columns of 300 beside one
    // flexible column in 500 leave room for 452, so they shrink to 226 each and the flexible one
    // gets 48.
    const double room = width - kFlexibleMinimum * flexible;
    if (content > room && content > 0) {
        // The scaled content columns together come to the larger of room and half the width, so
        // many flexible columns cannot squeeze them to nothing or below.
        const double scale = std::max(room, width / 2) / content;
        for (std::size_t c = 0; c < count; ++c) {
            widths[c] *= scale;
        }
        content *= scale;
    }
    for (std::size_t c = 0; c < count; ++c) {
        if (table.columnWeights[c] >= 2) {
            // Reached just for columns counted into weights above, so the divisor is at least 2.
            widths[c] = (width - content) * table.columnWeights[c] / weights;
        }
    }
    return widths;
}

// What pass one placed on a page, for pass two to paint.
struct Placed {
    // Counted from 0. Entries are stored in rising page order, and paintPages() depends on that.
    int page = 0;
    QRectF rect;
    // Runs long after the block was placed, so it has to hold its data by value and not refer to
    // locals of the placing method.
    std::function<void(QPainter&, const QRectF&)> paint;
};

// The bold face is a family of its own and goes in front of the others, which stay as fallbacks
// for characters it lacks.
QFont reportFont(const QStringList& families, const QString& boldFamily, double size, bool bold)
{
    QFont f;
    QStringList list = families;
    if (bold) {
        list.prepend(boldFamily);
    }
    f.setFamilies(list);
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// A paragraph of runs laid out to a width: icons stand inline before their runs, in spaces as
// wide as the icon and its gap, so the text around them stays selectable and wraps as text.
class RunParagraph {
public:
    // Joins the runs into one string, so wrapping works across their borders, and lays it out at
    // once. The height is then known before a page is chosen, and paint() draws exactly the lines
    // that were measured.
    RunParagraph(const std::vector<ReportTextRun>& runs, const QFont& font, const ReportTextStyle& style,
        double iconSize, double iconGap, double width, QPaintDevice* device)
        : m_style(style)
        , m_iconSize(iconSize)
    {
        // No-break spaces hold the icon's room, so the icon stays on the line of its run.
        const double spaceAdvance = QFontMetricsF(font, device).horizontalAdvance(QChar(0x00A0));
        // An icon of 10 with a gap of 3 and a space 2.8 wide needs 13 / 2.8, rounded up to 5
        // spaces. A font that reports no width for the space gets one, which avoids dividing by
        // zero.
        const qsizetype spaces = spaceAdvance > 0 ? qsizetype(std::ceil((iconSize + iconGap) / spaceAdvance)) : 1;
        QString text;
        for (const ReportTextRun& run : runs) {
            if (!run.iconSvg.isEmpty()) {
                // Notes the index of the first space reserved for the icon, so this has to come
                // before the spaces are added.
                m_icons.emplace_back(text.size(), run.iconSvg);
                text += QString(spaces, QChar(0x00A0));
            }
            text += run.text;
        }
        // One character replaces one character, so the icon positions noted above stay valid.
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout = std::make_shared<QTextLayout>(text, font, device);
        m_layout->setTextOption(wrapping(Qt::AlignLeft));
        m_layout->beginLayout();
        // lineHeight is a factor of the text size, and 0 or less means the font's own height. At
        // 1.5 and size 10 a line advances 15; a line naturally 12 high is moved down 1.5 to sit in
        // the middle. A line higher than 15 keeps its own height.
        const double advance = style.lineHeight > 0 ? style.lineHeight * style.size : 0;
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height + std::max(0.0, advance - line.height()) / 2));
            m_height += std::max(advance, line.height());
        }
        m_layout->endLayout();
    }

    double height() const { return m_height; }

    void paint(QPainter& painter, const QPointF& at) const
    {
        painter.setPen(m_style.color);
        m_layout->draw(&painter, at);
        // The text layout knows where each reserved space ended up after wrapping, so the icon's
        // place is looked up there. It is centred on its line: an icon of 8 on a line of 12 starts
        // 2 below the line's top.
        for (const auto& [position, svg] : m_icons) {
            const QTextLine line = m_layout->lineForTextPosition(int(position));
            if (!line.isValid()) {
                continue;
            }
            const double x = at.x() + line.cursorToX(int(position));
            const double y = at.y() + line.y() + (line.height() - m_iconSize) / 2;
            QSvgRenderer renderer(svg);
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&painter, QRectF(x, y, m_iconSize, m_iconSize));
        }
    }

private:
    ReportTextStyle m_style;
    double m_iconSize;
    // Shared because QTextLayout cannot be copied, whereas the painting closures that hold a
    // paragraph must be copyable for std::function.
    std::shared_ptr<QTextLayout> m_layout;
    double m_height = 0;
    std::vector<std::pair<qsizetype, QByteArray>> m_icons;
};

// The faces and sizes pass one measures with and pass two paints with.
struct ReportFonts {
    QStringList families;
    QString bold;
    QFont text;
    QFont strong;
    QFont heading;

    // Builds the font for a style from the same families as the fixed fonts, so a styled text has
    // the same fallbacks.
    QFont of(const ReportTextStyle& style) const { return reportFont(families, bold, style.size, style.bold); }
};

// Heights and painting of a section's header or footer band.
class Band {
public:
    // Keeps pointers to the items and fonts, so a band must not outlive either. It is cheap to
    // build, and both passes make one on the spot when they need it.
    Band(const std::vector<ReportBandItem>& items, const ReportFonts& fonts, double width, QPaintDevice* device)
        : m_items(&items)
        , m_fonts(&fonts)
        , m_width(width)
        , m_device(device)
    {
    }

    double height() const
    {
        double h = 0;
        for (const ReportBandItem& item : *m_items) {
            h += itemHeight(item);
        }
        return h;
    }

    // Stacks the items downwards from top, advancing by the same itemHeight() that height() adds
    // up.
    void paint(QPainter& painter, double left, double top, const QString& pageText) const
    {
        double y = top;
        for (const ReportBandItem& item : *m_items) {
            const double h = itemHeight(item);
            if (const auto* text = std::get_if<ReportBandText>(&item)) {
                paintText(painter, *text, QRectF(left, y, m_width, h), Qt::AlignTop);
            } else if (const auto* row = std::get_if<ReportBandRow>(&item)) {
                ReportBandText end = row->end;
                if (row->pageNumber) {
                    end.text = pageText;
                }
                // The end text gets the width it needs at the right edge, and the start text wraps
                // in what is left. Both sit on the bottom of the row.
                const double endWidth = textWidth(end);
                paintText(painter, row->start, QRectF(left, y, m_width - endWidth, h), Qt::AlignBottom);
                paintText(painter, end, QRectF(left + m_width - endWidth, y, endWidth, h), Qt::AlignBottom);
            } else if (const auto* rule = std::get_if<ReportBandRule>(&item)) {
                painter.fillRect(QRectF(left, y, m_width, rule->width), rule->color);
            }
            y += h;
        }
    }

private:
    double textHeight(const ReportBandText& text, double width) const
    {
        // An empty text takes no space in a band, whereas wrappedTextHeight() would count a line
        // for it.
        return text.text.isEmpty() ? 0 : wrappedTextHeight(m_fonts->of(text.style), text.text, width, m_device);
    }
    double textWidth(const ReportBandText& text) const
    {
        // Measures the widest of the lines, rounds up and adds a point, so 41.3 gives 43. The
        // band's width is the limit, beyond which the text wraps.
        double widest = 0;
        for (const QString& line : text.text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, QFontMetricsF(m_fonts->of(text.style), m_device).horizontalAdvance(line));
        }
        return std::min(m_width, std::ceil(widest) + 1);
    }
    double itemHeight(const ReportBandItem& item) const
    {
        if (const auto* text = std::get_if<ReportBandText>(&item)) {
            return textHeight(*text, m_width);
        }
        if (const auto* row = std::get_if<ReportBandRow>(&item)) {
            // The page number is as tall whatever its digits.
            ReportBandText end = row->end;
            if (row->pageNumber) {
                end.text = QStringLiteral("0 / 0");
            }
            return std::max(textHeight(row->start, m_width - textWidth(end)), textHeight(end, m_width));
        }
        if (const auto* rule = std::get_if<ReportBandRule>(&item)) {
            return rule->width;
        }
        // The last kind is assumed here and std::get throws for another one, so a new kind of band
        // item needs a branch above and one in paint().
        return std::get<ReportBandSpace>(item).height;
    }
    void paintText(QPainter& painter, const ReportBandText& text, const QRectF& box, Qt::Alignment vertical) const
    {
        painter.setPen(text.style.color);
        painter.setFont(m_fonts->of(text.style));
        painter.drawText(box, text.text, wrapping(text.alignment | vertical));
    }

    const std::vector<ReportBandItem>* m_items;
    const ReportFonts* m_fonts;
    double m_width;
    QPaintDevice* m_device;
};

// Pass one: places every block of every section on its pages, a page starting where the rest
// does not fit; pass two paints what it placed.
class ReportLayout {
public:
    // The width set here is for portrait A4 and holds until addSection() replaces it with that of
    // the section's page.
    ReportLayout(const ReportFonts& fonts, const QMarginsF& margins, QPaintDevice* device)
        : m_fonts(fonts)
        , m_margins(margins)
        , m_device(device)
        , m_left(margins.left())
        , m_width(PrintGeometry::pdfWidth - margins.left() - margins.right())
    {
    }

    double width() const { return m_width; }
    // The size of a page in points and the text width on it.
    QSizeF pageSizeOf(int page) const { return m_sizeOfPage.value(page, kA4Portrait); }
    // Painting asks for the width by page, because m_width has moved on to the last section by
    // then.
    double widthOf(int page) const { return pageSizeOf(page).width() - m_margins.left() - m_margins.right(); }
    const std::vector<Placed>& placed() const { return m_placed; }
    // A report without sections still has one page, for which pageSizeOf() gives A4 and
    // sectionOfPage() gives null.
    int pages() const { return std::max(1, m_page + 1); }
    // The section whose bands a page carries.
    const ReportSection* sectionOfPage(int page) const { return m_sectionOfPage.value(page); }

    // Works out the area between the bands, then starts a new page, so no two sections share one.
    // With a top margin of 40 and a header 20 high, blocks start at 60. The section's address is
    // kept for paintPages(), so the caller's section must not move or go away before that.
    void addSection(const ReportSection& section, double defaultHeader, double defaultFooter)
    {
        m_pageSize = section.pageSize.value_or(kA4Portrait);
        m_width = m_pageSize.width() - m_margins.left() - m_margins.right();
        m_top = m_margins.top()
            + (section.header.empty() ? defaultHeader : Band(section.header, m_fonts, m_width, m_device).height());
        m_bottom = m_pageSize.height() - m_margins.bottom()
            - (section.footer.empty() ? defaultFooter : Band(section.footer, m_fonts, m_width, m_device).height());
        m_section = &section;
        newPage();
        for (const ReportBlock& block : section.blocks) {
            // Picks the placeBlock() overload for the block's type, so a new kind of block needs
            // an overload of its own.
            std::visit([this](const auto& b) { placeBlock(b); }, block);
        }
    }

private:
    void newPage()
    {
        // m_page starts at -1, so the first page gets 0. Both lists grow together with it, which
        // keeps a page's number equal to its index in them.
        ++m_page;
        m_sectionOfPage << m_section;
        m_sizeOfPage << m_pageSize;
        m_y = m_top;
    }
    // Starts a new page when height does not fit. With the area ending at 780, a block of 100 at
    // 700 moves on. The second test stops a block taller than the area from leaving an empty page
    // before it.
    void room(double height)
    {
        if (m_y + height > m_bottom && m_y > m_top) {
            newPage();
        }
    }
    // Records a block over the full text width and moves the position down. It does not check the
    // space, so callers call room() first where the block may move to another page.
    void place(double height, std::function<void(QPainter&, const QRectF&)> paint)
    {
        m_placed.push_back({m_page, QRectF(m_left, m_y, m_width, height), std::move(paint)});
        m_y += height;
    }
    double textHeight(const QFont& f, const QString& s, double w) const { return wrappedTextHeight(f, s, w, m_device); }
    void placeText(const QFont& f, const QString& s)
    {
        const double h = textHeight(f, s, m_width);
        room(h);
        place(h, [f, s](QPainter& p, const QRectF& r) {
            p.setFont(f);
            p.drawText(r, s, wrapping(Qt::AlignLeft | Qt::AlignTop));
        });
        m_y += kGap;
    }

    void placeBlock(const ReportHeading& h)
    {
        // A heading size of 0 or less selects the default heading font.
        placeText(h.size > 0 ? reportFont(m_fonts.families, m_fonts.bold, h.size, true) : m_fonts.heading, h.text);
    }
    void placeBlock(const ReportParagraph& t) { placeText(m_fonts.text, t.text); }
    void placeBlock(const ReportTable& table);
    void placeBlock(const ReportImage& image)
    {
        const QImage picture = image.image;
        // Takes whatever is left of the current page, without asking for a new one, and centres
        // the picture in it both ways. A 400 by 300 picture in 500 by 700 becomes 500 by 375,
        // starting 162.5 down. The position is then at the bottom, so a following block goes to
        // the next page.
        if (image.fillPage) {
            place(std::max(0.0, m_bottom - m_y), [picture](QPainter& p, const QRectF& r) {
                const QSizeF size = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.left() + (r.width() - size.width()) / 2,
                                r.top() + (r.height() - size.height()) / 2, size.width(), size.height()),
                    picture);
            });
            return;
        }
        // The height is limited to that of a whole page area, so the image fits after at most one
        // page break. The picture keeps its proportions and is centred across the width.
        const double h = std::min(image.height, m_bottom - m_top);
        room(h);
        place(h, [picture](QPainter& p, const QRectF& r) {
            const QSizeF size = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(
                QRectF(r.left() + (r.width() - size.width()) / 2, r.top(), size.width(), size.height()), picture);
        });
        m_y += kGap;
    }
    void placeBlock(const ReportIcon& icon)
    {
        const QByteArray svg = icon.svg;
        const double size = icon.size;
        room(size);
        place(size, [svg, size](QPainter& p, const QRectF& r) {
            QSvgRenderer renderer(svg);
            renderer.render(&p, QRectF(r.topLeft(), QSizeF(size, size)));
        });
        m_y += kGap;
    }
    void placeBlock(const ReportDrawing& drawing)
    {
        const double h = std::min(drawing.height, m_bottom - m_top);
        room(h);
        // The drawing's own function is stored as it is and later receives the rectangle, whose
        // height may be less than the drawing asked for.
        place(h, drawing.paint);
    }
    void placeBlock(const ReportPageBreak& pageBreak)
    {
        // Breaks only when less than the requested room is left: with 150 left, a request for 200
        // starts a new page and one for 100 does nothing. At the top of a page it has no effect,
        // so breaks in a row add no empty pages.
        if (m_bottom - m_y < pageBreak.room && m_y > m_top) {
            newPage();
        }
    }
    void placeBlock(const ReportLabelledTable& table);

    const ReportFonts& m_fonts;
    QMarginsF m_margins;
    QPaintDevice* m_device;
    double m_left;
    double m_width;
    // The top and bottom of the area for blocks in the current section, with margins and bands
    // already taken off.
    double m_top = 0;
    double m_bottom = 0;
    // Where the next block starts on the current page.
    double m_y = 0;
    int m_page = -1;
    const ReportSection* m_section = nullptr;
    QList<const ReportSection*> m_sectionOfPage;
    QSizeF m_pageSize = kA4Portrait;
    QList<QSizeF> m_sizeOfPage;
    std::vector<Placed> m_placed;
};

// Places a table row by row, so it can continue on the next page between two rows. Without rows
// nothing is placed, not even the header.
void ReportLayout::placeBlock(const ReportTable& table)
{
    const double size = table.textSize > 0 ? table.textSize : kTextSize;
    const QFont cellFont = reportFont(m_fonts.families, m_fonts.bold, size, false);
    const QFont headerFont = reportFont(m_fonts.families, m_fonts.bold, size, true);
    // The longest row counts, header included: a header of 3 and a row of 5 cells give 5 columns.
    // The empty case is kept apart because max_element() would return an end iterator.
    const int columns = static_cast<int>(std::max<qsizetype>(table.header.size(),
        table.rows.isEmpty()
            ? 1
            : std::max_element(table.rows.begin(), table.rows.end(), [](const QStringList& a, const QStringList& b) {
                  return a.size() < b.size();
              })->size()));
    const std::vector<double> cells = columnWidths(table, columns, m_width, [&](const QString& s, bool isHeader) {
        return QFontMetricsF(isHeader ? headerFont : cellFont, m_device).horizontalAdvance(s);
    });
    // The tallest cell sets the height, measured in its column's width less the padding. Two lines
    // of 12 give 24 + 8 = 32, unless minRowHeight is larger.
    const auto rowHeight = [&](const QFont& f, const QStringList& row) {
        double h = 0;
        for (qsizetype c = 0; c < row.size() && c < columns; ++c) {
            h = std::max(h, textHeight(f, row[c], cells[std::size_t(c)] - 2 * kCellPadding));
        }
        return std::max(h + 2 * kCellPadding, table.minRowHeight);
    };
    const QTextOption flags = wrapping(table.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    const auto placeRow = [&](const QFont& f, const QStringList& row, bool isHeader) {
        place(rowHeight(f, row), [f, row, cells, isHeader, flags](QPainter& p, const QRectF& r) {
            p.setFont(f);
            double x = r.left();
            for (qsizetype c = 0; c < row.size() && c < qsizetype(cells.size()); ++c) {
                const QRectF box(x, r.top(), cells[std::size_t(c)], r.height());
                x += box.width();
                if (isHeader) {
                    // Filled before the frame and the text, which it would otherwise cover.
                    p.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
                }
                p.drawRect(box);
                p.drawText(box.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding), row[c], flags);
            }
        });
    };
    const double headerHeight = table.header.isEmpty() ? 0 : rowHeight(headerFont, table.header);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const double h = rowHeight(cellFont, table.rows[r]);
        const int before = m_page;
        // The first row asks for space together with the header, so the header does not stay
        // behind alone at the bottom of a page.
        room((r == 0 ? headerHeight : 0) + h);
        // A changed page number means that room() broke the page, so the header is repeated above
        // this row.
        if ((r == 0 || m_page != before) && !table.header.isEmpty()) {
            placeRow(headerFont, table.header, true);
        }
        placeRow(cellFont, table.rows[r], false);
    }
    m_y += kGap;
}

// Places an optional title, then rows with a label at the left and a value at the right. A long
// value is cut into several placed rows so that it can run over pages.
void ReportLayout::placeBlock(const ReportLabelledTable& table)
{
    const QMarginsF pad = table.padding;
    const QFont text = m_fonts.of(table.text);
    if (!table.title.isEmpty()) {
        const RunParagraph title({{table.title, {}}}, m_fonts.of(table.titleText), table.titleText, 0, 0,
            m_width - pad.left() - pad.right(), m_device);
        const double h = title.height() + pad.top() + pad.bottom();
        room(h);
        place(h, [title, pad, fill = table.titleFill](QPainter& p, const QRectF& r) {
            p.fillRect(r, fill);
            title.paint(p, QPointF(r.left() + pad.left(), r.top() + pad.top()));
        });
    }
    const double labelText = table.labelWidth - pad.left() - pad.right();
    const double valueWidth = m_width - table.labelWidth - pad.left() - pad.right();
    // At least 1, because the loop below advances by this number and would not end with 0.
    const int maxLines = std::max(1, table.maxLines);
    for (std::size_t j = 0; j < table.rows.size(); ++j) {
        const ReportLabelledRow& row = table.rows[j];
        const bool icon = !row.labelIcon.isEmpty();
        const double iconRoom = icon ? table.labelIconSize + table.labelIconGap : 0;
        const RunParagraph label(
            {{row.label, {}}}, text, table.text, 0, 0, std::max(1.0, labelText - iconRoom), m_device);
        // The shade follows the table row and not the chunk, so the parts of one long value look
        // alike.
        const QColor fill = j % 2 == 1 ? table.oddFill : table.evenFill;
        const QStringList lines = row.value.split(QLatin1Char('\n'));
        // Seven lines with a limit of 3 give chunks of 3, 3 and 1, each placed with the label and
        // icon again. An empty value splits into one empty line, so its row still appears.
        for (qsizetype first = 0; first < lines.size(); first += maxLines) {
            const QString chunk = lines.mid(first, maxLines).join(QLatin1Char('\n'));
            const RunParagraph value(table.runs ? table.runs(chunk) : std::vector<ReportTextRun> {{chunk, {}}}, text,
                table.text, table.inlineIconSize, table.inlineIconGap, valueWidth, m_device);
            // The icon counts towards the height too, as it may be taller than a label of one
            // line.
            const double content = std::max({label.height(), value.height(), icon ? table.labelIconSize : 0.0});
            const double h = content + pad.top() + pad.bottom();
            room(h);
            place(h,
                [label, value, fill, pad, labelWidth = table.labelWidth, iconSvg = row.labelIcon,
                    iconSize = table.labelIconSize, iconRoom, rule = table.ruleColor,
                    ruleWidth = table.ruleWidth](QPainter& p, const QRectF& r) {
                    p.fillRect(r, fill);
                    const QPointF origin(r.left() + pad.left(), r.top() + pad.top());
                    if (!iconSvg.isEmpty()) {
                        QSvgRenderer renderer(iconSvg);
                        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
                        renderer.render(&p, QRectF(origin, QSizeF(iconSize, iconSize)));
                    }
                    label.paint(p, origin + QPointF(iconRoom, 0));
                    value.paint(p, QPointF(r.left() + labelWidth + pad.left(), origin.y()));
                    // The rule lies inside the row's rectangle at its bottom edge, so it adds no
                    // height. It is drawn last because the fill would cover it.
                    p.fillRect(QRectF(r.left(), r.bottom() - ruleWidth, r.width(), ruleWidth), rule);
                });
        }
    }
}

// Pass two: each page with its bands and the blocks placed on it.
void paintPages(QPdfWriter& writer, const ReportLayout& layout, const ReportFonts& fonts,
    const std::function<void(QPainter&, int page, int pages, bool header, bool footer)>& defaultBands,
    const std::function<QString(int page, int pages)>& pageText, const QMarginsF& margins)
{
    QPainter painter;
    // The first page opens when the painter begins, so a size other than the A4 from
    // setUpDocument() has to be set before that.
    if (layout.pageSizeOf(0) != kA4Portrait) {
        writer.setPageLayout(pageLayoutOfSize(layout.pageSizeOf(0)));
    }
    if (!painter.begin(&writer)) {
        throw StateError(QStringLiteral("Could not start the PDF."));
    }
    const int pages = layout.pages();
    const std::vector<Placed>& placed = layout.placed();
    // Runs on across the pages and does not restart, which works because the placed blocks are in
    // page order.
    std::size_t next = 0;
    for (int p = 0; p < pages; ++p) {
        if (p > 0) {
            if (layout.pageSizeOf(p) != layout.pageSizeOf(p - 1)) {
                // A new layout applies to pages started after it, so it has to come before
                // newPage().
                writer.setPageLayout(pageLayoutOfSize(layout.pageSizeOf(p)));
            }
            writer.newPage();
        }
        const ReportSection* section = layout.sectionOfPage(p);
        if (section && !section->header.empty()) {
            Band(section->header, fonts, layout.widthOf(p), &writer)
                .paint(painter, margins.left(), margins.top(), pageText(p + 1, pages));
        }
        if (section && !section->footer.empty()) {
            const Band footer(section->footer, fonts, layout.widthOf(p), &writer);
            // A footer is anchored at the bottom margin and its top found by subtracting its
            // height, the same height that addSection() kept free.
            footer.paint(painter, margins.left(), layout.pageSizeOf(p).height() - margins.bottom() - footer.height(),
                pageText(p + 1, pages));
        }
        // The restore below keeps the pen and font of the default bands from reaching the blocks.
        painter.save();
        // A section's own header or footer replaces the default one, each independently of the
        // other.
        defaultBands(painter, p + 1, pages, !section || section->header.empty(), !section || section->footer.empty());
        painter.restore();
        for (; next < placed.size() && placed[next].page == p; ++next) {
            painter.save();
            placed[next].paint(painter, placed[next].rect);
            painter.restore();
        }
    }
    painter.end();
}

void setUpDocument(QPdfWriter& writer, const QString& title, const QString& author, const QString& subject)
{
    writer.setResolution(72); // one unit a point
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The writer has no margins, so drawing coordinates start at the paper's edge; ReportLayout
    // and the bands apply the report's margins themselves.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Kelvora Vantel"));
    // Qt's PDF writer has no author or subject entry of its own; they go into the XMP metadata.
    writer.setDocumentXmpMetadata(xmpMetadata(title, author, subject));
}

} // namespace

ReportPdfWriter::ReportPdfWriter(const QList<QByteArray>& fonts)
{
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const QString family = familyOf(fonts[i]);
        if (family.isEmpty()) {
            continue;
        }
        // The second font in the list is the bold one, by its place in the argument and not by its
        // name; an unreadable font before it does not shift the places. The other fonts become the
        // regular family and its fallbacks in order.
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
        // Without a bold font the first regular family stands in, and reportFont() still asks for
        // its bold weight.
        m_bold = m_families.front();
    }
}

// The sections are laid out first, then painted. paintPages() ends the painter before it returns,
// which completes the PDF in bytes.
QByteArray ReportPdfWriter::write() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Must come before any measuring, because the text heights depend on the resolution set here.
    setUpDocument(writer, m_title, m_author, m_subject);

    const ReportFonts fonts {m_families, m_bold, reportFont(m_families, m_bold, kTextSize, false),
        reportFont(m_families, m_bold, kTextSize, true), reportFont(m_families, m_bold, kHeadingSize, true)};
    ReportLayout layout(fonts, m_margins, &writer);
    for (const ReportSection& section : m_sections) {
        // A section without a header or footer of its own keeps the default band's height free,
        // even if the default header text is empty.
        layout.addSection(section, kBandHeight, kBandHeight);
    }
    const QString header = m_header;
    const QString footer = m_footer;
    const double left = m_margins.left();
    const double top = m_margins.top();
    // The writer's own bands: the header text centred at the top, a rule with the footer text and
    // the page number at the bottom.
    const auto pageText = [this](int page, int pages) {
        // A page text function given to the writer replaces the usual page number, in the default
        // footer and in the sections' own bands alike.
        return m_pageFooter ? m_pageFooter(page, pages) : printPageNumberText(page, pages);
    };
    const auto defaultBands = [&](QPainter& painter, int page, int pages, bool withHeader, bool withFooter) {
        const double width = layout.width();
        const double bottom = PrintGeometry::pdfHeight - m_margins.bottom() - kBandHeight;
        painter.setPen(Qt::black);
        painter.setFont(reportFont(m_families, m_bold, 8, false));
        if (withHeader && !header.isEmpty()) {
            painter.drawText(QRectF(left, top, width, kBandHeight), Qt::AlignHCenter | Qt::AlignTop, header);
        }
        // The page number belongs to the default footer, so a section with its own footer shows
        // one only if a row in its bands asks for it.
        if (!withFooter) {
            return;
        }
        const QRectF box(left, bottom, width, kBandHeight);
        painter.drawLine(QPointF(left, bottom + 4), QPointF(left + width, bottom + 4));
        if (!footer.isEmpty()) {
            painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, footer);
        }
        painter.drawText(box, Qt::AlignRight | Qt::AlignBottom, pageText(page, pages));
    };
    paintPages(writer, layout, fonts, defaultBands, pageText, m_margins);
    return bytes;
}

} // namespace kelvora
