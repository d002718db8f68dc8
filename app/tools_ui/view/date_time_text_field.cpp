/*
 * Turns a line edit into a date or time entry whose text is corrected after every keystroke and
 * completed on Enter, on leaving the field and before an arrow step. A user's edit is compared
 * with `m_value`, the last accepted text and selection, and the corrected result is written back
 * through `showValue`. That method raises `m_applying` while it works, so the signals it causes
 * are not mistaken for new edits. Text set from elsewhere skips the formatter and becomes the base
 * of the next edit. Error messages and focus changes wait for a later turn of the event loop, and
 * the pickers run nested event loops, so the field's existence is checked again after them.
 */
#include "tools_ui/view/date_time_text_field.h"

#include <algorithm>

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "charts/date_time_text.h"
#include "common/number_format.h"
#include "common/view/tool_panel_host.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

using std::chrono::year_month_day;

constexpr int kErrorShownMilliseconds = 3000;

// A chrono month or day converts explicitly to unsigned only, hence the double cast to the int
// that QDate takes.
QDate qDateOf(year_month_day date)
{
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())));
}

// The calendar or the clock face of the picker button, drawn in the field's text colour.
QIcon pickerIcon(bool dateMode, const QColor& colour)
{
    // The size in logical units: the pixmap has 36 by 36 real pixels at ratio 2, so the
    // coordinates below run from 0 to 18 and the strokes stay sharp on dense screens.
    constexpr int size = 18;
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    if (dateMode) {
        painter.drawRoundedRect(QRectF(2.5, 3.5, 13, 12), 1.5, 1.5);
        painter.drawLine(QPointF(2.5, 7.5), QPointF(15.5, 7.5));
        painter.drawLine(QPointF(6, 2), QPointF(6, 5));
        painter.drawLine(QPointF(12, 2), QPointF(12, 5));
    } else {
        painter.drawEllipse(QRectF(2.5, 2.5, 13, 13));
        painter.drawLine(QPointF(9, 9), QPointF(9, 5));
        painter.drawLine(QPointF(9, 9), QPointF(12, 10.5));
    }
    return QIcon(pixmap);
}

// Shows `content` in a small modal dialog with OK and Cancel and, when OK was chosen, calls `read`
// while the content (which the dialog owns) is still there.
void runPickerDialog(QWidget* parent, QWidget* content, const std::function<void()>& read)
{
    // On the heap: the field that owns it may go while the dialog is open, taking the dialog along.
    const QPointer<QDialog> dialog = new QDialog(parent);
    auto* layout = new QVBoxLayout(dialog);
    // The content is created without a parent, and from here it is deleted together with the
    // dialog.
    content->setParent(dialog);
    layout->addWidget(content);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // A double click or Enter on a day counts as OK, without a trip to the button.
    if (auto* calendar = qobject_cast<QCalendarWidget*>(content)) {
        QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    }
    // `exec` runs a nested event loop, in which the parent may be destroyed along with this dialog
    // and its content. The guarded pointer is then null, and neither `read` nor the delete below
    // may touch them.
    const int result = dialog->exec();
    if (dialog.isNull()) {
        return;
    }
    if (result == QDialog::Accepted) {
        // Must come before the delete, because `read` takes its value from a widget inside the
        // dialog.
        read();
    }
    delete dialog;
}

} // namespace

DateTimePickers DateTimePickers::dialogs()
{
    DateTimePickers pickers;
    pickers.pickDate
        = [](QWidget* parent, DatePickerRange range, year_month_day initial) -> std::optional<year_month_day> {
        auto* calendar = new QCalendarWidget;
        calendar->setDateRange(qDateOf(range.first), qDateOf(range.last));
        calendar->setSelectedDate(qDateOf(initial));
        std::optional<year_month_day> chosen;
        // The captures by reference hold because `runPickerDialog` calls this before it returns,
        // or not at all; after Cancel `chosen` stays empty.
        runPickerDialog(parent, calendar, [&] {
            const QDate date = calendar->selectedDate();
            chosen = year_month_day {std::chrono::year {date.year()},
                std::chrono::month {static_cast<unsigned>(date.month())},
                std::chrono::day {static_cast<unsigned>(date.day())}};
        });
        return chosen;
    };
    pickers.pickTime = [](QWidget* parent, ClockTime initial) -> std::optional<ClockTime> {
        auto* clock = new QTimeEdit(QTime(initial.hour, initial.minute));
        clock->setDisplayFormat(QStringLiteral("HH:mm")); // 24 hours, whatever the system prefers
        std::optional<ClockTime> chosen;
        // The clock offers hours and minutes only, so the seconds of the answer are 0 and the
        // seconds of `initial` are not used.
        runPickerDialog(parent, clock, [&] { chosen = ClockTime {clock->time().hour(), clock->time().minute(), 0}; });
        return chosen;
    };
    return pickers;
}

DateTimeTextField::DateTimeTextField(bool dateMode, DateTimeFieldEnvironment environment, QWidget* parent)
    : QLineEdit(parent)
    , m_dateMode(dateMode)
    , m_environment(std::move(environment))
{
    // Both pointers are kept for the life of the field, so objects passed in by the caller must
    // outlive it.
    if (m_environment.settings == nullptr) {
        m_environment.settings = &globalSettings();
    }
    if (m_environment.translations == nullptr) {
        m_environment.translations = &translationService();
    }
    std::shared_ptr<const InputFormatter> wrapped;
    if (m_dateMode) {
        // Passed as a callable and not as a value, so the formatter can ask for the date order in
        // force at the time of an edit.
        wrapped = std::make_shared<DateInputFormatter>([this] { return monthFirst(); });
    } else {
        wrapped = std::make_shared<TimeInputFormatter>();
    }
    m_formatter = std::make_unique<RefusalNotifyingFormatter>(wrapped, [this] { refocusDateTimeField(*this); });

    const TranslationService& texts = *m_environment.translations;
    const QString order = monthFirst() ? QStringLiteral("MM/DD/YYYY") : QStringLiteral("DD/MM/YYYY");
    setPlaceholderText(m_dateMode ? order : texts.translate(QStringLiteral("uiHHMmSs")));
    if (m_environment.settings != nullptr && m_environment.settings->showDateTimePickers) {
        m_pickerAction = addAction(pickerIcon(m_dateMode, palette().color(QPalette::Text)), TrailingPosition);
        m_pickerAction->setObjectName(QStringLiteral("dateTimePicker"));
        m_pickerAction->setToolTip(
            texts.translate(m_dateMode ? QStringLiteral("uiChooseDate") : QStringLiteral("uiChooseTime")));
        connect(m_pickerAction, &QAction::triggered, this, &DateTimeTextField::pick);
    }

    // The label belongs to the field, but the tool tip flag makes it a window of its own: it can
    // reach beyond the field's edges and is placed in screen coordinates.
    m_error = new QLabel(this, Qt::ToolTip);
    m_error->setObjectName(QStringLiteral("dateTimeFieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setForegroundRole(QPalette::ToolTipText);
    m_error->setBackgroundRole(QPalette::ToolTipBase);
    m_error->setAutoFillBackground(true);
    m_error->setMargin(4);
    m_errorTimer = new QTimer(this);
    m_errorTimer->setSingleShot(true);
    connect(m_errorTimer, &QTimer::timeout, m_error, &QWidget::hide);

    // The starting point for the first edit. It is taken before the signals are connected, so no
    // handler sees an unset value.
    m_value = shownValue();
    // `textEdited` comes from the user's edits only, while `textChanged` also follows `setText`.
    // For one keystroke `textEdited` is emitted first, which is what lets `takeProgrammaticChange`
    // tell the two apart.
    connect(this, &QLineEdit::textEdited, this, &DateTimeTextField::formatEdit);
    connect(this, &QLineEdit::textChanged, this, &DateTimeTextField::takeProgrammaticChange);
    connect(this, &QLineEdit::cursorPositionChanged, this, &DateTimeTextField::rememberSelection);
    connect(this, &QLineEdit::selectionChanged, this, &DateTimeTextField::rememberSelection);
}

DateTimeTextField::~DateTimeTextField() = default;

bool DateTimeTextField::monthFirst() const
{
    return m_environment.settings != nullptr && m_environment.settings->monthFirstDate;
}

LocalDateTime DateTimeTextField::now() const
{
    if (m_environment.now) {
        return m_environment.now();
    }
    // The present instant on the default place's clock, as every "now" of the program.
    return nowAtApplicationDefaultPlace();
}

QString DateTimeTextField::errorMessage() const
{
    const TranslationService& texts = *m_environment.translations;
    if (!m_dateMode) {
        return texts.translate(QStringLiteral("uiEnterAValid24HourTimeHHMmSs"));
    }
    const QString order = monthFirst() ? QStringLiteral("MM/DD/YYYY") : QStringLiteral("DD/MM/YYYY");
    return texts.translateWithArgs(QStringLiteral("uiEnterAValid0Date"), {order});
}

void DateTimeTextField::showErrorMessage()
{
    // The size depends on the text, so the text goes in before `adjustSize`. It is built at each
    // showing and follows the present date order.
    m_error->setText(errorMessage());
    m_error->adjustSize();
    m_error->move(mapToGlobal(QPoint(0, height())));
    m_error->show();
    // Starting a timer that already runs begins its period again, so a repeated message stays for
    // the full time.
    m_errorTimer->start(kErrorShownMilliseconds);
}

bool DateTimeTextField::errorMessageShown() const
{
    return m_error->isVisible();
}

void DateTimeTextField::showErrorMessageAfterNextFrame()
{
    afterNextFrame([this] { showErrorMessage(); });
}

// The extent is the end with the caret and the base is the other one. With characters 3 to 5
// selected and the caret at 3, the selection starts at the extent, so the base is 5; without a
// selection both are the caret.
EditValue DateTimeTextField::shownValue() const
{
    const int extent = cursorPosition();
    int base = extent;
    if (hasSelectedText()) {
        base = selectionStart() == extent ? selectionEnd() : selectionStart();
    }
    return EditValue {text(), base, extent, -1, -1};
}

void DateTimeTextField::showValue(const EditValue& value)
{
    m_applying = true;
    // `setText` clears the undo history and moves the caret, so it is left out when only the
    // selection differs.
    if (text() != value.text) {
        setText(value.text);
    }
    const int length = static_cast<int>(value.text.size());
    // The positions may stem from a longer text: 10 in a text of 8 characters becomes 8.
    const int base = std::clamp(value.selectionBase, 0, length);
    const int extent = std::clamp(value.selectionExtent, 0, length);
    if (base == extent) {
        setCursorPosition(extent);
    } else {
        // A negative length keeps the caret on the left: base 5 and extent 3 select from 5 by -2,
        // which leaves the caret at 3.
        setSelection(base, extent - base);
    }
    m_applying = false;
    // Read back from the widget, so that `m_value` holds the selection after clamping.
    m_value = shownValue();
}

// The widget already shows the typed text here, while `m_value` still holds what stood before it;
// the formatter needs both to judge the edit.
void DateTimeTextField::formatEdit()
{
    if (m_applying) {
        return;
    }
    const EditValue typed = shownValue();
    const EditValue result = m_formatter->formatEdit(m_value, typed);
    // Stored even when nothing is rewritten: the `textChanged` that follows then finds equal texts
    // and leaves the value alone.
    m_value = result;
    if (result != typed) {
        showValue(result);
    }
}

void DateTimeTextField::takeProgrammaticChange()
{
    // A user's edit arrives here after `formatEdit` has already taken it.
    if (!m_applying && text() != m_value.text) {
        m_value = shownValue();
    }
}

void DateTimeTextField::rememberSelection()
{
    // While an edit is in flight the texts differ. Taking the value then would overwrite the
    // earlier state that `formatEdit` is about to compare with.
    if (!m_applying && text() == m_value.text) {
        m_value = shownValue();
    }
}

void DateTimeTextField::afterNextFrame(const std::function<void()>& task)
{
    update();
    // With the field as context the timer's call is dropped when the field is destroyed first.
    // Visibility is tested when the task runs, not when it is asked for.
    QTimer::singleShot(0, this, [this, task] {
        if (isVisible()) {
            task();
        }
    });
}

bool DateTimeTextField::completeText()
{
    const std::optional<QString> completed
        = m_dateMode ? parseDateText(text(), monthFirst(), now().date) : splitTimeText(text());
    if (!completed) {
        refocusDateTimeField(*this);
        return false;
    }
    // Goes through `showValue`, so the as-you-type formatter does not run over the completed text.
    showValue(EditValue::collapsed(*completed, static_cast<int>(completed->size())));
    return true;
}

void DateTimeTextField::step(int direction)
{
    // Taken before `completeText`, which moves the caret to the end; the caret decides the unit
    // and is put back after the step.
    const EditValue before = shownValue();
    const int caret = std::clamp(before.selectionExtent, 0, static_cast<int>(before.text.size()));
    if (!completeText()) {
        return;
    }
    QString stepped;
    if (m_dateMode) {
        const auto date = dateOfField(text(), monthFirst());
        const auto next = date ? shiftedCivilDate(*date, direction) : std::nullopt;
        // Without a following date the field keeps its completed text, unstepped.
        if (!next) {
            return;
        }
        stepped = dateFieldText(*next, monthFirst());
    } else {
        const QString completed = text();
        // In "HH:mm:ss" the caret positions 0 to 2 touch the hour, 3 to 5 the minute and later
        // ones the second.
        const int unit = caret <= 2 ? 3600 : (caret <= 5 ? 60 : 1);
        const int seconds
            = completed.mid(0, 2).toInt() * 3600 + completed.mid(3, 2).toInt() * 60 + completed.mid(6, 2).toInt();
        constexpr int day = 86400;
        // The remainder of a negative number is negative in C++, so a day is added and the
        // remainder taken again. One hour down from 00:30:00 gives 1800 - 3600 = -1800, then
        // 84600, which is 23:30:00.
        const int t = ((seconds + direction * unit) % day + day) % day;
        stepped = padded(t / 3600, 2) + u':' + padded(t / 60 % 60, 2) + u':' + padded(t % 60, 2);
    }
    showValue(EditValue {stepped, before.selectionBase, before.selectionExtent, -1, -1});
}

void DateTimeTextField::pick()
{
    pickIntoDateTimeField(*this);
}

void DateTimeTextField::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys may carry the keypad modifier, on macOS for instance, so it is ignored; with
    // Shift, Ctrl or Alt they keep their usual meaning in a line edit.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (completeText() && m_onSubmitted) {
            m_onSubmitted(text());
        }
    }
    // Comes after the completion, so listeners of `returnPressed` read the completed text.
    QLineEdit::keyPressEvent(event);
}

void DateTimeTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Passing through an empty field must not raise the error message.
    if (!text().isEmpty()) {
        completeText();
    }
}

void DateTimeTextField::takePickedText(const QString& text)
{
    // The text is in the field before the callback runs, so a callback that reads the field sees
    // the choice.
    showValue(EditValue::collapsed(text, static_cast<int>(text.size())));
    if (m_onPicked) {
        m_onPicked(text);
    }
}

void DateTimeTextField::focusAtEndAfterNextFrame()
{
    afterNextFrame([this] {
        // With this reason a line edit does not select its whole text, as it does when reached by
        // Tab.
        setFocus(Qt::OtherFocusReason);
        setCursorPosition(static_cast<int>(text().size()));
    });
}

bool normalizeDateTimeField(DateTimeTextField& field)
{
    return field.completeText();
}

// Leaves the focus where it is, whatever the name suggests; only the message is scheduled.
void refocusDateTimeField(DateTimeTextField& field)
{
    field.showErrorMessageAfterNextFrame();
}

bool validateDateTimeFields(QWidget* root)
{
    bool valid = true;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr) {
            continue;
        }
        if (auto* field = qobject_cast<DateTimeTextField*>(widget)) {
            // The call stands left of `&&`, so a field is still completed after an earlier one
            // failed. Empty fields are completed here too, unlike on leaving them.
            valid = normalizeDateTimeField(*field) && valid;
        }
        valid = validateDateTimeFields(widget) && valid;
    }
    return valid;
}

void pickIntoDateTimeField(DateTimeTextField& field)
{
    QPointer<DateTimeTextField> guard(&field);
    // Still there, not necessarily visible: a toolbar popup around it is hidden while the picker is open.
    const auto stillShown = [guard] { return !guard.isNull(); };
    const DateTimePickers& pickers = field.pickers();
    const auto picking = [&] {
        const LocalDateTime now = field.now();
        if (field.dateMode()) {
            // Read once, so the chosen date is written in the same order in which the old text was
            // read, even if the setting changes while the calendar is open.
            const bool monthFirst = field.monthFirst();
            const auto chosen
                = pickers.pickDate(&field, dateFieldPickerRange(), datePickerStart(field.text(), monthFirst, now.date));
            if (chosen && stillShown()) {
                field.takePickedText(dateFieldText(*chosen, monthFirst));
            }
        } else {
            const auto chosen
                = pickers.pickTime(&field, timePickerStart(field.text(), ClockTime {now.hour, now.minute, now.second}));
            if (chosen && stillShown()) {
                // The current text goes along with only the hour and minute, since the clock does
                // not ask for seconds.
                field.takePickedText(timeFieldAfterPick(field.text(), chosen->hour, chosen->minute));
            }
        }
    };
    // Inside a toolbar popup the popup hides while the picker is open, so it does not cover it.
    if (const ToolbarPanelScope* scope = findToolbarPanelScope(&field)) {
        scope->runWithPanelHidden(picking);
    } else {
        picking();
    }
    // Reached after a cancelled picker as well, so the focus returns to the field either way,
    // provided it still exists.
    if (guard) {
        guard->focusAtEndAfterNextFrame();
    }
}

} // namespace kelvora
