#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

#include "analysis/chart_analysis.h"
#include "charts/date_time_fields.h"
#include "printing/movement_print.h"
#include "printing/print_document.h"
#include "printing/view/pdf_output.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kelvora {

class ScreenRegistry;

// What the movement print dialog is given.
struct MovementPrintInputs {
    // The print document the pages are drawn with; none: the dialog shows only a busy indicator.
    std::unique_ptr<DesignDocumentController> printCopy;
    // The open chart, the settings, the screen's page assembly and the painter, read when a run
    // starts.
    std::function<PrintSource()> source;
    std::function<DefaultPlace()> place; // none: the program's default place
    std::function<quint32()> pageBackground; // none: the canvas colour of the colour theme in force
    // The calendar; none: the calendar dialog.
    std::function<std::optional<std::chrono::year_month_day>(QWidget*, DatePickerRange, std::chrono::year_month_day)>
        pickDate;
    std::optional<std::chrono::year_month_day> today; // none: the default place's today
    PdfOutputServices services;
    KeyTranslator translate; // none: the process-wide translation
};

// The movement print: a start date, a number of days, a status line, Print and Close. Print runs
// the moments day by day and the pages one by one on the event loop, then saves the PDF and
// closes; a failure shows its text on the status line and keeps the dialog open.
class MovementPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit MovementPrintDialog(MovementPrintInputs inputs, QWidget* parent = nullptr);
    ~MovementPrintDialog() override;

    std::chrono::year_month_day selectedDate() const { return m_date; }
    int days() const { return m_days; }
    QString status() const { return m_status; }
    bool isBusy() const { return m_run != nullptr; }
    // The title: "print", "movement" and "chart" translated.
    QString title() const;

    // The Print button: does nothing while a run is busy.
    void printMovementChart();
    // The date button: the calendar from 1 January 1900 to 1 January 2100 at the selected date.
    void pickMovementPrintDate();

protected:
    void done(int result) override;

private:
    struct Run;
    void refresh();
    void setStatus(const QString& status);
    // Runs `step` after a turn of the event loop unless the run has ended; a failure ends it.
    void later(void (MovementPrintDialog::*step)());
    // Runs a step of the run; a failure ends it with its text on the status line.
    void runStep(void (MovementPrintDialog::*step)());
    void calculateDay();
    void computeDay();
    void preparePage();
    void renderPage();
    void finish();
    void fail(const QString& message);
    QString text(const QString& key) const;

    MovementPrintInputs m_inputs;
    std::chrono::year_month_day m_date;
    int m_days = kMovementDefaultDays;
    QString m_status;
    std::shared_ptr<Run> m_run; // a step keeps its run while it works, even if the dialog closes
    int m_generation = 0;
    QStackedWidget* m_stack;
    QLabel* m_title;
    QPushButton* m_dateButton;
    QLineEdit* m_daysField;
    QLabel* m_statusLine;
    QPushButton* m_print;
};

// Registers "movementPrint": the movement print of the main window's chart.
void registerMovementPrintScreen(ScreenRegistry& registry);

} // namespace kelvora
