#pragma once

#include <optional>

#include "calculators/astronomy_calculators.h"
#include "charts/place.h"
#include "dialogs/view/astronomy_tool_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {

class CitySearchField;

// A calculator of one clock reading: its date, time and "now" buttons. A picked time sets the
// hour and minute with second 0; what a picked day keeps is the calculator's own.
class ClockReadingCalculator : public AstronomyToolDialog {
    Q_OBJECT
public:
    const LocalDateTime& dateTime() const { return m_dateTime; }
    QPushButton* dateButton() const { return m_date; }
    QPushButton* timeButton() const { return m_time; }
    QPushButton* nowButton() const { return m_now; }

protected:
    ClockReadingCalculator(
        const QString& titleKey, const QString& helpTopic, AstronomyToolEnvironment environment, QWidget* parent);

    void addDateTimeNow();
    // Shows the reading on the buttons.
    void showDateTime();
    virtual LocalDateTime afterDatePick(const LocalDateTime& current, std::chrono::year_month_day picked) const = 0;
    virtual void recompute() = 0;

private:
    void chooseDate();
    void chooseTime();

    LocalDateTime m_dateTime;
    QPushButton* m_date = nullptr;
    QPushButton* m_time = nullptr;
    QPushButton* m_now = nullptr;
};

// The ayanamsa of a chosen kind at a chosen clock reading, taken as Universal Time.
class AyanamsaCalculator : public ClockReadingCalculator {
    Q_OBJECT
public:
    explicit AyanamsaCalculator(AstronomyToolEnvironment environment = {}, QWidget* parent = nullptr);

    const QString& kindName() const { return m_kindName; }
    QString valueText() const;
    QComboBox* kindBox() const { return m_kinds; }

    void setKindName(const QString& kindName);

protected:
    LocalDateTime afterDatePick(const LocalDateTime& current, std::chrono::year_month_day picked) const override;
    void recompute() override;

private:
    QString m_kindName = QStringLiteral("Krishnamurti");
    QComboBox* m_kinds = nullptr;
    QLabel* m_value = nullptr;
};

// A count of ghatis, palas and vipalas after the sunrise at a city on a date, as its clock time.
class GhatiCalculator : public AstronomyToolDialog {
    Q_OBJECT
public:
    explicit GhatiCalculator(AstronomyToolEnvironment environment = {}, QWidget* parent = nullptr);

    std::chrono::year_month_day date() const { return m_date; }
    const GhatiDuration& duration() const { return m_duration; }
    QString resultText() const;
    CitySearchField* cityField() const { return m_cityField; }
    QLineEdit* ghatiField() const { return m_ghati; }
    QPushButton* dateButton() const { return m_dateButton; }

    void chooseCity(const Place& place);

private:
    void chooseDate();
    void takeGhatiEdit(const QString& text);
    void recompute();

    std::optional<Place> m_city;
    std::chrono::year_month_day m_date;
    GhatiDuration m_duration;
    CitySearchField* m_cityField = nullptr;
    QPushButton* m_dateButton = nullptr;
    QLineEdit* m_ghati = nullptr;
    QLabel* m_result = nullptr;
};

// The local sidereal time at a city for a clock reading of that city.
class SiderealTimeCalculator : public ClockReadingCalculator {
    Q_OBJECT
public:
    explicit SiderealTimeCalculator(AstronomyToolEnvironment environment = {}, QWidget* parent = nullptr);

    QString resultText() const;
    CitySearchField* cityField() const { return m_cityField; }

    void chooseCity(const Place& place);

protected:
    LocalDateTime afterDatePick(const LocalDateTime& current, std::chrono::year_month_day picked) const override;
    void recompute() override;

private:
    std::optional<Place> m_city;
    CitySearchField* m_cityField = nullptr;
    QLabel* m_result = nullptr;
};

} // namespace kelvora
