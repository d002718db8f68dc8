#pragma once

#include <functional>
#include <memory>

#include <QString>

// As-you-type formatters of the date and time fields: every edit of a field comes here as the
// value before and after it, and the value returned is what the field shows. They let only digits
// through, write the separators themselves, refuse (or clamp) impossible values and place the
// caret. Completing a finished text is not done here (see charts/date_time_text.h).

namespace kelvora {

// A text field's value: its text, the selection (the caret is the extent) and the composing range
// of an input method. Offsets are -1 when the field has none.
struct EditValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;
    int composingStart = -1;
    int composingEnd = -1;

    int caret() const { return selectionExtent; }
    // The text with the caret at `caret`, nothing selected and nothing composing: every value a
    // formatter builds has this form.
    static EditValue collapsed(QString text, int caret);

    friend bool operator==(const EditValue&, const EditValue&) = default;
};

// One step of the formatting of an edit.
class InputFormatter {
public:
    virtual ~InputFormatter() = default;
    virtual EditValue formatEdit(const EditValue& oldValue, const EditValue& newValue) const = 0;
};

// The engine of the date and time formatters: the digits of the new text (a backspace over a
// separator also takes the digit before it) cut into groups of 2, 2 and the rest, joined by
// `separator`, with the separator written after a full first or second group. More than
// `maximumDigits` digits, or a text `accepts` refuses, give the old value back unchanged.
EditValue formatGroupedDigits(const EditValue& oldValue, const EditValue& newValue, int maximumDigits, QChar separator,
    const std::function<bool(const QString&)>& accepts);

// A date being typed: a two-digit day of 01..31 and month of 01..12 in the order given; a text of
// 10 characters or more must be a whole date that exists.
bool isPartialDateAcceptable(const QString& text, bool monthFirst);
// A time being typed: two-digit hours up to 23, minutes and seconds up to 59; 8 characters or more
// must be a whole "HH:mm:ss".
bool isPartialTimeAcceptable(const QString& text);

// "dd/MM/yyyy" or "MM/dd/yyyy", at most 8 digits. The order is asked at every edit, so a change
// of the setting applies to the next keystroke.
class DateInputFormatter : public InputFormatter {
public:
    explicit DateInputFormatter(std::function<bool()> monthFirst);
    EditValue formatEdit(const EditValue& oldValue, const EditValue& newValue) const override;

private:
    std::function<bool()> m_monthFirst;
};

// "HH:mm:ss", at most 6 digits.
class TimeInputFormatter : public InputFormatter {
public:
    EditValue formatEdit(const EditValue& oldValue, const EditValue& newValue) const override;
};

// An "HH:MM:SS" duration that clamps instead of refusing: at most 6 digits, every full group above
// 59 (the first as well) becomes 59, and the caret goes to the end. The old value is not read.
class ClampingTimeFormatter : public InputFormatter {
public:
    EditValue formatEdit(const EditValue& oldValue, const EditValue& newValue) const override;
};

// Another formatter that tells its owner when it refused a change of the text (it gave the old
// value back for a new text); an edit that only moves the caret is never reported.
class RefusalNotifyingFormatter : public InputFormatter {
public:
    RefusalNotifyingFormatter(std::shared_ptr<const InputFormatter> wrapped, std::function<void()> refused);
    EditValue formatEdit(const EditValue& oldValue, const EditValue& newValue) const override;

private:
    std::shared_ptr<const InputFormatter> m_wrapped;
    std::function<void()> m_refused;
};

} // namespace kelvora
