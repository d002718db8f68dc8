/*
 * Chooses the light or dark theme from the stored preferences and the clock, and keeps that choice
 * current. Loading fills the preferences, then the theme catalogue, applies the result and starts
 * the timers. From then on each timer tick and each return to the foreground compares the wanted
 * theme with the current one and arms the next switch. Saving writes the store before anything is
 * applied.
 */
#include "settings/appearance_scheduler.h"

#include <algorithm>

#include "common/application_lifecycle.h"
#include "common/errors.h"
#include "common/platform/preferences.h"

namespace kelvora {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kMinuteTimerMs = 60 * 1000;

// The member of the record, or none when it is missing or null.
const Json* member(const Json& map, const char* key)
{
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

// Out-of-range minutes are pulled to the nearest end: -5 gives 0 and 1440 gives 1439. A
// non-integer throws, which makes readApplicationPreferences stop at that field.
int minuteOfDay(const Json& map, const char* key, int fallback)
{
    const Json* value = member(map, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_number_integer()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    // Caps an unsigned value at 1440 before the conversion; a huge one could otherwise turn
    // negative and clamp to 0 instead of 1439.
    const long long minute = value->is_number_unsigned()
        ? static_cast<long long>(std::min<unsigned long long>(value->get<unsigned long long>(), kMinutesPerDay))
        : value->get<long long>();
    return static_cast<int>(std::clamp<long long>(minute, 0, kMinutesPerDay - 1));
}

} // namespace

Json applicationPreferencesToJson(const ApplicationPreferences& p)
{
    Json map = Json::object();
    map["autoUpdates"] = p.autoUpdates;
    map["appearanceAuto"] = p.appearanceAuto;
    map["family"] = p.family;
    map["restoreTabs"] = std::string(enumMemberName(p.restoreTabs));
    map["mode"] = std::string(enumMemberName(p.mode));
    map["lightStart"] = p.lightStart;
    map["lightEnd"] = p.lightEnd;
    // Written as null when nothing is skipped; the reader treats null like a missing key and
    // clears the field.
    map["skippedVersion"] = p.skippedVersion ? Json(*p.skippedVersion) : Json(nullptr);
    return map;
}

void readApplicationPreferences(const QString& text, ApplicationPreferences& p)
{
    try {
        const Json map = parseJson(text.toUtf8());
        if (!map.is_object()) {
            return;
        }
        // A flag of the wrong type reads as false and does not stop the reading.
        const auto isTrue = [&map](const char* key) {
            const Json* value = member(map, key);
            return value && value->is_boolean() && value->get<bool>();
        };
        p.autoUpdates = isTrue("autoUpdates");
        p.appearanceAuto = isTrue("appearanceAuto");
        if (const Json* family = member(map, "family")) {
            // Stops here with both flags already replaced; the family and the fields after it keep
            // their old values.
            if (!family->is_string()) {
                return;
            }
            p.family = toQString(*family);
        } else {
            p.family = QStringLiteral("default");
        }
        const Json* restore = member(map, "restoreTabs");
        p.restoreTabs = restore && restore->is_string()
            ? enumFromMemberName<RestoreTabsChoice>(restore->get_ref<const std::string&>())
                  .value_or(RestoreTabsChoice::ask)
            : RestoreTabsChoice::ask;
        const Json* mode = member(map, "mode");
        p.mode = mode && mode->is_string() && mode->get_ref<const std::string&>() == "dark" ? AppearanceMode::dark
                                                                                            : AppearanceMode::light;
        // May throw. A text in "lightStart" leaves both window ends and the skipped version as
        // they were, while the five fields above are already new.
        p.lightStart = minuteOfDay(map, "lightStart", 420);
        p.lightEnd = minuteOfDay(map, "lightEnd", 1140);
        if (const Json* skipped = member(map, "skippedVersion")) {
            if (!skipped->is_string()) {
                return;
            }
            p.skippedVersion = toQString(*skipped);
        } else {
            p.skippedVersion.reset();
        }
    } catch (const std::exception&) {
        // An unreadable record keeps what was read before the failure.
    }
}

// Seconds are ignored. With 420 to 1140, 07:00 is inside and 19:00 is not. With 1200 to 300 the
// window wraps: 23:00 (1380) is inside, 06:00 (360) is not.
bool isWithinLightWindow(int lightStart, int lightEnd, QTime now)
{
    const int m = now.hour() * 60 + now.minute();
    if (lightEnd >= lightStart) {
        return lightStart <= m && m < lightEnd;
    }
    return m >= lightStart || m < lightEnd;
}

// Expects a minute from 0 to 1439. For 420, a now of 06:59 gives 07:00 today, but exactly 07:00
// gives tomorrow, so a timer firing on the switch is not armed again for the same instant.
QDateTime nextOccurrence(int minuteOfDay, const QDateTime& now)
{
    const QTime time(minuteOfDay / 60, minuteOfDay % 60);
    QDateTime candidate(now.date(), time, now.timeSpec());
    if (candidate > now) {
        return candidate;
    }
    // Rebuilt from the next calendar date rather than by adding 24 hours, so the clock time stays
    // the same when the day is shorter or longer.
    return QDateTime(now.date().addDays(1), time, now.timeSpec());
}

// Only wires things up; no timer runs until loadApplicationPreferences or a save arms one.
AppearanceScheduler::AppearanceScheduler(Preferences& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_minuteTimer.setInterval(kMinuteTimerMs);
    m_switchTimer.setSingleShot(true);
    m_switchTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire before the minute turns
    connect(&m_minuteTimer, &QTimer::timeout, this, &AppearanceScheduler::onTick);
    connect(&m_switchTimer, &QTimer::timeout, this, &AppearanceScheduler::onTick);
    connect(&m_catalog, &ThemeCatalog::changed, this, &AppearanceScheduler::changed);
}

AppearanceScheduler::~AppearanceScheduler()
{
    dispose();
}

// The destructor repeats this call, which does no harm: stopping a stopped timer and dropping an
// empty connection have no effect.
void AppearanceScheduler::dispose()
{
    m_minuteTimer.stop();
    m_switchTimer.stop();
    disconnect(m_lifecycle);
}

// Rearms each time because the switch timer fires once. The minute tick also recomputes the wait,
// so a changed system clock is picked up at the next tick.
void AppearanceScheduler::onTick()
{
    applyAppearance();
    rescheduleAppearanceTimer();
}

QString AppearanceScheduler::themePath(const QString& key) const
{
    return m_assetFolder + QStringLiteral("/themes/") + key + QStringLiteral(".json");
}

void AppearanceScheduler::loadApplicationPreferences()
{
    if (const auto text = m_store.string(QLatin1String(kAppearancePreferenceKey))) {
        readApplicationPreferences(*text, m_preferences);
    }
    loadThemeCatalog();
    // Needs the catalogue loaded first. An unknown family becomes the default in memory only; the
    // store is not rewritten here.
    if (!m_catalog.m_darkThemes.contains(m_preferences.family)) {
        m_preferences.family = QStringLiteral("default");
    }
    applyAppearance();
    rescheduleAppearanceTimer();
    // Drops the connection of an earlier load, so that loading twice does not run onTick twice per
    // resume.
    disconnect(m_lifecycle);
    m_lifecycle = connect(&applicationLifecycle(), &ApplicationLifecycle::resumed, this, &AppearanceScheduler::onTick);
    m_minuteTimer.start();
}

void AppearanceScheduler::loadThemeCatalog()
{
    m_catalog.m_darkThemes.clear();
    m_catalog.m_lightThemes.clear();
    for (const char* name : kThemeFamilies) {
        const QString family = QLatin1String(name);
        ColorTheme dark = readThemeFile(themePath(family));
        // Copied before the theme is moved away; the light theme is filed under this same id, so
        // one family key finds either variant.
        const QString id = dark.id;
        m_catalog.m_darkThemes.insert(id, std::move(dark));
        m_catalog.m_lightThemes.insert(
            id, readThemeFile(themePath(themeIdForBrightness(family, AppearanceMode::light))));
    }
}

AppearanceMode AppearanceScheduler::effectiveMode() const
{
    if (!m_preferences.appearanceAuto) {
        return m_preferences.mode;
    }
    return isWithinLightWindow(m_preferences.lightStart, m_preferences.lightEnd, m_clock().time())
        ? AppearanceMode::light
        : AppearanceMode::dark;
}

// Selects only on a difference, so an ordinary minute tick emits nothing. The test for no current
// theme is needed at start: the catalogue then reports "default" and dark, and a user wanting just
// that would get no theme.
void AppearanceScheduler::applyAppearance()
{
    const AppearanceMode mode = effectiveMode();
    const QString currentFamily = currentBaseThemeId(m_catalog);
    if (currentFamily != m_preferences.family || mode != m_catalog.m_brightness || !m_catalog.m_current) {
        selectTheme(mode, m_preferences.family);
    }
}

// Leaves the preferences alone, so the next applyAppearance goes back to what they say if this
// choice differs.
void AppearanceScheduler::selectTheme(AppearanceMode mode, const QString& family)
{
    m_catalog.m_brightness = mode;
    const bool light = mode == AppearanceMode::light;
    const QString key = themeIdForBrightness(family, mode);
    const auto& themes = light ? m_catalog.m_lightThemes : m_catalog.m_darkThemes;
    const auto it = themes.constFind(family);
    // A family outside the catalogue is read from its own file, for example
    // "themes/blue_light.json" for blue in light mode.
    m_catalog.m_current = it != themes.constEnd() ? *it : readThemeFile(themePath(key));
    m_catalog.m_brightness = light ? AppearanceMode::light : AppearanceMode::dark;
    Q_EMIT m_catalog.changed();
}

// With a window of 420 to 1140 at 12:00, the candidates are 07:00 tomorrow and 19:00 today; the
// nearer wins and the timer waits 25,200,000 ms.
void AppearanceScheduler::rescheduleAppearanceTimer()
{
    m_switchTimer.stop();
    if (!m_preferences.appearanceAuto) {
        return;
    }
    const QDateTime now = m_clock();
    const QDateTime a = nextOccurrence(m_preferences.lightStart, now);
    const QDateTime b = nextOccurrence(m_preferences.lightEnd, now);
    const QDateTime target = a < b ? a : b;
    m_switchTimer.start(static_cast<int>(std::max<qint64>(0, now.msecsTo(target))));
}

// The write comes first, so if it throws, no theme changes and no signal goes out.
void AppearanceScheduler::saveApplicationPreferences()
{
    m_store.setValue(QLatin1String(kAppearancePreferenceKey),
        QString::fromStdString(jsonCompact(applicationPreferencesToJson(m_preferences))));
    applyAppearance();
    rescheduleAppearanceTimer();
    // Sent even when the theme stayed the same, as other preferences may have changed; a theme
    // switch has by then already sent one through the catalogue.
    Q_EMIT changed();
}

// With automatic switching on, the choice is stored but the time window still decides what is
// shown.
void AppearanceScheduler::setDarkMode(bool on)
{
    const ApplicationPreferences before = m_preferences;
    m_preferences.mode = on ? AppearanceMode::dark : AppearanceMode::light;
    saveOrRestore(before);
}

void AppearanceScheduler::setFamily(const QString& family)
{
    const ApplicationPreferences before = m_preferences;
    m_preferences.family = family;
    saveOrRestore(before);
}

// Expects a copy taken before the edit, since the setters change the live preferences ahead of the
// write. The exception is passed on, so the caller learns of it.
void AppearanceScheduler::saveOrRestore(const ApplicationPreferences& before)
{
    try {
        saveApplicationPreferences();
    } catch (...) {
        m_preferences = before; // what is live stays what is stored
        throw;
    }
}

// Compares the whole text: a skipped "1.2" holds back neither "1.3" nor "1.2.0".
bool AppearanceScheduler::shouldOfferUpdate(const QString& version) const
{
    return m_preferences.autoUpdates && (!m_preferences.skippedVersion || *m_preferences.skippedVersion != version);
}

QString themeIdForBrightness(const QString& family, AppearanceMode mode)
{
    return mode == AppearanceMode::light ? family + QStringLiteral("_light") : family;
}

QString currentBaseThemeId(const ThemeCatalog& catalog)
{
    return catalog.current() ? baseThemeId(catalog.current()->id) : QStringLiteral("default");
}

} // namespace kelvora
