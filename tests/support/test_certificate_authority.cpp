/*
 * Builds a two-level certificate chain with OpenSSL and hands it to Qt. The constructor makes a
 * key pair for the authority and one for the server, signs the server certificate with the
 * authority's key, and turns the results into PEM bytes. Those bytes go both to the temporary
 * folder and into the Qt objects, so files and objects describe the same chain. Failed checks
 * throw through require, which means a failure during construction leaves no object behind.
 * trustInThisProcess then changes Qt's process-wide default configuration, and the destructor
 * undoes that change.
 */
#include "support/test_certificate_authority.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kelvora::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

void require(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

Key ecKey()
{
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    require(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    // The context carries both certificates because some values are computed from them: "hash"
    // from the subject's public key, "keyid:always" from the issuer's own key identifier. The
    // subject's key must therefore be set first, and an issuer must already have its identifier
    // extension.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, value);
    // X509_add_ext stores a copy and -1 appends it at the end, so the extension made here still
    // has to be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, valid from an hour ago for a week; self-signed when
// there is no issuer.
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    Certificate certificate(X509_new(), X509_free);
    require(certificate != nullptr, "certificate");
    X509* x = certificate.get();
    // The version field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7L * 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own signer, so its subject name must be complete before it
    // is copied as the issuer name.
    X509* signer = issuer ? issuer : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    addExtension(x, signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(x, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host they connect to against these entries, the numeric address
        // against IP and the name against DNS.
        addExtension(x, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // X509_sign returns the signature's length, hence the test for more than zero. It comes last
    // because the signature covers all the fields and extensions set above.
    require(X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

QByteArray pemOf(const std::function<int(BIO*)>& write)
{
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    require(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied into the QByteArray
    // before the BIO is freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "file");
}

} // namespace

TestCertificateAuthority::TestCertificateAuthority()
{
    require(m_dir.isValid(), "folder");
    // The authority's private key is a local and is not written out, so nothing more can be signed
    // by this authority once the constructor returns.
    const Key caKey = ecKey();
    const Certificate ca = makeCertificate(caKey.get(), "Kelvora test authority", 1, nullptr, nullptr);
    const Key serverKey = ecKey();
    const Certificate server = makeCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());

    const QByteArray caPem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
    const QByteArray serverPem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    const QByteArray keyPem = pemOf([&](BIO* bio) {
        // No cipher and no passphrase: the key is written unencrypted, so QSslKey can read it
        // below without a password.
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    writeFile(m_dir.filePath(QStringLiteral("ca.pem")), caPem);
    writeFile(m_dir.filePath(QStringLiteral("server.pem")), serverPem);
    writeFile(m_dir.filePath(QStringLiteral("server-key.pem")), keyPem);
    m_ca = QSslCertificate(caPem);
    m_server = QSslCertificate(serverPem);
    m_serverKey = QSslKey(keyPem, QSsl::Ec);
    require(!m_ca.isNull() && !m_server.isNull() && !m_serverKey.isNull(), "Qt's reading of the PEM files");
}

TestCertificateAuthority::~TestCertificateAuthority()
{
    // Empty unless trustInThisProcess ran, in which case the default configuration was not touched
    // here and stays as it is.
    if (m_previousDefault) {
        QSslConfiguration::setDefaultConfiguration(*m_previousDefault);
    }
}

void TestCertificateAuthority::trustInThisProcess()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Only the first call keeps the previous default. A second call would otherwise store a
    // configuration that already contains this authority, and the destructor would leave it
    // trusted.
    if (!m_previousDefault) {
        m_previousDefault = configuration;
    }
    configuration.addCaCertificate(m_ca);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace kelvora::test
