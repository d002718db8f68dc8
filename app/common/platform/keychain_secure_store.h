#pragma once

#include "common/platform/secure_store.h"

namespace kelvora {

// Secrets in the desktop keyring (Secret Service, KWallet, Windows Credential Manager) through
// QtKeychain. Calls wait for the keyring's answer; without a keyring every call is "unavailable".
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Kelvora"));
    SecureRead read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

private:
    QString m_service;
};

} // namespace kelvora
