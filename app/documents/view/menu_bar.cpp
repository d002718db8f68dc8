/*
 * Turns menu entries into a bar of title buttons and drop-downs that the pointer, the keyboard and
 * a screen reader can all work. The bar's rebuild makes the entries and the buttons; a button or a
 * row then calls back into the bar, which opens, keeps or closes popups in one list ordered by
 * slash-separated paths such as "file/sub". Hovering works through a set of paths to keep and two
 * delays, one before a submenu opens and one before unkept popups close, while the keyboard moves
 * real focus from popup to popup. Choosing an entry closes the menus first and runs its action on
 * a later turn of the event loop. Paths carry the nesting, so an entry's key must not contain a
 * slash.
 */
#include "documents/view/menu_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/platform/window_frame.h"
#include "common/view/material_icon.h"
#include "common/view/screen_registry.h"
#include "common/view/tool_panel_host.h"
#include "documents/menu_placement.h"
#include "documents/view/guided_tour.h"
#include "settings/translation_service.h"
#include "settings/view/translated_tooltip.h"

namespace kelvora {

namespace {

// Also the least height a drop-down is cut to when the window leaves it little room.
constexpr int kRowHeight = kMenuStripHeight;
// The line is drawn at half this height, so a divider has 5 pixels above it.
constexpr int kDividerHeight = 10;
// A drop-down row: its icon and submenu arrow are 20 pixels, 5 from the label.
constexpr int kRowPadding = 15;
constexpr int kRowIconSize = 20;
constexpr int kRowIconGap = 5;
// The chart tools a narrow window shows as buttons; the rest go into the more menu.
constexpr int kPrimaryToolCount = 2;
// The Material icon a bar button shows, drawn again in each new palette.

QString childPath(const QString& parent, const QString& key)
{
    // A top-level path is the bare key, without a leading slash; the code tells a menu from a
    // submenu by whether its path has a slash.
    return parent.isEmpty() ? key : parent + QLatin1Char('/') + key;
}

// The path and its ancestors: "file/sub/x" gives "file", "file/sub" and itself.
QStringList chainOf(const QString& path)
{
    QStringList chain;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString at;
    for (const QString& part : parts) {
        // Each round extends the last result, so the list runs from the outermost menu inward.
        at = childPath(at, part);
        chain << at;
    }
    return chain;
}

// One entry of a drop-down.
class MenuRow : public QLabel {
public:
    // The row keeps its own copy of the entry, because hover and click use it later, when the list
    // it was built from may have been replaced.
    MenuRow(MenuBar& bar, QString path, const MenuEntry& entry, QWidget* parent)
        : QLabel(parent)
        , m_bar(bar)
        , m_path(std::move(path))
        , m_entry(entry)
    {
        setObjectName(QStringLiteral("menuEntry_") + entry.key);
        if (entry.isDivider()) {
            // A divider stops here: it gets no text, accessible name or margins, and the checks on
            // isDivider() elsewhere keep it from being chosen or highlighted.
            setFixedHeight(kDividerHeight);
            return;
        }
        setText(entry.label);
        setAccessibleName(entry.label);
        // The label takes the width between the icon and the arrow, each drawn only when there.
        const int left = kRowPadding + (entry.icon.isEmpty() ? 0 : kRowIconSize + kRowIconGap);
        // With an arrow the right margin is 15 + 5 + 20 = 40 pixels, without one 15.
        const int right = kRowPadding + (entry.hasChildren() ? kRowIconGap + kRowIconSize : 0);
        setContentsMargins(left, 10, right, 10);
        if (!entry.icon.isEmpty() || entry.hasChildren()) {
            // The 20 pixels added are the top and bottom margins of 10, so an icon is not cut when
            // the font is shorter than it.
            setMinimumHeight(kRowIconSize + 20);
        }
        setEnabled(entry.enabled);
    }
    const MenuEntry& entry() const { return m_entry; }
    const QString& path() const { return m_path; }
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool on)
    {
        // The highlight stands in for keyboard focus: the focus itself stays on the popup, which
        // handles the keys and marks one row as current.
        m_highlighted = on;
        update();
        if (on && QAccessible::isActive()) {
            // Qt sends no focus event for a row, as the popup holds the focus, so the screen
            // reader is told by hand. AccessibleMenuItem::state() reports the same row as focused.
            QAccessibleEvent focus(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
    // What choosing it with a click or a screen reader's press does.
    void activate()
    {
        // A row with children opens them instead of running anything, even if it also has an
        // action. The row itself is the box that the submenu is placed against.
        if (m_entry.hasChildren()) {
            m_bar.openSubmenu(m_path, m_entry, this);
        } else if (m_entry.enabled && !m_entry.isDivider()) {
            m_bar.choose(m_entry);
        }
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        if (!m_entry.isDivider()) {
            // The row's path is reported along with the entry, so the bar can keep the row's
            // ancestors open while the pointer rests here.
            m_bar.entryEntered(m_path, &m_entry, this);
        }
    }
    void leaveEvent(QEvent*) override { m_bar.pointerLeft(); }
    void mouseReleaseEvent(QMouseEvent*) override { activate(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (m_entry.isDivider()) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(0, height() / 2, width(), height() / 2);
            return;
        }
        // The pointer and the keyboard can each light a row, so two rows may be lit at once.
        if (m_highlighted || underMouse()) {
            painter.fillRect(rect(), palette().color(QPalette::Midlight));
        }
        // Centres the icon: a row 40 pixels high with a 20 pixel icon starts it at 10.
        const int top = (height() - kRowIconSize) / 2;
        if (!m_entry.icon.isEmpty()) {
            paintIcon(painter, m_entry.icon, QPalette::WindowText, QPoint(kRowPadding, top));
        }
        if (m_entry.hasChildren()) {
            paintIcon(painter, QStringLiteral("chevron_right"), QPalette::PlaceholderText,
                QPoint(width() - kRowPadding - kRowIconSize, top));
        }
        // QLabel opens a painter of its own on this widget, and only one may be active at a time,
        // so this one has to end first. The label's text then lies over the background and icons.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    // In the palette in force, so that a theme change draws it in the new colours.
    void paintIcon(QPainter& painter, const QString& name, QPalette::ColorRole role, QPoint at) const
    {
        // The palette group is picked by hand, since the icon is painted here and would not turn
        // grey with the label of a disabled row.
        const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, role);
        materialIcon(name, colour, kRowIconSize).paint(&painter, QRect(at, QSize(kRowIconSize, kRowIconSize)));
    }

    MenuBar& m_bar;
    QString m_path;
    MenuEntry m_entry;
    bool m_highlighted = false;
};

// The label with its mnemonic marked, "&&" for a literal ampersand.
QString withMnemonic(const QString& label, QChar letter)
{
    QString text = label;
    // Literal ampersands are doubled before the marker goes in; done afterwards, the marker would
    // be doubled too. "R&D" with the letter d becomes "R&&&D", which shows as R&D with the D
    // underlined.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (letter.isNull()) {
        return text;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The letter comes in lower case from mnemonicsOf(), hence the lowering here. The first
        // match is marked, so "Find" with the letter i becomes "F&ind".
        if (text[i].toLower() == letter) {
            text.insert(i, QLatin1Char('&'));
            break;
        }
    }
    return text;
}

// A top-level menu button of the strip.
class MenuButton : public QToolButton {
public:
    static constexpr int kPadding = 15;
    MenuButton(MenuBar& bar, const MenuEntry& entry, int index, QChar mnemonic, QWidget* parent)
        : QToolButton(parent)
        , m_bar(bar)
        , m_entry(entry)
        , m_index(index)
    {
        setObjectName(QStringLiteral("menu_") + entry.key);
        setText(withMnemonic(entry.label, mnemonic));
        // The bar binds the mnemonics itself, for whichever bar is in front; the button's own
        // binding would make both bars' keys ambiguous.
        setShortcut(QKeySequence());
        setAccessibleName(entry.label);
        setEnabled(entry.enabled);
        setAutoRaise(true);
        setFixedHeight(kRowHeight);
        // A press on the strip must not take the focus from the page; openMenuByKeyboard() lifts
        // this for a title without a drop-down.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        connect(this, &QToolButton::clicked, this, [this] {
            if (m_entry.action) {
                // The bar only queues the action, so this button still exists when the next
                // statement uses it.
                m_bar.choose(m_entry);
            }
            // An entry without children gives no popup here, and a menu that is already open gives
            // the existing one. The popup takes the focus because losing it later is what closes
            // the menus after a click elsewhere.
            if (auto* popup = m_bar.openSubmenu(m_entry.key, m_entry, this); popup && m_bar.isActiveWindow()) {
                popup->setFocus(Qt::PopupFocusReason);
            }
        });
    }
    const MenuEntry& entry() const { return m_entry; }
    QSize sizeHint() const override
    {
        // Measured with the mnemonic flag, so that the marking ampersand adds no width.
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
        return QSize(text.width() + 2 * kPadding, kRowHeight);
    }
    // The same as the hint, so a narrow window makes the strip scroll instead of squeezing the
    // titles.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QToolButton::enterEvent(event);
        // The base class goes first so its own hover state is up to date; the bar then starts the
        // delay for this title's drop-down.
        m_bar.entryEntered(m_entry.key, &m_entry, this);
    }
    void leaveEvent(QEvent* event) override
    {
        QToolButton::leaveEvent(event);
        m_bar.pointerLeft();
    }
    // Reached by the keyboard when its menu has no entries to drop down: Enter runs it.
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_entry.hasChildren()) {
                m_bar.openMenuByKeyboard(m_index);
            } else if (m_entry.action && m_entry.enabled) {
                m_bar.choose(m_entry);
            }
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The arrows pass over disabled titles and wrap round the ends, as moveMenu() does
            // from an open drop-down.
            m_bar.moveMenu(m_index, event->key() == Qt::Key_Right ? 1 : -1);
            return;
        case Qt::Key_Escape:
            m_bar.closeAll();
            return;
        default:
            QToolButton::keyPressEvent(event);
        }
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QToolButton::focusOutEvent(event);
        // Back to a button that only a click reaches.
        setFocusPolicy(Qt::NoFocus);
    }
    // Flat like a menu title, in the colours of the palette in force: lit under the pointer or
    // the keyboard, its mnemonic underlined.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isEnabled() && (underMouse() || hasFocus() || isDown())) {
            painter.fillRect(rect(), palette().color(QPalette::Midlight));
        }
        // The text is drawn by the style with the mnemonic flag, which removes the marker and
        // underlines the letter after it.
        style()->drawItemText(&painter, rect().adjusted(kPadding, 0, -kPadding, 0),
            Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(), QPalette::ButtonText);
    }

private:
    MenuBar& m_bar;
    MenuEntry m_entry;
    int m_index;
};

// What a screen reader is told of the bar's own widgets: the strip is a menu bar, each drop-down
// a popup menu, and its entries and the strip's buttons menu items that can be pressed.
class AccessibleMenuItem : public QAccessibleWidget {
public:
    explicit AccessibleMenuItem(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::MenuItem)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // The accessible name holds the plain label; the text of a title button may contain
        // ampersands that mark its mnemonic and should not be read out.
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const MenuEntry* entry = entryOf();
        if (entry && entry->hasChildren()) {
            s.hasPopup = true;
        }
        // A dynamic_cast, since MenuRow has no Q_OBJECT macro and qobject_cast cannot be used to
        // find it.
        if (auto* row = dynamic_cast<MenuRow*>(widget()); row && row->highlighted()) {
            s.focused = true;
            s.selected = true;
        }
        // Set even though the widgets themselves normally refuse focus, because the keyboard does
        // reach them through the bar and the popup.
        s.focusable = true;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Press is the one action offered by actionNames(), so other names are ignored.
        if (name != pressAction()) {
            return;
        }
        // A row is a label with no click of its own, so it runs what a mouse release runs; a title
        // button goes through click(), which does nothing while it is disabled.
        if (auto* row = dynamic_cast<MenuRow*>(widget())) {
            row->activate();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            button->click();
        }
    }

private:
    const MenuEntry* entryOf() const
    {
        if (auto* row = dynamic_cast<MenuRow*>(widget())) {
            return &row->entry();
        }
        if (auto* button = dynamic_cast<MenuButton*>(widget())) {
            return &button->entry();
        }
        return nullptr;
    }
};

// Qt asks this factory about objects of the whole program. Returning null for those it does not
// know lets Qt go on to other factories and its own defaults.
QAccessibleInterface* menuAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    if (dynamic_cast<MenuRow*>(widget)) {
        return static_cast<const MenuRow*>(widget)->entry().isDivider()
            ? new QAccessibleWidget(widget, QAccessible::Separator)
            : new AccessibleMenuItem(widget);
    }
    if (dynamic_cast<MenuButton*>(widget)) {
        return new AccessibleMenuItem(widget);
    }
    if (qobject_cast<MenuPopup*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::PopupMenu);
    }
    if (qobject_cast<MenuStrip*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::MenuBar);
    }
    return nullptr;
}

// The letter of each label that Alt opens it with: its first letter or digit that no earlier
// label took; none when every one is taken.
QList<QChar> mnemonicsOf(const std::vector<MenuEntry>& menus)
{
    QList<QChar> out;
    for (const MenuEntry& menu : menus) {
        QChar chosen;
        for (const QChar c : menu.label) {
            const QChar letter = c.toLower();
            // An underline splits the text it marks from the rest, which breaks the shaping of
            // the Indic scripts' syllables: their titles go without a mnemonic.
            const bool unshaped = c.script() == QChar::Script_Latin || c.script() == QChar::Script_Greek
                || c.script() == QChar::Script_Cyrillic || c.script() == QChar::Script_Common;
            // Labels "File" and "Find" give f and then i, as f is already taken. Spaces and
            // punctuation belong to the common script too, so the letter-or-number test is what
            // rejects them.
            if (unshaped && letter.isLetterOrNumber() && !out.contains(letter)) {
                chosen = letter;
                break;
            }
        }
        // An empty character is added when no letter was free, which keeps this list in step with
        // the menus: openMnemonic() uses a position here as a menu index.
        out << chosen;
    }
    return out;
}

} // namespace

MenuPopup::MenuPopup(MenuBar& bar, QString path, std::vector<MenuEntry> entries, QWidget* window)
    : QFrame(window)
    , m_bar(bar)
    , m_path(std::move(path))
    , m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("menuPopup_") + m_path);
    // The name read out is the last part of the path, so "file/sub" is announced as "sub", which
    // is the entry's key and not its label.
    setAccessibleName(m_path.section(QLatin1Char('/'), -1));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Keys arrive at the popup and not at its rows, so it must be able to hold the focus.
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The popup is made as wide as its rows want, so only the vertical bar may appear, when
    // openSubmenu() has cut the height to fit the window.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const MenuEntry& entry : m_entries) {
        auto* row = new MenuRow(bar, childPath(m_path, entry.key), entry, column);
        rows->addWidget(row);
        // Dividers get a row too, so one index, m_current among them, serves both m_rows and
        // m_entries.
        m_rows << row;
    }
    scroll->setWidget(column);
    outer->addWidget(scroll);
    // Measured on the column of rows, since a scroll area limits its own size hint and a long menu
    // would come out too short.
    const QSize wanted = column->sizeHint();
    resize(std::max({wanted.width() + 2, kMenuMinimumWidth}), wanted.height() + 2);

    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0.0);
    setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // A widget takes one effect: once faded in, the surface gets its elevation shadow instead.
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(kShadowBlur);
        shadow->setOffset(0, kShadowOffset);
        shadow->setColor(QColor(0, 0, 0, kShadowAlpha));
        // Installing the shadow makes Qt delete the fade effect, which is why it waits until the
        // animation no longer drives that effect.
        setGraphicsEffect(shadow);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MenuPopup::setCurrent(int index)
{
    // An index out of range leaves the present highlight alone. A current index of -1 means that
    // no row is current, as when the pointer opened the menu.
    if (index < 0 || index >= m_rows.size()) {
        return;
    }
    if (m_current >= 0) {
        static_cast<MenuRow*>(m_rows[m_current])->setHighlighted(false);
    }
    m_current = index;
    static_cast<MenuRow*>(m_rows[index])->setHighlighted(true);
}

void MenuPopup::selectFirst()
{
    for (int i = 0; i < int(m_entries.size()); ++i) {
        // A disabled entry with a submenu still counts as a first stop here. If no entry
        // qualifies, the menu stays without a current row.
        if (!m_entries[i].isDivider() && (m_entries[i].enabled || m_entries[i].hasChildren())) {
            setCurrent(i);
            return;
        }
    }
}

void MenuPopup::enterEvent(QEnterEvent*)
{
    // Entering the surface, for instance after crossing from the title, adds its path to those
    // kept before the delayed close check runs.
    m_bar.popupEntered(m_path);
}

void MenuPopup::leaveEvent(QEvent*)
{
    m_bar.pointerLeft();
}

void MenuPopup::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_entries.size());
    const auto step = [&](int direction) {
        for (int i = 1; i <= count; ++i) {
            // The added count keeps the index from going negative. With 4 entries, Down from 3
            // gives 0, and Up from 0 gives (-1 + 4) % 4 = 3. An index of -1 makes Down start at 0.
            const int at = ((m_current + direction * i) % count + count) % count;
            if (!m_entries[at].isDivider() && m_entries[at].enabled) {
                setCurrent(at);
                return;
            }
        }
    };
    const MenuEntry* current = m_current >= 0 ? &m_entries[m_current] : nullptr;
    const bool topLevel = !m_path.contains(QLatin1Char('/'));
    MenuBar& bar = m_bar;
    // Only the first part of the path matters, so from "file/sub" this is the place of "file" and
    // Right leads to the menu after it.
    const int menu = bar.menuIndexOf(m_path);
    switch (event->key()) {
    case Qt::Key_Down:
        step(1);
        return;
    case Qt::Key_Up:
        step(-1);
        return;
    case Qt::Key_Home:
        m_current = -1;
        step(1);
        return;
    case Qt::Key_End:
        m_current = 0;
        step(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current && current->hasChildren()) {
            if (auto* child = bar.openSubmenu(childPath(m_path, current->key), *current, m_rows[m_current])) {
                // The parent popup loses the focus here, but its delayed check finds the keyboard
                // in the child and leaves both open.
                child->setFocus(Qt::PopupFocusReason);
                child->selectFirst();
            }
        } else if (event->key() == Qt::Key_Right) {
            // An entry without a submenu: on to the next menu of the bar.
            bar.moveMenu(menu, 1);
        } else if (current && current->enabled) {
            bar.choose(*current);
        }
        return;
    case Qt::Key_Left:
        if (topLevel) {
            bar.moveMenu(menu, -1);
            return;
        }
        [[fallthrough]];
    case Qt::Key_Escape: {
        if (topLevel) {
            bar.closeAll();
            return;
        }
        // A submenu closes alone, giving the keyboard back to the entry that opened it.
        const QString path = m_path;
        // Drops the last part of the path: "file/sub/x" has the parent "file/sub".
        MenuPopup* parent = bar.popupOf(path.section(QLatin1Char('/'), 0, -2));
        if (parent) {
            // The focus moves while the parent is still listed as open, so the check that this
            // popup's focusOutEvent() queues finds the keyboard in the menus and does not close
            // them all.
            parent->setFocus(Qt::PopupFocusReason);
        }
        bar.closeFrom(path);
        return;
    }
    default:
        QFrame::keyPressEvent(event);
    }
}

void MenuPopup::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    // The keyboard went elsewhere (a click on another widget, another window): the menus close
    // as a desktop's do. Checked once the new focus is settled.
    QPointer<MenuPopup> self(this);
    QPointer<MenuBar> bar(&m_bar);
    QTimer::singleShot(0, this, [self, bar] {
        // A popup already replaced or removed from the bar's list must not close its successor, so
        // the bar has to still list this very popup under its path.
        if (self && bar && bar->popupOf(self->path()) == self && !bar->keyboardInMenus()) {
            bar->closeAll();
        }
    });
}

MenuStrip::MenuStrip(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("menuStrip"));
    setFixedHeight(kMenuStripHeight);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto* content = new QWidget(this);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // The stretch stays last and holds the titles to the left; MenuBar::rebuild() inserts each
    // button just before it.
    m_row->addStretch(1);
    setWidget(content);
    // The scroll area fills its content; left clear, the lines drawn on the viewport show.
    content->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool MenuStrip::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse drag over the buttons scrolls the strip as touch does; the drag is not a click.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse) {
        // Global coordinates, because the button under the pointer moves as the strip scrolls and
        // its local position would shift with it.
        const int x = int(mouse->globalPosition().x());
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_pressX = x;
            // The press is noted but passed on, so an ordinary click still reaches the button.
            m_pressScroll = horizontalScrollBar()->value();
            m_dragging = false;
        } else if (event->type() == QEvent::MouseMove && m_pressX >= 0 && (mouse->buttons() & Qt::LeftButton)) {
            if (std::abs(x - m_pressX) >= QApplication::startDragDistance()) {
                // Once begun, the drag lasts until the release, even if the pointer comes back to
                // within the start distance.
                m_dragging = true;
            }
            if (m_dragging) {
                // Counted from the scroll position at the press, so rounding does not build up.
                // Pressed at x 300 with the strip at 40, a move to 260 gives 40 + 40 = 80; the
                // scroll bar limits the value to its range.
                horizontalScrollBar()->setValue(m_pressScroll - (x - m_pressX));
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const bool dragged = m_dragging;
            m_pressX = -1;
            m_dragging = false;
            if (dragged) {
                if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                    // The button saw the press but will not see this release, so its pressed look
                    // has to be cleared by hand. Swallowing the release is what prevents a click,
                    // and with it an opened menu, at the end of a drag.
                    button->setDown(false);
                }
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void MenuStrip::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
    // A scroll area must paint on its viewport. Lines drawn there lie under the content and stay
    // put while the titles scroll.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, viewport()->width(), 0);
    painter.drawLine(0, viewport()->height() - 1, viewport()->width(), viewport()->height() - 1);
}

MenuBar::MenuBar(MenuBarParts parts, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("menuBar"));
    setFixedHeight(kHeight);
    // A static initialiser, so the factory is installed once for the program however many bars are
    // made.
    static const bool accessible = [] {
        QAccessible::installFactory(menuAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    m_openTimer.setSingleShot(true);
    m_openTimer.setInterval(kOpenDelayMs);
    connect(&m_openTimer, &QTimer::timeout, this, [this] {
        if (m_pendingOpen) {
            // The callback is taken out of the member before it runs, so it is not destroyed
            // midway if opening the submenu clears or replaces the pending one.
            std::exchange(m_pendingOpen, nullptr)();
        }
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("menuBarLogo"));
    logo->setPixmap(QIcon(QStringLiteral(":/assets/icons/kelvora.svg")).pixmap(32, 32));
    row->addWidget(logo);
    m_title = new QLabel(QStringLiteral("Kelvora Vantel"), this);
    m_title->setObjectName(QStringLiteral("menuBarTitle"));
    QFont font = m_title->font();
    font.setPixelSize(22);
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    row->addWidget(m_title);
    row->addSpacing(12);
    m_strip = new MenuStrip(this);
    row->addWidget(m_strip, 1);

    // Makes an empty, named slot with a layout, which holds its position in the row until a
    // control is put into it.
    const auto place = [this, row](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(name));
        auto* box = new QHBoxLayout(w);
        box->setContentsMargins(0, 0, 0, 0);
        row->addWidget(w);
        return w;
    };
    m_themePlace = place("themeControlPlace");
    m_fontPlace = place("fontButtonPlace");
    TourTarget::attach(m_strip, QStringLiteral("menus"));
    TourTarget::attach(m_themePlace, QStringLiteral("appearance"));
    TourTarget::attach(m_fontPlace, QStringLiteral("font"));
    m_notificationsPlace = place("notificationsPlace");
    if (m_parts.notifications.inbox) {
        auto* bell = new NotificationsButton(m_parts.notifications, m_notificationsPlace);
        m_notificationsPlace->layout()->addWidget(bell);
    }

    m_updates = iconButton(QStringLiteral("file_download"), QString());
    setTranslatedToolTip(*m_updates, QStringLiteral("uiCheckForUpdates"));
    connect(m_updates, &QToolButton::clicked, this,
        [this] { registry().open(QStringLiteral("uiCheckForUpdates"), window()); });
    row->addWidget(m_updates);
    m_matchmaking = iconButton(QStringLiteral("interests"), QString());
    setTranslatedToolTip(*m_matchmaking, QStringLiteral("matchmaking"));
    connect(m_matchmaking, &QToolButton::clicked, this, &MenuBar::openMatchmakingWindow);
    row->addWidget(m_matchmaking);
    m_toolbar = new ChartToolbar(this);
    TourTarget::attach(m_toolbar, QStringLiteral("tools"));
    row->addWidget(m_toolbar);
    m_settings = iconButton(QStringLiteral("settings"), QString());
    setTranslatedToolTip(*m_settings, QStringLiteral("settings"));
    connect(m_settings, &QToolButton::clicked, this,
        [this] { registry().open(QStringLiteral("settings"), window(), QStringLiteral("calculation")); });
    row->addWidget(m_settings);

    auto* minimize = iconButton(QStringLiteral("remove"), QString());
    minimize->setObjectName(QStringLiteral("captionMinimize"));
    m_minimize = minimize;
    connect(minimize, &QToolButton::clicked, this, [this] {
        if (m_parts.frame) {
            m_parts.frame->minimize();
        } else {
            window()->showMinimized();
        }
    });
    auto* maximize = iconButton(QStringLiteral("crop_square"), QString());
    maximize->setObjectName(QStringLiteral("captionMaximize"));
    m_maximize = maximize;
    connect(maximize, &QToolButton::clicked, this, [this] {
        const bool maximized = window()->isMaximized();
        // The frame does the work when the bar was given one; otherwise the window's own state is
        // changed. Either way the icon follows from the state change that eventFilter() sees, not
        // from the click.
        if (m_parts.frame) {
            maximized ? m_parts.frame->restore() : m_parts.frame->maximize();
        } else {
            maximized ? window()->showNormal() : window()->showMaximized();
        }
    });
    auto* close = iconButton(QStringLiteral("close"), QString());
    close->setObjectName(QStringLiteral("captionClose"));
    m_close = close;
    connect(close, &QToolButton::clicked, this, [this] {
        // Closing goes through the exit command and not through the window; without that command
        // the button does nothing.
        if (m_parts.commands.exit) {
            m_parts.commands.exit();
        }
    });
    for (QToolButton* b : {minimize, maximize, close}) {
        row->addWidget(b);
    }
    // Screens that register after the bar was built appear this way, since entries, tools and the
    // visible buttons depend on what the registry holds.
    connect(&registry(), &ScreenRegistry::changed, this, &MenuBar::rebuild);
    bindKeys();
    rebuild();
}

MenuBar::~MenuBar()
{
    // The drop-downs are the window's children and call back into the bar: they go with it.
    for (auto& [path, popup] : m_open) {
        // Deleted at once and not with deleteLater(), because each popup holds a reference to this
        // bar and could still receive an event before a deferred deletion.
        delete popup;
    }
}

// Binds F10 and Alt with each letter A to Z and digit 0 to 9 once, whatever the menus are. The
// letter is looked up when pressed, so a rebuild with other titles needs no new shortcuts, and a
// letter without a menu does nothing.
void MenuBar::bindKeys()
{
    const auto bind = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        // Two bars in one window (the design screen over the main one) make a key ambiguous;
        // either way the bar in front acts.
        connect(shortcut, &QShortcut::activated, this, action);
        connect(shortcut, &QShortcut::activatedAmbiguously, this, action);
        m_keys << shortcut;
    };
    bind(QKeySequence(Qt::Key_F10), [this] {
        if (MenuBar* bar = barInFront()) {
            bar->openMenuByKeyboard(0);
        }
    });
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QChar letter = QChar(c).toLower();
        bind(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (c - 'A'))), [this, letter] { openMnemonic(letter); });
    }
    for (char c = '0'; c <= '9'; ++c) {
        const QChar digit(c);
        bind(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + (c - '0'))), [this, digit] { openMnemonic(digit); });
    }
}

MenuBar* MenuBar::barInFront()
{
    const auto covered = [](QWidget* bar) {
        // A visible widget stacked above one of the bar's ancestors and covering it.
        for (QWidget* at = bar; at && !at->isWindow(); at = at->parentWidget()) {
            QWidget* parent = at->parentWidget();
            const QRect area(at->mapTo(parent, QPoint(0, 0)), at->size());
            const QObjectList& siblings = parent->children();
            // Qt keeps children in stacking order, later ones on top, so only the siblings after
            // this one can lie over it. A sibling that covers the area only in part does not
            // count.
            for (qsizetype i = siblings.indexOf(at) + 1; i < siblings.size(); ++i) {
                auto* above = qobject_cast<QWidget*>(siblings[i]);
                // A toolbar popup's layer leaves the menu keys to the bar under it.
                if (above && !above->isWindow() && above->isVisible() && !isToolbarPanelLayer(above)
                    && above->geometry().contains(area)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (MenuBar* bar : window()->findChildren<MenuBar*>()) {
        if (bar->isVisible() && !covered(bar)) {
            return bar;
        }
    }
    return nullptr;
}

void MenuBar::openMnemonic(QChar letter)
{
    // The shortcut may have fired on the bar behind, so the letter is looked up in the front bar's
    // own titles.
    MenuBar* bar = barInFront();
    if (!bar) {
        return;
    }
    const int index = int(bar->m_mnemonics.indexOf(letter));
    if (index < 0) {
        return;
    }
    const MenuEntry& menu = bar->m_menus[std::size_t(index)];
    // A menu that is a command of its own runs as its click does.
    if (!menu.hasChildren()) {
        if (menu.enabled && menu.action) {
            bar->choose(menu);
        }
        return;
    }
    bar->openMenuByKeyboard(index);
}

int MenuBar::menuIndexOf(const QString& path) const
{
    const QString top = path.section(QLatin1Char('/'), 0, 0);
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        if (m_menus[i].key == top) {
            return int(i);
        }
    }
    return -1;
}

bool MenuBar::keyboardInMenus() const
{
    // No focus widget, for instance while another application is active, counts as the keyboard
    // being outside the menus.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        return false;
    }
    for (const auto& [path, popup] : m_open) {
        if (popup && (popup == focus || popup->isAncestorOf(focus))) {
            return true;
        }
    }
    // The title buttons count as well, because a title without a drop-down holds the focus itself.
    return m_menuButtons.contains(focus);
}

void MenuBar::openMenuByKeyboard(int index)
{
    if (index < 0 || index >= m_menuButtons.size() || !m_menus[std::size_t(index)].enabled) {
        return;
    }
    if (!keyboardInMenus()) {
        // Noted only on the way in from outside. Moving from menu to menu must keep the first
        // widget, since closeAll() gives the focus back to it.
        m_focusBefore = QApplication::focusWidget();
    }
    QToolButton* button = m_menuButtons[index];
    const MenuEntry& menu = m_menus[std::size_t(index)];
    const QString path = menu.key;
    // Left open by the keyboard until it moves on: the hover rules leave it alone.
    m_keepOpen.clear();
    keep(path);
    // A hover begun before the key press would otherwise open its own menu over this one.
    m_openTimer.stop();
    m_pendingOpen = nullptr;
    if (!menu.hasChildren()) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFocus(Qt::ShortcutFocusReason);
        // The button has the focus by now, so hiding the popups does not send the keyboard
        // elsewhere. closeAll() would not do here: it returns the focus to the page and forgets
        // where it came from.
        dropPopups();
        return;
    }
    for (auto it = m_open.begin(); it != m_open.end();) {
        if (it->first != path) {
            if (it->second) {
                it->second->hide();
                it->second->deleteLater();
            }
            // Removed from the list at once, so the focus check that the hidden popup may have
            // queued no longer finds it and leaves the new menu open. Submenus of the wanted menu
            // go too; that menu itself is reused if open.
            it = m_open.erase(it);
        } else {
            ++it;
        }
    }
    if (MenuPopup* popup = openSubmenu(path, menu, button)) {
        popup->setFocus(Qt::PopupFocusReason);
        popup->selectFirst();
    }
}

void MenuBar::moveMenu(int from, int step)
{
    const int count = int(m_menus.size());
    for (int i = 1; i <= count; ++i) {
        // Wraps both ways: with 5 menus, a step of -1 from 0 gives (-1 + 5) % 5 = 4. Disabled
        // menus are passed over, and if none is enabled nothing opens.
        const int at = ((from + step * i) % count + count) % count;
        if (m_menus[std::size_t(at)].enabled) {
            openMenuByKeyboard(at);
            return;
        }
    }
}

void MenuBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The bar can be shown again under another window after a change of parent; the filter then
    // moves along, or the maximize icon would follow the old window.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    followWindowState();
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        followWindowState();
    }
    return QWidget::eventFilter(watched, event);
}

void MenuBar::followWindowState()
{
    const bool maximized = window()->isMaximized();
    setPaletteMaterialIcon(*m_maximize, maximized ? QStringLiteral("filter_none") : QStringLiteral("crop_square"), 20);
    // Tells whether a click would restore the window, for code that cannot read it from the icon.
    m_maximize->setProperty("restores", maximized);
}

ScreenRegistry& MenuBar::registry() const
{
    return m_parts.registry ? *m_parts.registry : screenRegistry();
}

QToolButton* MenuBar::iconButton(const QString& icon, const QString& tooltip)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    setPaletteMaterialIcon(*button, icon, 20);
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setObjectName(QStringLiteral("barButton_") + icon);
    return button;
}

void MenuBar::rebuild()
{
    // A menu open under the keyboard opens again with the new entries.
    QString reopen;
    // Read before closeAll(), which empties the list of popups and moves the focus, after which
    // the open menu could not be told.
    if (keyboardInMenus()) {
        // The key is remembered and not the index, because the new menus may be fewer or in
        // another order. An open "file/sub" comes back as "file".
        reopen = m_open.empty() ? QString() : m_open.front().first.section(QLatin1Char('/'), 0, 0);
        for (QToolButton* button : std::as_const(m_menuButtons)) {
            if (button->hasFocus()) {
                reopen = static_cast<MenuButton*>(button)->entry().key;
            }
        }
    }
    closeAll();
    const MenuState state = m_parts.state ? m_parts.state() : MenuState {};
    MenuScreens screens;
    ScreenRegistry* reg = &registry();
    screens.registered = [reg](const QString& key) { return reg->contains(key); };
    QPointer<QWidget> self(this);
    screens.open = [reg, self](const QString& key, const QString& argument) {
        // Works from a weak pointer, since the callback may be kept in an entry after the bar is
        // gone; the screen is then opened without a parent window.
        reg->open(key, self ? self->window() : nullptr, argument);
    };
    m_menus = buildMenus(m_parts.designMode, state, m_parts.commands, screens);

    // Deleted at once: choose() runs actions on a later turn, so a rebuild caused by a menu action
    // does not destroy the button whose click is still being handled.
    qDeleteAll(m_menuButtons);
    m_menuButtons.clear();
    m_mnemonics = mnemonicsOf(m_menus);
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        auto* button = new MenuButton(*this, m_menus[i], int(i), m_mnemonics[qsizetype(i)], m_strip->widget());
        // The strip must see the button's mouse events first to tell a drag from a click.
        button->installEventFilter(m_strip);
        // The last item is the stretch, so the new button goes to count - 1: index 0 when only the
        // stretch is there, then 1, and so on.
        m_strip->row()->insertWidget(m_strip->row()->count() - 1, button);
        m_menuButtons << button;
    }
    if (const int index = menuIndexOf(reopen); !reopen.isEmpty() && index >= 0) {
        // The new button has neither a position nor visibility yet. openSubmenu() refuses a hidden
        // box and places the drop-down from the box's position, so both are settled first.
        m_strip->row()->activate();
        m_menuButtons[index]->show();
        openMenuByKeyboard(index);
    }

    // A tool whose rule fails gets no button; the label is the whole tooltip.
    std::vector<ToolbarEntry> tools;
    for (const ToolButtonEntry& tool : buildToolButtons(state, screens)) {
        ToolbarEntry entry;
        entry.key = tool.key;
        entry.icon = tool.icon;
        entry.image = tool.image;
        entry.label = tool.label;
        entry.visible = tool.enabled;
        // The key is copied into the callback, as the tool it comes from is gone after this loop.
        // The registry is held by plain pointer and must outlive the toolbar's entries.
        entry.panel = [reg, key = tool.key](ToolPanelHost& host) { reg->open(key, &host); };
        tools.push_back(std::move(entry));
    }
    m_toolbar->setEntries(std::move(tools), kPrimaryToolCount);
    m_updates->setVisible(reg->contains(QStringLiteral("uiCheckForUpdates")));
    m_settings->setVisible(reg->contains(QStringLiteral("settings")));
    const int documents = m_parts.documentCount ? m_parts.documentCount() : 0;
    // Matching takes two charts, so the button stays hidden with fewer than two documents, or when
    // no document count was supplied.
    m_matchmaking->setVisible(documents >= 2 && reg->contains(QStringLiteral("matchmaking")));
}

QList<MenuPopup*> MenuBar::openPopups() const
{
    QList<MenuPopup*> out;
    for (const auto& [path, popup] : m_open) {
        if (popup) {
            out << popup;
        }
    }
    return out;
}

MenuPopup* MenuBar::popupOf(const QString& path) const
{
    for (const auto& [at, popup] : m_open) {
        if (at == path) {
            return popup;
        }
    }
    return nullptr;
}

void MenuBar::keep(const QString& path)
{
    // The ancestors are kept too, or the close check would take away the menu that a hovered
    // submenu hangs from.
    for (const QString& at : chainOf(path)) {
        m_keepOpen.insert(at);
    }
}

void MenuBar::entryEntered(const QString& path, const MenuEntry* entry, QWidget* box)
{
    // Starting afresh drops the claims of the previous entry. Going from "file/recent" to
    // "file/print" leaves "file" and "file/print" kept, so the next close check removes the
    // submenu of "file/recent" but not the file menu.
    m_keepOpen.clear();
    keep(path);
    if (!entry->hasChildren()) {
        return;
    }
    // The entries are rebuilt with the bar; the submenu is opened only while its box lives.
    QPointer<QWidget> where(box);
    const MenuEntry copy = *entry;
    m_pendingPath = path;
    m_pendingOpen = [this, path, copy, where] {
        // The pointer may have moved on during the delay: the path must still be kept and the row
        // or button must still exist.
        if (where && m_keepOpen.contains(path)) {
            openSubmenu(path, copy, where);
        }
    };
    m_openTimer.start();
}

void MenuBar::popupEntered(const QString& path)
{
    // Adds without clearing, unlike entryEntered(), because the surface of a popup says nothing
    // about which of its entries is meant.
    keep(path);
}

void MenuBar::pointerLeft()
{
    m_keepOpen.clear();
    // Resting on nothing opens nothing.
    m_openTimer.stop();
    m_pendingOpen = nullptr;
    // The delay gives the pointer time to cross from an entry to its submenu. Whatever it enters
    // meanwhile refills the set, and the check then spares those paths.
    QTimer::singleShot(kCloseDelayMs, this, &MenuBar::closeCheck);
}

void MenuBar::closeCheck()
{
    if (m_keepOpen.isEmpty()) {
        closeAll();
        return;
    }
    for (auto it = m_open.begin(); it != m_open.end();) {
        if (!m_keepOpen.contains(it->first)) {
            if (it->second) {
                it->second->deleteLater();
            }
            it = m_open.erase(it);
        } else {
            ++it;
        }
    }
}

// Opens the drop-down of an entry beside its box, or returns the one already open under that path.
// Returns null when there is nothing to open or the box is not on screen, so callers have to test
// the result.
MenuPopup* MenuBar::openSubmenu(const QString& path, const MenuEntry& entry, QWidget* box)
{
    if (!entry.hasChildren() || !box || !box->isVisible() || popupOf(path)) {
        return popupOf(path);
    }
    QWidget* win = window();
    // A sibling's submenu gives way to this one.
    const QString parent = path.section(QLatin1Char('/'), 0, -2);
    for (auto it = m_open.begin(); it != m_open.end();) {
        // Depth is the number of slashes. Opening "file/sub" while "file" and "file/recent" are
        // open closes only "file/recent"; opening "edit" closes both, since they are as deep or
        // deeper and not above it.
        const bool sameLevel = it->first.count(QLatin1Char('/')) >= path.count(QLatin1Char('/'));
        if (sameLevel && !path.startsWith(it->first + QLatin1Char('/'))) {
            if (it->second) {
                it->second->deleteLater();
            }
            it = m_open.erase(it);
        } else {
            ++it;
        }
    }
    const bool keyboard = keyboardInMenus();
    // A child of the window and not of the bar, whose fixed height would clip it.
    auto* popup = new MenuPopup(*this, path, entry.children, win);
    const QRect boxRect(box->mapTo(win, QPoint(0, 0)), box->size());
    const bool nested = !parent.isEmpty();
    const QPoint at = placeSubmenu(boxRect, nested, int(entry.children.size()), win->size(), {}, popup->width());
    const int room = win->height() - at.y() - 8;
    popup->move(at);
    // Leaves 8 pixels to the window's lower edge: in a window 600 high, a menu at 400 has 192
    // pixels, and a taller one is cut to that and scrolls. It never gets lower than one row
    // height.
    popup->resize(popup->width(), std::min(popup->height(), std::max(room, kRowHeight)));
    popup->show();
    popup->raise();
    if (keyboard) {
        // The pointer moved to another menu while the keyboard was in one: it follows.
        popup->setFocus(Qt::PopupFocusReason);
    }
    m_open.emplace_back(path, popup);
    return popup;
}

void MenuBar::closeFrom(const QString& path)
{
    for (auto it = m_open.begin(); it != m_open.end();) {
        // The slash in the prefix keeps neighbours apart: closing "file/sub" takes "file/sub/x"
        // but not "file/subset".
        if (it->first == path || it->first.startsWith(path + QLatin1Char('/'))) {
            if (it->second) {
                it->second->deleteLater();
            }
            it = m_open.erase(it);
        } else {
            ++it;
        }
    }
}

void MenuBar::closeAll()
{
    if (keyboardInMenus()) {
        // Before the drop-downs hide, so that the keyboard does not wander to the next widget.
        if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->window() == window()) {
            m_focusBefore->setFocus(Qt::PopupFocusReason);
        } else if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
    }
    // Forgotten even when the keyboard was elsewhere, so that the next opening by keyboard notes
    // its own starting point.
    m_focusBefore = nullptr;
    dropPopups();
}

void MenuBar::dropPopups()
{
    for (auto& [path, popup] : m_open) {
        if (popup) {
            // Hidden at once because the deletion waits for the event loop. Deferring it matters:
            // the call often comes from an event handler of one of these very popups or rows.
            popup->hide();
            popup->deleteLater();
        }
    }
    m_open.clear();
    m_openTimer.stop();
    m_pendingOpen = nullptr;
}

void MenuBar::choose(const MenuEntry& entry)
{
    // Copied before the menus close, since the entry belongs to a row, a popup or the bar and may
    // be gone when the action runs.
    const auto action = entry.action;
    closeAll();
    if (action) {
        // After the drop-down is gone: the action may open a dialog or end the window.
        QTimer::singleShot(0, this, action);
    }
}

void MenuBar::openMatchmakingWindow()
{
    // One matchmaking window at a time; it floats over the main window, which stays usable.
    if (m_matchmakingWindow) {
        return;
    }
    QWidget* win = window();
    auto* host = new QFrame(win);
    host->setObjectName(QStringLiteral("matchmakingWindow"));
    host->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    if (!registry().open(QStringLiteral("matchmaking"), host)) {
        // The registry could not show the screen, so the empty frame is dropped and nothing is
        // remembered, which lets the next click try again.
        host->deleteLater();
        return;
    }
    // The size is known only once the screen has filled the frame, so it is fitted before it is
    // centred. A frame 800 wide in a window of 1200 starts at 200; one larger than the window
    // starts at 0, keeping its top left corner in view.
    host->adjustSize();
    host->move(std::max(0, (win->width() - host->width()) / 2), std::max(0, (win->height() - host->height()) / 2));
    host->show();
    host->raise();
    m_matchmakingWindow = host;
}

} // namespace kelvora
