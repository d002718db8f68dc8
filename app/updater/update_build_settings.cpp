/*
 * Turns the key identifier, public key, index prefix and version that the build supplies as macros
 * into values the updater can use, and stops the build when one of the first three has the wrong
 * length. Update checks take their keys from one process-wide slot behind a mutex, which falls
 * back on the built-in table while it is empty.
 */
#include "updater/update_build_settings.h"

#include <mutex>
#include <string_view>

namespace kelvora {

namespace {

constexpr std::string_view kKeyId = KELVORA_UPDATE_KEY_ID;
constexpr std::string_view kPublicKey = KELVORA_UPDATE_PUBLIC_KEY;
constexpr std::string_view kIndexPrefix = KELVORA_UPDATE_INDEX_PREFIX "\n";

static_assert(kKeyId.size() == 32, "the release key identifier has 32 characters");
static_assert(kPublicKey.size() == 44, "an Ed25519 public key is 44 characters of base64");
static_assert(kIndexPrefix.size() == 28, "the index prefix is 27 characters and a line feed");

std::mutex programKeysMutex;
std::optional<TrustedKeyTable> programKeys;

} // namespace

QString updaterVersionText()
{
    return QStringLiteral(KELVORA_UPDATER_VERSION);
}

QByteArray indexDomainPrefix()
{
    return QByteArray(kIndexPrefix.data(), static_cast<qsizetype>(kIndexPrefix.size()));
}

const TrustedKeyTable& builtInTrustedKeys()
{
    static const TrustedKeyTable table(
        std::map<QString, QString> {{QString::fromLatin1(kKeyId.data(), static_cast<qsizetype>(kKeyId.size())),
            QString::fromLatin1(kPublicKey.data(), static_cast<qsizetype>(kPublicKey.size()))}});
    return table;
}

// Returns a copy, so a table already handed out stays whole when setProgramTrustedKeys() replaces
// the slot.
TrustedKeyTable programTrustedKeys()
{
    const std::lock_guard lock(programKeysMutex);
    return programKeys.value_or(builtInTrustedKeys());
}

void setProgramTrustedKeys(std::optional<TrustedKeyTable> keys)
{
    const std::lock_guard lock(programKeysMutex);
    programKeys = std::move(keys);
}

} // namespace kelvora
