#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QFuture>

#include "analysis/chart_submit.h"
#include "dialogs/place_search.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kelvora {

struct AppSettings;
class CitySearchField;
class DateTimeTextField;
class PreparingViewSuppression;
class TranslationService;

// What the chart entry dialog works with; empty members take the program's own.
struct ChartEntryServices {
    const AppSettings* settings = nullptr; // the process-wide settings
    TranslationService* translations = nullptr; // the process-wide service
    PlaceSearch search;
    std::function<QFuture<std::optional<Place>>(qint64 cityId)> placeById; // none: no lookup
    // The place of a new chart; its name may be empty, then it is looked up by id.
    std::optional<Place> defaultCity;
    std::function<LocalDateTime()> now; // the computer's clock
    std::function<std::shared_ptr<const ChartAnalysis>(const std::shared_ptr<ChartRecord>&)> compute;
    std::function<void(const QString& text)> notice; // the window's notice area for 4 s
    std::function<int(int largest)> randomNumber; // uniform from 1 to `largest`
    std::function<void(int milliseconds)> wait; // runs the event loop that long
    ChartAnalysisCaches* caches = nullptr;
    ProgressService* progress = nullptr;
    FeatureActionGuard* guard = nullptr;
};

// The one way a chart is made or its birth data changed: the charting tab (name, gender, kind,
// number, date, time, city, coordinates and offsets) and the contact tab. "cast" computes the
// chart once through `submitChartDialog` and hands the record to `onCast`, then closes; a failure
// keeps the dialog open and a modified chart as it was.
class ChartEntryDialog : public QDialog {
    Q_OBJECT
public:
    using OnCast = std::function<void(std::shared_ptr<ChartRecord>)>;

    ChartEntryDialog(
        std::shared_ptr<ChartRecord> chart, OnCast onCast, ChartEntryServices services, QWidget* parent = nullptr);
    ~ChartEntryDialog() override;

    QLineEdit* nameField() const { return m_name; }
    QComboBox* genderChoice() const { return m_gender; }
    // None for a modified chart, which keeps its kind.
    QRadioButton* kindChoice(ChartKind kind) const;
    QLineEdit* numberField() const { return m_number; }
    QPushButton* randomButton() const { return m_random; }
    // The number field's message, empty when none shows.
    QString numberError() const;
    // The coordinate fields' messages, empty when none shows.
    QString longitudeError() const;
    QString latitudeError() const;
    DateTimeTextField* dateField() const { return m_date; }
    DateTimeTextField* timeField() const { return m_time; }
    QPushButton* nowButton() const { return m_now; }
    CitySearchField* cityField() const { return m_city; }
    QLabel* cityLine() const { return m_cityLine; }
    QLineEdit* longitudeField() const { return m_longitude; }
    QLineEdit* latitudeField() const { return m_latitude; }
    QLineEdit* timeZoneField() const { return m_timeZone; }
    QLineEdit* dstField() const { return m_dst; }
    QPlainTextEdit* addressField() const { return m_address; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* faxField() const { return m_fax; }
    QLineEdit* emailField() const { return m_email; }
    QPushButton* castButton() const { return m_cast; }
    QToolButton* closeButton() const { return m_close; }
    QTabWidget* tabs() const { return m_tabs; }
    QWidget* busyCard() const { return m_busyCard; }
    QString title() const;

    bool busy() const { return m_state->busy; }
    ChartKind chartKind() const { return m_state->kind; }
    const std::optional<qint64>& pickedCityId() const { return m_state->pickedCityId; }

    // The cast button.
    void cast();
    // Takes a city as chosen from the suggestions.
    void chooseCity(const Place& place);

public Q_SLOTS:
    void reject() override; // not while a chart is being prepared

private:
    QLabel* fieldLabel(const char* key, QWidget* parent) const; // "<text>:"
    void buildChartingTab(QWidget* tab, bool newChart);
    // The charting tab's steps; each adds its rows to the grid from `row` and gives the next row.
    int addNameRow(QGridLayout* grid, int row, QWidget* tab);
    int addKindRow(QGridLayout* grid, int row, QWidget* tab); // new charts only
    int addNumberRow(QGridLayout* grid, int row, QWidget* tab);
    int addDateTimeRow(QGridLayout* grid, int row, QWidget* tab);
    int addCityRows(QGridLayout* grid, int row, QWidget* tab);
    void addPlaceRow(QGridLayout* grid, int row, QWidget* tab);
    QHBoxLayout* castButtons(QWidget* tab, QPushButton*& cast, QPushButton*& cancel);
    void connectChartingFields();
    void connectEnterKeys();
    void buildOtherTab(QWidget* tab);
    void fillFromChart(const ChartRecord& chart);
    void fillForNewChart();
    void lookUpCity(qint64 cityId);
    void setKind(ChartKind kind);
    bool validateNumber();
    void showCoordinateErrors(); // under each coordinate that is no number within its limit
    void readFields();
    void showFields();
    void showBusy();
    void writeNow();
    bool monthFirst() const;
    std::chrono::year_month_day today() const;
    QString text(const char* key) const;

    std::shared_ptr<ChartRecord> m_chart;
    OnCast m_onCast;
    ChartEntryServices m_services;
    std::shared_ptr<ChartDialogState> m_state;
    std::unique_ptr<PreparingViewSuppression> m_suppression;
    int m_cityChoices = 0; // a late lookup answer does not undo a choice made since
    bool m_choosingCity = false; // the Enter that chose a suggestion does not cast too

    QTabWidget* m_tabs = nullptr;
    QToolButton* m_close = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_gender = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QWidget* m_numberRow = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_numberError = nullptr;
    QPushButton* m_random = nullptr;
    DateTimeTextField* m_date = nullptr;
    DateTimeTextField* m_time = nullptr;
    QPushButton* m_now = nullptr;
    CitySearchField* m_city = nullptr;
    QLabel* m_cityLine = nullptr;
    QLineEdit* m_longitude = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLineEdit* m_timeZone = nullptr;
    QLineEdit* m_dst = nullptr;
    QLabel* m_longitudeError = nullptr;
    QLabel* m_latitudeError = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email = nullptr;
    QPushButton* m_cast = nullptr;
    QWidget* m_busyCard = nullptr;
};

// Opens the dialog over `parent`, window-modal; it deletes itself when it closes.
ChartEntryDialog* showChartEntryDialog(
    QWidget* parent, std::shared_ptr<ChartRecord> chart, ChartEntryDialog::OnCast onCast, ChartEntryServices services);

} // namespace kelvora
