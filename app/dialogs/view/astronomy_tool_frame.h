#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QDialog>
#include <QList>
#include <QString>

#include "charts/date_time_fields.h"
#include "charts/ephemeris.h"
#include "charts/place.h"
#include "common/moment.h"
#include "dialogs/place_search.h"
#include "tools_ui/view/date_time_text_field.h"

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvora {

struct AppSettings;
class CitySearchField;

// What the astronomy tools read of the program; tests give their own.
struct AstronomyToolEnvironment {
    const AppSettings* settings = nullptr; // none: the process-wide record, read at each computation
    DateTimePickers pickers = DateTimePickers::dialogs();
    std::function<LocalDateTime()> now; // the computer's clock when empty
    PlaceSearch search; // the city fields' search; none offers nothing
    std::optional<Place> defaultCity; // the ghati calculator's first city
    std::function<GeoPosition()> defaultPlace; // rising and setting; the program's default place when empty
    std::optional<bool> large; // none: `isLargeLayout()`
};

// The frame of the astronomy tools: on a large layout a dialog holding a panel of a fixed width
// (the inputs in captioned rows, a "close" button at the end), otherwise the compact column in a
// sheet (captions above their controls). Both start with the title, its help button and a close
// icon. Subclasses fill `body()` and compute when an input changes, never while painting.
class AstronomyToolDialog : public QDialog {
    Q_OBJECT
public:
    AstronomyToolDialog(const QString& titleKey, const QString& helpTopic, int largeWidth,
        AstronomyToolEnvironment environment, QWidget* parent);

    bool large() const { return m_large; }
    const AppSettings& settings() const;
    const AstronomyToolEnvironment& environment() const { return m_environment; }
    LocalDateTime now() const;

    // The result cards shown, in order, and the failure shown in their place (empty without one).
    QList<QFrame*> cards() const;
    QString failureText() const;

protected:
    QVBoxLayout* body() const { return m_body; }
    // Controls with their captions: in one row on a large layout ("caption:" before each), else
    // stacked with each caption above its control.
    void addCaptioned(const std::vector<std::pair<QString, QWidget*>>& controls);
    // The result under its caption (bold) on a compact layout, after "caption:" on a large one.
    void addResult(const QString& captionKey, QLabel* result);
    // A button that shows a date ("dd/MM/yyyy") or a time ("HH:mm:ss").
    QPushButton* addButton(const QString& objectName);
    // The compact layout's full-width "calculate" button; none on a large one.
    void addCalculateButton(const std::function<void()>& calculate);
    // Ends the frame: the "close" text button on a large layout.
    void finish();

    // The line of a failure's message, hidden while there is none, and the scrolling list of cards
    // below it, which `showCards` fills.
    void addFailureLine();
    void addCardList(int minimumHeight);
    void showFailure(const QString& message);
    void showCards(const std::vector<QFrame*>& made);

    // The calendar over `range` from `initial`; none when closed without a choice.
    std::optional<std::chrono::year_month_day> pickDate(DatePickerRange range, std::chrono::year_month_day initial);
    std::optional<ClockTime> pickTime(ClockTime initial);

    // A city field of the places search with the state and country of the chosen city below it.
    CitySearchField* makeCityField(const std::function<void(const Place&)>& chosen);
    QWidget* cityBlock() const { return m_cityBlock; }
    void showCityRegion(const std::optional<Place>& place);

private:
    AstronomyToolEnvironment m_environment;
    bool m_large;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_cityBlock = nullptr;
    QLabel* m_cityRegion = nullptr;
    QLabel* m_failure = nullptr;
    QWidget* m_cardArea = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
};

// A result card: the heading in bold over rows of "label:" and value, the labels in a column of
// `labelWidth`. Rows keep their order; the value labels are named after their label keys.
QFrame* resultCard(const QString& heading, const std::vector<std::pair<QString, QString>>& rows, int labelWidth,
    QWidget* parent = nullptr);

} // namespace kelvora
