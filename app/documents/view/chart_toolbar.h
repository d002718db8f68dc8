#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;

namespace kelvora {

class ToolPanelHost;
class ToolbarPanelLayer;

// One tool of the chart toolbar: a button that opens a small panel.
struct ToolbarEntry {
    QString key; // names the button ("tool_" + key) and the panel's card ("toolPanel_" + key)
    QString icon; // a Material icon name; `image` instead when given
    QString image;
    QString label; // also the tooltip
    bool visible = true;
    int order = 999; // smaller first among the primary entries
    // Fills the host given with the panel's content; an opener that leaves it empty shows
    // nothing in it (a tool with a window of its own).
    std::function<void(ToolPanelHost& host)> panel;
};

// The indices of the visible entries, in list order.
std::vector<int> visibleToolbarEntries(const std::vector<ToolbarEntry>& entries);
// The first `primaryCount` visible entries by order, equal orders in list order.
std::vector<int> primaryToolbarEntries(const std::vector<ToolbarEntry>& entries, int primaryCount);
// The visible entries that are not primary, in list order.
std::vector<int> overflowToolbarEntries(const std::vector<ToolbarEntry>& entries, int primaryCount);

// The panel colour of the theme, and its shadow colour: opaque black, as no scheme names one.
QColor themePanelColor(const QWidget* context);
QColor themeShadowColor(const QWidget* context);

// Whether `widget` is the layer over the window that holds a toolbar popup or sheet.
bool isToolbarPanelLayer(const QWidget* widget);

// The row of chart tools: in a window narrower than 700 the primary entries and a "more" button
// for the rest, each opened in a sheet from the bottom; from 700 every visible entry, opened in
// a popup under its button. One popup at a time; it goes with the toolbar.
class ChartToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFromWidth = 700;
    static constexpr int kMoreDelayMs = 100;
    static constexpr int kPopupGap = 4;
    static constexpr int kPopupEdgeMargin = 8;

    explicit ChartToolbar(QWidget* parent = nullptr);
    ~ChartToolbar() override;

    void setEntries(std::vector<ToolbarEntry> entries, int primaryCount);
    const std::vector<ToolbarEntry>& entries() const { return m_entries; }
    // The entry buttons shown, in their order; the more button is apart.
    const QList<QToolButton*>& buttons() const { return m_buttons; }
    QToolButton* moreButton() const { return m_more; }
    bool narrow() const;

    // Opens the entry of `key`: its popup in a wide window, its sheet in a narrow one.
    void openEntry(const QString& key);
    void closePopup();
    // The host of the open popup or sheet; none when none is open.
    ToolPanelHost* openPanel() const;
    bool popupShown() const;
    int hiddenCount() const { return m_hiddenCount; }
    void runWithPanelHidden(const std::function<void()>& action);

    // The menu of the entries that did not fit, at the top right of the window; a choice opens
    // 100 ms later while the toolbar is still shown.
    void showToolOverflowMenu();
    QMenu* overflowMenu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // The popup under the entry's button, or its sheet from the bottom.
    void openInLayer(int index, bool sheet);
    int indexOf(const QString& key) const;
    QWidget* overlay() const;
    void followWindow();

    std::vector<ToolbarEntry> m_entries;
    int m_primaryCount = 2;
    bool m_builtNarrow = false;
    bool m_built = false;
    QList<QToolButton*> m_buttons;
    QToolButton* m_more = nullptr;
    QPointer<QMenu> m_menu;
    QPointer<ToolbarPanelLayer> m_open;
    QPointer<QWidget> m_watchedWindow;
    int m_hiddenCount = 0;
};

} // namespace kelvora
