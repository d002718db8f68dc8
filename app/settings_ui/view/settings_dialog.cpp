/*
 * Shows the settings dialog: a rail of categories, a row of chips for the sub-pages of
 * "appSettings", and the page of the current choice. The form holds the selection and the edited
 * values; a click on rail or chip changes the form, and refresh() then brings buttons, chips and
 * page in line with it, as it also does on each change the form reports. Saving goes through the
 * form with the page's validation, and the result is applied from the event loop after the dialog
 * has accepted. A dialog with a parent is not modal; a barrier laid over the parent's window takes
 * the input there and closes the dialog on a press.
 */
#include "settings_ui/view/settings_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/screen_registry.h"
#include "settings/translation_service.h"
#include "settings_ui/view/settings_pages.h"

namespace kelvora {

namespace {

constexpr int kRailIconSize = 32;
// Wider rail labels go onto a second line, and a word wider still ends in an ellipsis.
constexpr int kRailTextWidth = 130;

// A rail button whose label fits the rail in the font it is drawn with: broken at the spaces
// into at most two lines, each cut with an ellipsis where it must be; the whole label is then
// its tooltip.
class RailButton : public QToolButton {
public:
    RailButton(QString label, QWidget* parent)
        : QToolButton(parent)
        , m_label(std::move(label))
    {
        fit();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QToolButton::changeEvent(event);
        // The constructor measured with the font of that moment. A later font or style change
        // alters the widths, so the lines are broken anew from the full label, which m_label
        // keeps.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            fit();
        }
    }

private:
    void fit()
    {
        const QFontMetrics metrics(font());
        const QStringList words = m_label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList lines;
        for (const QString& word : words) {
            const QString joined = lines.isEmpty() ? word : lines.back() + QLatin1Char(' ') + word;
            // Words are joined greedily while the line fits, and once there are two lines the rest
            // goes onto the second whatever its width. Take word widths of 60, 60, 60 and 90 with
            // a space of 4: the first two make 124 and share a line, the third would make 188 and
            // opens line two, and the fourth joins it at 154, to be shortened below.
            if (!lines.isEmpty() && (metrics.horizontalAdvance(joined) <= kRailTextWidth || lines.size() == 2)) {
                lines.back() = joined;
            } else {
                lines << word;
            }
        }
        bool cut = false;
        for (QString& line : lines) {
            const QString elided = metrics.elidedText(line, Qt::ElideRight, kRailTextWidth);
            // The tooltip is needed only if some line lost text; a label that is merely broken in
            // two is still readable in full.
            cut = cut || elided != line;
            line = elided;
        }
        setText(lines.join(QLatin1Char('\n')));
        setToolTip(cut ? m_label : QString());
    }

    QString m_label;
};

QFrame* divider(QFrame::Shape shape, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QString materialIconOf(const QString& category)
{
    static const QHash<QString, QString> icons = {
        {QStringLiteral("calculation"), QStringLiteral("calculate")},
        {QStringLiteral("jamakol"), QStringLiteral("schedule")},
        {QStringLiteral("ayanamsa"), QStringLiteral("ac_unit")},
        {QStringLiteral("cuspalLinks"), QStringLiteral("interests")},
        {QStringLiteral("printing"), QStringLiteral("print")},
        {QStringLiteral("appSettings"), QStringLiteral("settings")},
    };
    return icons.value(category);
}

QIcon categoryIcon(const QString& category, const QColor& colour)
{
    // This category has a picture of its own, which ignores the colour, and so has no entry in the
    // table above.
    if (category == QLatin1String("vedic")) {
        return QIcon(QStringLiteral(":/assets/vedic.png"));
    }
    return materialIcon(materialIconOf(category), colour, kRailIconSize);
}

// The label of a category or sub-page on a button, where a lone "&" would mark a shortcut.
QString labelOf(const QString& key)
{
    return translate(settingsLabelKey(key)).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Covers the window under a dialog while the dialog shows: dims it, takes its input, and runs
// `dismiss` on a press. Goes with the dialog.
class OutsideClickBarrier : public QWidget {
public:
    OutsideClickBarrier(QWidget* window, QWidget* dialog, std::function<void()> dismiss)
        : QWidget(window)
        , m_dialog(dialog)
        , m_dismiss(std::move(dismiss))
    {
        setObjectName(QStringLiteral("settingsBarrier"));
        setGeometry(window->rect());
        // Starts hidden and appears only with the dialog's Show event, so it must be created
        // before the dialog is shown.
        hide();
        // One filter serves two objects: the window for its size, the dialog for its coming and
        // going.
        window->installEventFilter(this);
        dialog->installEventFilter(this);
        connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            // A child widget doesn't follow its parent's size by itself; without this a window
            // enlarged under the dialog would have an uncovered strip that takes clicks.
            setGeometry(parentWidget()->rect());
        } else if (watched == m_dialog && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            setVisible(event->type() == QEvent::Show);
            // Brings the barrier above its siblings, including those added to the window since it
            // was built. The dialog is a window of its own, so it is not covered.
            raise();
        }
        // The base filter returns false, so both watched objects still handle their events
        // themselves.
        return QWidget::eventFilter(watched, event);
    }
    // Black at an alpha of 138 out of 255, about 54 percent, lets the window show through dimmed.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // An ignored mouse event would travel on to the parent, the very window being covered. The
        // release and wheel handlers below accept theirs for the same reason.
        event->accept();
        // The dismiss function may use the dialog, so it is run only while the dialog still
        // exists; deleteLater leaves a moment in which the barrier is there without it.
        if (m_dialog && m_dismiss) {
            m_dismiss();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    QPointer<QWidget> m_dialog;
    std::function<void()> m_dismiss;
};

} // namespace

SettingsDialog::SettingsDialog(
    SettingsServices services, const QString& initialCategory, const SettingsPageRegistry& pages, QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , m_pages(pages)
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(translate(QStringLiteral("settings")));
    setFixedSize(kWidth, kHeight);
    // Without an appearance service the form starts from default-constructed preferences.
    const ApplicationPreferences appearance
        = m_services.appearance ? m_services.appearance->preferences() : ApplicationPreferences {};
    m_form = new SettingsForm(globalSettings(), appearance, initialCategory, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    buildTitleRow(column);
    column->addWidget(divider(QFrame::HLine, this));

    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(buildRail());
    body->addWidget(divider(QFrame::VLine, this));
    // Kept as a member because showPage() adds each new page to it, below the chip row.
    m_pageColumn = new QVBoxLayout;
    m_pageColumn->setSpacing(8);
    m_pageColumn->addWidget(buildChips());
    body->addLayout(m_pageColumn, 1);
    column->addLayout(body, 1);
    column->addWidget(divider(QFrame::HLine, this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(translate(QStringLiteral("close")), this);
    m_close->setObjectName(QStringLiteral("settings-close"));
    m_close->setFlat(true);
    m_save = new QPushButton(translate(QStringLiteral("save")), this);
    m_save->setObjectName(QStringLiteral("settings-save"));
    // Makes Enter trigger Save, though only while refresh() leaves the button enabled.
    m_save->setDefault(true);
    buttons->addWidget(m_close);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SettingsDialog::saveSettings);
    connect(m_form, &SettingsForm::changed, this, &SettingsDialog::refresh);
    // Must stay last: it touches the rail, the chips, the close icon and both buttons, and builds
    // the first page.
    refresh();
}

void SettingsDialog::buildTitleRow(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(translate(QStringLiteral("settings")), this);
    title->setObjectName(QStringLiteral("settingsTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    row->addWidget(title, 1);
    row->addWidget(new HelpButton(QStringLiteral("settings"), this));
    m_closeIcon = new QToolButton(this);
    m_closeIcon->setObjectName(QStringLiteral("settings-close-icon"));
    m_closeIcon->setToolTip(translate(QStringLiteral("close")));
    m_closeIcon->setAutoRaise(true);
    m_closeIcon->setIcon(materialIcon(QStringLiteral("close"), palette().color(QPalette::WindowText), 20));
    connect(m_closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_closeIcon);
    column->addLayout(row);
}

QWidget* SettingsDialog::buildRail()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsRail"));
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, the rail has to be given the full width of its buttons, which
    // the size settings at the end take care of.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* rail = new QWidget(scroll);
    auto* list = new QVBoxLayout(rail);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    const QColor colour = palette().color(QPalette::WindowText);
    for (const QString& key : settingsCategories()) {
        auto* button = new RailButton(labelOf(key), rail);
        button->setObjectName(QStringLiteral("settings-category-") + key);
        button->setIcon(categoryIcon(key, colour));
        button->setIconSize(QSize(kRailIconSize, kRailIconSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); // one width for the rail
        // A checkable button flips its own mark on a click, so pressing the current category would
        // uncheck it. The direct refresh() sets the marks from the form again, even if the form
        // has nothing to report.
        connect(button, &QToolButton::clicked, this, [this, key] {
            m_form->selectCategory(key);
            refresh();
        });
        list->addWidget(button);
        m_rail.insert(key, button);
    }
    list->addStretch(1);
    scroll->setWidget(rail);
    // As wide as the widest label in the font the dialog ends up with, not the one of this moment.
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return scroll;
}

QWidget* SettingsDialog::buildChips()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* row = new QWidget(scroll);
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    for (const QString& key : appSettingsPages()) {
        auto* chip = new QPushButton(labelOf(key), row);
        chip->setObjectName(QStringLiteral("settings-chip-") + key);
        chip->setCheckable(true);
        // Refreshes directly for the same reason as the rail: the chip has already flipped its own
        // mark.
        connect(chip, &QPushButton::clicked, this, [this, key] {
            m_form->selectSubCategory(key);
            refresh();
        });
        chips->addWidget(chip);
        m_chips.insert(key, chip);
    }
    chips->addStretch(1);
    scroll->setWidget(row);
    // Room for the sideways scroll bar below the chips, so that it never covers them.
    scroll->setFixedHeight(row->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height() + 4);
    m_chipRow = scroll;
    return scroll;
}

void SettingsDialog::showPage()
{
    const bool app = m_form->category() == QLatin1String("appSettings");
    // "appSettings" has no page of its own here; its current sub-page supplies the key.
    const QString key = app ? m_form->subCategory() : m_form->category();
    // refresh() runs on every change of the form. Building the page anew each time would throw
    // away the widget the user is working in, so an unchanged key keeps it.
    if (m_page && key == m_shownKey) {
        return;
    }
    // Deleted at once and not later, so the old page has left the column before the new one is
    // added. The validation function is cleared with it, because it belongs to the old page and
    // must not be run for the next.
    delete m_page;
    m_validatePage = {};
    m_shownKey = key;
    if (const SettingsPageFactory* factory = m_pages.find(key)) {
        SettingsPage built = (*factory)(*m_form, this);
        m_page = built.widget;
        m_validatePage = std::move(built.validate);
    }
    // The key is remembered for this label too, so it stays in place until another page is
    // selected.
    if (!m_page) {
        auto* none = new QLabel(translateWithArgs(QStringLiteral("uiNoSettingsAvailableFor0"), {translate(key)}), this);
        none->setObjectName(QStringLiteral("settings-no-page"));
        none->setAlignment(Qt::AlignCenter);
        m_page = none;
    }
    m_pageColumn->addWidget(m_page, 1);
}

void SettingsDialog::refresh()
{
    const bool app = m_form->category() == QLatin1String("appSettings");
    for (auto it = m_rail.cbegin(); it != m_rail.cend(); ++it) {
        it.value()->setChecked(it.key() == m_form->category());
    }
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        it.value()->setChecked(it.key() == m_form->subCategory());
    }
    // The chips keep the marked sub-page while hidden, so returning to "appSettings" shows it
    // again.
    m_chipRow->setVisible(app);
    showPage();
    // During a save neither Close button works and Save can't be started twice. Otherwise Save is
    // open only when there is something to store.
    const bool saving = m_form->saving();
    m_closeIcon->setEnabled(!saving);
    m_close->setEnabled(!saving);
    m_save->setEnabled(!saving && m_form->hasChanges());
}

void SettingsDialog::saveSettings()
{
    // No result means there is nothing to apply, and the dialog stays open with the edits in it.
    auto change = m_form->saveSettings(m_services, m_validatePage);
    if (!change) {
        return;
    }
    // The record is stored: it becomes live also when the dialog went away during the write, so
    // that a later quick change never stores the old live record over it.
    if (isVisible()) {
        accept();
    }
    // Queued on the application object and not on the dialog, so it runs even if the dialog is
    // deleted first. It holds its own copies of the change and the services for that reason, and a
    // zero delay lets the current handler finish before the settings take effect.
    QTimer::singleShot(0, QCoreApplication::instance(),
        [change = std::move(*change), services = m_services] { applySavedSettings(change, services); });
}

SettingsDialog* openSettingsAt(QWidget* parent, const SettingsServices& services, const QString& section)
{
    // An empty section opens "calculation".
    auto* dialog = new SettingsDialog(
        services, section.isEmpty() ? QStringLiteral("calculation") : section, settingsPageRegistry(), parent);
    // The dialog deletes itself on closing, so a caller must not keep the returned pointer beyond
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) {
        // A Qt-modal dialog would never see the click outside it. Outside is Close: not while the
        // settings are being stored.
        new OutsideClickBarrier(parent->window(), dialog, [dialog] {
            if (!dialog->form().saving()) {
                dialog->reject();
            }
        });
    } else {
        // Without a parent there is no window to lay a barrier over, so Qt's own modality blocks
        // the rest of the program.
        dialog->setModal(true);
    }
    dialog->show();
    return dialog;
}

void installSettingsDialog(ScreenRegistry& registry, const SettingsServices& services)
{
    // Fills the same shared registry that openSettingsAt() passes to each dialog, so the pages are
    // there before the screen can be opened through its key.
    addSettingsPages(settingsPageRegistry(), services);
    registry.addWithArgument(QStringLiteral("settings"),
        [services](QWidget* parent, const QString& section) { openSettingsAt(parent, services, section); });
}

} // namespace kelvora
