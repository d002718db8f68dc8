/*
 * Turns a subclass's list of settings into a scrolling column of rows. The subclass calls
 * `rebuild`, which creates an empty content widget with its layout, has `buildRows` fill them
 * through the add helpers, and then installs the result. Choices and switches send a user's edit
 * back through `commit`, so an edit ends in another `rebuild`. `m_content` and `m_rows` are the
 * state the helpers share: they are replaced on each pass, and the widgets the helpers return last
 * only until the next one.
 */
#include "settings_ui/view/settings_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_form.h"

namespace kelvora {

namespace {

constexpr int kFramedSpace = 16;

} // namespace

// Reads the live settings, not the working copy, so a language chosen but not yet saved leaves the
// size as it is. Callers take 2 off for secondary text: 14 normally, 13 for Tamil.
double baseTextSize()
{
    return globalSettings().language == QLatin1String("ta") ? 15.0 : 16.0;
}

// The font family comes from the working copy, so an unsaved font choice shows in the labels as
// soon as the rows are built again.
QFont settingsPageFont(const SettingsForm& form, double size, int weight)
{
    const TextStyle style
        = appTextStyle({.fontSize = size, .fontWeight = weight}, documentFontOf(form.workingSettings()));
    return fontForStyle(style, fontService());
}

// `rebuild` is left to the subclass constructor: `buildRows` is pure virtual, and during this
// constructor the subclass's version can't be reached yet.
SettingsPageWidget::SettingsPageWidget(SettingsForm& form, const QString& name, QWidget* parent)
    : QScrollArea(parent)
    , m_form(form)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which suits the missing horizontal bar: long
    // labels wrap instead of asking for sideways scrolling.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QList<QWidget*> SettingsPageWidget::entries() const
{
    QList<QWidget*> list;
    // `m_rows` is null until the first `rebuild`, which gives an empty list. The closing stretch
    // is a layout item without a widget, so it is skipped.
    for (int i = 0; m_rows && i < m_rows->count(); ++i) {
        if (QWidget* entry = m_rows->itemAt(i)->widget()) {
            list << entry;
        }
    }
    return list;
}

void SettingsPageWidget::rebuild()
{
    // The old rows may be the sender of the change being handled: they leave the tree now, so no
    // lookup finds them, and go once the event loop is back.
    if (QWidget* old = takeWidget()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    // Both members must point at the new content before `buildRows` runs, since the add helpers
    // parent their widgets to `m_content` and append to `m_rows`.
    m_content = new QWidget(this);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(8, 8, 8, 8);
    m_rows->setSpacing(8);
    buildRows();
    // The stretch takes the spare height, keeping a short list at the top. It has to follow
    // `buildRows`: an entry appended after it would sit at the bottom of the page.
    m_rows->addStretch(1);
    // Installed last, because a scroll area expects its widget to have its layout already; content
    // laid out later might not become visible.
    setWidget(m_content);
}

// `set` must write to the working copy before `rebuild` reads it, or the new rows would show the
// old value. This runs inside a signal of a row that `rebuild` replaces, so a caller must not go
// on using its widgets as the current ones afterwards.
void SettingsPageWidget::commit(const std::function<void()>& set)
{
    set();
    rebuild();
    m_form.updateHasChanges();
}

QLabel* SettingsPageWidget::rowLabel(const QString& text, QWidget* parent, double size, int weight) const
{
    auto* label = new QLabel(text, parent);
    label->setFont(settingsPageFont(m_form, size, weight));
    label->setWordWrap(true);
    return label;
}

void SettingsPageWidget::addEntry(QWidget* entry)
{
    m_rows->addWidget(entry);
}

// `key` serves both as the translation key of the label and as the object name of the box.
// `labels` are shown as given, so they must be translated already, and `current` is an index into
// them.
QComboBox* SettingsPageWidget::addChoice(
    const QString& key, const QStringList& labels, int current, std::function<void(int)> choose)
{
    auto* row = new QWidget(m_content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(rowLabel(translate(key), row, baseTextSize()), 1);
    auto* box = new QComboBox(row);
    box->setObjectName(key);
    box->addItems(labels);
    box->setCurrentIndex(current);
    line->addWidget(box);
    // Connected after the box is filled: `addItems` and `setCurrentIndex` also emit this signal,
    // and reacting to them would commit during `buildRows` and start another `rebuild` from within
    // it.
    connect(box, &QComboBox::currentIndexChanged, this, [this, choose = std::move(choose)](int index) {
        // A combo box reports -1 when nothing is selected, which no `choose` callback could map to
        // a setting.
        if (index >= 0) {
            commit([&] { choose(index); });
        }
    });
    addEntry(row);
    return box;
}

// Works like `addChoice`, with the same index contract. The outer widget only carries the margins;
// the frame is drawn by the inner field, and the box drops its own so that caption and value read
// as one control.
QComboBox* SettingsPageWidget::addFramedChoice(
    const QString& key, const QStringList& labels, int current, std::function<void(int)> choose)
{
    auto* entry = new QWidget(m_content);
    auto* outer = new QVBoxLayout(entry);
    outer->setContentsMargins(kFramedSpace, kFramedSpace, kFramedSpace, kFramedSpace);
    auto* field = new QFrame(entry);
    field->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(field);
    inside->setContentsMargins(8, 4, 8, 4);
    inside->setSpacing(2);
    auto* caption = rowLabel(translate(key), field, baseTextSize() - 2);
    caption->setForegroundRole(QPalette::PlaceholderText);
    inside->addWidget(caption);
    auto* box = new QComboBox(field);
    box->setObjectName(key);
    box->setFrame(false);
    box->addItems(labels);
    box->setCurrentIndex(current);
    inside->addWidget(box);
    outer->addWidget(field);
    connect(box, &QComboBox::currentIndexChanged, this, [this, choose = std::move(choose)](int index) {
        if (index >= 0) {
            commit([&] { choose(index); });
        }
    });
    addEntry(entry);
    return box;
}

// `secondLine` is finished text, while `key` and `captionKey` are translated here. The second line
// doesn't follow the box by itself: a toggle commits, and the rebuilt row gets its new text from
// `buildRows`.
QCheckBox* SettingsPageWidget::addSwitch(
    const QString& key, const QString& secondLine, bool on, std::function<void(bool)> toggle, const QString& captionKey)
{
    auto* row = new QWidget(m_content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(rowLabel(translate(key), row, baseTextSize()));
    auto* state = rowLabel(secondLine, row, baseTextSize() - 2);
    state->setObjectName(key + QStringLiteral("-state"));
    state->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(state);
    line->addLayout(texts, 1);
    auto* box = new QCheckBox(captionKey.isEmpty() ? QString() : translate(captionKey), row);
    box->setObjectName(key);
    // Without a caption the box has no text of its own, so assistive tools are given the row's
    // label instead.
    box->setAccessibleName(translate(captionKey.isEmpty() ? key : captionKey));
    box->setChecked(on);
    line->addWidget(box);
    // Connected after `setChecked`, so showing the stored state doesn't count as an edit.
    connect(box, &QCheckBox::toggled, this,
        [this, toggle = std::move(toggle)](bool checked) { commit([&] { toggle(checked); }); });
    addEntry(row);
    return box;
}

QLabel* SettingsPageWidget::addHeading(const QString& key)
{
    auto* heading = rowLabel(translate(key), m_content, baseTextSize(), 700);
    heading->setObjectName(key);
    addEntry(heading);
    return heading;
}

// Either form is a single entry for `entries()`. With a second key the returned widget is the
// container, named `key`, and the line under the heading is found by `secondKey`.
QWidget* SettingsPageWidget::addText(const QString& key, const QString& secondKey)
{
    if (secondKey.isEmpty()) {
        auto* text = rowLabel(translate(key), m_content, baseTextSize() - 2);
        text->setObjectName(key);
        addEntry(text);
        return text;
    }
    auto* entry = new QWidget(m_content);
    entry->setObjectName(key);
    auto* lines = new QVBoxLayout(entry);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(rowLabel(translate(key), entry, baseTextSize(), 700));
    auto* second = rowLabel(translate(secondKey), entry, baseTextSize() - 2);
    second->setObjectName(secondKey);
    lines->addWidget(second);
    addEntry(entry);
    return entry;
}

void SettingsPageWidget::addDivider()
{
    auto* line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addEntry(line);
}

// Connects no signal, unlike the choices and switches: typing commits nothing until the caller
// attaches its own handling to the returned field.
QLineEdit* SettingsPageWidget::addField(const QString& key, const QString& text, int width)
{
    auto* row = new QWidget(m_content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(rowLabel(translate(key), row, baseTextSize()), 1);
    auto* field = new QLineEdit(text, row);
    field->setObjectName(key);
    field->setFixedWidth(width);
    line->addWidget(field);
    addEntry(row);
    return field;
}

} // namespace kelvora
