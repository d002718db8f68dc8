#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDialog>
#include <QFuture>
#include <QPointer>

#include "charts/chart_record.h"
#include "printing/view/pdf_output.h"
#include "printing/view/transit_report_pdf.h"
#include "tools_ui/view/date_time_text_field.h"

class QBuffer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvora {

struct AppSettings;
class ScreenRegistry;
class OpenDocuments;

// What the preview shows: the rows of one calculation with their texts.
struct TransitPreviewInput {
    std::vector<TransitRow> rows;
    int body = 0;
    TransitResolution resolution = TransitResolution::sign;
    Moment start;
    Moment end;
    std::chrono::seconds zoneOffset {0};
    TransitReportHeader header;
};

// What the transit report reads of the program; tests give their own.
struct TransitReportEnvironment {
    const AppSettings* settings = nullptr; // none: the process-wide record
    DateTimeFieldEnvironment fields;
    std::function<std::optional<ChartViewState>()> chartView; // the active chart's; none: no chart
    std::function<Moment()> now; // none: the system clock
    // The search; none: `searchTransitsForBody` with the user's settings.
    std::function<std::vector<TransitRow>(
        int body, Moment start, Moment end, TransitResolution resolution, const TransitSearchHooks& hooks)>
        search;
    std::function<QList<QByteArray>()> loadFonts; // none: `loadLocalFonts` of `supportFolder`
    QString supportFolder;
    TransitPdfWorker::Spawn spawn; // none: a thread of Qt's pool
    PdfOutputServices pdf;
    // Shows the preview and returns when it is closed; none: `TransitPreviewDialog`.
    std::function<void(QWidget* parent, const TransitPreviewInput& input)> preview;
};

// The report of one body's crossings between two typed moments of the transit zone: the search
// with its progress and cancel, then the PDF to preview, save, print or share. The rows, the
// texts and the PDF are kept until an input changes.
class TransitReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransitReportDialog(TransitReportEnvironment environment = {}, QWidget* parent = nullptr);
    ~TransitReportDialog() override;

    void calculate();
    // "preview", "print", "pdf" or "share".
    void output(const QString& action);
    void cancelRun();

    bool busy() const { return m_busy; }
    const std::optional<std::vector<TransitRow>>& rows() const { return m_rows; }
    const std::optional<QByteArray>& pdfBytes() const { return m_pdfBytes; }
    QString errorText() const { return m_errorText; }
    QString progressText() const { return m_progressText; }
    std::chrono::seconds zoneOffset() const { return m_zoneOffset; }
    int body() const;
    TransitResolution resolution() const;
    QString fileName() const { return transitReportFileName(body(), resolution()); }

    QComboBox* bodyBox() const { return m_body; }
    QComboBox* resolutionBox() const { return m_resolution; }
    DateTimeTextField* startDateField() const { return m_startDate; }
    DateTimeTextField* startTimeField() const { return m_startTime; }
    DateTimeTextField* endDateField() const { return m_endDate; }
    DateTimeTextField* endTimeField() const { return m_endTime; }

    void reject() override;

private:
    QString text(const QString& key) const;
    // "transitPrintFailed", ": " and the failure's message.
    QString failedText(const std::exception_ptr& failure) const;
    QString signature() const;
    void invalidate();
    void refresh();
    const TransitReportHeader& header();
    void clearResults();

    TransitReportEnvironment m_environment;
    std::chrono::seconds m_zoneOffset {0};
    bool m_busy = false;
    bool m_cancelled = false;
    QString m_progressText;
    QString m_errorText;
    std::optional<std::vector<TransitRow>> m_rows;
    Moment m_reportStart;
    Moment m_reportEnd;
    QString m_inputSignature;
    std::optional<TransitReportHeader> m_header;
    std::optional<QByteArray> m_pdfBytes;
    QPointer<TransitPdfWorker> m_worker;

    QComboBox* m_body = nullptr;
    QComboBox* m_resolution = nullptr;
    DateTimeTextField* m_startDate = nullptr;
    DateTimeTextField* m_startTime = nullptr;
    DateTimeTextField* m_endDate = nullptr;
    DateTimeTextField* m_endTime = nullptr;
    QWidget* m_progressRow = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_error = nullptr;
    QToolButton* m_closeIcon = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_calculate = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_share = nullptr;
};

// The report's pages one at a time, each built as a one-page PDF on a worker of its own; the
// three pages built last are kept. Printing builds the whole report as "Transit.pdf".
class TransitPreviewDialog : public QDialog {
    Q_OBJECT
public:
    TransitPreviewDialog(
        TransitPreviewInput input, TransitPdfWorker::Spawn spawn, PdfOutputServices pdf, QWidget* parent = nullptr);
    ~TransitPreviewDialog() override;

    int page() const { return m_page; }
    int pageCount() const;
    void goToPage(int index);
    void printReport();
    void cancelPrint();

    // The bytes of a page: the kept ones, else a new build.
    QFuture<QByteArray> renderPage(int index);

    bool printing() const { return m_printing; }
    QString errorText() const { return m_errorText; }
    QLineEdit* pageField() const { return m_pageField; }
    QLabel* pageTotal() const { return m_total; }
    QPdfDocument* document() const { return m_document; }
    // The pages kept, oldest first.
    std::vector<int> cachedPages() const;
    const QFuture<QByteArray>& pageBytes() const { return m_pageBytes; }

private:
    void show(int index, const QByteArray& bytes);
    void paintPage();
    void refresh();
    TransitPdfRequest requestOf(int index) const;

    TransitPreviewInput m_input;
    TransitPdfWorker::Spawn m_spawn;
    PdfOutputServices m_pdf;
    int m_page = 0;
    std::deque<std::pair<int, QByteArray>> m_cache;
    QPointer<TransitPdfWorker> m_pageWorker;
    QPointer<TransitPdfWorker> m_printWorker;
    QFuture<QByteArray> m_pageBytes;
    bool m_printing = false;
    QString m_errorText;

    QPushButton* m_printButton = nullptr;
    QProgressBar* m_printProgress = nullptr;
    QPushButton* m_cancelPrint = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QLineEdit* m_pageField = nullptr;
    QLabel* m_total = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QLabel* m_error = nullptr;
    QBuffer* m_buffer = nullptr;
    QPdfDocument* m_document = nullptr;
    QLabel* m_view = nullptr;
};

} // namespace kelvora
