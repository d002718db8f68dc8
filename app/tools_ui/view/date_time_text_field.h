#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QLineEdit>
#include <QPointer>

#include "charts/date_time_fields.h"
#include "common/moment.h"
#include "tools_ui/input_formatters.h"

class QAction;
class QLabel;
class QTimer;

namespace kelvora {

struct AppSettings;
class TranslationService;

// The calendar and the 24-hour clock a field opens; they answer nothing when closed without a
// choice. Tests put their own in place of the dialogs.
struct DateTimePickers {
    std::function<std::optional<std::chrono::year_month_day>(
        QWidget* parent, DatePickerRange range, std::chrono::year_month_day initial)>
        pickDate;
    std::function<std::optional<ClockTime>(QWidget* parent, ClockTime initial)> pickTime;

    // A calendar dialog over the range and a clock dialog that always shows 24 hours.
    static DateTimePickers dialogs();
};

// What a field reads of the program: the settings record (the process-wide one when none is given;
// the date order is read at each use), the translations (the process-wide service when none).
struct DateTimeFieldEnvironment {
    const AppSettings* settings = nullptr;
    TranslationService* translations = nullptr;
    std::function<LocalDateTime()> now; // the local clock; the system's when empty
    DateTimePickers pickers = DateTimePickers::dialogs();
};

// The one text field for a date (in the user's order) or a time of day "HH:mm:ss". Every edit
// goes through the as-you-type formatter; Enter and leaving the field complete the text (or show
// the error message); the up and down arrows step it; with "showDateTimePickers" a button at its
// end opens the calendar or the clock.
class DateTimeTextField : public QLineEdit {
    Q_OBJECT
public:
    DateTimeTextField(bool dateMode, DateTimeFieldEnvironment environment = {}, QWidget* parent = nullptr);
    ~DateTimeTextField() override;

    bool dateMode() const { return m_dateMode; }
    bool monthFirst() const;

    // Called with the text after a typed entry was completed and accepted (Enter), and after a
    // value was chosen in the picker.
    void setOnSubmitted(std::function<void(const QString&)> onSubmitted) { m_onSubmitted = std::move(onSubmitted); }
    void setOnPicked(std::function<void(const QString&)> onPicked) { m_onPicked = std::move(onPicked); }

    // "uiEnterAValid24HourTimeHHMmSs", or "uiEnterAValid0Date" with "DD/MM/YYYY" or "MM/DD/YYYY".
    QString errorMessage() const;
    // The message below the field now; it hides itself after a few seconds or at the next edit.
    void showErrorMessage();
    bool errorMessageShown() const;

    // Completes the text in place (caret at the end); false, keeping the text, when it cannot be.
    bool completeText();
    // Moves the completed value by one unit (+1 or -1): the hour, minute or second under the
    // caret, or a day.
    void step(int direction);
    // Opens the picker of the field's mode and writes the choice into the field.
    void pick();

    // The picker button's action; none when the setting is off.
    QAction* pickerAction() const { return m_pickerAction; }
    const DateTimePickers& pickers() const { return m_environment.pickers; }
    LocalDateTime now() const;

    // The steps other code applies to a field (below): the message after the next frame, a picked
    // text (given to the picked callback), and the focus with the caret at the end.
    void showErrorMessageAfterNextFrame();
    void takePickedText(const QString& text);
    void focusAtEndAfterNextFrame();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    EditValue shownValue() const;
    void showValue(const EditValue& value);
    void formatEdit();
    void takeProgrammaticChange();
    void rememberSelection();
    // Runs `task` after the next frame while the field is still shown.
    void afterNextFrame(const std::function<void()>& task);

    bool m_dateMode;
    DateTimeFieldEnvironment m_environment;
    std::unique_ptr<InputFormatter> m_formatter;
    EditValue m_value; // the value shown before the edit in flight
    bool m_applying = false;
    QAction* m_pickerAction = nullptr;
    QLabel* m_error = nullptr;
    QTimer* m_errorTimer = nullptr;
    std::function<void(const QString&)> m_onSubmitted;
    std::function<void(const QString&)> m_onPicked;
};

// Rewrites the field to its completed text and gives true; gives false and shows the field's
// error message after the next frame when the text cannot be completed.
bool normalizeDateTimeField(DateTimeTextField& field);
// Shows the field's error message after the next frame, when the field is still shown.
void refocusDateTimeField(DateTimeTextField& field);
// Completes every date and time field below `root`, depth first, without stopping at a rejected
// one; false when any was rejected.
bool validateDateTimeFields(QWidget* root);
// The picker of the field: the calendar from 1 January 1 to 31 December 9999, or the clock; the
// choice goes into the field, which then takes the focus with the caret at the end. Inside a
// chart toolbar popup (`findToolbarPanelScope`) the popup is hidden while the picker is open.
void pickIntoDateTimeField(DateTimeTextField& field);

} // namespace kelvora
