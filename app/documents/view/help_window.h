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
};

class HelpResizeHandle;

// The help window: the searchable, grouped topic list beside (from 680 wide) or above the page of
// the current topic. It can be maximized, and resized by its edges and corners.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 1120;
    static constexpr int kInitialHeight = 800;
    static constexpr int kInset = 12;
    static constexpr int kSideBySideFrom = 680;
    static constexpr int kListWidth = 285;
    static constexpr int kListHeight = 130;

    HelpWindow(const QString& topic, HelpWindowParts parts = {}, QWidget* parent = nullptr);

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

    QLineEdit* searchField() const { return m_search; }
    HelpDocumentView* documentView() const { return m_document; }
    QToolButton* maximizeButton() const { return m_maximize; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* noMatchLabel() const { return m_noMatch; }
    QWidget* bodyWidget() const { return m_bodyArea; }
    QPushButton* topicRow(const QString& id) const { return m_rows.value(id); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize availableSize() const;
    void applyFrame();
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
};

// Shows the help window over `parent` at `topic` ("getting-started" when unknown) and gives it.
HelpWindow* showHelpWindow(
    QWidget* parent, const QString& topic = QStringLiteral("getting-started"), HelpWindowParts parts = {});

// Registers the help window as the target of every help button and the Help menu.
void installHelpWindow(ScreenRegistry& registry);

} // namespace kelvora
