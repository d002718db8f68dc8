#pragma once

#include <optional>

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

namespace kelvora::test {

// A certificate authority made for one test, with a server certificate it signed for 127.0.0.1
// and localhost. Keys and certificates are made in memory and kept as PEM files in a temporary
// folder of its own, gone with it; nothing of them is committed.
class TestCertificateAuthority {
public:
    TestCertificateAuthority();
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    QString folder() const { return m_dir.path(); } // "ca.pem", "server.pem", "server-key.pem"
    const QSslCertificate& certificate() const { return m_ca; }
    const QSslCertificate& serverCertificate() const { return m_server; }
    const QSslKey& serverKey() const { return m_serverKey; }

    // Every TLS client of this process that takes Qt's default configuration (the updater's and
    // the downloads' network access among them) trusts this authority from now on, beside the
    // system's; verification stays on. The previous default comes back when the authority goes.
    void trustInThisProcess();

private:
    QTemporaryDir m_dir;
    QSslCertificate m_ca;
    QSslCertificate m_server;
    QSslKey m_serverKey;
    std::optional<QSslConfiguration> m_previousDefault;
};

} // namespace kelvora::test
