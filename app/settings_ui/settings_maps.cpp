/*
 * Moves the settings dialog's values between records, field texts and compact JSON, so that edits
 * can be found by comparing two strings. Numbers are typed as text: a record fills the field
 * texts, the parsers read them, and the JSON takes the parsed number wherever there is one. The
 * dialog edits copies of the settings and appearance values, and the appearance values go back to
 * the live scheduler in a step that undoes itself when storing fails.
 */
#include "settings_ui/settings_maps.h"

#include <cmath>
#include <utility>

#include "common/number_format.h"

namespace kelvora {

// The skipped update version is left out, so a difference in it never counts as an edit.
Json appPreferencesToJson(const ApplicationPreferences& p)
{
    Json map = Json::object();
    map["autoUpdates"] = p.autoUpdates;
    map["appearanceAuto"] = p.appearanceAuto;
    map["family"] = p.family;
    map["restoreTabs"] = std::string(enumMemberName(p.restoreTabs));
    map["manualMode"] = std::string(enumMemberName(p.mode));
    map["lightStartMinutes"] = p.lightStart;
    map["lightEndMinutes"] = p.lightEnd;
    return map;
}

QString& SettingsFieldTexts::operator[](SettingsField field)
{
    // Casting the const away is allowed because this overload runs on a non-const object; the
    // choice of member stays in one place.
    return const_cast<QString&>(std::as_const(*this)[field]);
}

const QString& SettingsFieldTexts::operator[](SettingsField field) const
{
    switch (field) {
    case SettingsField::startYear:
        return startYear;
    case SettingsField::startMonth:
        return startMonth;
    case SettingsField::startDay:
        return startDay;
    case SettingsField::startAyan:
        return startAyan;
    case SettingsField::ayanDiffOffset:
        return ayanDiffOffset;
    case SettingsField::printHeader:
        return printHeader;
    // Leaves the switch for the shared return, so a new enumerator without its own case would also
    // yield the footer text.
    case SettingsField::printFooter:
        break;
    }
    return printFooter;
}

SettingsFieldTexts settingsFieldTexts(const AppSettings& s)
{
    SettingsFieldTexts fields;
    fields.startYear = QString::number(s.userDefinedStartYear);
    fields.startMonth = QString::number(s.userDefinedStartMonth);
    fields.startDay = QString::number(s.userDefinedStartDay);
    // Rounding to 8 decimals can make the text differ from the record's own double, so unchanged
    // fields are best recognised by their text.
    fields.startAyan = fixed(s.userDefinedStartAyan, 8);
    fields.ayanDiffOffset = fixed(s.ayanDiffOffset, 8);
    fields.printHeader = s.printHeader;
    fields.printFooter = s.printFooter;
    return fields;
}

std::optional<int> parseSettingsInteger(const QString& text)
{
    bool ok = false;
    // " 12 " reads as 12, while "", "12.0" and "3000000000" (beyond int) give none.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> parseSettingsDecimal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString generalSettingsToJson(
    const AppSettings& working, const SettingsFieldTexts& fields, const ApplicationPreferences& appearance)
{
    // Starts from the working record, then overwrites the entries whose current value is still in
    // the text fields.
    Json settings = calculationSettingsToJson(working);
    // "02000" and "2000" both enter as the number 2000 and compare equal; "20x0" enters as text
    // and so shows up as a change.
    const auto integerOrText = [](const QString& text) {
        const auto value = parseSettingsInteger(text);
        return value ? Json(*value) : Json(text);
    };
    const auto decimalOrText = [](const QString& text) {
        const auto value = parseSettingsDecimal(text);
        return value ? Json(*value) : Json(text);
    };
    settings["userDefinedStartYear"] = integerOrText(fields.startYear);
    settings["userDefinedStartMonth"] = integerOrText(fields.startMonth);
    settings["userDefinedStartDay"] = integerOrText(fields.startDay);
    settings["userDefinedStartAyan"] = decimalOrText(fields.startAyan);
    settings["ayanDiffOffset"] = decimalOrText(fields.ayanDiffOffset);
    settings["printHeader"] = fields.printHeader;
    settings["printFooter"] = fields.printFooter;
    Json pair = Json::array();
    pair.push_back(std::move(settings));
    pair.push_back(appPreferencesToJson(appearance));
    return QString::fromStdString(jsonCompact(pair));
}

QString calculationSnapshot(const AppSettings& settings)
{
    Json map = calculationSettingsToJson(settings);
    // Two records that differ in, say, the minimum font size alone therefore give the same
    // snapshot.
    for (const std::string_view key : viewOnlySettingKeys) {
        map.erase(std::string(key));
    }
    return QString::fromStdString(jsonCompact(map));
}

AppSettings copySettings(const AppSettings& settings)
{
    // A value that the stored form does not carry is not taken over from the source.
    return settingsFromJson(parseJson(QByteArray::fromStdString(jsonCompact(calculationSettingsToJson(settings)))));
}

ApplicationPreferences copyAppearanceScheduler(const ApplicationPreferences& preferences)
{
    ApplicationPreferences copy = preferences;
    copy.skippedVersion.reset();
    return copy;
}

ApplicationPreferences copyAppearanceScheduler(const AppearanceScheduler& scheduler)
{
    return copyAppearanceScheduler(scheduler.preferences());
}

void adoptAppPreferences(AppearanceScheduler& target, const ApplicationPreferences& source)
{
    ApplicationPreferences& live = target.preferences();
    // Taken before the first assignment, because `live` refers to the scheduler's own record and
    // changes at once.
    const ApplicationPreferences before = live;
    // Assigned one by one: copying the whole record would replace the live skipped version with
    // the source's, which the dialog's copies have cleared.
    live.autoUpdates = source.autoUpdates;
    live.appearanceAuto = source.appearanceAuto;
    live.family = source.family;
    live.restoreTabs = source.restoreTabs;
    live.mode = source.mode;
    live.lightStart = source.lightStart;
    live.lightEnd = source.lightEnd;
    try {
        target.saveApplicationPreferences();
    } catch (...) {
        live = before; // what is live stays what is stored
        throw;
    }
}

} // namespace kelvora
