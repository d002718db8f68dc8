#pragma once

#include <array>
#include <functional>
#include <optional>

#include "dialogs/view/astronomy_tool_frame.h"
#include "kp/kp_transits.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvora {

// The moment a body (the ascendant, Sun to Ketu) next enters a chosen KP sub-sub division, picked
// by its four lords, from a date: now or a picked day's local midnight.
class TransitSearchTool : public AstronomyToolDialog {
    Q_OBJECT
public:
    // The entry of body into division `number` from a UTC instant; none: the body's transit
    // search with the user's settings.
    using Find = std::function<Moment(int body, Moment from, int number)>;

    explicit TransitSearchTool(AstronomyToolEnvironment environment = {}, Find find = {}, QWidget* parent = nullptr);

    // 13 for the ascendant, else 0 (Sun) to 8 (Ketu).
    int bodyIndex() const;
    const LocalDateTime& searchDate() const { return m_searchDate; }
    const TransitDivisionChoice& choice() const { return m_choice; }
    const std::optional<LocalDateTime>& nextTransitAt() const { return m_nextTransitAt; }

    void chooseLevel(int level, std::optional<int> value);
    void chooseDate();
    void calculateNextTransit();

    QComboBox* planetBox() const { return m_planet; }
    QComboBox* levelBox(int level) const { return m_levels.at(std::size_t(level)); }
    QPushButton* dateButton() const { return m_date; }
    QPushButton* calculateButton() const { return m_calculate; }
    QLabel* resultLabel() const { return m_result; }

private:
    void fillLevels();
    void showState();

    Find m_find;
    LocalDateTime m_searchDate;
    TransitDivisionChoice m_choice;
    std::optional<LocalDateTime> m_nextTransitAt;
    QComboBox* m_planet = nullptr;
    std::array<QComboBox*, 4> m_levels {};
    QPushButton* m_date = nullptr;
    QPushButton* m_now = nullptr;
    QPushButton* m_calculate = nullptr;
    QLabel* m_result = nullptr;
    bool m_filling = false;
};

// The transit settings of the user's settings, house cusps seen from the program's default place.
TransitSettings programTransitSettings(const AppSettings& settings);

} // namespace kelvora
