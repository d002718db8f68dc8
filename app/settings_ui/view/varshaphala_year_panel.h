#pragma once

#include <functional>

#include "settings_ui/view/quick_panels.h"

class QLineEdit;

namespace kelvora {

// The tool bar's "varshphalYear" panel: the year of the active chart's annual chart, applied with
// OK or Enter. -1 is a chart whose year was never chosen.
class VarshaphalaYearPanel : public QuickPanel {
    Q_OBJECT
public:
    VarshaphalaYearPanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent = nullptr);
    QLineEdit* yearField() const { return m_year; }
    // Stores a whole number (any sign, no range) in the chart, refreshes its views and closes;
    // false, changing nothing, for any other text.
    bool apply();
    // Whether the field is marked as holding a refused text (until the next edit).
    bool yearMarkedInvalid() const { return m_invalid; }

private:
    void markYearInvalid(bool invalid);

    QuickPanelServices m_services;
    QLineEdit* m_year;
    bool m_invalid = false;
};

} // namespace kelvora
