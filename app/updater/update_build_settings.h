#pragma once

#include <map>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

namespace kelvora {

// Ed25519 public keys the updater trusts, by key identifier; read-only once made, and handed to
// whoever verifies so that tests can bring their own.
class TrustedKeyTable {
public:
    TrustedKeyTable() = default;
    explicit TrustedKeyTable(std::map<QString, QString> keys)
        : m_keys(std::move(keys))
    {
    }
    // The base64 text of the key with this identifier; none for an unknown one.
    std::optional<QString> keyText(const QString& keyId) const
    {
        const auto found = m_keys.find(keyId);
        return found == m_keys.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool contains(const QString& keyId) const { return m_keys.count(keyId) != 0; }

private:
    std::map<QString, QString> m_keys;
};

// What an update must belong to: this application, its platform and the channel it follows.
inline const QString kUpdatePackageId = QStringLiteral("kelvora");
inline const QString kUpdateChannel = QStringLiteral("stable");
#if defined(Q_OS_WIN)
inline const QString kUpdatePlatform = QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
inline const QString kUpdatePlatform = QStringLiteral("macos");
#else
inline const QString kUpdatePlatform = QStringLiteral("linux");
#endif

// The updater's own version ("2.7.0"), set by the build.
QString updaterVersionText();
// The 28 ASCII bytes, ending in a line feed, signed in front of the canonical release index.
QByteArray indexDomainPrefix();
// The release signing keys built into this program (one entry).
const TrustedKeyTable& builtInTrustedKeys();
// The keys the program's update checks trust: the built-in table unless this process put another
// in its place. Only code inside the process can (a test that signs its own releases); no
// preference, file or server reaches it.
TrustedKeyTable programTrustedKeys();
void setProgramTrustedKeys(std::optional<TrustedKeyTable> keys); // none: the built-in table again

} // namespace kelvora
