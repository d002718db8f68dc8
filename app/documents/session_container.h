#pragma once

#include <optional>

#include <QByteArray>

#include "common/json.h"

namespace kelvora {

class SecureStore;

// The session container: "KVSESSN1", version 1, the kind byte, a 12-byte nonce, the AES-256-GCM
// ciphertext of the session text and its 16-byte tag; the 10 header bytes are authenticated too.
inline constexpr qsizetype kSessionHeaderSize = 10;
inline constexpr qsizetype kSessionNonceSize = 12;
inline constexpr qsizetype kSessionTagSize = 16;
inline constexpr qsizetype kSessionKeySize = 32;
inline constexpr qsizetype kSessionContainerMinSize = 39;
inline constexpr qsizetype kSessionContainerMaxSize = 134'217'766;
inline constexpr char kSessionKind = 0x01;

// Encrypts `text` under a fresh random nonce. A text that would make a container larger than the
// reader accepts fails with ArgumentError "Session container exceeds size limit.".
QByteArray sealSessionContainer(const QByteArray& text, const QByteArray& key);

// Decrypts and parses the session text; the decrypted bytes are wiped before returning. A container
// of the wrong size, header or tag, or under another key, fails with ArgumentError "Invalid session
// container."; text that is not JSON fails with TypeError.
Json openSessionContainer(const QByteArray& container, const QByteArray& key);

// The store's answer for the session key.
enum class SessionKeyStatus { ready, unavailable };

struct SessionKey {
    SessionKeyStatus status = SessionKeyStatus::unavailable;
    QByteArray bytes; // 32 bytes when ready
};

// The key under "chart_session_key_v1", created (32 random bytes, base64) only when the store
// answers that it has none. An unavailable store leaves the stored key alone: creating another
// would make the last session unreadable once the store is back.
SessionKey sessionKey(SecureStore& store);

// Keeps `key` under "chart_session_key_v1"; false when the store is unavailable.
bool storeSessionKey(SecureStore& store, const QByteArray& key);

// The key kept in a private file (base64, mode 0600) where no secure store answers: read when the
// file holds one, else created with 32 random bytes. Unavailable when the file cannot be read or
// written; a file that holds no key gets a new one.
SessionKey sessionKeyFile(const QString& path);

// Overwrites the bytes with zeros in a way the compiler keeps.
void wipeBytes(QByteArray& bytes);

} // namespace kelvora
