/*
 * Builds the settings pages for date and time entry, printing and cuspal links. Each constructor
 * calls rebuild, and buildRows lays out the controls from the form's working settings. The
 * controls write back in different ways: the date order and the cuspal order go through commit,
 * the switches through a callback of their own, and the print lines straight into the settings
 * with each edit.
 */
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings_ui/settings_form.h"
#include "settings_ui/view/settings_pages.h"
#include "tools_ui/view/cuspal_order_list.h"

namespace kelvora {

DateTimeSettingsPage::DateTimeSettingsPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("dateTimeSettingsPage"), parent)
{
    rebuild();
}

void DateTimeSettingsPage::buildRows()
{
    AppSettings& s = form().workingSettings();
    addText(QStringLiteral("uiDateAndTimeEntry"), QStringLiteral("uiTimeUsesHHMmSsIn24HourFormat"));
    auto* choices = new QWidget(content());
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(choices);
    const QStringList keys = {QStringLiteral("uiDDMMYYYY"), QStringLiteral("uiMMDDYYYY")};
    // The position in the key list is also the button's id: 0 for day first, 1 for month first.
    for (int i = 0; i < keys.size(); ++i) {
        auto* radio = new QRadioButton(translate(keys.at(i)), choices);
        radio->setObjectName(keys.at(i));
        radio->setFont(settingsPageFont(form(), baseTextSize()));
        // With monthFirstDate false, button 0 compares false with false and is checked, while
        // button 1 compares false with true and is not.
        radio->setChecked(s.monthFirstDate == (i == 1));
        group->addButton(radio, i);
        column->addWidget(radio);
    }
    connect(group, &QButtonGroup::idClicked, this, [this, &s](int id) {
        // idClicked also fires for a click on the button already checked; the comparison keeps
        // that from committing an unchanged value.
        if (s.monthFirstDate != (id == 1)) {
            commit([&] { s.monthFirstDate = id == 1; });
        }
    });
    addEntry(choices);
    addSwitch(QStringLiteral("uiShowDateAndTimePickerIcons"),
        translate(QStringLiteral("uiKeepTypingDirectlyOrOpenAPickerUsingTheIcon")), s.showDateTimePickers,
        [&s](bool on) { s.showDateTimePickers = on; });
}

PrintingSettingsPage::PrintingSettingsPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("printingSettingsPage"), parent)
{
    rebuild();
}

void PrintingSettingsPage::buildRows()
{
    addHeading(QStringLiteral("printing"));
    const auto addLine = [this](const QString& key, SettingsField field) {
        QLineEdit* edit = addField(key, form().fieldText(field), 320);
        // Each edit updates both the setting and the form's text, so a line needs no Enter to
        // count, and the field shows the latest text when the rows are built again.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            AppSettings& s = form().workingSettings();
            (field == SettingsField::printHeader ? s.printHeader : s.printFooter) = text;
            form().setFieldText(field, text);
        });
    };
    addLine(QStringLiteral("header"), SettingsField::printHeader);
    addLine(QStringLiteral("footer"), SettingsField::printFooter);
}

CuspalLinksSettingsPage::CuspalLinksSettingsPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("cuspalLinksSettingsPage"), parent)
{
    rebuild();
}

void CuspalLinksSettingsPage::buildRows()
{
    AppSettings& s = form().workingSettings();
    addHeading(QStringLiteral("cuspalLinksOrder"));
    const QList<int> order = {s.cuspalOrder1, s.cuspalOrder2, s.cuspalOrder3, s.cuspalOrder4};
    auto* list = new CuspalOrderList(
        order,
        [this, &s](const QList<int>& moved) {
            // One commit covers all four positions, so the order is not committed half changed.
            // Moving the first entry of 1, 2, 3, 4 to the end stores 2, 3, 4, 1. value() gives 0
            // for a position the list lacks.
            commit([&] {
                s.cuspalOrder1 = moved.value(0);
                s.cuspalOrder2 = moved.value(1);
                s.cuspalOrder3 = moved.value(2);
                s.cuspalOrder4 = moved.value(3);
            });
        },
        content());
    list->setFont(settingsPageFont(form(), baseTextSize()));
    addEntry(list);
    // The yes or no caption is chosen from the setting as it stands when the rows are built.
    addSwitch(QStringLiteral("elimination8-12"),
        translate(s.cuspalElimination ? QStringLiteral("yes") : QStringLiteral("no")), s.cuspalElimination,
        [&s](bool on) { s.cuspalElimination = on; });
}

} // namespace kelvora
