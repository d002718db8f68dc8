/*
 * Seals session text into one block of bytes with AES-256-GCM, opens it again, and obtains the key
 * for both. A block is header, nonce, ciphertext and tag, in that order; the header stays readable
 * but is covered by the tag. Opening checks sizes and header, then the tag, and only then parses
 * the JSON. The key comes from the secure store or from a file: a stored key of the right size is
 * reused, and a new one is returned only after it has been stored.
 */
#include "documents/session_container.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/secure_store.h"

namespace kelvora {

namespace {

constexpr char kMagic[] = "KVSESSN1";
constexpr char kVersion = 0x01;
const char* const kKeyName = "chart_session_key_v1";

// The array's ninth byte is the terminating zero, so the length 8 is given explicitly. The total
// must equal kSessionHeaderSize, from which sealing and opening compute their offsets.
QByteArray header()
{
    QByteArray bytes(kMagic, 8);
    bytes.append(kVersion);
    bytes.append(kSessionKind);
    return bytes;
}

// Size, header, key length and tag failures end in this one error, so the caller cannot tell which
// check failed.
[[noreturn]] void invalidContainer()
{
    throw ArgumentError(QStringLiteral("Invalid session container."));
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The smart pointer frees the context on each way out, including the throws.
CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        throw StateError(QStringLiteral("Could not start the session cipher."));
    }
    return context;
}

const unsigned char* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

unsigned char* bytesOf(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

} // namespace

// OPENSSL_cleanse is not optimised away as a plain memset before destruction may be. data()
// detaches a shared array, so only an unshared buffer is really overwritten; the size stays the
// same.
void wipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty()) {
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    }
}

QByteArray sealSessionContainer(const QByteArray& text, const QByteArray& key)
{
    if (text.size() > kSessionContainerMaxSize - kSessionHeaderSize - kSessionNonceSize - kSessionTagSize) {
        throw ArgumentError(QStringLiteral("Session container exceeds size limit."));
    }
    if (key.size() != kSessionKeySize) {
        throw ArgumentError(QStringLiteral("Invalid session key."));
    }
    const QByteArray head = header();
    QByteArray nonce(kSessionNonceSize, Qt::Uninitialized);
    // GCM must not use a nonce twice with the same key, so each seal draws a new one and stores it
    // in the block for opening.
    if (RAND_bytes(bytesOf(nonce), static_cast<int>(nonce.size())) != 1) {
        throw StateError(QStringLiteral("Could not make a session nonce."));
    }
    QByteArray out;
    out.reserve(kSessionHeaderSize + kSessionNonceSize + text.size() + kSessionTagSize);
    out.append(head);
    out.append(nonce);
    // Makes room for ciphertext and tag before the pointer below is taken, since a later resize
    // could move the buffer.
    out.resize(kSessionHeaderSize + kSessionNonceSize + text.size() + kSessionTagSize);
    unsigned char* cipher = bytesOf(out) + kSessionHeaderSize + kSessionNonceSize;

    const CipherContext context = newContext();
    int length = 0;
    int written = 0;
    // The nonce length has to be set between choosing the cipher and giving key and nonce, hence
    // two init calls. The update with a null output only authenticates the header; the next one
    // encrypts. The first failure skips the rest.
    bool ok = EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kSessionNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) == 1
        && EVP_EncryptUpdate(context.get(), nullptr, &length, bytesOf(head), static_cast<int>(head.size())) == 1
        && EVP_EncryptUpdate(context.get(), cipher, &length, bytesOf(text), static_cast<int>(text.size())) == 1;
    written = length;
    ok = ok && EVP_EncryptFinal_ex(context.get(), cipher + written, &length) == 1;
    written += length;
    // GCM adds no padding, so the ciphertext is as long as the text. The tag exists only after the
    // final call and goes right behind the ciphertext.
    ok = ok && written == text.size()
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kSessionTagSize, cipher + written) == 1;
    if (!ok) {
        throw StateError(QStringLiteral("Could not encrypt the session."));
    }
    return out;
}

Json openSessionContainer(const QByteArray& container, const QByteArray& key)
{
    // The size check comes first because the lengths and pointers below are computed by
    // subtraction and offset. The header must match whole, so another version or kind is refused
    // before any decryption.
    if (container.size() < kSessionContainerMinSize || container.size() > kSessionContainerMaxSize
        || key.size() != kSessionKeySize || !container.startsWith(header())) {
        invalidContainer();
    }
    const qsizetype cipherSize = container.size() - kSessionHeaderSize - kSessionNonceSize - kSessionTagSize;
    const unsigned char* nonce = bytesOf(container) + kSessionHeaderSize;
    const unsigned char* cipher = nonce + kSessionNonceSize;
    // A copy, because the control call that takes the tag wants a writable pointer.
    QByteArray tag = container.right(kSessionTagSize);
    QByteArray plain(cipherSize, '\0');

    const CipherContext context = newContext();
    int length = 0;
    int read = 0;
    bool ok = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kSessionNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), nonce) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &length, bytesOf(container), kSessionHeaderSize) == 1
        && EVP_DecryptUpdate(context.get(), bytesOf(plain), &length, cipher, static_cast<int>(cipherSize)) == 1;
    read = length;
    // The tag must be set before the final call, which compares it. Until that succeeds the
    // decrypted bytes are unverified, so on failure they are wiped and not parsed.
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kSessionTagSize, bytesOf(tag)) == 1
        && EVP_DecryptFinal_ex(context.get(), bytesOf(plain) + read, &length) == 1;
    if (!ok) {
        wipeBytes(plain);
        invalidContainer();
    }
    // The plain text is wiped whether parsing succeeds or throws; a parse error reaches the caller
    // unchanged.
    try {
        Json text = parseJson(plain);
        wipeBytes(plain);
        return text;
    } catch (...) {
        wipeBytes(plain);
        throw;
    }
}

SessionKey sessionKey(SecureStore& store)
{
    const SecureRead stored = store.read(QLatin1String(kKeyName));
    // An unreachable store may still hold a key, so none is made here: a new one could not open
    // sessions sealed with the old.
    if (stored.status == SecureStoreStatus::unavailable) {
        return {};
    }
    if (stored.status == SecureStoreStatus::found) {
        // fromBase64 skips invalid characters instead of failing, so the length check decides
        // whether this is a key.
        QByteArray bytes = QByteArray::fromBase64(stored.value.toLatin1());
        if (bytes.size() == kSessionKeySize) {
            return {SessionKeyStatus::ready, bytes};
        }
        // A value that is no key cannot have sealed any session; a new key loses nothing.
    }
    QByteArray fresh(kSessionKeySize, Qt::Uninitialized);
    // The key is stored before it is handed out; a session sealed with an unstored key could not
    // be opened at the next start.
    if (RAND_bytes(bytesOf(fresh), static_cast<int>(fresh.size())) != 1 || !storeSessionKey(store, fresh)) {
        wipeBytes(fresh);
        return {};
    }
    return {SessionKeyStatus::ready, fresh};
}

// The store takes text, so the key goes in as Base64: 32 bytes become 44 characters.
bool storeSessionKey(SecureStore& store, const QByteArray& key)
{
    return store.write(QLatin1String(kKeyName), QString::fromLatin1(key.toBase64()));
}

// A missing file, or one without a key of the right length, gets a new key. One that cannot be
// read is left alone and no key is returned, as it may hold the key of existing sessions.
SessionKey sessionKeyFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        try {
            // The 44 characters of a key fit within twice its size, 64, with room for surrounding
            // whitespace, which trimmed() drops.
            QByteArray text = readWholeFile(path, kSessionKeySize * 2);
            QByteArray bytes = QByteArray::fromBase64(text.trimmed());
            wipeBytes(text);
            if (bytes.size() == kSessionKeySize) {
                return {SessionKeyStatus::ready, bytes};
            }
            wipeBytes(bytes);
            // A file that holds no key sealed no session: a new key loses nothing.
        } catch (const KelvoraError&) {
            return {};
        }
    }
    QByteArray fresh(kSessionKeySize, Qt::Uninitialized);
    if (RAND_bytes(bytesOf(fresh), static_cast<int>(fresh.size())) != 1) {
        return {};
    }
    QByteArray text = fresh.toBase64();
    try {
        const QString folder = QFileInfo(path).absolutePath();
        // Only a folder created here is restricted to its owner; an existing one keeps its
        // permissions.
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // As with the store, the key is returned only once written; a failed write wipes both
        // copies and returns none.
        writeFileAtomically(path, text, NewFileAccess::owner);
    } catch (const KelvoraError&) {
        wipeBytes(text);
        wipeBytes(fresh);
        return {};
    }
    wipeBytes(text);
    return {SessionKeyStatus::ready, fresh};
}

} // namespace kelvora
