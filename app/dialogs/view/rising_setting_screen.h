#pragma once

#include <vector>

#include "calculators/rising_setting.h"
#include "dialogs/view/astronomy_tool_frame.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace kelvora {

// The next rising and setting of seven bodies at the default place from a chosen date: a table
// on a large layout, a card per body otherwise. "—" stands for an event that does not happen.
class RisingSettingScreen : public AstronomyToolDialog {
    Q_OBJECT
public:
    explicit RisingSettingScreen(AstronomyToolEnvironment environment = {}, QWidget* parent = nullptr);

    std::chrono::year_month_day startDate() const { return m_startDate; }
    const std::vector<RiseSetInfo>& rows() const { return m_rows; }
    // The texts of a row as shown: body, rising, its degree, setting, its degree, akas.
    QStringList rowTexts(int row) const;
    QPushButton* dateButton() const { return m_dateButton; }

    // Computes again from the date, the settings and the default place as they are now.
    void recompute();

private:
    void chooseDate();

    std::chrono::year_month_day m_startDate;
    std::vector<RiseSetInfo> m_rows;
    std::vector<QStringList> m_texts;
    QPushButton* m_dateButton = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace kelvora
