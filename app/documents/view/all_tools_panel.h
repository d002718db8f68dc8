#pragma once

#include <vector>

#include <QAbstractButton>
#include <QWidget>

class QLabel;

namespace kelvora {

class ScreenRegistry;

// One tool of the home screen: the key it is registered under, its icon and the key of its title.
struct HomeTool {
    QString key;
    QString icon; // a one-colour SVG resource
    QString titleKey;
};

// The tools in the order the home screen lists them.
const std::vector<HomeTool>& homeTools();

// A tool's card: its icon above its title, centred; a press opens the tool.
class ToolCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 100;
    static constexpr int kPadding = 12;
    static constexpr int kIconSize = 28;
    static constexpr int kIconGap = 8;

    ToolCard(const HomeTool& tool, QWidget* parent = nullptr);
    const QString& key() const { return m_key; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect titleRect(int width) const;

    QString m_key;
    QString m_iconResource;
    QIcon m_icon;
};

// The "all tools" block of the home screen: a heading over a grid of the registered tools'
// cards. The grid has floor(width / 140) columns, 2 to 6, cards 8 apart both ways.
class AllToolsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeadingSpace = 12;
    static constexpr int kGap = 8;

    explicit AllToolsPanel(ScreenRegistry& registry, QWidget* parent = nullptr);

    static int columnsFor(int width);
    static double cardWidthFor(int width);

    // The cards shown, in their order.
    QList<ToolCard*> cards() const;
    QLabel* heading() const { return m_heading; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // Places the cards for `width` and gives the height they take; only measures when not `apply`.
    int layOut(int width, bool apply) const;

    ScreenRegistry& m_registry;
    QLabel* m_heading;
    QList<ToolCard*> m_cards;
};

} // namespace kelvora
