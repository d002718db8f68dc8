/*
 * Fills the Jamakol settings page with framed choices, a switch and help texts, each bound to the
 * form's working settings. The setters write into that record alone; storing it is not done here.
 */
#include "settings_ui/settings_form.h"
#include "settings_ui/view/settings_pages.h"

namespace kelvora {

JamakolSettingsPage::JamakolSettingsPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("jamakolSettingsPage"), parent)
{
    rebuild();
}

void JamakolSettingsPage::buildRows()
{
    AppSettings& s = form().workingSettings();
    addText(QStringLiteral("jamakol"), QStringLiteral("jamakolSettingsHelp"));
    // The current value goes in as an int and the chosen int is cast straight back, so the labels
    // must stand in the order of the enumerator values.
    addFramedChoice(QStringLiteral("jamakolRingMethod"), memberLabels<JamakolRingMethod>(),
        static_cast<int>(s.jamakolRingMethod),
        [&s](int i) { s.jamakolRingMethod = static_cast<JamakolRingMethod>(i); });
    addFramedChoice(QStringLiteral("jamakolUdayamMethod"), memberLabels<JamakolUdayamMethod>(),
        static_cast<int>(s.jamakolUdayamMethod),
        [&s](int i) { s.jamakolUdayamMethod = static_cast<JamakolUdayamMethod>(i); });
    // Read while the rows are being built, so the help text matches a newly picked method only
    // after the rows are built again. Other methods get no text.
    if (s.jamakolUdayamMethod == JamakolUdayamMethod::roundedVakyaMonth) {
        addText(QStringLiteral("vakyaScope"));
    } else if (s.jamakolUdayamMethod == JamakolUdayamMethod::roundedTamilMonth) {
        addText(QStringLiteral("roundedTamilMonthHelp"));
    }
    addText(QStringLiteral("jamakolChartInputHelp"));
    addFramedChoice(QStringLiteral("jamakolMaandiMethod"), memberLabels<JamakolMaandiMethod>(),
        static_cast<int>(s.jamakolMaandiMethod),
        [&s](int i) { s.jamakolMaandiMethod = static_cast<JamakolMaandiMethod>(i); });
    addSwitch(QStringLiteral("jamakolFunctionalSigns"), translate(QStringLiteral("jamakolFunctionalHelp")),
        s.jamakolFunctionalSigns, [&s](bool on) { s.jamakolFunctionalSigns = on; });
    addText(QStringLiteral("jamakolAnalysisHelp"));
}

} // namespace kelvora
