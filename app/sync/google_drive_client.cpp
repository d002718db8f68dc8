/*
 * Keeps chart files and a revision index in the Drive application data folder over plain REST
 * calls. Each operation first gets a bearer header, refreshing the token when the held one has run
 * out, then finds its files by name and works on their ids. To change an existing file it takes
 * the ETag first, checks the content or revision, and writes or deletes with that ETag, so the
 * order of these steps is what protects against other computers. A 401 drops the held token for
 * the next operation; the current one still fails.
 */
#include "sync/google_drive_client.h"

#include <algorithm>

#include <QCryptographicHash>

#include "common/platform/secure_store.h"

namespace kelvora {

namespace {

// Repeats after the first pass of `readIndex`, so five passes at most.
constexpr int kIndexReadRepeats = 4;

using Fields = QList<QPair<QString, QString>>;

[[noreturn]] void fail(const char* statusKey)
{
    throw SyncError(QLatin1String(statusKey));
}

// A value placed between single quotes in a Drive query.
QString driveQuoted(QString value)
{
    // Backslashes go first; otherwise those added before quotes would be doubled. For example, a'b
    // becomes 'a\'b'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Two parts, the metadata and then the file content; the closing boundary carries two extra
// hyphens. The boundary must not occur in either part.
QByteArray multipartBody(const QByteArray& boundary, const Json& metadata, const QByteArray& content)
{
    return "--" + boundary + "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n"
        + QByteArray::fromStdString(jsonCompact(metadata)) + "\r\n--" + boundary
        + "\r\nContent-Type: application/json\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
}

QByteArray multipartType(const QByteArray& boundary)
{
    return "multipart/related; boundary=" + boundary;
}

// Arrays and bare values are refused here, so callers can look up keys directly.
Json decodeObject(const QByteArray& text)
{
    Json value = parseJson(text);
    if (!value.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    return value;
}

// A missing key and a value of another type both give an empty string; use it only where that is
// acceptable.
QString optionalText(const Json& map, const char* key)
{
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? toQString(*it) : QString();
}

// Runs before the id becomes part of a file name and a request.
void requireChartId(const QString& id)
{
    if (!isValidCloudChartId(id)) {
        fail("syncInvalidData");
    }
}

// The entity tags of ETag headers: Qt joins repeated headers with ", ", and a comma outside quotes
// separates two tags.
QList<QByteArray> entityTags(const QList<QByteArray>& headers)
{
    // For example, the single header "a,b", "c" gives two tags, "a,b" and "c", with their quotes
    // kept because If-Match needs them. Empty pieces are dropped at the end.
    QList<QByteArray> tags;
    for (const QByteArray& header : headers) {
        bool quoted = false;
        QByteArray tag;
        for (const char c : header) {
            if (c == '"') {
                quoted = !quoted;
            }
            if (c == ',' && !quoted) {
                tags.append(tag.trimmed());
                tag.clear();
            } else {
                tag += c;
            }
        }
        tags.append(tag.trimmed());
    }
    tags.removeAll(QByteArray());
    return tags;
}

QString chartFileName(const QString& id)
{
    return id + QStringLiteral(".kvra");
}

} // namespace

QString driveSecureStoreKey(const QString& accountHash)
{
    return QStringLiteral("driveOAuth.") + accountHash;
}

QByteArray driveUploadBoundary(const QByteArray& content)
{
    // Follows from the content alone, so the same content always gives the same boundary.
    return "kv" + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(20);
}

GoogleDriveClient::GoogleDriveClient(GoogleDriveClientParts parts)
    : m_secureStoreKey(std::move(parts.secureStoreKey))
    , m_secureStore(parts.secureStore)
    , m_settings(std::move(parts.settings))
    , m_tokens(std::move(parts.tokens))
{
    // The provider keeps a reference to `m_http`. That member is declared before `m_tokens`, so it
    // is built earlier and destroyed later; keep this order.
    if (!m_tokens) {
        m_tokens = std::make_unique<GoogleOAuthProvider>(m_settings, m_http, parts.urlLauncher);
    }
}

GoogleDriveClient::~GoogleDriveClient() = default;

void GoogleDriveClient::takeGrant(const AccessGrant& grant, bool keepRefreshToken)
{
    m_accessToken = grant.accessToken;
    m_expiry = grant.expiry;
    // A refresh often brings no new refresh token; the stored one then stays as it is.
    if (!keepRefreshToken || grant.refreshToken.isEmpty()) {
        return;
    }
    Json entry = Json::object();
    entry["refresh_token"] = grant.refreshToken;
    if (!m_secureStore || !m_secureStore->write(m_secureStoreKey, QString::fromStdString(jsonCompact(entry)))) {
        // A sign-in that cannot be kept would ask again at every start.
        m_accessToken.reset();
        m_expiry.reset();
        throw StateError(QStringLiteral("The secure store is unavailable"));
    }
}

// Returns the header for one operation, renewing the token first if needed. Interactive calls may
// open the browser, when no key is stored or when the refresh fails; other calls fail instead.
// Callers keep the returned bytes for the whole operation, so a reset of the held token in between
// does not change them.
QByteArray GoogleDriveClient::authorizationHeader(bool interactive)
{
    if (!m_accessToken || !m_expiry || *m_expiry <= QDateTime::currentDateTimeUtc()) {
        // A client without a store is treated like one whose store cannot be read.
        const SecureRead stored
            = m_secureStore ? m_secureStore->read(m_secureStoreKey) : SecureRead {SecureStoreStatus::unavailable, {}};
        if (stored.status == SecureStoreStatus::unavailable) {
            // Not a signed-out user: asking to sign in again would not help.
            throw StateError(QStringLiteral("The secure store is unavailable"));
        }
        // No entry means that this account has not signed in, which only an interactive call can
        // mend.
        if (stored.status == SecureStoreStatus::noKey) {
            if (!interactive) {
                fail("syncReconnect");
            }
            takeGrant(m_tokens->authorize(), true);
        } else {
            try {
                const Json entry = decodeObject(stored.value.toUtf8());
                const QString refreshToken = requireString(entry, "refresh_token");
                takeGrant(m_tokens->refresh(refreshToken), true);
            } catch (const KelvoraError&) {
                // Covers a damaged entry as well as a refused refresh: a new sign-in replaces the
                // stored token in both cases.
                if (!interactive) {
                    throw;
                }
                takeGrant(m_tokens->authorize(), true);
            }
        }
    }
    return "Bearer " + m_accessToken->toUtf8();
}

HttpAnswer GoogleDriveClient::request(const QByteArray& verb, const QString& path, const Fields& query,
    const QByteArray& authorization, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
{
    QUrl url = m_settings.apiBase;
    // Appended to the base's own path: a base path of "/x" gives "/x/drive/v3/files".
    url.setPath(url.path() + path);
    if (!query.isEmpty()) {
        // `formBody` has already percent-encoded the query, so it must not be encoded again.
        url.setQuery(QString::fromLatin1(formBody(query)), QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", authorization);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    // Returns the answer whatever its status; callers pass it to `requireOk` or handle certain
    // codes themselves.
    HttpAnswer answer = m_http.send(verb, request, body);
    if (answer.status == 401) {
        // The token was revoked or expired early: the next operation authorises again.
        m_accessToken.reset();
        m_expiry.reset();
    }
    return answer;
}

HttpAnswer GoogleDriveClient::requireOk(HttpAnswer answer) const
{
    if (!answer.ok()) {
        throw CloudHttpError(QStringLiteral("Google Drive answered %1").arg(answer.status), answer.status);
    }
    return answer;
}

QList<GoogleDriveClient::DriveFile> GoogleDriveClient::listAppDataFiles(
    const QString& name, const QByteArray& authorization, const std::optional<QString>& owner)
{
    // The index is searched without an owner property, since its name is already made from the
    // owner; chart searches add the owner to the filter.
    QString q = QStringLiteral("trashed=false and name=") + driveQuoted(name);
    if (owner) {
        q += QStringLiteral(" and appProperties has { key='kvOwner' and value=") + driveQuoted(*owner)
            + QStringLiteral(" }");
    }
    const Fields query {{QStringLiteral("spaces"), QStringLiteral("appDataFolder")}, {QStringLiteral("q"), q},
        {QStringLiteral("fields"), QStringLiteral("files(id,createdTime,description)")},
        {QStringLiteral("orderBy"), QStringLiteral("createdTime")},
        {QStringLiteral("pageSize"), QStringLiteral("1000")}};
    const Json answer
        = decodeObject(requireOk(request("GET", QStringLiteral("/drive/v3/files"), query, authorization)).body);
    QList<DriveFile> files;
    if (const auto list = answer.find("files"); list != answer.end() && list->is_array()) {
        for (const Json& file : *list) {
            if (!file.is_object()) {
                throw TypeError(QStringLiteral("Invalid type for files"));
            }
            files.append(
                {requireString(file, "id"), optionalText(file, "createdTime"), optionalText(file, "description")});
        }
    }
    // Sorted again here so that files with the same creation time get a fixed order by id. Every
    // computer must choose the same first file as the index to keep, or two could each delete the
    // other's.
    std::stable_sort(files.begin(), files.end(), [](const DriveFile& a, const DriveFile& b) {
        return a.createdTime != b.createdTime ? a.createdTime < b.createdTime : a.id < b.id;
    });
    return files;
}

// Uses the v2 endpoint because v3 file resources have no etag field. A missing or null field falls
// back to the response header. Without exactly one usable tag no conditional write is possible, so
// this fails rather than letting one go out unprotected.
QByteArray GoogleDriveClient::fileEtag(const QString& fileId, const QByteArray& authorization)
{
    const HttpAnswer answer = requireOk(request("GET", QStringLiteral("/drive/v2/files/") + fileId,
        {{QStringLiteral("fields"), QStringLiteral("id,etag")}}, authorization));
    const Json body = decodeObject(answer.body);
    QByteArray etag;
    if (const auto it = body.find("etag"); it != body.end() && !it->is_null()) {
        if (!it->is_string()) {
            throw TypeError(QStringLiteral("Invalid type for etag"));
        }
        etag = QByteArray::fromStdString(it->get<std::string>());
    } else {
        const QList<QByteArray> tags = entityTags(answer.headerValues("etag"));
        if (tags.size() > 1) {
            fail("syncIndexChanged");
        }
        // Gives an empty value when there was no tag, which the check below refuses.
        etag = tags.value(0);
    }
    if (etag.isEmpty()) {
        fail("syncIndexChanged");
    }
    return etag;
}

QString GoogleDriveClient::downloadFileText(const QString& fileId, const QByteArray& authorization)
{
    return QString::fromUtf8(requireOk(request("GET", QStringLiteral("/drive/v3/files/") + fileId,
                                           {{QStringLiteral("alt"), QStringLiteral("media")}}, authorization))
                                 .body);
}

QString GoogleDriveClient::createAppDataFile(const QString& name, const QByteArray& content,
    const QByteArray& authorization, const std::optional<QString>& owner, const std::optional<QByteArray>& description)
{
    const QByteArray boundary = driveUploadBoundary(content);
    Json metadata = Json::object();
    metadata["name"] = name;
    metadata["parents"] = Json::array({"appDataFolder"});
    if (owner) {
        // The property that `listAppDataFiles` filters by; a chart created without it would not be
        // found again.
        metadata["appProperties"] = Json::object({{"kvOwner", owner->toStdString()}});
    }
    if (description) {
        metadata["description"] = description->toStdString();
    }
    const HttpAnswer answer = requireOk(request("POST", QStringLiteral("/upload/drive/v3/files"),
        {{QStringLiteral("uploadType"), QStringLiteral("multipart")}, {QStringLiteral("fields"), QStringLiteral("id")}},
        authorization, {{"Content-Type", multipartType(boundary)}}, multipartBody(boundary, metadata, content)));
    return requireString(decodeObject(answer.body), "id");
}

int GoogleDriveClient::deleteFile(const QString& fileId, const QByteArray& etag, const QByteArray& authorization)
{
    const HttpAnswer answer
        = request("DELETE", QStringLiteral("/drive/v2/files/") + fileId, {}, authorization, {{"If-Match", etag}});
    // The two expected refusals, gone already or changed since the ETag, are left for the caller
    // to judge; other failures throw.
    if (answer.status == 404 || answer.status == 412) {
        return answer.status;
    }
    requireOk(answer);
    return 0;
}

QString GoogleDriveClient::account(bool interactive)
{
    const QByteArray authorization = authorizationHeader(interactive);
    const Json body = decodeObject(
        requireOk(request("GET", QStringLiteral("/drive/v3/about"),
                      {{QStringLiteral("fields"), QStringLiteral("user(emailAddress,permissionId)")}}, authorization))
            .body);
    const auto user = body.find("user");
    if (user == body.end() || !user->is_object()) {
        throw TypeError(QStringLiteral("Invalid type for user"));
    }
    // Joined as "permissionId|emailAddress"; either field missing is an error.
    return requireString(*user, "permissionId") + QLatin1Char('|') + requireString(*user, "emailAddress");
}

// Returns the index of the owner, creating it when there is none and merging duplicates into one.
// A pass that found duplicates never returns its own result: it repairs them and reads again, so
// the snapshot comes from a pass that saw a single file.
SyncIndexSnapshot GoogleDriveClient::readIndex(const QString& owner)
{
    const QString name = indexFileName(owner);
    for (int attempt = 0;; ++attempt) {
        const QByteArray authorization = authorizationHeader(false);
        QList<DriveFile> files = listAppDataFiles(name, authorization, std::nullopt);
        if (files.isEmpty()) {
            createAppDataFile(name, emptyIndexFile(), authorization, std::nullopt, std::nullopt);
            // Listed again instead of using the new id, because another computer may have created
            // an index in the same moment.
            files = listAppDataFiles(name, authorization, std::nullopt);
            if (files.isEmpty()) {
                fail("syncIndexChanged");
            }
        }
        SyncIndexSnapshot snapshot;
        QByteArray firstEtag;
        QList<QPair<QString, QByteArray>> extras;
        for (const DriveFile& file : std::as_const(files)) {
            // Taken before the content: if the file changes between the two reads, the later write
            // is refused instead of losing that change.
            const QByteArray etag = fileEtag(file.id, authorization);
            foldIndexEntries(snapshot.entries, readIndexFile(downloadFileText(file.id, authorization).toUtf8()));
            // `fileEtag` never returns an empty tag, so this picks exactly the first, oldest file;
            // the others become extras.
            if (firstEtag.isEmpty()) {
                firstEtag = etag;
            } else {
                extras.append({file.id, etag});
            }
        }
        // The token carries the file id and ETag to `replaceIndex`, which needs no new search.
        Json token = Json::object();
        token["id"] = files.first().id;
        token["etag"] = firstEtag.toStdString();
        snapshot.token = QString::fromStdString(jsonCompact(token));
        if (extras.isEmpty()) {
            return snapshot;
        }
        // Several computers created the index at once: keep the oldest file with every entry.
        replaceIndex(owner, snapshot, snapshot.entries);
        // The extras go only after the merged index is written; if that write fails, their entries
        // are still there. The status is ignored on purpose: an extra changed since it was read
        // answers 412, stays, and is merged in the next pass.
        for (const auto& [id, etag] : std::as_const(extras)) {
            deleteFile(id, etag, authorization);
        }
        // The passes count from 0, so the fifth one, with `attempt` at 4, gives up if it still
        // found duplicates.
        if (attempt >= kIndexReadRepeats) {
            fail("syncIndexChanged");
        }
    }
}

// Replaces the whole file, so `entries` must be the complete index. The snapshot's token names the
// file, and after a successful write its ETag is outdated: a further change needs a new
// `readIndex`.
void GoogleDriveClient::replaceIndex(const QString&, const SyncIndexSnapshot& snapshot, const RevisionEntries& entries)
{
    const Json token = decodeObject(snapshot.token.toUtf8());
    const QString id = requireString(token, "id");
    const QByteArray etag = requireString(token, "etag").toUtf8();
    const QByteArray authorization = authorizationHeader(false);
    const HttpAnswer answer = request("PUT", QStringLiteral("/upload/drive/v2/files/") + id,
        {{QStringLiteral("uploadType"), QStringLiteral("media")}}, authorization,
        {{"If-Match", etag}, {"Content-Type", "application/json"}}, writeIndexFile(entries));
    if (answer.status == 412) {
        fail("syncIndexChanged");
    }
    requireOk(answer);
}

void GoogleDriveClient::uploadChart(const QString& owner, const RevisionRecord& record)
{
    // A record without chart data fails before any request.
    const QByteArray content = buildCloudChartFile(record);
    // The summary is stored as the file's description, where a later upload reads the cloud
    // revision without downloading the chart.
    const QByteArray description = QByteArray::fromStdString(jsonCompact(revisionSummaryJson(record)));
    const QByteArray authorization = authorizationHeader(false);
    const QList<DriveFile> files = listAppDataFiles(chartFileName(record.id), authorization, owner);
    // Only a record with an empty base revision may create the file.
    if (files.isEmpty()) {
        if (!record.baseRevision.isEmpty()) {
            fail("syncConflict"); // the copy this change was based on is gone
        }
        createAppDataFile(chartFileName(record.id), content, authorization, owner, description);
        return;
    }
    // With several copies it is unclear which one the base revision refers to, so none is touched.
    if (files.size() > 1) {
        fail("syncConflict");
    }
    const QString fileId = files.first().id;
    // Taken before the metadata: a change made after this point makes the write fail.
    const QByteArray etag = fileEtag(fileId, authorization);
    const Json metadata = decodeObject(
        requireOk(request("GET", QStringLiteral("/drive/v3/files/") + fileId,
                      {{QStringLiteral("fields"), QStringLiteral("id,version,description")}}, authorization))
            .body);
    const QString cloudRevision
        = chartRevisionFromJson(decodeObject(requireString(metadata, "description").toUtf8())).revision;
    // This revision is already there, for instance from an earlier try whose answer was lost, so
    // repeating the upload does no harm. With base r1 and revision r2: cloud r2 returns here, r1
    // is overwritten, r3 is a conflict.
    if (cloudRevision == record.revision) {
        return;
    }
    if (cloudRevision != record.baseRevision) {
        fail("syncConflict");
    }
    const QByteArray boundary = "kv" + record.revision.toUtf8();
    Json part = Json::object();
    // Sent together with the content, so that the description and the chart cannot name different
    // revisions.
    part["description"] = description.toStdString();
    const HttpAnswer answer = request("PUT", QStringLiteral("/upload/drive/v2/files/") + fileId,
        {{QStringLiteral("uploadType"), QStringLiteral("multipart")}}, authorization,
        {{"If-Match", etag}, {"Content-Type", multipartType(boundary)}}, multipartBody(boundary, part, content));
    if (answer.status == 412) {
        fail("syncConflict");
    }
    requireOk(answer);
}

// Deletes the chart file first and its index entry last. A file that is missing, or that answers
// 404, does not stop the removal of the entry, so a delete that broke off in between can be
// repeated.
void GoogleDriveClient::deleteChart(const QString& owner, const RevisionRecord& record)
{
    requireChartId(record.id);
    SyncIndexSnapshot snapshot = readIndex(owner);
    // An entry with another revision is a conflict; no entry at all is accepted.
    if (const RevisionRecord* present = snapshot.entries.find(record.id);
        present && present->revision != record.revision) {
        fail("syncConflict");
    }
    const QByteArray authorization = authorizationHeader(false);
    const QList<DriveFile> files = listAppDataFiles(chartFileName(record.id), authorization, owner);
    if (files.size() > 1) {
        fail("syncConflict");
    }
    if (!files.isEmpty()) {
        const QString fileId = files.first().id;
        // Taken before the download, so the revision checked below is the one that gets deleted,
        // or the delete answers 412.
        const QByteArray etag = fileEtag(fileId, authorization);
        const Json content = decodeObject(downloadFileText(fileId, authorization).toUtf8());
        const auto meta = content.find("_kelvoraSync");
        if (meta == content.end() || !meta->is_object()) {
            throw TypeError(QStringLiteral("Invalid type for _kelvoraSync"));
        }
        // A missing revision reads as empty and so conflicts with any record that has one.
        if (optionalText(*meta, "revision") != record.revision) {
            fail("syncConflict");
        }
        if (deleteFile(fileId, etag, authorization) == 412) {
            fail("syncConflict");
        }
    }
    removeIndexEntry(*this, owner, std::move(snapshot), record);
}

RevisionRecord GoogleDriveClient::downloadChart(const QString& owner, const QString& chartId)
{
    requireChartId(chartId);
    const QByteArray authorization = authorizationHeader(false);
    const QList<DriveFile> files = listAppDataFiles(chartFileName(chartId), authorization, owner);
    // No file and several files are both refused, as neither gives one definite chart.
    if (files.size() != 1) {
        fail("syncInvalidData");
    }
    const QString text = downloadFileText(files.first().id, authorization);
    // Counts UTF-16 units of the decoded text, not bytes; a text of exactly the limit still
    // passes.
    if (text.size() > kMaxChartFileCharacters) {
        fail("syncInvalidData");
    }
    return readCloudChartFile(text.toUtf8());
}

// Clears the stored refresh token and the held access token, so the next operation finds no key.
// Nothing is sent to Google, so the grant itself is not revoked there.
void GoogleDriveClient::forgetCredentials()
{
    if (m_secureStore) {
        m_secureStore->remove(m_secureStoreKey);
    }
    m_accessToken.reset();
    m_expiry.reset();
}

} // namespace kelvora
