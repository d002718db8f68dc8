#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPointer>

#include "documents/help_pages.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

namespace kelvora {

class HelpDocumentView;
class ScreenRegistry;

// Where the help window reads its pages and how much room it has.
struct HelpWindowParts {
    QString assetRoot = QStringLiteral(":/assets");
    HelpPageReader read = readHelpAsset;
    // The screen's area less its insets; none: the available area of the parent's screen.
    std::function<QSize()> availableArea;
    // Fills the header's empty place for the manual link (its layout is an empty row).
    std::function<void(QWidget* place)> fillManualPlace;
};

class HelpResizeHandle;
class HelpBarrier;

// The help window: the searchable, grouped topic list beside (from 680 wide) or above the page of
// the current topic. It can be maximized, and resized by its edges and corners. Over a parent it
// covers the parent's window with a barrier, so that the window takes no input while help is open
// and a click outside the help window closes it (a Qt-modal window would get no click at all).
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 1120;
    static constexpr int kInitialHeight = 800;
    static constexpr int kInset = 12;
    static constexpr int kSideBySideFrom = 680;
    static constexpr int kListWidth = 285;
    static constexpr int kListHeight = 130;
    static constexpr int kCornerRadius = 24;
    static constexpr int kInsetAnimationMs = 100;

    HelpWindow(const QString& topic, HelpWindowParts parts = {}, QWidget* parent = nullptr);
    ~HelpWindow() override;

    const QString& currentTopic() const { return m_current; }
    bool maximized() const { return m_maximized; }
    QSize storedSize() const { return m_size; }
    const std::optional<QHash<QString, QString>>& pages() const { return m_pages; }
    QString errorText() const { return m_error; }

    // Reads every page again; the error stays until a read of all succeeds.
    void loadHelpTopics();
    void selectHelpTopic(const QString& id);
    void followHelpLink(const QString& target);
    void setMaximized(bool maximized);
    // Applies a drag of the handle (dx, dy) by `delta`.
    void dragHandle(int dx, int dy, QPoint delta);
    // The ids whose rows show, in list order.
    QStringList visibleTopics() const;
    bool listBesidePage() const;
    // The opening inset, or a change between maximized and restored, is still moving.
    bool frameAnimating() const;
    int cornerRadius() const { return m_maximized ? 0 : kCornerRadius; }
    QWidget* barrier() const;

    QLineEdit* searchField() const { return m_search; }
    HelpDocumentView* documentView() const { return m_document; }
    QToolButton* maximizeButton() const { return m_maximize; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* noMatchLabel() const { return m_noMatch; }
    QWidget* bodyWidget() const { return m_bodyArea; }
    QPushButton* topicRow(const QString& id) const { return m_rows.value(id); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize availableSize() const;
    QRect frameRect() const;
    void applyFrame(bool animated = false);
    void moveFrame(const QRect& from, const QRect& to);
    void filterList();
    void showPage();
    void placeHandles();
    void followBodyWidth(int width);

    HelpWindowParts m_parts;
    QString m_current;
    bool m_maximized = false;
    QSize m_size {kInitialWidth, kInitialHeight};
    std::optional<QHash<QString, QString>> m_pages;
    QString m_error;
    QLabel* m_title;
    QToolButton* m_maximize;
    QLineEdit* m_search;
    QStackedWidget* m_body;
    QLabel* m_errorLabel;
    QWidget* m_bodyArea;
    QBoxLayout* m_split;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
    QLabel* m_noMatch;
    QMap<QString, QLabel*> m_groupLabels;
    QHash<QString, QPushButton*> m_rows;
    QWidget* m_divider;
    HelpDocumentView* m_document;
    QList<HelpResizeHandle*> m_handles;
    QVariantAnimation* m_inset;
    QBoxLayout* m_column;
    QPointer<HelpBarrier> m_barrier;
    bool m_opened = false;
};

// Shows the help window over `parent` at `topic` ("getting-started" when unknown) and gives it.
HelpWindow* showHelpWindow(
    QWidget* parent, const QString& topic = QStringLiteral("getting-started"), HelpWindowParts parts = {});

// Registers the help window as the target of every help button and the Help menu.
void installHelpWindow(ScreenRegistry& registry, HelpWindowParts parts = {});

} // namespace kelvora
