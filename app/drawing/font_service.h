#pragma once

#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "drawing/text_style.h"

namespace kelvora {

struct AppSettings;

// Font families for every text the program draws.
//
// Two modes. At first (web mode) a family is used under its own name, looked up among the fonts
// the system has; only families of the shipped catalogue (`webFontFamilies`) are accepted, and
// the program needs no network for it. Once the folder of local font files has been scanned
// (`useLocalFontFolder`, at start-up, with the fonts of the shipped "googlefonts" archive),
// every family is served from those files under the name "KelvoraLocal_<sanitised family>".
// Qt registers an application font under the family name written in the file, so the service
// keeps an alias map from each local name to the families Qt registered for it; the view layer
// resolves names through `resolvedFamilies` when it makes a QFont.
//
// Registering font data needs the GUI (QFontDatabase), so the view layer installs the
// registrar; the engine only keeps the bookkeeping. Lives on the UI thread.
class FontService : public QObject {
    Q_OBJECT
public:
    // Registers the data of one family's files; returns the family names Qt registered, or an
    // empty list when none could be registered.
    using Registrar = std::function<QStringList(const QList<QByteArray>& fontFiles)>;

    struct LocalLoad {
        enum class State { pending, loaded, failed };
        State state = State::pending;
        QString error; // "Local font is missing: <family>" and the like, when failed
    };

    explicit FontService(QObject* parent = nullptr);

    bool useLocalFonts() const { return m_useLocalFonts; }
    // Sanitised family name → font files of the scanned folder, in listing order.
    const QHash<QString, QStringList>& localFiles() const { return m_localFiles; }
    const std::map<QString, LocalLoad>& pendingLocalLoads() const { return m_pendingLocalLoads; }
    int styleCacheSize() const { return static_cast<int>(m_styleCache.size()); }

    void setRegistrar(Registrar registrar) { m_registrar = std::move(registrar); }
    bool hasRegistrar() const { return static_cast<bool>(m_registrar); }

    // Tells this service from every other one, and counts the changes of its aliases: caches of
    // laid-out text are kept under both.
    quint64 id() const { return m_id; }
    int revision() const { return m_revision; }

    // Lists `folder` (not recursively) and files every ".ttf" under the sanitised text before the
    // first "-" of its name (NotoSansTamil-Bold.ttf under notosanstamil), then switches to local
    // mode for good and forgets cached styles and started loads. IoError when the folder cannot
    // be listed; the mode is then unchanged.
    void useLocalFontFolder(const QString& folder);

    // A style naming a usable family for the three values: in local mode the local family name
    // (its registration started on the way, without waiting); in web mode the family itself,
    // cached per triple.
    TextStyle styleForFamily(const QString& family, int weight, FontStyle fontStyle);

    // Starts the registration of the family's local files unless it was started before (also
    // when it failed). The registration runs from the event loop, or at `finishPendingLoads`.
    const LocalLoad& ensureLocalFamily(const QString& family);
    // Runs every registration still pending; emits `changed` after each one that ran.
    void finishPendingLoads();

    // The Qt families to ask for a style's family: the registered families of a local name, else
    // the name itself.
    QStringList resolvedFamilies(const QString& family) const;

    // The catalogue's names sorted by their lower-case forms, for font choosers.
    const QStringList& sortedFamilies();

Q_SIGNALS:
    // A local family finished loading, or the sorted list was built.
    void changed();

private:
    void runLocalLoad(const QString& family);

    bool m_useLocalFonts = false;
    std::map<std::tuple<QString, int, FontStyle>, TextStyle> m_styleCache;
    QHash<QString, QStringList> m_localFiles;
    std::map<QString, LocalLoad> m_pendingLocalLoads;
    QHash<QString, QStringList> m_aliases;
    std::optional<QStringList> m_sortedFamilies;
    Registrar m_registrar;
    int m_scan = 0; // scans so far: a load queued before the latest scan is dropped
    quint64 m_id;
    int m_revision = 0;
};

// The shared service, created on first use and never replaced.
FontService& fontService();

// The family names of the shipped catalogue ("assets/fonts/web_font_families.json").
const QSet<QString>& webFontFamilies();
// The family when the catalogue knows it, else "Roboto".
QString knownFamilyOrDefault(const QString& family);
// The live settings' "documentFontFamily" through `knownFamilyOrDefault`.
QString currentFontFamily();
// The script font of an interface language ("hi", "gu", "kn", "ml", "ta", "te", exact codes).
std::optional<QString> fontFamilyForLanguage(const QString& languageCode);
// Characters outside A–Z, a–z, 0–9 removed, the rest in lower case.
QString sanitizeFamilyName(const QString& name);
// "KelvoraLocal_" + the sanitised name.
QString localFamilyName(const QString& name);

// `style` with the family (and fallbacks) of `styleForFamily`; unknown families become "Roboto".
// The style's weight and font style drive the lookup (400 and normal when unset) but stay as
// they are in the result.
TextStyle withFontFamily(FontService& service, const QString& family, const TextStyle& style);
// `style` with the script font of `languageCode` first among its fallbacks (unchanged for
// languages without one).
TextStyle withLanguageFallback(FontService& service, TextStyle style, const QString& languageCode);

// The document font of the "documentFontFamily" (empty counts as "Roboto") and "language" settings.
DocumentFont documentFontOf(const AppSettings& settings);

// What a caller asks of a text; every field left out stays unset in the style.
struct TextStyleRequest {
    std::optional<quint32> color = std::nullopt;
    std::optional<double> fontSize = std::nullopt;
    std::optional<int> fontWeight = std::nullopt;
    std::optional<FontStyle> fontStyle = std::nullopt;
    std::optional<double> height = std::nullopt;
    std::optional<TextDecoration> decoration = std::nullopt;
};
// The style of nearly every text the program draws: the request in the document font's family,
// with its language's script font as the first fallback. Never waits for a font.
TextStyle appTextStyle(const TextStyleRequest& request, const DocumentFont& font);
// The inheriting style of a request, with no family.
TextStyle requestedStyle(const TextStyleRequest& request);

} // namespace kelvora
