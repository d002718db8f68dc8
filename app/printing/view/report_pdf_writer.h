#pragma once

#include <functional>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QList>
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
};
struct ReportImage {
    QImage image;
    double height = 200; // points; the width follows the proportions, at most the text width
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
using ReportBlock = std::variant<ReportHeading, ReportParagraph, ReportTable, ReportImage, ReportIcon, ReportDrawing>;

// A section starts on a new page.
struct ReportSection {
    std::vector<ReportBlock> blocks;
};

// The one writer of the flowing reports (Panch Pakshi, numerology, panchang, transit,
// matchmaking): A4 portrait pages with a header and a footer on each, the footer carrying
// "page / total" of the whole document. Pages are laid out first and painted after, so the total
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
    void setMargin(double margin) { m_margin = margin; }
    double margin() const { return m_margin; }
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
    double m_margin = kMargin;
    std::function<QString(int, int)> m_pageFooter;
    std::vector<ReportSection> m_sections;
    QStringList m_families;
    QString m_bold;
};

} // namespace kelvora
