#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "analysis/chart_analysis.h"
#include "common/errors.h"
#include "dasa/dasa_range.h"
#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "objects/object_kinds.h"
#include "settings/app_settings.h"
#include "settings/color_theme.h"

namespace kelvora {

class DesignDocumentController;

// Page geometry of printed output. Pages are laid out at 1240 × 1754 and captured at twice that
// (A4 at 300 dots per inch); the PDF page is A4 in points without margin.
struct PrintGeometry {
    static constexpr double pageWidth = 1240.0;
    static constexpr double pageHeight = 1754.0;
    static constexpr double captureScale = 2.0;
    static constexpr double pdfWidth = 595.275590551181;
    static constexpr double pdfHeight = 841.8897637795275;
    static constexpr double serviceMargin = 56.69291338582677; // 2 cm, handed to the printing service
    static constexpr double numberLeft = 18.0; // page numbers of bundle prints, in points
    static constexpr double numberBottom = 8.0;
    static constexpr double numberSize = 9.0;
};

// "3 / 5": the page number of bundle prints.
QString printPageNumberText(int page, int count);

// The name printed output is saved and printed under: the bundle's name, else the open chart's,
// made safe for a file name, and ".pdf"; "Kelvora.pdf" with neither.
QString printOutputFileName(const QString& bundleName, const QString& chartName);

// The six colours printed pages use instead of the screen's chart colours, in the slot order of
// the document-object colours: canvas, background, foreground, title background, title
// foreground, border.
inline constexpr std::array<quint32, 6> kPrintPalette
    = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFEEEEEE, 0xFF000000, 0xFF000000};
// The object colours of a printed page, from `kPrintPalette`.
ObjectThemeColors printObjectColors();
// The screen's colour theme for paper: its document-object colours replaced by `kPrintPalette`,
// every other colour (the planets, the graphs) kept.
ColorTheme printColorTheme(ColorTheme theme);

// What a printed page's dasa tables show.
enum class DasaVariantKind { none, vimshottari, annualOrAshtottari, muddha, yogini, jaimini };
struct DasaPrintVariant {
    DasaVariantKind kind = DasaVariantKind::none;
    int level = 0; // vimshottari: 0 the table as laid out, 2 … 4 a range page
    std::vector<SelectedDasaPeriod> periods; // a range page's periods
    std::optional<Moment> rangeDate;
    bool annual = false; // annualOrAshtottari: the annual dasa rather than the ashtottari one
    int cycle = 0; // yogini, jaimini
    bool sthira = false; // jaimini
};
// The variant of a layout's fixed report, for pages not printed over a range.
DasaPrintVariant dasaVariantOfLayout(const PageLayout& layout);
// The level a layout is printed over; none for a layout printed page by page as designed.
std::optional<DasaRangeLevel> rangeLevelOfLayout(const PageLayout& layout);

// A preparation that the user ended by cancelling the range question; carries no message.
class PrintCancelled : public KelvoraError {
public:
    PrintCancelled()
        : KelvoraError(QString())
    {
    }
};

inline const QString kPrintPreviewClosed = QStringLiteral("Print preview was closed.");

// Draws page trees; the view layer's implementation paints with Qt, tests count its calls.
class PrintPagePainter {
public:
    virtual ~PrintPagePainter() = default;
    // The page as PNG bytes at the capture scale.
    virtual QByteArray pageImage(const LayoutNode& page) = 0;
    // The page recorded as vector drawing commands, to be replayed into the PDF.
    virtual QByteArray pageRecording(const LayoutNode& page) = 0;
    // Turns the recordings into the PDF's bytes; runs on a worker, so it reads nothing shared.
    virtual std::function<QByteArray()> pdfAssembly(QList<QByteArray> recordings, bool bundle) = 0;
};

// What a print reads of the open chart and the program.
struct PrintSource {
    const DesignDocumentController* controller = nullptr; // the dialog's print copy
    std::shared_ptr<const ChartAnalysis> analysis; // none: no chart open or not computed
    std::shared_ptr<const ChartRecord> record;
    AppSettings settings;
    const ObjectKindRegistry* registry = nullptr; // none: `objectKindRegistry()`
    // The page assembly of the screen the print was asked from; the print replaces its colours,
    // its controller, analysis and record.
    ObjectBuildContext context;
    KeyTranslator translate; // none: the process-wide translation
    std::shared_ptr<PrintPagePainter> painter;
    // The range question; none when the user cancels.
    std::function<std::optional<std::map<DasaRangeLevel, DasaRange>>(
        std::vector<DasaRangeLevel>, std::shared_ptr<const VimshottariTree>)>
        askRanges;
    // Makes a family ready for drawing (unknown families as "Roboto").
    std::function<void(const QString& family)> loadFont;
    // Whether the screen that asked is still shown; none: always.
    std::function<bool()> viewAlive;
};

// The printed pages of one print dialog: the page list, the range periods, a cache of the last
// three page images, and the PDF built once. Requests for page images and the PDF's pages run one
// at a time, in the order asked, each after a turn of the event loop. Lives on the UI thread.
class PrintDocument : public QObject {
    Q_OBJECT
public:
    struct PageRef {
        int layout = 0;
        int page = 0;
        bool operator==(const PageRef&) const = default;
    };
    using ImageCallback = std::function<void(std::optional<QByteArray> png, QString error)>;
    using PdfCallback = std::function<void(std::optional<QByteArray> pdf, QString error)>;

    PrintDocument(PrintSource source, std::unique_ptr<DesignDocumentController> controller, std::vector<PageRef> pages,
        std::map<int, std::vector<SelectedDasaPeriod>> rangePeriods, std::map<DasaRangeLevel, DasaRange> ranges,
        bool bundle);
    ~PrintDocument() override;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const std::vector<PageRef>& pages() const { return m_pages; }
    bool isBundle() const { return m_bundle; }
    bool isClosed() const { return m_closed; }
    const std::map<DasaRangeLevel, DasaRange>& ranges() const { return m_ranges; }
    // Null once the document is closed and no request runs.
    const DesignDocumentController* printController() const { return m_controller.get(); }

    // StateError "Print preview was closed." once closed or when the asking screen is gone.
    void checkOpen() const;
    // The variant page `page` prints with.
    DasaPrintVariant variantOfPage(int page) const;
    // The tree of a page, with the print controller on its layout and page. Its objects are built
    // in print mode: the print controller, the print's analysis and record, and the print palette
    // in place of the screen's object colours; the rest of the screen's page sources is kept.
    LayoutNode pageTree(int page);

    // The PNG of a page, through the cache. ArgumentError for a page outside the list.
    void printPageImage(int page, ImageCallback done);
    // The PDF of every page; progress (j + 1) / (n + 1) after page j, 1 at the end. A finished or
    // pending build is shared; a failed one is forgotten.
    void printDocumentPdf(std::function<void(double)> progress, PdfCallback done);
    // Idempotent; the controller goes once the running request ends.
    void closePrintDocument();

private:
    struct Task {
        std::function<void()> run; // throws to fail
        std::function<void(QString error)> failed;
    };
    void enqueue(Task task);
    void runNext();
    void finishPdf(std::optional<QByteArray> pdf, const QString& error);

    PrintSource m_source;
    std::unique_ptr<DesignDocumentController> m_controller;
    std::vector<PageRef> m_pages;
    std::map<int, std::vector<SelectedDasaPeriod>> m_rangePeriods;
    std::map<DasaRangeLevel, DasaRange> m_ranges;
    bool m_bundle = false;
    std::deque<std::pair<int, QByteArray>> m_cache; // most recently used last
    std::deque<Task> m_queue;
    bool m_running = false;
    bool m_closed = false;
    std::optional<QByteArray> m_pdf;
    std::vector<PdfCallback> m_pdfWaiters;
    std::vector<std::function<void(double)>> m_progress;
    bool m_pdfBuilding = false;
    int m_pdfBuild = 0;
};

// Builds the document of the given layouts (none: the controller's current print layout). Fails
// with StateError "The selected print layouts are unavailable or have no pages.", "Vimshottari
// periods are unavailable.", the dasa checks' errors, ArgumentError "Missing Dasa print range.",
// the errors of `selectRangePeriods`, PrintCancelled, or "Print preview was closed.".
std::unique_ptr<PrintDocument> preparePrintDocument(
    PrintSource source, std::optional<std::vector<int>> layoutIndexes, bool bundle);

// The print dialog's preparations. Each one counts up the generation and closes the document
// before it; a preparation overtaken by a newer one, or by the dialog closing, while it waited
// (the range question, font loading) closes its own result, so only the latest document stays.
class PrintPreparations {
public:
    PrintPreparations() = default;
    PrintPreparations(const PrintPreparations&) = delete;
    PrintPreparations& operator=(const PrintPreparations&) = delete;
    ~PrintPreparations();

    // Prepares the layouts (none: the print copy's current layout; a list makes a bundle print)
    // and keeps the result as the current document. StateError "Print preview was closed." when
    // the dialog is closed or overtaken; otherwise the errors of `preparePrintDocument`.
    PrintDocument* openPrintDocument(PrintSource source, std::optional<std::vector<int>> layoutIndexes);
    // The dialog closes: a preparation still running discards its result.
    void close();

    int generation() const { return m_generation; }
    bool isOpen() const { return m_open; }
    PrintDocument* current() const { return m_current.get(); }

private:
    void dropCurrent();

    int m_generation = 0;
    bool m_open = true;
    std::unique_ptr<PrintDocument> m_current;
};

// The families a print loads: the document font family ("Roboto" when none), then every text
// "fontFamily" of every object of the layouts, each once, in order.
QStringList printFontFamilies(const QString& documentFamily, const QList<PageLayout>& layouts);

} // namespace kelvora
