/*
 * Builds the page for choosing the ayanamsa and, for a custom one, entering its starting date and
 * value. The choice lists write the picked type into the form's working settings. The number
 * fields take two steps instead: each edit is kept as raw text in the form, and Enter, caught by
 * the event filter, makes submit parse that text and either commit it or show a notice. The edit
 * box carries its field as a dynamic property, so one filter serves all the number fields.
 */
#include <algorithm>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "settings_ui/settings_form.h"
#include "settings_ui/view/settings_pages.h"

namespace kelvora {

namespace {

constexpr int kFieldWidth = 100;

// Keeps the order of the list given, so a label's index is also the index of its type.
QStringList ayanamsaLabels(const QList<AyanamsaType>& types)
{
    QStringList labels;
    for (const AyanamsaType type : types) {
        labels << translate(enumMemberText(type));
    }
    return labels;
}

// The default covers ayanDiffOffset, the remaining field this page creates.
QString invalidEntryKey(SettingsField field)
{
    switch (field) {
    case SettingsField::startYear:
        return QStringLiteral("uiInvalidYearEntered");
    case SettingsField::startMonth:
        return QStringLiteral("uiInvalidMonthEntered");
    case SettingsField::startDay:
        return QStringLiteral("uiInvalidDayEntered");
    case SettingsField::startAyan:
        return QStringLiteral("uiInvalidStartingAyanamsaEntered");
    default:
        return QStringLiteral("uiInvalidAyanamsaDifferenceEntered");
    }
}

} // namespace

// Sorts by the member's name, not by its translated label, so the order does not change with the
// language.
QList<AyanamsaType> sortedAyanamsaTypes(bool withCustom)
{
    QList<AyanamsaType> types;
    // The cast relies on the enumerators running from 0 without gaps.
    for (std::size_t i = 0; i < enumMemberCount<AyanamsaType>; ++i) {
        const auto type = static_cast<AyanamsaType>(i);
        if (withCustom || type != AyanamsaType::custom) {
            types << type;
        }
    }
    std::sort(types.begin(), types.end(),
        [](AyanamsaType a, AyanamsaType b) { return enumMemberName(a) < enumMemberName(b); });
    return types;
}

AyanamsaSettingsPage::AyanamsaSettingsPage(SettingsForm& form, SettingsServices services, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("ayanamsaSettingsPage"), parent)
    , m_services(std::move(services))
{
    rebuild();
}

void AyanamsaSettingsPage::buildRows()
{
    AppSettings& s = form().workingSettings();
    const QList<AyanamsaType> all = sortedAyanamsaTypes(true);
    // The callback holds its own copy of the list, so the index it receives is looked up in the
    // same order the labels were built from.
    addChoice(QStringLiteral("ayanamsa"), ayanamsaLabels(all), static_cast<int>(all.indexOf(s.ayanamsaType)),
        [&s, all](int i) { s.ayanamsaType = all.at(i); });
    // Custom is left out here, so the same index can mean different types in the two lists.
    const QList<AyanamsaType> panchang = sortedAyanamsaTypes(false);
    addChoice(QStringLiteral("panchangAyanamsa"), ayanamsaLabels(panchang),
        static_cast<int>(panchang.indexOf(s.panchangAyanamsaType)),
        [&s, panchang](int i) { s.panchangAyanamsaType = panchang.at(i); });
    // The ephemeris reads the starting date and value only for a custom ayanamsa.
    if (s.ayanamsaType == AyanamsaType::custom) {
        addNumberField(QStringLiteral("startingYear"), SettingsField::startYear);
        addNumberField(QStringLiteral("startingMonth"), SettingsField::startMonth);
        addNumberField(QStringLiteral("startingDay"), SettingsField::startDay);
        addNumberField(QStringLiteral("startingAyan"), SettingsField::startAyan);
    }
    addNumberField(QStringLiteral("ayanDiffOffset"), SettingsField::ayanDiffOffset);
}

void AyanamsaSettingsPage::addNumberField(const QString& key, SettingsField field)
{
    QLineEdit* edit = addField(key, form().fieldText(field), kFieldWidth);
    // textEdited fires for the user's typing, not when code sets the text. The working setting
    // stays as it was until Enter.
    connect(
        edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { form().setFieldText(field, text); });
    edit->setProperty("settingsField", static_cast<int>(field));
    // Enter checks the field only: left to the dialog it would also press Save.
    edit->installEventFilter(this);
}

bool AyanamsaSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QVariant field = watched->property("settingsField");
        // Qt reports the main and the keypad Enter as different keys. A watched object without the
        // property gives an invalid variant, and its event goes on to the base class.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && field.isValid()) {
            submit(static_cast<SettingsField>(field.toInt()));
            return true;
        }
    }
    return SettingsPageWidget::eventFilter(watched, event);
}

void AyanamsaSettingsPage::submit(SettingsField field)
{
    const QString text = form().fieldText(field);
    AppSettings& s = form().workingSettings();
    bool ok = false;
    if (field == SettingsField::startAyan || field == SettingsField::ayanDiffOffset) {
        // Degrees the stored record's reader refuses would make the next start fail.
        const auto value = parseSettingsDecimal(text);
        // The angle check runs only on a parsed value; text that does not parse leaves ok false.
        ok = value && isSettingsAngle(*value);
        if (ok) {
            commit([&] { (field == SettingsField::startAyan ? s.userDefinedStartAyan : s.ayanDiffOffset) = *value; });
        }
    } else {
        const auto value = parseSettingsInteger(text);
        ok = value.has_value();
        if (ok) {
            commit([&] {
                // Only the three date fields reach this branch, so what is neither year nor month
                // is the day.
                int& target = field == SettingsField::startYear
                    ? s.userDefinedStartYear
                    : (field == SettingsField::startMonth ? s.userDefinedStartMonth : s.userDefinedStartDay);
                target = *value;
            });
        }
    }
    // A refused entry changes no setting, and the form keeps the text as typed.
    if (!ok) {
        showSettingsNotice(m_services, translate(invalidEntryKey(field)));
    }
}

} // namespace kelvora
