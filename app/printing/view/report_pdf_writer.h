#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

namespace kelvora {

// One block of a report section.
struct ReportHeading {
    QString text;
    double size = 0; // points; 0: the writer's heading size
};
struct ReportParagraph {
    QString text;
};
struct ReportTable {
    QStringList header; // repeated at the top of each page the table runs onto
    QList<QStringList> rows;
    // One per column: a weight of 2 or more shares the width left over in proportion to it, a
    // smaller one makes the column as wide as its content. Empty: equal columns over the width.
    std::vector<double> columnWeights {};
    bool centred = false; // cells centred both ways instead of at the top left
    double minRowHeight = 0; // points
    double textSize = 0; // points; 0: the writer's text size
};
struct ReportImage {
    QImage image;
    double height = 200; // points; the width follows the proportions, at most the text width
    bool fillPage = false; // fitted whole into the rest of the page instead, centred
};
struct ReportIcon {
    QByteArray svg;
    double size = 16; // points
};
// A block the caller paints itself into the text width and `height`; no gap follows it, so rows
// of drawings stack edge to edge and flow onto the next page one at a time.
struct ReportDrawing {
    double height = 0; // points
    std::function<void(QPainter&, const QRectF&)> paint;
};
// Starts a new page when less than `room` points are left on this one.
struct ReportPageBreak {
    double room = 0;
};

// A text style of the writer's families.
struct ReportTextStyle {
    double size = 10; // points
    QColor color = Qt::black;
    bool bold = false;
    double lineHeight = 0; // a factor of the size; 0: the face's own
};

// A run of a paragraph, drawn after its icon when it has one.
struct ReportTextRun {
    QString text;
    QByteArray iconSvg; // empty: none
};

// A row of a labelled table: the label with its icon and a value of lines.
struct ReportLabelledRow {
    QString label;
    QByteArray labelIcon; // SVG; empty: no icon and no gap
    QString value; // lines joined by "\n"
};

// A two-column table of labels and values: an optional heading row on its own fill, then the rows
// on alternating fills with a rule below each. A value longer than `maxLines` lines goes on in
// further rows of at most that many lines, each with the label and icon again, so that no row
// outgrows a page.
struct ReportLabelledTable {
    QString title; // empty: no heading row
    std::vector<ReportLabelledRow> rows;
    ReportTextStyle text;
    ReportTextStyle titleText;
    QColor titleFill;
    QColor evenFill = Qt::white; // rows 0, 2, …
    QColor oddFill = Qt::white;
    QColor ruleColor = Qt::lightGray;
    double ruleWidth = 0.35;
    double labelWidth = 220;
    QMarginsF padding {8, 2, 8, 2};
    double labelIconSize = 13;
    double labelIconGap = 6;
    double inlineIconSize = 10;
    double inlineIconGap = 3;
    int maxLines = 18;
    // The runs of a value's chunk; none: one plain run.
    std::function<std::vector<ReportTextRun>(const QString&)> runs;
};

using ReportBlock = std::variant<ReportHeading, ReportParagraph, ReportTable, ReportImage, ReportIcon, ReportDrawing,
    ReportPageBreak, ReportLabelledTable>;

// What a section stacks at the top or the bottom of each of its pages.
struct ReportBandText {
    QString text; // may break into lines
    ReportTextStyle style;
    Qt::Alignment alignment = Qt::AlignLeft;
};
// A text filling the row and one at its end, both on the row's bottom; `pageNumber` puts the
// page footer ("n / N" of the whole document) at the end.
struct ReportBandRow {
    ReportBandText start;
    ReportBandText end;
    bool pageNumber = false;
};
struct ReportBandRule {
    QColor color;
    double width = 1;
};
struct ReportBandSpace {
    double height = 0;
};
using ReportBandItem = std::variant<ReportBandText, ReportBandRow, ReportBandRule, ReportBandSpace>;

// A section starts on a new page. With bands of its own, its pages carry them in place of the
// writer's header and footer.
struct ReportSection {
    std::vector<ReportBlock> blocks;
    std::vector<ReportBandItem> header {};
    std::vector<ReportBandItem> footer {};
    std::optional<QSizeF> pageSize {}; // points, of each of its pages; none: A4 portrait
};

// The one writer of the flowing reports (Panch Pakshi, numerology, panchang, transit,
// matchmaking): A4 portrait pages (or a section's own size) with a header and a footer on each,
// the footer carrying "page / total" of the whole document. Pages are laid out first and painted after, so the total
// is known on every page. The fonts are `loadLocalFonts`' list: regular, bold, then the script
// faces, which back the text up for characters the document face lacks.
class ReportPdfWriter {
public:
    static constexpr double kMargin = 40; // points
    static constexpr double kBandHeight = 24; // header and footer

    explicit ReportPdfWriter(const QList<QByteArray>& fonts);

    void setTitle(const QString& title) { m_title = title; }
    void setAuthor(const QString& author) { m_author = author; }
    void setSubject(const QString& subject) { m_subject = subject; }
    void setHeader(const QString& header) { m_header = header; }
    void setFooter(const QString& footer) { m_footer = footer; }
    // The margin on all four sides, points.
    void setMargin(double margin) { m_margins = QMarginsF(margin, margin, margin, margin); }
    void setMargins(const QMarginsF& margins) { m_margins = margins; }
    double margin() const { return m_margins.left(); }
    const QMarginsF& margins() const { return m_margins; }
    // The text at the footer's end from the page number (from 1) and the page count; none: "n / N".
    void setPageFooter(std::function<QString(int page, int pages)> pageFooter) { m_pageFooter = std::move(pageFooter); }
    void addSection(ReportSection section) { m_sections.push_back(std::move(section)); }

    // The families text is drawn with: the document face, then the script faces.
    const QStringList& families() const { return m_families; }
    QString boldFamily() const { return m_bold; }

    // The PDF's bytes. StateError when painting fails.
    QByteArray write() const;

private:
    QString m_title;
    QString m_author;
    QString m_subject;
    QString m_header;
    QString m_footer;
    QMarginsF m_margins {kMargin, kMargin, kMargin, kMargin};
    std::function<QString(int, int)> m_pageFooter;
    std::vector<ReportSection> m_sections;
    QStringList m_families;
    QString m_bold;
};

} // namespace kelvora
