#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

#include "dialogs/place_search.h"
#include "panchang/daily_panchang.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvora {

struct AppSettings;
class CitySearchField;
class DailyPanchangRunner;
class DateTimeTextField;
class PanchangInputs;
class PanchangTabView;
class TranslationService;

// What an output action works on: the day shown and its place label.
struct PanchangOutputRequest {
    std::shared_ptr<const DailyPanchang> day;
    std::optional<QString> placeLabel;
};

// Previews ("preview"), prints ("print") or saves ("pdf") the screen's day; gives the failure
// text to show, empty when none. The printing layer provides it.
using PanchangOutputAction
    = std::function<QString(QWidget* screen, const PanchangOutputRequest& request, const QString& action)>;

struct PanchangScreenEnvironment {
    const AppSettings* settings = nullptr; // none: the process-wide settings
    TranslationService* translations = nullptr; // none: the process-wide service
    PlaceSearch search;
    std::optional<Place> defaultCity; // the place the screen starts at
    std::function<LocalDateTime()> now; // the clock at the default city; none: the system's
    DailyPanchangRunner* runner = nullptr; // none: the process-wide runner
    PanchangOutputAction output;
};

// The daily almanac: a day, a place and an offset, the day's seven tabs and its printed page.
class PanchangScreen : public QDialog {
    Q_OBJECT
public:
    PanchangScreen(PanchangScreenEnvironment environment, QWidget* parent = nullptr);
    ~PanchangScreen() override;

    PanchangInputs& inputs() { return *m_inputs; }
    DateTimeTextField* dateField() const { return m_date; }
    CitySearchField* placeField() const { return m_place; }
    QLineEdit* utcField() const { return m_utc; }
    QToolButton* previousDayButton() const { return m_previous; }
    QToolButton* nextDayButton() const { return m_next; }
    QLabel* errorLine() const { return m_error; }
    QProgressBar* progressBar() const { return m_progress; }
    PanchangTabView* tabView() const { return m_tabs; }
    QPushButton* outputButton(const QString& action) const;
    bool generatingPdf() const { return m_generatingPdf; }
    std::shared_ptr<const DailyPanchang> day() const { return m_day; }

    // Runs an output action ("preview", "print", "pdf") as its button does.
    void output(const QString& action);

private:
    void showInputs();

    PanchangScreenEnvironment m_environment;
    std::unique_ptr<PanchangInputs> m_inputs;
    DateTimeTextField* m_date = nullptr;
    CitySearchField* m_place = nullptr;
    QLineEdit* m_utc = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_error = nullptr;
    QProgressBar* m_progress = nullptr;
    PanchangTabView* m_tabs = nullptr;
    QWidget* m_generating = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_pdf = nullptr;
    bool m_generatingPdf = false;
    std::shared_ptr<const DailyPanchang> m_day;
};

} // namespace kelvora
