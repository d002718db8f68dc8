#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "documents/document_tabs.h"
#include "documents/view/document_tab_colors.h"

class QMenu;
class QPropertyAnimation;
class QToolButton;

namespace kelvora {

class OpenDocuments;

// The painted row of document tabs, scrolled horizontally; the strip around it owns its state.
class DocumentTabRow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal scrollOffset READ scrollOffset WRITE setScrollOffset)
public:
    static constexpr int kHeight = 34;
    static constexpr int kPadding = 14;
    static constexpr int kMinimumWidth = 160;
    static constexpr int kMaximumWidth = 240;

    explicit DocumentTabRow(QWidget* parent = nullptr);

    // The tabs to draw, their colours, and what a click, a close and the accessibility tree do.
    void setTabs(QList<DocumentTab> tabs);
    void setColors(const DocumentTabStripColors& colors);
    const QList<DocumentTab>& tabs() const { return m_tabs; }

    qreal scrollOffset() const { return m_offset; }
    void setScrollOffset(qreal offset);
    qreal maxScrollOffset() const;
    qreal contentWidth() const;

    // In row coordinates, scrolled: where a tab and its close button are drawn.
    QRectF tabRect(int index) const;
    QRectF closeButtonRect(int index) const;
    // The matchmaking role's face, whose tooltip names the role.
    QRectF faceIconRect(int index) const;
    // Whether the tab shows its close button: active or hovered.
    bool showsCloseButton(int index) const;
    int tabAt(const QPointF& point) const;
    int hoveredTab() const;

Q_SIGNALS:
    void selectRequested(const std::shared_ptr<OpenDocument>& document);
    void closeRequested(const std::shared_ptr<OpenDocument>& document);
    // The row's width or its tabs' widths changed.
    void scrollMetricsChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont(bool active) const;
    void setHovered(const OpenDocument* document);

    QList<DocumentTab> m_tabs;
    QList<qreal> m_starts; // unscrolled
    QList<qreal> m_widths;
    DocumentTabStripColors m_colors;
    qreal m_offset = 0.0;
    const OpenDocument* m_hovered = nullptr;
    const OpenDocument* m_closePressed = nullptr;
    QPointF m_pointer {-1, -1}; // where the pointer hovers, for the close button's shade
};

// The bar of open chart documents over the main window's body: the tabs, the list of all
// documents while the tabs overflow, and the new chart button. Hidden while no document is open.
// Rebuilt when the active chart, the documents' revision, the view-refresh switch, the
// matchmaking pair or the application theme change.
class DocumentTabStrip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int barHeight READ barHeight WRITE setBarHeight)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
public:
    static constexpr int kRevealMilliseconds = 160;
    // A change of the bar's height (shown or gone) or colour is eased over this time.
    static constexpr int kBarMilliseconds = 200;

    DocumentTabStrip(OpenDocuments& documents, ThemeColorSource themeColor, QWidget* parent = nullptr);

    void rebuild();
    // Updates the overflow and, with `scroll`, brings the active tab into view.
    void revealActiveTab(bool scroll);

    DocumentTabRow* row() const { return m_row; }
    QToolButton* listButton() const { return m_listButton; }
    QToolButton* newChartButton() const { return m_newChart; }
    bool tabsOverflow() const { return m_overflow; }
    QPropertyAnimation* scrollAnimation() const { return m_animation; }
    QPropertyAnimation* barHeightAnimation() const { return m_heightAnimation; }
    QPropertyAnimation* barColorAnimation() const { return m_colorAnimation; }
    int barHeight() const { return m_barHeight; }
    void setBarHeight(int height);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& color);
    // The list button's menu: one entry per document in tab order, the active one checked.
    QMenu* documentsMenu();
    // A tab's close action; the save prompt is asked once however often it is requested.
    void closeTab(const std::shared_ptr<OpenDocument>& document);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setOwnPalette(const QPalette& palette);
    void revealAfterFrame(bool scroll);
    void animateBar(int height, const QColor& color);

    OpenDocuments& m_documents;
    ThemeColorSource m_themeColor;
    DocumentTabRow* m_row;
    QToolButton* m_listButton;
    QToolButton* m_newChart;
    QPointer<QMenu> m_menu;
    QPropertyAnimation* m_animation;
    QPropertyAnimation* m_heightAnimation;
    QPropertyAnimation* m_colorAnimation;
    int m_barHeight = 0;
    int m_targetHeight = -1;
    QColor m_barColor;
    QColor m_targetColor;
    TabCloser m_closer;
    QString m_signature;
    bool m_overflow = false;
    bool m_settingPalette = false;
};

// Puts a tab strip for the documents into `place` (the main screen's slot for it).
DocumentTabStrip* placeDocumentTabStrip(QWidget* place, OpenDocuments& documents, ThemeColorSource themeColor);

} // namespace kelvora
