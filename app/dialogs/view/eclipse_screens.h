#pragma once

#include <optional>
#include <vector>

#include <QList>

#include "calculators/eclipse_search.h"
#include "charts/place.h"
#include "dialogs/view/astronomy_tool_frame.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvora {

class CitySearchField;

// Which of the three eclipse lists a screen shows.
enum class EclipseList { localSolar, lunar, globalSolar };

// A list of eclipses from a date: its count and (for the local list) the city as inputs, one card
// per eclipse. The list is searched again when an input changes; a library failure shows its
// message in place of the cards.
class EclipseListScreen : public AstronomyToolDialog {
    Q_OBJECT
public:
    explicit EclipseListScreen(EclipseList list, AstronomyToolEnvironment environment = {}, QWidget* parent = nullptr);

    EclipseList list() const { return m_list; }
    std::chrono::year_month_day startDate() const { return m_startDate; }
    int eclipseCount() const { return m_count; }
    const std::vector<LocalEclipseInfo>& localEclipses() const { return m_local; }
    const std::vector<EclipsePhases>& eclipses() const { return m_phases; }
    QPushButton* dateButton() const { return m_dateButton; }
    QLineEdit* countField() const { return m_countField; }
    CitySearchField* cityField() const { return m_cityField; }

    void chooseCity(const Place& place);

private:
    void chooseDate();
    void takeCount(const QString& text);
    void search();
    void showEclipseCards();

    EclipseList m_list;
    std::chrono::year_month_day m_startDate;
    int m_count = 5;
    std::optional<Place> m_city;
    std::vector<LocalEclipseInfo> m_local;
    std::vector<EclipsePhases> m_phases;
    QPushButton* m_dateButton = nullptr;
    QLineEdit* m_countField = nullptr;
    CitySearchField* m_cityField = nullptr;
};

} // namespace kelvora
