/*
 * Lists the rows of the page registered under "vedic": drop-downs for enumerated settings, then
 * two switches. `buildRows` runs on construction and again after each edit, reading current values
 * from the form's working copy and giving each row a callback that writes its one field back.
 */
#include "settings_ui/settings_form.h"
#include "settings_ui/view/settings_pages.h"

namespace kelvora {

StrengthSettingsPage::StrengthSettingsPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("strengthSettingsPage"), parent)
{
    // Called here because the base constructor can't reach this class's `buildRows`.
    rebuild();
}

void StrengthSettingsPage::buildRows()
{
    // The callbacks capture the record behind this reference, so they remain usable after
    // `buildRows` returns, for as long as the form keeps that record.
    AppSettings& s = form().workingSettings();
    // The box index is cast straight to the enumeration, so its members must count up from 0 in
    // the order of their names. Picking the second label gives index 1 and stores
    // `HouseInDigbala(1)`. The choices below rely on the same match.
    addChoice(QStringLiteral("houseInDigBala2by10"), memberLabels<HouseInDigbala>(), static_cast<int>(s.houseInDigbala),
        [&s](int i) { s.houseInDigbala = static_cast<HouseInDigbala>(i); });
    addChoice(QStringLiteral("mercuryInDrigbala"), memberLabels<MercuryNature>(), static_cast<int>(s.mercInDrigbala),
        [&s](int i) { s.mercInDrigbala = static_cast<MercuryNature>(i); });
    addChoice(QStringLiteral("mercuryInPakshabala"), memberLabels<MercuryNature>(),
        static_cast<int>(s.mercInPakshabala), [&s](int i) { s.mercInPakshabala = static_cast<MercuryNature>(i); });
    addChoice(QStringLiteral("jupiterMercuryInDrikbala"), memberLabels<JupiterDrikBala>(),
        static_cast<int>(s.jupiterDrikBala), [&s](int i) { s.jupiterDrikBala = static_cast<JupiterDrikBala>(i); });
    addChoice(QStringLiteral("virgoInRashiPinda"), memberLabels<VirgoRashiPinda>(), static_cast<int>(s.virgoRashiPinda),
        [&s](int i) { s.virgoRashiPinda = static_cast<VirgoRashiPinda>(i); });
    addChoice(QStringLiteral("karakas"), memberLabels<KarakaScheme>(), static_cast<int>(s.karakas),
        [&s](int i) { s.karakas = static_cast<KarakaScheme>(i); });
    addChoice(QStringLiteral("ashtakvarga"), memberLabels<AshtakavargaType>(), static_cast<int>(s.ashtakVargaType),
        [&s](int i) { s.ashtakVargaType = static_cast<AshtakavargaType>(i); });
    // The setting is a two-member enumeration, not a bool, so it is compared here and mapped back
    // in the callback.
    const bool padas = s.expForPadas == ExpForPadas::trueVal;
    addSwitch(QStringLiteral("expForPadas"), translate(padas ? QStringLiteral("yes") : QStringLiteral("no")), padas,
        [&s](bool on) { s.expForPadas = on ? ExpForPadas::trueVal : ExpForPadas::falseVal; });
    // On means the mean solar return: the opposite wording of the node switch.
    addSwitch(
        QStringLiteral("varshaphalSolarReturnType"),
        translate(s.useMeanSolarReturn ? QStringLiteral("mean") : QStringLiteral("true")), s.useMeanSolarReturn,
        [&s](bool on) { s.useMeanSolarReturn = on; }, QStringLiteral("useMeanSolarReturn"));
}

} // namespace kelvora
