#pragma once

#include <functional>

#include <QWidget>

class QVBoxLayout;

namespace kelvora {

class AllToolsPanel;
class RecentCharts;
class QuoteOfTheDayCard;
class ScreenRegistry;
class WelcomeCatalog;

// What the start actions run; an empty one does nothing. The cloud actions show only while sync
// is ready and are disabled while it is busy.
struct HomeActions {
    std::function<void()> newChart;
    std::function<void()> openChart;
    std::function<void()> quickChart;
    std::function<void()> randomHorary;
    std::function<void(const QString& path)> openRecent;
    std::function<bool()> syncReady; // none: not ready
    std::function<bool()> syncBusy; // none: idle
    std::function<void()> openCloud;
    std::function<void()> bulkImport;
    ScreenRegistry* tools = nullptr; // opens the tool cards; none: the program's registry
    WelcomeCatalog* quotes = nullptr; // the quote of the day; none: the program's catalog
};

// The home screen's panel: the logo and title, the start actions, and the recent charts, newest
// first, each name a link to its file; under them the cards of every registered tool.
class HomePanel : public QWidget {
    Q_OBJECT
public:
    HomePanel(RecentCharts& recent, HomeActions actions, QWidget* parent = nullptr);
    void rebuild();
    AllToolsPanel* toolsPanel() const { return m_tools; }

private:
    QWidget* actionRow(const QString& objectName, const QString& icon, const QString& key,
        const std::function<void()>& run, bool enabled = true);

    RecentCharts& m_recent;
    HomeActions m_actions;
    QVBoxLayout* m_start;
    QVBoxLayout* m_recentColumn;
    AllToolsPanel* m_tools;
};

// The home screen: the panel, scrolling when it does not fit, the quote card's place, and the
// version at the bottom right (empty while unknown).
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    HomeScreen(RecentCharts& recent, HomeActions actions, QString version, QWidget* parent = nullptr);
    HomePanel* panel() const { return m_panel; }
    QuoteOfTheDayCard* quoteCard() const { return m_quote; }
    void rebuild();

private:
    HomePanel* m_panel;
    QuoteOfTheDayCard* m_quote;
};

} // namespace kelvora
