/*
 * Rewrites each edit of a date or time field from its digits alone, so typed or pasted separators
 * never matter. The date and time formatters share one grouping engine and differ in digit limit,
 * separator and the check that can refuse the text; the duration formatter works alone and clamps.
 * A refusal is expressed by returning the old value, which is what the notifying wrapper looks
 * for. No formatter keeps state between edits.
 */
#include "tools_ui/input_formatters.h"

#include <algorithm>

#include <QStringList>

#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"

namespace kelvora {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            digits.append(c);
        }
    }
    return digits;
}

// Digits standing before the caret; a caret outside the text is clamped into it (-1 counts none).
int digitsBeforeCaret(const EditValue& value)
{
    const int caret = std::clamp(value.caret(), 0, static_cast<int>(value.text.size()));
    return static_cast<int>(digitsOf(value.text.left(caret)).size());
}

bool isTwoDigits(const QString& part)
{
    return part.size() == 2 && isAsciiDigit(part[0]) && isAsciiDigit(part[1]);
}

} // namespace

EditValue EditValue::collapsed(QString text, int caret)
{
    return {std::move(text), caret, caret, -1, -1};
}

EditValue formatGroupedDigits(const EditValue& oldValue, const EditValue& newValue, int maximumDigits, QChar separator,
    const std::function<bool(const QString&)>& accepts)
{
    QString digits = digitsOf(newValue.text);
    const int typedBeforeCaret = digitsBeforeCaret(newValue);
    // Only a separator went: take the digit before the caret with it, or the backspace does nothing.
    if (newValue.text.size() < oldValue.text.size() && digits == digitsOf(oldValue.text) && typedBeforeCaret >= 1) {
        // With "12/" cut to "12" the digits are unchanged, so the 2 goes as well and "1" remains.
        // Otherwise the separator would be written straight back.
        digits.remove(typedBeforeCaret - 1, 1);
    }
    if (digits.size() > maximumDigits) {
        return oldValue;
    }
    QString text = digits.left(2);
    if (digits.size() > 2) {
        text += separator + digits.mid(2, 2);
    }
    if (digits.size() > 4) {
        text += separator + digits.mid(4);
    }
    // Two digits give "12/" and four give "12/34/", so the next digit typed already stands in its
    // own group.
    if (digits.size() == 2 || digits.size() == 4) {
        text += separator;
    }
    if (!accepts(text)) {
        return oldValue;
    }
    // The caret is counted in digits, then moved past the separators before it: after typing "123"
    // it is 3 + 1 = 4, the end of "12/3". The clamp covers the digit removed above, where "1"
    // would otherwise get a caret of 3.
    int caret = typedBeforeCaret + (typedBeforeCaret >= 2 ? 1 : 0) + (typedBeforeCaret >= 4 ? 1 : 0);
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    return EditValue::collapsed(text, caret);
}

bool isPartialDateAcceptable(const QString& text, bool monthFirst)
{
    const QStringList parts = text.split(u'/');
    for (int i = 0; i < std::min<int>(2, static_cast<int>(parts.size())); ++i) {
        // One-digit, empty and year parts are skipped here, so an unfinished group is not judged.
        if (!isTwoDigits(parts[i])) {
            continue;
        }
        const bool isMonth = monthFirst ? i == 0 : i == 1;
        const int value = parts[i].toInt();
        if (value < 1 || value > (isMonth ? 12 : 31)) {
            return false;
        }
    }
    // Day and month are checked together only once the text is full: "31/02/" passes, but
    // "31/02/2023" is refused.
    return text.size() < 10 || parseDateField(text, monthFirst);
}

bool isPartialTimeAcceptable(const QString& text)
{
    const QStringList parts = text.split(u':');
    for (int i = 0; i < parts.size(); ++i) {
        // Only the first part is held to 23: "23:5" passes, "24:" is refused.
        if (isTwoDigits(parts[i]) && parts[i].toInt() > (i == 0 ? 23 : 59)) {
            return false;
        }
    }
    return text.size() < 8 || parseTimeOfDayText(text);
}

DateInputFormatter::DateInputFormatter(std::function<bool()> monthFirst)
    : m_monthFirst(std::move(monthFirst))
{
}

EditValue DateInputFormatter::formatEdit(const EditValue& oldValue, const EditValue& newValue) const
{
    // Without a callback the order is day first.
    const bool monthFirst = m_monthFirst && m_monthFirst();
    return formatGroupedDigits(oldValue, newValue, 8, u'/',
        [monthFirst](const QString& text) { return isPartialDateAcceptable(text, monthFirst); });
}

EditValue TimeInputFormatter::formatEdit(const EditValue& oldValue, const EditValue& newValue) const
{
    return formatGroupedDigits(oldValue, newValue, 6, u':', isPartialTimeAcceptable);
}

EditValue ClampingTimeFormatter::formatEdit(const EditValue&, const EditValue& newValue) const
{
    const QString digits = digitsOf(newValue.text).left(6);
    QString written;
    for (int i = 0; i < digits.size(); ++i) {
        written += digits[i];
        if (i == 1 || i == 3) {
            written += u':';
        }
    }
    // "1275" is written as "12:75:" and split into "12", "75" and an empty part, giving "12:59:";
    // the empty part keeps the last colon through the join.
    QStringList parts = written.split(u':');
    for (QString& part : parts) {
        if (isTwoDigits(part) && part.toInt() > 59) {
            part = QStringLiteral("59");
        }
    }
    const QString text = parts.join(u':');
    return EditValue::collapsed(text, static_cast<int>(text.size()));
}

RefusalNotifyingFormatter::RefusalNotifyingFormatter(
    std::shared_ptr<const InputFormatter> wrapped, std::function<void()> refused)
    : m_wrapped(std::move(wrapped))
    , m_refused(std::move(refused))
{
}

EditValue RefusalNotifyingFormatter::formatEdit(const EditValue& oldValue, const EditValue& newValue) const
{
    EditValue result = m_wrapped->formatEdit(oldValue, newValue);
    // Equality includes the selection and composing range, so the old text with another caret does
    // not count as a refusal.
    if (result == oldValue && newValue.text != oldValue.text && m_refused) {
        m_refused();
    }
    return result;
}

} // namespace kelvora
