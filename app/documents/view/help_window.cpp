/*
 * Builds the frameless help dialog, the eight handles that resize it and the barrier that dims the
 * parent's window while help is open. The constructor makes every topic row once; from then on
 * search only shows and hides rows, and picking a row or following a link changes m_current and
 * renders that page again. Size changes from dragging or maximizing go through applyFrame, which
 * asks frameRect for the target and either sets it at once or animates to it. The stored size
 * m_size and the flag m_maximized drive that geometry, so they must be updated before applyFrame
 * runs. Page texts arrive through loadHelpTopics, which also decides whether the body or the error
 * pane is in front.
 */
#include "documents/view/help_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVariantAnimation>

#include "common/help_topics.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/screen_registry.h"
#include "documents/view/help_document_view.h"

namespace kelvora {

// A strip on an edge or a square on a corner of the help window that resizes it when dragged.
class HelpResizeHandle : public QWidget {
public:
    // Thickness of the edge strips. The strips begin and end kCorner away from the window's
    // corners, so they do not overlap the corner squares.
    static constexpr int kEdge = 12;
    static constexpr int kCorner = 28;

    // dx and dy are -1, 0 or 1 and name the side the handle sits on: (1, 0) is the right edge,
    // (-1, -1) the top left corner. The pair (0, 0) has no meaning here.
    HelpResizeHandle(HelpWindow& window, int dx, int dy)
        : QWidget(&window)
        , m_window(window)
        , m_dx(dx)
        , m_dy(dy)
    {
        setObjectName(QStringLiteral("help-resize-%1-%2").arg(dx).arg(dy));
        if (dy == 0) {
            setCursor(Qt::SizeHorCursor);
        } else if (dx == 0) {
            setCursor(Qt::SizeVerCursor);
        } else {
            // Equal signs are the top left and bottom right corners, which share the "\" diagonal;
            // the other two corners share "/".
            setCursor(dx == dy ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        }
        if (dx == 1 && dy == 1) {
            setToolTip(QStringLiteral("Drag to resize help"));
            auto* icon = new QLabel(this);
            icon->setPixmap(materialIcon(QStringLiteral("drag_handle"), palette().color(QPalette::PlaceholderText), 16)
                                .pixmap(16, 16));
            // The 16 pixel icon starts at 28 - 18 = 10 in both directions and so ends 2 pixels
            // short of the corner.
            icon->setGeometry(kCorner - 18, kCorner - 18, 16, 16);
            // Without this the label would be the widget under the mouse, and a press on the icon
            // would not go straight to the handle.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    int dx() const { return m_dx; }
    int dy() const { return m_dy; }

    // Lays itself along its edge or into its corner of a window `size` large.
    void place(QSize size)
    {
        const int w = size.width();
        const int h = size.height();
        // In a window of 1120 x 800 the right edge (1, 0) gets x = 1120 - 12 = 1108, y = 28, width
        // 12 and height 800 - 56 = 744. The bottom right corner (1, 1) gets x = 1092, y = 772 and
        // 28 x 28.
        const int x = m_dx < 0 ? 0 : (m_dx > 0 ? w - (m_dy == 0 ? kEdge : kCorner) : kCorner);
        const int y = m_dy < 0 ? 0 : (m_dy > 0 ? h - (m_dx == 0 ? kEdge : kCorner) : kCorner);
        const int width = m_dx == 0 ? w - 2 * kCorner : (m_dy == 0 ? kEdge : kCorner);
        const int height = m_dy == 0 ? h - 2 * kCorner : (m_dx == 0 ? kEdge : kCorner);
        // A window under 56 pixels in one direction would give its strips a negative length, so
        // they shrink to nothing instead.
        setGeometry(x, y, std::max(width, 0), std::max(height, 0));
        // Handles are siblings of the header and body and lie over them, so they must be on top to
        // receive the mouse.
        raise();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Global coordinates are needed because the handle moves with the window during the drag;
        // positions relative to the handle would shift under the mouse.
        m_last = event->globalPosition().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        // Passes on only the step since the last event. The window adds up the steps in its stored
        // size, so m_last has to advance with each move.
        m_window.dragHandle(m_dx, m_dy, at - m_last);
        m_last = at;
        event->accept();
    }

private:
    HelpWindow& m_window;
    int m_dx;
    int m_dy;
    QPoint m_last;
};

// Lies over the whole window below the help window: dims it, takes its input, and closes help on
// a press.
class HelpBarrier : public QWidget {
public:
    // The barrier is a child of the window it covers, not of the help window, so HelpWindow has to
    // show, hide and delete it.
    HelpBarrier(QWidget* window, HelpWindow& help)
        : QWidget(window)
        , m_help(help)
    {
        setObjectName(QStringLiteral("help-barrier"));
        // A child widget does not follow its parent's size by itself, so the filter watches the
        // window for resizes and eventFilter copies the new size.
        window->installEventFilter(this);
        setGeometry(window->rect());
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        m_help.reject();
    }
    // Accepting these events, here and below, keeps Qt from handing them on to the covered window,
    // which is the parent widget.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    HelpWindow& m_help;
};

namespace {

constexpr char kNoMatch[] = "No matching topics. Try another word.";

QLabel* styledLabel(const QString& text, int pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from detecting markup in a label, so characters such as "<" show as they
    // are.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

QToolButton* headerButton(const QString& icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(22, 22));
    button->setIcon(materialIcon(icon, parent->palette().color(QPalette::ButtonText), 22));
    button->setToolTip(tooltip);
    return button;
}

} // namespace

// An unknown topic falls back to "getting-started" here, so m_current starts on an id with a
// title. Frame, filter and page are set up at the very end, once the widgets they touch exist.
HelpWindow::HelpWindow(const QString& topic, HelpWindowParts parts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_parts(std::move(parts))
    , m_current(helpTopicTitle(topic) ? topic : QStringLiteral("getting-started"))
    , m_inset(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("help-window"));
    // The rounded corners are cut by a mask; outside it the window is see-through where the
    // platform composes windows.
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent) {
        m_barrier = new HelpBarrier(parent->window(), *this);
    }
    m_inset->setDuration(kInsetAnimationMs);
    m_inset->setEasingCurve(QEasingCurve::OutCubic);
    // Setting the start or end value of a stopped animation can also emit valueChanged. The state
    // check keeps such values from moving the window.
    connect(m_inset, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_inset->state() == QAbstractAnimation::Running) {
            setGeometry(value.toRect());
        }
    });
    auto* column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(0, 0, 0, kCornerRadius / 2);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 16, 12, 16);
    header->setSpacing(10);
    auto* book = new QLabel(this);
    book->setPixmap(materialIcon(QStringLiteral("menu_book"), palette().color(QPalette::Highlight), 28).pixmap(28, 28));
    header->addWidget(book);
    m_title = styledLabel(
        QStringLiteral("Kelvora Vantel Help · ") + deviceKindName(deviceForm()), 19, QFont::ExtraBold, this);
    m_title->setObjectName(QStringLiteral("helpTitle"));
    header->addWidget(m_title, 1);
    // The manual download of the updater takes this place once it registers.
    auto* manual = new QWidget(this);
    manual->setObjectName(QStringLiteral("helpManualPlace"));
    new QHBoxLayout(manual);
    manual->layout()->setContentsMargins(0, 0, 0, 0);
    header->addWidget(manual);
    // The callback runs in the middle of construction: the search field, topic list and page view
    // do not exist yet, so it should only fill the widget it is given.
    if (m_parts.fillManualPlace) {
        m_parts.fillManualPlace(manual);
    }
    m_maximize = headerButton(QStringLiteral("fullscreen"), QStringLiteral("Maximize help window"), this);
    m_maximize->setObjectName(QStringLiteral("help-maximize"));
    connect(m_maximize, &QToolButton::clicked, this, [this] { setMaximized(!m_maximized); });
    header->addWidget(m_maximize);
    auto* close = headerButton(QStringLiteral("close"), QStringLiteral("Close help"), this);
    close->setObjectName(QStringLiteral("helpClose"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(QStringLiteral("What would you like to learn?"));
    m_search->addAction(materialIcon(QStringLiteral("search"), palette().color(QPalette::PlaceholderText), 20),
        QLineEdit::LeadingPosition);
    QAction* clear
        = m_search->addAction(materialIcon(QStringLiteral("close"), palette().color(QPalette::PlaceholderText), 20),
            QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("Clear search"));
    clear->setObjectName(QStringLiteral("helpClearSearch"));
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 14px; padding: 8px; "
                                           "background: palette(alternate-base); }"));
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::filterList);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(22, 0, 22, 8);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("helpBody"));
    auto* errorPane = new QWidget(m_body);
    auto* errorColumn = new QVBoxLayout(errorPane);
    errorColumn->addStretch(1);
    m_errorLabel = new QLabel(errorPane);
    m_errorLabel->setObjectName(QStringLiteral("helpError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(m_errorLabel);
    auto* retry = new QPushButton(QStringLiteral("Retry"), errorPane);
    retry->setObjectName(QStringLiteral("helpRetry"));
    connect(retry, &QPushButton::clicked, this, &HelpWindow::loadHelpTopics);
    errorColumn->addWidget(retry, 0, Qt::AlignCenter);
    errorColumn->addStretch(1);
    // The order in the stack matters: the error pane is index 0 and the body index 1, and
    // loadHelpTopics switches by these numbers.
    m_body->addWidget(errorPane);

    m_bodyArea = new QWidget(m_body);
    m_bodyArea->setObjectName(QStringLiteral("helpContent"));
    // The split depends on the width of the body, not of the dialog, so its resize events are
    // watched in eventFilter.
    m_bodyArea->installEventFilter(this);
    m_split = new QBoxLayout(QBoxLayout::LeftToRight, m_bodyArea);
    m_split->setContentsMargins(0, 0, 0, 0);
    m_split->setSpacing(0);
    auto* listScroll = new QScrollArea(m_bodyArea);
    listScroll->setObjectName(QStringLiteral("helpTopicList"));
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = listScroll;
    auto* listInner = new QWidget(listScroll);
    m_listColumn = new QVBoxLayout(listInner);
    m_listColumn->setContentsMargins(12, 4, 12, 12);
    m_listColumn->setSpacing(2);
    QString group;
    for (const QString& id : helpTopicList({}, {})) {
        // A heading is added whenever the group differs from that of the topic before. The list
        // must therefore keep the topics of a group together: a group that came back later would
        // get a second heading and replace the first in m_groupLabels.
        if (helpTopicGroup(id) != group) {
            group = helpTopicGroup(id);
            QLabel* heading = styledLabel(group, 10, QFont::ExtraBold, listInner);
            QFont font = heading->font();
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
            heading->setFont(font);
            heading->setContentsMargins(8, 12, 0, 4);
            heading->setObjectName(QStringLiteral("helpGroup"));
            m_listColumn->addWidget(heading);
            m_groupLabels.insert(group, heading);
        }
        auto* row = new QPushButton(materialIcon(helpTopicIcon(id), palette().color(QPalette::ButtonText), 20),
            helpTopicTitle(id).value_or(id), listInner);
        row->setObjectName(QStringLiteral("helpTopic-") + id);
        row->setIconSize(QSize(20, 20));
        row->setFlat(true);
        row->setCheckable(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border-radius: 12px; }"
                                          "QPushButton:checked { background: palette(highlight); "
                                          "color: palette(highlighted-text); }"));
        // The id is captured by copy because the loop's reference ends long before a click. A
        // click also toggles the checkable row; selectHelpTopic then sets the checks from
        // m_current, so clicking the current topic leaves it checked.
        connect(row, &QPushButton::clicked, this, [this, id] { selectHelpTopic(id); });
        m_listColumn->addWidget(row);
        m_rows.insert(id, row);
    }
    m_noMatch = new QLabel(QString::fromLatin1(kNoMatch), listInner);
    m_noMatch->setObjectName(QStringLiteral("helpNoMatch"));
    m_noMatch->setWordWrap(true);
    m_noMatch->hide();
    m_listColumn->addWidget(m_noMatch);
    m_listColumn->addStretch(1);
    listScroll->setWidget(listInner);
    m_split->addWidget(m_list);
    auto* divider = new QFrame(m_bodyArea);
    divider->setObjectName(QStringLiteral("helpDivider"));
    m_divider = divider;
    m_split->addWidget(m_divider);

    auto* pageSide = new QWidget(m_bodyArea);
    auto* pageRow = new QHBoxLayout(pageSide);
    pageRow->setContentsMargins(0, 0, 0, 0);
    m_document = new HelpDocumentView(pageSide);
    m_document->setMaximumWidth(HelpDocumentView::kMaximumWidth);
    connect(m_document, &HelpDocumentView::linkFollowed, this, &HelpWindow::followHelpLink);
    // Centred: the margins take what the page leaves beyond its widest.
    pageRow->addStretch(1);
    // At 1000 against 1 the page takes nearly all the width until it reaches its 840 maximum. With
    // 1114 pixels available, the remaining 274 are split into 137 on each side.
    pageRow->addWidget(m_document, 1000);
    pageRow->addStretch(1);
    m_split->addWidget(pageSide, 1);
    m_body->addWidget(m_bodyArea);
    column->addWidget(m_body, 1);

    for (const auto& [dx, dy] : std::initializer_list<std::pair<int, int>> {
             {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}) {
        m_handles << new HelpResizeHandle(*this, dx, dy);
    }
    // The first arrangement must be set explicitly. The split already starts as left to right, so
    // eventFilter would see no change in a wide body and the list and divider would never get
    // their sizes.
    followBodyWidth(kInitialWidth);
    applyFrame();
    loadHelpTopics();
}

// The largest size the window may take. Restored, it keeps 12 pixels free on each side, so an area
// of 1920 x 1040 gives 1896 x 1016; maximized, it may use the whole area. The result is never
// negative, which the clamp in frameRect relies on.
QSize HelpWindow::availableSize() const
{
    QSize area;
    if (m_parts.availableArea) {
        area = m_parts.availableArea();
    } else {
        const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
        area = on ? on->availableGeometry().size() : QSize(kInitialWidth, kInitialHeight);
    }
    const int inset = m_maximized ? 0 : kInset;
    return {std::max(area.width() - 2 * inset, 0), std::max(area.height() - 2 * inset, 0)};
}

HelpWindow::~HelpWindow()
{
    // The barrier belongs to the parent's window and may already have gone with it. The QPointer
    // is null in that case, and deleting null does nothing.
    delete m_barrier;
}

QWidget* HelpWindow::barrier() const
{
    return m_barrier;
}

bool HelpWindow::frameAnimating() const
{
    return m_inset->state() == QAbstractAnimation::Running;
}

// Where the window goes: its size limited to the room, centred where it stands once shown, else
// over the parent's window.
QRect HelpWindow::frameRect() const
{
    const QSize available = availableSize();
    // Only the shown size is limited, m_size stays as it is. With 1000 x 744 available, a stored
    // 1120 x 800 shows as 1000 x 744 and comes back in full when there is room.
    const QSize size = m_maximized
        ? available
        : QSize(std::clamp(m_size.width(), 0, available.width()), std::clamp(m_size.height(), 0, available.height()));
    QPoint centre = geometry().center();
    if (frameAnimating()) {
        // During an animation the current geometry is only a step on the way, so the centre comes
        // from where the move will end. A second change in mid-move thus does not settle around a
        // passing position.
        centre = m_inset->endValue().toRect().center();
    } else if (!isVisible() && parentWidget()) {
        centre = parentWidget()->window()->geometry().center();
    }
    return {centre - QPoint(size.width() / 2, size.height() / 2), size};
}

void HelpWindow::moveFrame(const QRect& from, const QRect& to)
{
    // Stopping first keeps the old run from applying a mix of old and new values while they are
    // replaced.
    m_inset->stop();
    m_inset->setStartValue(from);
    m_inset->setEndValue(to);
    setGeometry(from);
    m_inset->start();
}

void HelpWindow::applyFrame(bool animated)
{
    // The target must be read before the animation is stopped below, because frameRect uses the
    // end of a running animation as its centre.
    const QRect target = frameRect();
    if (animated && isVisible()) {
        moveFrame(geometry(), target);
    } else {
        // A running animation would overwrite the geometry set here with its next step.
        m_inset->stop();
        if (isVisible() || parentWidget()) {
            setGeometry(target);
        } else {
            // Without a parent there is nothing to centre on before the window shows, so only the
            // size is set and the position is left to the platform.
            resize(target.size());
        }
    }
    m_column->setContentsMargins(0, 0, 0, cornerRadius() / 2);
    for (HelpResizeHandle* handle : m_handles) {
        handle->setVisible(!m_maximized);
    }
    // Needed besides the call in resizeEvent, since a hidden window gets its resize event only
    // once it is shown.
    placeHandles();
}

void HelpWindow::placeHandles()
{
    for (HelpResizeHandle* handle : m_handles) {
        handle->place(size());
    }
}

void HelpWindow::setMaximized(bool maximized)
{
    // The flag comes first: availableSize, frameRect and cornerRadius all read it in applyFrame.
    // m_size is not touched, so restoring returns to the size from before.
    m_maximized = maximized;
    m_maximize->setIcon(materialIcon(maximized ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"),
        palette().color(QPalette::ButtonText), 22));
    m_maximize->setToolTip(maximized ? QStringLiteral("Restore help window") : QStringLiteral("Maximize help window"));
    applyFrame(true);
}

void HelpWindow::dragHandle(int dx, int dy, QPoint delta)
{
    if (m_maximized) {
        return;
    }
    // The new size is stored and applied without animation, so the window keeps up with the mouse.
    // frameRect holds the centre in place, so the opposite side moves as well.
    m_size = resizeHelpWindow(m_size, availableSize(), dx, dy, delta);
    applyFrame();
}

void HelpWindow::loadHelpTopics()
{
    HelpPages loaded = loadHelpPages(m_parts.assetRoot, m_parts.read);
    if (loaded.pages) {
        m_pages = std::move(loaded.pages);
        m_error.clear();
    } else {
        // Pages from an earlier successful load are kept when a later one fails; the error pane
        // merely covers them.
        m_error = loaded.error;
    }
    // The error stands in place of the body until a load of every page succeeds.
    m_errorLabel->setText(m_error);
    m_body->setCurrentIndex(m_error.isEmpty() && m_pages ? 1 : 0);
    // Runs after the pages are in place because the search is matched against their texts too. A
    // word typed before a retry is thus applied to the newly read pages.
    filterList();
    showPage();
}

void HelpWindow::filterList()
{
    // A named empty hash, so that the reference below has something to refer to until the first
    // load succeeds.
    const QHash<QString, QString> none;
    const QHash<QString, QString>& pages = m_pages ? *m_pages : none;
    QSet<QString> shownGroups;
    bool any = false;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const bool shown = matchesHelpSearch(it.key(), m_search->text(), pages);
        it.value()->setVisible(shown);
        it.value()->setChecked(it.key() == m_current);
        if (shown) {
            // Groups are collected while walking the rows and applied afterwards, so a heading
            // shows exactly when at least one of its topics does. The walk order of the hash does
            // not matter for this.
            shownGroups.insert(helpTopicGroup(it.key()));
            any = true;
        }
    }
    for (auto it = m_groupLabels.cbegin(); it != m_groupLabels.cend(); ++it) {
        it.value()->setVisible(shownGroups.contains(it.key()));
    }
    m_noMatch->setVisible(!any);
}

QStringList HelpWindow::visibleTopics() const
{
    QStringList ids;
    // m_rows is a hash without a useful order, so the ids come from the same list call that built
    // the rows, which also ensures that each id has a row.
    for (const QString& id : helpTopicList({}, {})) {
        // Counts rows scrolled out of sight as visible, but gives none while the error pane is in
        // front, because the stack then hides the whole body.
        if (m_rows.value(id)->isVisibleTo(const_cast<HelpWindow*>(this))) {
            ids << id;
        }
    }
    return ids;
}

void HelpWindow::showPage()
{
    if (m_pages) {
        // An id without a page gives an empty text, and so an empty page. Before the first
        // successful load nothing is rendered.
        m_document->showHelpMarkdown(m_pages->value(m_current), m_current);
    }
}

// Takes the id as it is, without the constructor's fallback. The search stays unchanged, so a
// followed link can open a topic whose row is currently filtered out.
void HelpWindow::selectHelpTopic(const QString& id)
{
    m_current = id;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        it.value()->setChecked(it.key() == m_current);
    }
    showPage();
}

void HelpWindow::followHelpLink(const QString& target)
{
    // Targets that do not resolve to a help topic are ignored and the current page stays.
    if (const std::optional<QString> id = helpLinkTopic(target)) {
        selectHelpTopic(*id);
    }
}

bool HelpWindow::listBesidePage() const
{
    return m_split->direction() == QBoxLayout::LeftToRight;
}

void HelpWindow::followBodyWidth(int width)
{
    const bool beside = width >= kSideBySideFrom;
    m_split->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The fixed width or height of the other arrangement would otherwise remain in force and pin
    // the list in both directions.
    m_list->setMinimumSize(0, 0);
    m_list->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (beside) {
        m_list->setFixedWidth(kListWidth);
        m_divider->setFixedSize(1, QWIDGETSIZE_MAX);
        // The call above also fixes the height at the largest possible value; lowering the minimum
        // again lets the divider shrink to the height of the body.
        m_divider->setMinimumHeight(0);
    } else {
        m_list->setFixedHeight(kListHeight);
        m_divider->setMinimumWidth(0);
        m_divider->setMaximumWidth(QWIDGETSIZE_MAX);
        m_divider->setFixedHeight(1);
    }
    m_divider->setStyleSheet(QStringLiteral("background: palette(mid);"));
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeHandles();
    if (const int radius = cornerRadius(); radius > 0) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), radius, radius);
        // The mask depends on the size, so it is cut anew on each resize, including each animation
        // step. Maximized, the radius is 0 and the mask is removed.
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
}

void HelpWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_barrier) {
        m_barrier->show();
        // Puts the barrier above the other children of the parent's window. The help window is a
        // window of its own and is not affected by this.
        m_barrier->raise();
    }
    // The window opens from within its inset to its place.
    if (!m_opened) {
        m_opened = true;
        const QRect target = frameRect();
        const int inset = m_maximized ? 0 : kInset;
        // Only the first showing animates. A 1120 x 800 target starts at 1096 x 776 and grows by
        // 12 pixels on each side; maximized, start and target are the same.
        moveFrame(target.adjusted(inset, inset, -inset, -inset), target);
    }
}

void HelpWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (m_barrier) {
        // Otherwise the parent's window would stay dimmed and without mouse input after help is
        // gone.
        m_barrier->hide();
    }
}

void HelpWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Window));
    const double radius = cornerRadius();
    // Half a pixel inwards centres the 1 pixel pen on the outermost pixels; on the bare rectangle
    // half of the line would fall outside the window.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bodyArea && event->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent*>(event)->size().width();
        // Acts only when the width crosses the limit: going from 700 to 679 stacks the list above
        // the page, while 700 to 690 changes nothing.
        if ((width >= kSideBySideFrom) != listBesidePage()) {
            followBodyWidth(width);
        }
    }
    return QDialog::eventFilter(watched, event);
}

HelpWindow* showHelpWindow(QWidget* parent, const QString& topic, HelpWindowParts parts)
{
    auto* window = new HelpWindow(topic, std::move(parts), parent);
    // The window deletes itself when closed, so a caller must not use the returned pointer beyond
    // that without tracking it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void installHelpWindow(ScreenRegistry& registry, HelpWindowParts parts)
{
    // The lambda keeps its own copy of the parts and hands a fresh copy to each window, so help
    // can be opened any number of times. Only an empty topic is replaced here; unknown ones are
    // handled by the constructor.
    registry.addWithArgument(QString::fromLatin1(kHelpScreenKey), [parts](QWidget* parent, const QString& topic) {
        showHelpWindow(parent, topic.isEmpty() ? QStringLiteral("getting-started") : topic, parts);
    });
}

} // namespace kelvora
