#include "updater/language_catalog_updates.h"

#include <memory>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QRegularExpression>
#include <QTimer>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "settings/shipped_catalog_digests.h"

namespace kelvora {

namespace {

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The canonical text of catalog bytes; empty when they are not a catalog.
QString canonicalOf(const std::optional<QByteArray>& bytes)
{
    if (!bytes) {
        return {};
    }
    try {
        return canonicalCatalogText(parseJson(*bytes));
    } catch (const std::exception&) {
        return {};
    }
}

class CatalogPass : public QObject {
public:
    CatalogPass(QUrl base, ServerLanguageCatalogUpdater::Options options, QString directory,
        std::function<void(const QString&)> progress)
        : m_base(std::move(base))
        , m_options(std::move(options))
        , m_directory(std::move(directory))
        , m_progress(std::move(progress))
        , m_client(new QNetworkAccessManager(this))
    {
        m_promise.start();
    }

    QFuture<int> future() { return m_promise.future(); }

    void start()
    {
        QNetworkReply* reply = get(QUrl(m_base.toString() + QStringLiteral("/updates/languages")));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            try {
                if (reply->error() != QNetworkReply::NoError) {
                    throw IoError(replyErrorText(*reply));
                }
                const Json body = parseJson(reply->readAll());
                if (!body.is_object() || !body.contains("languages") || !body["languages"].is_array()) {
                    throw TypeError(QStringLiteral("No language list"));
                }
                m_entries = body["languages"];
                m_releases = readReleases();
            } catch (const std::exception& error) {
                qDebug("Language updates skipped: %s", error.what());
                end();
                return;
            }
            nextEntry();
        });
    }

private:
    QNetworkReply* get(const QUrl& url)
    {
        QNetworkReply* reply = m_client->get(QNetworkRequest(url));
        watchReplyTimeouts(reply, m_options.timeouts);
        return reply;
    }

    Json readReleases() const
    {
        const QString path = QDir(m_directory).filePath(QLatin1String(kCatalogReleasesFileName));
        if (!QFileInfo::exists(path)) {
            return Json::object();
        }
        const auto bytes = readFile(path);
        if (!bytes) {
            throw IoError(QStringLiteral("Could not read %1").arg(path));
        }
        Json releases = parseJson(*bytes);
        if (!releases.is_object()) {
            throw TypeError(QStringLiteral("%1 is not an object").arg(path));
        }
        return releases;
    }

    void end()
    {
        m_promise.addResult(m_installed);
        m_promise.finish();
        deleteLater();
    }

    // One entry after the other; a failed one is skipped.
    void nextEntry()
    {
        while (m_index < m_entries.size()) {
            const Json entry = m_entries[m_index++];
            try {
                if (fetch(entry)) {
                    return; // goes on once the download has ended
                }
            } catch (const std::exception& error) {
                qDebug("Language update entry skipped: %s", error.what());
            }
        }
        end();
    }

    // Starts the download of an entry worth installing; false when it is skipped.
    bool fetch(const Json& entry)
    {
        static const QRegularExpression digestPattern(QStringLiteral("^[a-f0-9]{64}$"));
        const QString code = normalizeLanguageCode(requireString(entry, "code"));
        const QString version = requireString(entry, "version");
        const QString sha256 = requireString(entry, "sha256");
        const long long size = requireInteger(entry, "size");
        if (size < 1 || size > kCatalogDownloadLimit || !digestPattern.match(sha256).hasMatch()) {
            return false;
        }
        const QString target = QDir(m_directory).filePath(code + QStringLiteral(".json"));
        const std::string key = code.toStdString();
        const Json* record = m_releases.contains(key) && m_releases[key].is_object() ? &m_releases[key] : nullptr;
        const bool present = QFileInfo::exists(target);
        if (record && record->value("version", Json()) == version.toStdString() && present) {
            return false;
        }
        if (present && !replaceable(code, target, record)) {
            return false;
        }
        const QUrl url = resolved(requireString(entry, "downloadUrl"));
        if (url.isEmpty()) {
            return false;
        }
        if (m_progress) {
            m_progress(entry.contains("name") && entry["name"].is_string() ? toQString(entry["name"]) : code);
        }
        QNetworkReply* reply = get(url);
        // Cancelled as soon as it says or sends more than a catalog may hold.
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply, size](qint64 received, qint64 total) {
            if (received > size || total > kCatalogDownloadLimit) {
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, code, version, sha256, size, target] {
            reply->deleteLater();
            try {
                if (reply->error() == QNetworkReply::NoError) {
                    install(reply->readAll(), code, version, sha256, size, target);
                }
            } catch (const std::exception& error) {
                qDebug("Language catalog %s not installed: %s", qPrintable(code), error.what());
            }
            nextEntry();
        });
        return true;
    }

    // A catalog may be replaced while it holds what the server installed or what the program shipped.
    bool replaceable(const QString& code, const QString& target, const Json* record) const
    {
        const auto bytes = readFile(target);
        if (record) {
            return bytes && record->value("sha256", Json()) == sha256Hex(*bytes).toStdString();
        }
        const QString canonical = canonicalOf(bytes);
        if (canonical.isEmpty()) {
            return false;
        }
        if (const auto shipped = shippedCatalogDigests().constFind(code);
            shipped != shippedCatalogDigests().constEnd() && *shipped == sha256Hex(canonical.toUtf8())) {
            return true;
        }
        const QString asset = canonicalOf(readFile(
            QDir(m_options.assetFolder).filePath(QStringLiteral("languages/") + code + QStringLiteral(".json"))));
        return !asset.isEmpty() && asset == canonical;
    }

    // The download address within "<api>/updates/languages/" of the same origin; empty otherwise.
    QUrl resolved(const QString& downloadUrl) const
    {
        QUrl base = m_base;
        base.setPath(base.path() + QLatin1Char('/'));
        const QUrl url = base.resolved(QUrl(downloadUrl));
        const bool sameOrigin
            = url.scheme() == m_base.scheme() && url.host() == m_base.host() && url.port(-1) == m_base.port(-1);
        if (!sameOrigin || !url.path().startsWith(m_base.path() + QStringLiteral("/updates/languages/"))) {
            return {};
        }
        return url;
    }

    void install(const QByteArray& bytes, const QString& code, const QString& version, const QString& sha256,
        qint64 size, const QString& target)
    {
        if (bytes.size() != size || sha256Hex(bytes) != sha256) {
            return;
        }
        const LanguageRecord record = languageFromJson(parseJson(bytes));
        if (record.code != code || record.translations.isEmpty()) {
            return;
        }
        if (!QDir().mkpath(m_directory)) {
            throw IoError(QStringLiteral("Could not create folder %1").arg(m_directory));
        }
        FileWriteSteps plain;
        FileWriteSteps& steps = m_options.steps ? *m_options.steps : plain;
        const QString incoming = QStringLiteral(".incoming");
        writeFileAtomically(target, bytes, incoming, steps, NewFileAccess::everyone);
        m_releases[code.toStdString()] = {{"version", version.toStdString()}, {"sha256", sha256.toStdString()}};
        writeFileAtomically(QDir(m_directory).filePath(QLatin1String(kCatalogReleasesFileName)),
            QByteArray::fromStdString(jsonCompact(m_releases)), incoming, steps, NewFileAccess::everyone);
        ++m_installed;
    }

    const QUrl m_base;
    const ServerLanguageCatalogUpdater::Options m_options;
    const QString m_directory;
    std::function<void(const QString&)> m_progress;
    QNetworkAccessManager* m_client;
    QPromise<int> m_promise;
    Json m_entries = Json::array();
    Json m_releases = Json::object();
    std::size_t m_index = 0;
    int m_installed = 0;
};

} // namespace

ServerLanguageCatalogUpdater::ServerLanguageCatalogUpdater(QUrl apiBase)
    : ServerLanguageCatalogUpdater(std::move(apiBase), Options {})
{
}

ServerLanguageCatalogUpdater::ServerLanguageCatalogUpdater(QUrl apiBase, Options options)
    : m_apiBase(std::move(apiBase))
    , m_options(std::move(options))
{
}

QFuture<int> ServerLanguageCatalogUpdater::updateLanguageCatalogs(
    const QString& directory, const std::function<void(const QString& name)>& progress)
{
    if (m_apiBase.isEmpty() || m_apiBase.host().isEmpty()) {
        return QtFuture::makeReadyFuture(0);
    }
    auto* pass = new CatalogPass(m_apiBase, m_options, directory, progress);
    QFuture<int> future = pass->future();
    pass->start();
    return future;
}

} // namespace kelvora
