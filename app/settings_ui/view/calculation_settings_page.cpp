/*
 * Builds the page of calculation settings, from the node type and year length to the house systems
 * and the rising and setting rules. Each control takes its present value from the form's working
 * settings and gets a callback that writes the new one back. Choices travel as list indexes, so
 * the labels must stand in the same order as the members they name.
 */
#include <array>

#include "settings_ui/settings_form.h"
#include "settings_ui/view/settings_pages.h"

namespace kelvora {

namespace {

// The members behind the year-length labels, in the labels' order.
constexpr std::array kYearLengths = {DasaYearLength::days365, DasaYearLength::days360, DasaYearLength::days327};

// A length missing from the table falls back to index 0, the 365.25 entry; days327 gives 2.
int yearLengthIndex(DasaYearLength length)
{
    for (std::size_t i = 0; i < kYearLengths.size(); ++i) {
        if (kYearLengths[i] == length) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

QString yesNo(bool on)
{
    return translate(on ? QStringLiteral("yes") : QStringLiteral("no"));
}

} // namespace

// The text at each index must fit the member at the same index of kYearLengths, so the two lists
// have to change together. The static list keeps the returned reference valid after the call.
const QStringList& yearLengthLabels()
{
    static const QStringList labels = {QStringLiteral("365.25"), QStringLiteral("360"), QStringLiteral("327.85")};
    return labels;
}

CalculationSettingsPage::CalculationSettingsPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("calculationSettingsPage"), parent)
{
    rebuild();
}

void CalculationSettingsPage::buildRows()
{
    // The callbacks below keep this reference after the method returns, so the working settings
    // must remain the same object while the rows exist.
    AppSettings& s = form().workingSettings();
    const bool trueNode = s.rahuKetu == NodeType::trueNode;
    addSwitch(QStringLiteral("rahuKetu"), translate(trueNode ? QStringLiteral("true") : QStringLiteral("mean")),
        trueNode, [&s](bool on) { s.rahuKetu = on ? NodeType::trueNode : NodeType::meanNode; });
    addDivider();
    // Picking "360" passes 1, which selects days360; at() throws for an index outside the table.
    addChoice(QStringLiteral("daysInDasa"), yearLengthLabels(), yearLengthIndex(s.daysInDasa),
        [&s](int index) { s.daysInDasa = kYearLengths.at(static_cast<std::size_t>(index)); });
    addDivider();
    addHeading(QStringLiteral("houseSystem"));
    // The index is cast straight to the enum, so the labels must follow the enumerators in order,
    // counted from 0.
    addChoice(QStringLiteral("kpHouseSystem"), memberLabels<HouseSystem>(), static_cast<int>(s.houseSystemKP),
        [&s](int index) { s.houseSystemKP = static_cast<HouseSystem>(index); });
    addChoice(QStringLiteral("vedicHouseSystem"), memberLabels<HouseSystem>(), static_cast<int>(s.houseSystemVedic),
        [&s](int index) { s.houseSystemVedic = static_cast<HouseSystem>(index); });
    addDivider();
    addHeading(QStringLiteral("risingSetting"));
    addSwitch(QStringLiteral("calcOnDiskCenter"), yesNo(s.calcOnDiskCenter), s.calcOnDiskCenter,
        [&s](bool on) { s.calcOnDiskCenter = on; });
    addSwitch(QStringLiteral("allowForRefraction"), yesNo(s.allowForRefraction), s.allowForRefraction,
        [&s](bool on) { s.allowForRefraction = on; });
    addDivider();
    addChoice(QStringLiteral("dasaPoortham"), memberLabels<DasaPoortham>(), static_cast<int>(s.dasaPoortham),
        [&s](int index) { s.dasaPoortham = static_cast<DasaPoortham>(index); });
    addDivider();
    addChoice(QStringLiteral("lagnaInTransit"), memberLabels<LagnaInTransit>(), static_cast<int>(s.lagnaInTransit),
        [&s](int index) { s.lagnaInTransit = static_cast<LagnaInTransit>(index); });
}

} // namespace kelvora
