#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include "common/json.h"
#include "settings/color_theme.h"
#include "settings/settings_enums.h"

namespace kelvora {

class Preferences;

enum class RestoreTabsChoice { always, ask, never };
enum class AppearanceMode { light, dark };

template <> struct EnumMembers<RestoreTabsChoice> {
    static constexpr std::array names = {"always", "ask", "never"};
};
template <> struct EnumMembers<AppearanceMode> {
    static constexpr std::array names = {"light", "dark"};
};

// Preferences key of the application preferences record.
inline constexpr char kAppearancePreferenceKey[] = "application_appearance_updates_v1";

// The theme families that ship, each as "assets/themes/<family>.json" (dark) and
// "<family>_light.json" (light).
inline constexpr std::array<const char*, 14> kThemeFamilies = {"default", "blue", "cyan", "emerald", "lime",
    "monochrome", "ocean", "orange", "pink", "purple", "red", "sunset", "teal", "yellow"};

// The application preferences beside the calculation settings.
struct ApplicationPreferences {
    bool autoUpdates = false;
    bool appearanceAuto = false; // switch light and dark by the time of day
    QString family = QStringLiteral("default");
    RestoreTabsChoice restoreTabs = RestoreTabsChoice::ask;
    AppearanceMode mode = AppearanceMode::light; // while appearanceAuto is off
    int lightStart = 420; // minute of the local day, 0..1439
    int lightEnd = 1140;
    std::optional<QString> skippedVersion;

    bool operator==(const ApplicationPreferences&) const = default;
};

// The eight members in their stored order.
Json applicationPreferencesToJson(const ApplicationPreferences& preferences);

// Reads a stored record field by field into `preferences`. A failure (not JSON, not an object, a
// member of the wrong type) stops the reading silently: the fields read before it keep their new
// values, the others their old ones.
void readApplicationPreferences(const QString& text, ApplicationPreferences& preferences);

// Whether a minute of the local day lies in [lightStart, lightEnd), wrapping past midnight when
// lightEnd < lightStart; equal ends give an empty window.
bool isWithinLightWindow(int lightStart, int lightEnd, QTime now);

// The next local date-time strictly after `now` at which the clock shows the minute of the day.
QDateTime nextOccurrence(int minuteOfDay, const QDateTime& now);

// The id of a family's theme for a brightness: "<family>_light" for light, the family for dark.
QString themeIdForBrightness(const QString& family, AppearanceMode mode);

class ThemeCatalog;
// The family of the theme in use; "default" while none is selected.
QString currentBaseThemeId(const ThemeCatalog& catalog);

// The themes that ship and the one in use.
class ThemeCatalog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QHash<QString, ColorTheme>& darkThemes() const { return m_darkThemes; }
    const QHash<QString, ColorTheme>& lightThemes() const { return m_lightThemes; }
    const std::optional<ColorTheme>& current() const { return m_current; }
    AppearanceMode brightness() const { return m_brightness; }

Q_SIGNALS:
    void changed();

private:
    friend class AppearanceScheduler;
    QHash<QString, ColorTheme> m_darkThemes; // by theme id
    QHash<QString, ColorTheme> m_lightThemes; // by the id of the dark theme of the family
    std::optional<ColorTheme> m_current;
    AppearanceMode m_brightness = AppearanceMode::dark;
};

// Holds the application preferences, stores them, and keeps the effective theme in line with
// them and the clock: every minute, at the scheduled switches and on each return to the
// foreground. Emits `changed` when the appearance changes and after a save.
class AppearanceScheduler : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>; // the local date-time now

    explicit AppearanceScheduler(Preferences& store, QObject* parent = nullptr);
    ~AppearanceScheduler() override;

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The folder holding "themes/<key>.json"; the compiled assets by default.
    void setAssetFolder(const QString& folder) { m_assetFolder = folder; }

    const ApplicationPreferences& preferences() const { return m_preferences; }
    // Changes take effect through `saveApplicationPreferences`.
    ApplicationPreferences& preferences() { return m_preferences; }
    const ThemeCatalog& themes() const { return m_catalog; }
    const QTimer& minuteTimer() const { return m_minuteTimer; }
    const QTimer& switchTimer() const { return m_switchTimer; }

    // Reads the stored record, loads the themes and starts the appearance machinery. A theme
    // asset that cannot be read fails the call.
    void loadApplicationPreferences();
    void saveApplicationPreferences();
    void applyAppearance();
    void loadThemeCatalog();
    void selectTheme(AppearanceMode mode, const QString& family);
    void rescheduleAppearanceTimer();

    // The actions of the settings screens: both save; a failed write throws and changes nothing.
    void setDarkMode(bool on);
    void setFamily(const QString& family);

    // An offered version is announced only with automatic updates on and when not skipped.
    bool shouldOfferUpdate(const QString& version) const;

    // Stops both timers and the lifecycle observation.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    AppearanceMode effectiveMode() const;
    QString themePath(const QString& key) const;
    void onTick();
    void saveOrRestore(const ApplicationPreferences& before);

    Preferences& m_store;
    ApplicationPreferences m_preferences;
    ThemeCatalog m_catalog;
    QTimer m_minuteTimer;
    QTimer m_switchTimer;
    QMetaObject::Connection m_lifecycle;
    Clock m_clock;
    QString m_assetFolder = QStringLiteral(":/assets");
};

} // namespace kelvora
