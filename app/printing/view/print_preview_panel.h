#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "printing/print_document.h"
#include "printing/view/pdf_output.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvora {

class NoticeArea;
class PrintPreviewPager;
class ScreenRegistry;

// The dialog's box in a window of `window`: the whole window when maximised, else 24 in from each
// side and at most 1100 by 900.
QRect printDialogRect(QSize window, bool maximised);

// What the chart print dialog is given: layout print (no layout list) or bundle print.
struct PrintPanelInputs {
    QString titleKey = QStringLiteral("printLayouts");
    std::optional<std::vector<int>> layoutIndexes; // bundle print: the bundle's layouts in order
    QString bundleName;
    QString chartName; // empty: no chart open
    bool ready = true; // bundle print: a bundle with layouts is chosen
    // Whether a chart is open whose results are not computed yet; the panel waits for them and
    // prepares once the current chart's analysis arrives. None: never.
    std::function<bool()> resultsPending;
    std::function<void(bool busy)> busyChanged;
    QWidget* header = nullptr; // bundle print: the bundle chooser, shown below the toolbar
    // The parts of a print besides the print copy: the chart, the settings, the painter, the
    // range question and the font loader.
    std::function<PrintSource()> source;
    PdfOutputServices services;
};

// The chart print dialog: a toolbar (title, Save PDF, Print, maximise, the dasa range, help,
// close), the layout choice of layout prints, the output progress and the pager of the prepared
// document. Preparations are counted, so only the latest one's document is shown; Save PDF and
// Print run one at a time and lock the other controls while they run.
class PrintPreviewPanel : public QDialog {
    Q_OBJECT
public:
    PrintPreviewPanel(
        std::unique_ptr<DesignDocumentController> printCopy, PrintPanelInputs inputs, QWidget* parent = nullptr);
    ~PrintPreviewPanel() override;

    // Starts a new preparation (Retry, the dasa range, another layout).
    void startPreparation();
    // Save PDF (print false) or Print; a press while busy is ignored.
    void outputChartPrint(bool print);
    void setMaximised(bool maximised);
    // A fresh state for other inputs (bundle print: another bundle, or the chosen one changed):
    // the document on show goes, and a ready panel prepares anew. The header stays.
    void resetInputs(PrintPanelInputs inputs);

    QString fileName() const;
    bool isBusy() const { return m_busy; }
    bool isMaximised() const { return m_maximised; }
    bool preparing() const { return m_preparing; }
    PrintDocument* document() const { return m_preparations.current(); }
    PrintPreviewPager* pager() const;
    DesignDocumentController& printCopy() const { return *m_copy; }
    const PrintPreparations& preparations() const { return m_preparations; }
    QString pageAreaText() const; // the text the page area shows, if any
    NoticeArea* notices() const { return m_notices; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ready, with layouts, and no results to wait for.
    bool canPrepare() const;
    // The first preparation of a panel that can prepare, after a turn of the event loop.
    void prepareWhenAble();
    void prepare();
    void showDocument();
    void showFailure(const QString& key);
    void setBusy(bool busy);
    void refresh();
    void place();
    bool hasRangeLayout() const;
    QString text(const QString& key) const;

    std::unique_ptr<DesignDocumentController> m_copy;
    PrintPanelInputs m_inputs;
    PrintPreparations m_preparations;
    std::optional<int> m_startedLayout;
    bool m_preparing = false;
    bool m_prepareScheduled = false;
    bool m_busy = false;
    bool m_maximised = true;
    bool m_failed = false;
    QLabel* m_title;
    QPushButton* m_save;
    QPushButton* m_print;
    QToolButton* m_maximise;
    QPushButton* m_range;
    QToolButton* m_close;
    QComboBox* m_layouts = nullptr;
    QProgressBar* m_progress;
    QStackedWidget* m_area;
    QLabel* m_message;
    QPushButton* m_retry;
    QPointer<PrintPreviewPager> m_pager;
    NoticeArea* m_notices;
};

// The controller whose print layouts a print asked from `parent` prints: the print design mode's
// copy when asked there, else the main window's; none outside a main window or inside a print.
const DesignDocumentController* printSourceController(QWidget* parent);
// The inputs of a print of the main window's open chart (none open: a print without a chart) with
// the pages of `source`.
PrintPanelInputs mainWindowPrintInputs(QWidget* window, const DesignDocumentController& source);

// Registers "printLayouts": the layout print of the main window's chart.
void registerPrintLayoutsScreen(ScreenRegistry& registry);

} // namespace kelvora
