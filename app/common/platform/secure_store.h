#pragma once

#include <optional>

#include <QString>

namespace kelvora {

// "No key yet" and "store unavailable" are different answers: a missing token asks the user to
// sign in, an unavailable store must not be taken for a signed-out user.
enum class SecureStoreStatus { found, noKey, unavailable };

struct SecureRead {
    SecureStoreStatus status = SecureStoreStatus::noKey;
    QString value;
};

// A key-value store for secrets (tokens), kept by the platform's keyring.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual SecureRead read(const QString& key) = 0;
    // False when the store is unavailable.
    virtual bool write(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;
};

} // namespace kelvora
