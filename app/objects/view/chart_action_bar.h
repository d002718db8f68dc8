#pragma once

#include <functional>

#include <QIcon>
#include <QWidget>

class QToolButton;

namespace kelvora {

// What the chart view gives the bar, and the application actions it calls.
struct ChartActions {
    bool hasUnsavedChanges = false;
    std::function<void()> save; // saves the chart
    std::function<void()> modify;
    // Opens the print layouts dialog once the controller loaded; none: the program's registered
    // "printLayouts" screen over the bar's window.
    std::function<void()> printLayouts;
    std::function<void()> print;
    std::function<void()> help; // the "getting-started" topic
    std::function<void()> close; // closes the chart
    std::function<void()> afterAction; // after a save or a close
};

// An icon button at least 48 by 48 with the translation of `labelKey` as tooltip, following the
// language; disabled without an action. The icon is drawn in `iconColour`, or the theme's
// foreground at 87 % opacity.
QToolButton* actionBarButton(QWidget* parent, bool enabled, const QIcon& icon, std::function<void()> action,
    const QString& labelKey, const QColor& iconColour = QColor());

// The row of chart actions above a chart's page, aligned to the right, 4 apart: save (only with
// unsaved changes, then in the accent colour), modify, print layouts, print, help and close.
class ChartActionBar : public QWidget {
    Q_OBJECT
public:
    explicit ChartActionBar(ChartActions actions, QWidget* parent = nullptr);
    QToolButton* button(const QString& name) const; // "save", "modify", "printLayouts", "print", "help", "close"

private:
    ChartActions m_actions;
};

// An icon tinted in one colour.
QIcon tintedIcon(const QIcon& icon, const QColor& colour, int size);

} // namespace kelvora
