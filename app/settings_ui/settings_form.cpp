/*
 * Holds the working copies behind the settings dialog: the settings record, the texts of its input
 * fields and the appearance preferences. Setters write only to these copies and then compare a
 * JSON snapshot with the one taken at construction to tell whether there is something to save.
 * Typed numbers stay text until a save parses them into the record. A save stores the record and
 * returns the change, which the caller has to apply.
 */
#include "settings_ui/settings_form.h"

#include "common/failure_text.h"
#include "common/platform/preferences.h"
#include "settings/settings_store.h"
#include "settings/translation_service.h"

namespace kelvora {

const QStringList& settingsCategories()
{
    static const QStringList keys = {QStringLiteral("calculation"), QStringLiteral("vedic"), QStringLiteral("jamakol"),
        QStringLiteral("ayanamsa"), QStringLiteral("cuspalLinks"), QStringLiteral("printing"),
        QStringLiteral("appSettings")};
    return keys;
}

const QStringList& appSettingsPages()
{
    static const QStringList keys = {QStringLiteral("dateTime"), QStringLiteral("typography"),
        QStringLiteral("appearance"), QStringLiteral("syncTitle")};
    return keys;
}

QString settingsLabelKey(const QString& key)
{
    // Only these three keys have a label of another name; any other key, such as "ayanamsa", is
    // its own translation key.
    if (key == QLatin1String("appearance")) {
        return QStringLiteral("uiAppearanceUpdates");
    }
    if (key == QLatin1String("typography")) {
        return QStringLiteral("uiChartText");
    }
    if (key == QLatin1String("dateTime")) {
        return QStringLiteral("uiDateTime");
    }
    return key;
}

// Members are initialised in the order of their declaration, so `m_working` must be declared
// before `m_fields`, whose texts are read from it.
SettingsForm::SettingsForm(
    const AppSettings& live, const ApplicationPreferences& appearance, const QString& initialCategory, QObject* parent)
    : QObject(parent)
    , m_appearance(copyAppearanceScheduler(appearance))
    , m_working(copySettings(live))
    , m_fields(settingsFieldTexts(m_working))
{
    // A page key such as "typography" opens the "appSettings" category on that page. A key found
    // in neither list leaves both members at their initial values.
    if (appSettingsPages().contains(initialCategory)) {
        m_category = QStringLiteral("appSettings");
        m_subCategory = initialCategory;
    } else if (settingsCategories().contains(initialCategory)) {
        m_category = initialCategory;
    }
    // The baselines are taken from the form's own copies and texts, so digits lost in showing a
    // number do not count as a change.
    m_initialSnapshot = generalSettingsToJson(m_working, m_fields, m_appearance);
    m_initialAppearanceJson = QString::fromStdString(jsonCompact(appPreferencesToJson(m_appearance)));
    m_initialStartAyanText = m_fields.startAyan;
    m_initialAyanDiffOffsetText = m_fields.ayanDiffOffset;
}

void SettingsForm::selectCategory(const QString& key)
{
    if (key != m_category && settingsCategories().contains(key)) {
        m_category = key;
        Q_EMIT changed();
    }
}

void SettingsForm::selectSubCategory(const QString& key)
{
    if (key != m_subCategory && appSettingsPages().contains(key)) {
        m_subCategory = key;
        Q_EMIT changed();
    }
}

void SettingsForm::setFieldText(SettingsField field, const QString& text)
{
    // The edited flags are set only by a text that differs, and retyping the first text does not
    // clear them. Changing "24.1" to "24.2" and back therefore still marks the field as edited.
    if (text != m_fields[field]) {
        m_startAyanEdited = m_startAyanEdited || field == SettingsField::startAyan;
        m_ayanDiffOffsetEdited = m_ayanDiffOffsetEdited || field == SettingsField::ayanDiffOffset;
    }
    m_fields[field] = text;
    updateHasChanges();
}

void SettingsForm::updateHasChanges()
{
    // The whole state is compared each time, so taking an edit back by hand clears the flag again.
    // The signal goes out only when the flag flips, not on each keystroke.
    const bool changes = generalSettingsToJson(m_working, m_fields, m_appearance) != m_initialSnapshot;
    if (changes != m_hasChanges) {
        m_hasChanges = changes;
        Q_EMIT changed();
    }
}

void SettingsForm::setThemeFamily(const std::optional<QString>& family)
{
    // No value means nothing was chosen, and the present family stays.
    if (family) {
        m_appearance.family = *family;
    }
    updateHasChanges();
}

void SettingsForm::setDarkMode(bool on)
{
    m_appearance.mode = on ? AppearanceMode::dark : AppearanceMode::light;
    updateHasChanges();
}

void SettingsForm::setAppearanceAuto(bool on)
{
    m_appearance.appearanceAuto = on;
    updateHasChanges();
}

void SettingsForm::setRestoreTabs(std::optional<RestoreTabsChoice> choice)
{
    if (choice) {
        m_appearance.restoreTabs = *choice;
    }
    updateHasChanges();
}

void SettingsForm::setAutoUpdates(bool on)
{
    m_appearance.autoUpdates = on;
    updateHasChanges();
}

QTime SettingsForm::timeOfMinutes(int minutes)
{
    // Minutes count from midnight: 1110 gives 18:30. Values outside 0 to 1439 give an invalid
    // time, as 1440 would be hour 24.
    return QTime(minutes / 60, minutes % 60);
}

QTime SettingsForm::lightStartTime() const
{
    return timeOfMinutes(m_appearance.lightStart);
}

QTime SettingsForm::lightEndTime() const
{
    return timeOfMinutes(m_appearance.lightEnd);
}

void SettingsForm::pickLightStart(const std::optional<QTime>& time)
{
    // A missing or invalid time leaves the start as it was. Seconds are dropped: 18:30:45 is kept
    // as 18 * 60 + 30 = 1110.
    if (time && time->isValid()) {
        m_appearance.lightStart = time->hour() * 60 + time->minute();
        updateHasChanges();
    }
}

void SettingsForm::pickLightEnd(const std::optional<QTime>& time)
{
    if (time && time->isValid()) {
        m_appearance.lightEnd = time->hour() * 60 + time->minute();
        updateHasChanges();
    }
}

bool SettingsForm::readNumbers(const SettingsServices& services)
{
    // Every number is parsed and checked before the first one is assigned, so a refused input
    // leaves the working record untouched.
    const auto year = parseSettingsInteger(m_fields.startYear);
    const auto month = parseSettingsInteger(m_fields.startMonth);
    const auto day = parseSettingsInteger(m_fields.startDay);
    const auto startAyan = parseSettingsDecimal(m_fields.startAyan);
    const auto offset = parseSettingsDecimal(m_fields.ayanDiffOffset);
    // The reader of the stored record refuses angles beyond a circle: storing one would make the
    // next start find the settings broken.
    if (!year || !month || !day || !startAyan || !offset || !isSettingsAngle(*startAyan) || !isSettingsAngle(*offset)) {
        showSettingsNotice(services, translate(QStringLiteral("uiEnterValidNumericSettingsBeforeSaving")));
        return false;
    }
    m_working.userDefinedStartYear = *year;
    m_working.userDefinedStartMonth = *month;
    m_working.userDefinedStartDay = *day;
    // An untouched field shows 8 decimals of a value that may hold more: keep the value itself.
    // Digits the user typed, even the shown ones again, are taken as typed.
    if (m_startAyanEdited || m_fields.startAyan != m_initialStartAyanText) {
        m_working.userDefinedStartAyan = *startAyan;
    }
    if (m_ayanDiffOffsetEdited || m_fields.ayanDiffOffset != m_initialAyanDiffOffsetText) {
        m_working.ayanDiffOffset = *offset;
    }
    // Header and footer texts also reach the record only here, once the numbers have passed.
    m_working.printHeader = m_fields.printHeader;
    m_working.printFooter = m_fields.printFooter;
    return true;
}

std::optional<SettingsChange> SettingsForm::saveSettings(
    const SettingsServices& services, const std::function<bool()>& validate)
{
    // `m_saving` is cleared below only on failure, so after a successful save a further call
    // returns nothing and the same change is not handed out twice.
    if (m_saving || !m_hasChanges) {
        return std::nullopt;
    }
    if (validate && !validate()) {
        return std::nullopt;
    }
    if (!readNumbers(services)) {
        return std::nullopt;
    }
    // This has to follow `readNumbers`, which brings the typed values into the working record. The
    // settings are compared with the record live at this moment, the appearance with its text from
    // construction.
    SettingsChange change = classifySettingsChange(globalSettings(), m_working);
    change.appearanceChanged
        = QString::fromStdString(jsonCompact(appPreferencesToJson(m_appearance))) != m_initialAppearanceJson;
    change.appearance = m_appearance;
    m_saving = true;
    // Listeners are told before the store begins and find the form already marked as saving.
    Q_EMIT changed();
    try {
        storeSettings(*services.preferences, change.newSettings);
    } catch (...) {
        // The mark is cleared before the notice and the signal, so listeners see a form that can
        // be saved again. The working copies keep what was entered.
        m_saving = false;
        const QString error = failureText(std::current_exception());
        showSettingsNotice(services, translateWithArgs(QStringLiteral("uiCouldNotSaveSettings0"), {error}));
        Q_EMIT changed();
        return std::nullopt;
    }
    return change;
}

} // namespace kelvora
