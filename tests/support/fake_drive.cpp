/*
 * Plays the server side of a cloud sync in memory: a file store that speaks a small part of the
 * Drive protocol, and an OAuth provider that issues the tokens the store accepts. A request to the
 * store is first classified and recorded, then checked for its token, and only then run against
 * the file list. Writes to existing files must also carry the current ETag. The provider ties an
 * authorisation code to its PKCE challenge and redirect address, and adds each new access token to
 * the store's accepted set. One counter in the store feeds file ids, creation times and ETags, so
 * their numbers rise together.
 */
#include "support/fake_drive.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkReply>

#include "common/json.h"

namespace kelvora::test {

namespace {

// Repeats the HTTP status in the body, so 404 gives {"error":{"code":404}}.
LoopbackReply driveError(int status)
{
    return LoopbackReply::json("{\"error\":{\"code\":" + QByteArray::number(status) + "}}", status);
}

LoopbackReply jsonReply(const Json& body)
{
    return LoopbackReply::json(QByteArray::fromStdString(jsonCompact(body)));
}

// A value between single quotes as the Drive query syntax writes it (backslash escapes), read from
// `text` at `pos`; `pos` ends after the closing quote. None when malformed.
std::optional<QString> readQuoted(const QString& text, qsizetype& pos)
{
    // Given 'it\'s' including its outer quotes, the result is it's and `pos` ends just past the
    // last quote. When the text is malformed `pos` may stop part way, so callers must give up
    // rather than go on reading.
    if (pos >= text.size() || text[pos] != QLatin1Char('\'')) {
        return std::nullopt;
    }
    QString value;
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('\\')) {
            // The character after a backslash is taken as it is, so an escaped quote does not
            // close the value and a doubled backslash yields one. A backslash at the very end is
            // malformed.
            if (++pos >= text.size()) {
                return std::nullopt;
            }
            value.append(text[pos]);
        } else if (c == QLatin1Char('\'')) {
            ++pos;
            return value;
        } else {
            value.append(c);
        }
    }
    return std::nullopt;
}

// Moves `pos` only on a match, so after a failure the caller still stands where it was.
bool takeLiteral(const QString& text, qsizetype& pos, const QString& literal)
{
    if (!QStringView(text).mid(pos).startsWith(literal)) {
        return false;
    }
    pos += literal.size();
    return true;
}

std::optional<QString> formValue(const QByteArray& body, const QString& name)
{
    // A form body has the same name=value&... layout as a URL query, so it is placed behind "/?"
    // and read by the request's own query parser.
    LoopbackRequest form;
    form.target = "/?" + body;
    return form.query(name);
}

QByteArray base64Url(const QByteArray& bytes)
{
    // PKCE compares the challenge in this alphabet and without "=" padding; with padding left in,
    // the comparison at the token endpoint would fail.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

// Strict on purpose of its callers, which answer 400 for an unexpected number of parts: one
// framing error anywhere discards the parts already read. With boundary B,
// "--B\r\nH\r\n\r\nX\r\n--B--\r\n" gives the single part "X"; the part headers are dropped.
QList<QByteArray> multipartParts(const QByteArray& contentType, const QByteArray& body)
{
    const QByteArray marker = "boundary=";
    const qsizetype at = contentType.indexOf(marker);
    if (!contentType.startsWith("multipart/related;") || at < 0) {
        return {};
    }
    // The boundary runs to the end of the header value, so it has to be the last parameter.
    const QByteArray delimiter = "--" + contentType.mid(at + marker.size()).trimmed();
    if (!body.startsWith(delimiter)) {
        return {};
    }
    QList<QByteArray> parts;
    qsizetype pos = delimiter.size();
    // At the top of each round `pos` stands just after a delimiter. Two dashes there mark the
    // closing one, and a line break starts another part. A body that stops short matches neither
    // and returns empty, so the loop ends.
    while (body.mid(pos, 2) != "--") {
        if (body.mid(pos, 2) != "\r\n") {
            return {};
        }
        pos += 2;
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        // The blank line ending the part's headers must come before the next delimiter; otherwise
        // it belongs to a later part.
        if (next < 0 || headEnd < 0 || headEnd > next) {
            return {};
        }
        parts.append(body.mid(headEnd + 4, next - headEnd - 4));
        // Skips the line break before the delimiter, which belongs to the framing and not to the
        // content, and then the delimiter itself.
        pos = next + 2 + delimiter.size();
    }
    // Nothing may follow the closing delimiter except its own line break.
    return body.mid(pos) == "--\r\n" ? parts : QList<QByteArray> {};
}

FakeDrive::FakeDrive()
{
    // The script captures `this`, so the object must stay at its address for as long as the server
    // can call it.
    m_server.setScript([this](const LoopbackRequest& request) { return answer(request); });
}

QByteArray FakeDrive::nextEtag()
{
    // The double quotes are part of the ETag value, and the If-Match check compares them too.
    return "\"etag-" + QByteArray::number(++m_counter) + '"';
}

QString FakeDrive::nextCreatedTime()
{
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // Each step of the counter is one second, so a file added later gets a later time even when
    // other numbers were drawn in between.
    return base.addSecs(++m_counter).toString(Qt::ISODateWithMs);
}

// Draws up to three numbers from the counter, in this order: creation time, id, ETag. The first
// file of a new store gets second 1, id file-0002 and "etag-3"; with a given creation time the id
// would be file-0001.
FakeDriveFile& FakeDrive::addFile(const QString& name, const QByteArray& content, const std::optional<QString>& owner,
    const std::optional<QString>& description, const QString& createdTime)
{
    FakeDriveFile file;
    file.createdTime = createdTime.isEmpty() ? nextCreatedTime() : createdTime;
    file.id = QStringLiteral("file-%1").arg(++m_counter, 4, 10, QLatin1Char('0'));
    file.name = name;
    if (owner) {
        file.appProperties.insert(QStringLiteral("kvOwner"), *owner);
    }
    file.description = description;
    file.etag = nextEtag();
    file.content = content;
    files.append(file);
    // The reference points into `files`, so use it before another file is added or removed.
    return files.last();
}

// Finds trashed files as well, leaving callers to check the flag. The pointer is valid only until
// the list changes.
FakeDriveFile* FakeDrive::file(const QString& id)
{
    for (FakeDriveFile& f : files) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

// Several files may share a name, as on Drive, so the result is a list. Its pointers go stale when
// `files` grows or shrinks.
QList<FakeDriveFile*> FakeDrive::filesNamed(const QString& name)
{
    QList<FakeDriveFile*> named;
    for (FakeDriveFile& f : files) {
        if (f.name == name && !f.trashed) {
            named.append(&f);
        }
    }
    return named;
}

void FakeDrive::touch(FakeDriveFile& file, const std::optional<QByteArray>& content)
{
    if (content) {
        file.content = *content;
    }
    // Renewed even without new content, so a client holding the earlier ETag gets 412 on its next
    // write.
    file.etag = nextEtag();
}

QStringList FakeDrive::callKinds() const
{
    QStringList kinds;
    for (const FakeDriveCall& call : calls) {
        kinds << call.kind;
    }
    return kinds;
}

LoopbackReply FakeDrive::answer(const LoopbackRequest& request)
{
    const QString path = request.path();
    const QString v3 = QStringLiteral("/drive/v3/files/");
    const QString v2 = QStringLiteral("/drive/v2/files/");
    const QString upload2 = QStringLiteral("/upload/drive/v2/files/");
    // A request that matches no branch keeps this kind, is still recorded, and gets 400 if its
    // token is accepted.
    FakeDriveCall call {QStringLiteral("unknown"), {}, request};
    if (request.method == "GET" && path == QLatin1String("/drive/v3/about")) {
        call.kind = QStringLiteral("GET about");
    } else if (request.method == "GET" && path == QLatin1String("/drive/v3/files")) {
        call.kind = QStringLiteral("GET files");
    } else if (request.method == "GET" && path.startsWith(v3)) {
        call.fileId = path.mid(v3.size());
        // Reading content and reading metadata share one path; only alt=media tells them apart.
        call.kind = request.query(QStringLiteral("alt")) == QLatin1String("media") ? QStringLiteral("GET media")
                                                                                   : QStringLiteral("GET metadata");
    } else if (request.method == "POST" && path == QLatin1String("/upload/drive/v3/files")) {
        call.kind = QStringLiteral("POST create");
    } else if (request.method == "GET" && path.startsWith(v2)) {
        call.fileId = path.mid(v2.size());
        call.kind = QStringLiteral("GET etag");
    } else if (request.method == "DELETE" && path.startsWith(v2)) {
        call.fileId = path.mid(v2.size());
        call.kind = QStringLiteral("DELETE");
    } else if (request.method == "PUT" && path.startsWith(upload2)) {
        call.fileId = path.mid(upload2.size());
        // Gives "PUT media" or "PUT multipart". Another upload type is recorded as sent and
        // refused later in replace().
        call.kind = QStringLiteral("PUT ") + request.query(QStringLiteral("uploadType")).value_or(QString());
    }
    // Recorded before it is answered, so calls refused with 401 or 412 also show up in
    // callKinds().
    calls.append(call);
    const LoopbackReply reply = respond(call);
    if (afterAnswer) {
        // The reply is already built here, so what the hook changes in the store affects the
        // following requests and not this one.
        afterAnswer(calls.last());
    }
    return reply;
}

LoopbackReply FakeDrive::respond(FakeDriveCall& call)
{
    const LoopbackRequest& request = call.request;
    const QByteArray authorization = request.header("authorization");
    if (unauthorizedNext > 0 || !authorization.startsWith("Bearer ")
        || !acceptedTokens.contains(authorization.mid(7))) {
        // A forced 401 uses up one count even if the token was bad anyway. The lower bound of 0
        // matters when only the token was at fault and there was no count to use. "Bearer " is 7
        // characters long, hence the offset in the check.
        unauthorizedNext = std::max(0, unauthorizedNext - 1);
        return driveError(401);
    }
    if (call.kind == QLatin1String("GET about")) {
        Json user = Json::object();
        user["permissionId"] = permissionId;
        user["emailAddress"] = emailAddress;
        return jsonReply(Json::object({{"user", user}}));
    }
    if (call.kind == QLatin1String("GET files")) {
        return list(request);
    }
    if (call.kind == QLatin1String("POST create")) {
        return create(request);
    }
    FakeDriveFile* target = call.fileId.isEmpty() ? nullptr : file(call.fileId);
    if (call.kind == QLatin1String("unknown")) {
        // Tested before the file lookup result, so an unsupported call reads as a bad request and
        // not as a missing file.
        return driveError(400);
    }
    // A trashed file answers like a missing one, for reads and writes alike.
    if (!target || target->trashed) {
        return driveError(404);
    }
    if (call.kind == QLatin1String("GET media")) {
        LoopbackReply reply(200, target->content);
        reply.contentType = "text/plain; charset=utf-8";
        return reply;
    }
    if (call.kind == QLatin1String("GET metadata")) {
        Json body = Json::object();
        body["id"] = target->id;
        // Taken from the store-wide counter, so it also rises when some other file is written.
        body["version"] = QString::number(m_counter);
        if (target->description) {
            body["description"] = *target->description;
        }
        return jsonReply(body);
    }
    if (call.kind == QLatin1String("GET etag")) {
        Json body = Json::object();
        body["id"] = target->id;
        if (etagAnswer == EtagAnswer::inBody) {
            body["etag"] = target->etag.toStdString();
        }
        LoopbackReply reply = jsonReply(body);
        if (etagAnswer == EtagAnswer::inHeader || etagAnswer == EtagAnswer::doubledHeader) {
            reply.header("ETag", target->etag);
        }
        if (etagAnswer == EtagAnswer::doubledHeader) {
            // A second, different value beside the real one, so the client meets two ETags that
            // disagree.
            reply.header("ETag", "\"another\"");
        }
        // The change comes after the reply was filled, so the client receives an ETag that is
        // already out of date and its conditional write gets 412. The switch clears itself, which
        // lets a retry succeed.
        if (changeAfterEtagRead) {
            changeAfterEtagRead = false;
            touch(*target);
        }
        return reply;
    }
    // Conditional writes.
    if (preconditionFailsNext > 0) {
        // A forced failure comes before the ETag comparison, so even a write with the right ETag
        // is refused and the file stays as it was.
        --preconditionFailsNext;
        return driveError(412);
    }
    if (request.header("if-match") != target->etag) {
        return driveError(412);
    }
    if (call.kind == QLatin1String("DELETE")) {
        // `target` points into the list being changed, so the id is copied first; the predicate
        // must not read it from an element that is being moved or removed.
        const QString id = target->id;
        files.removeIf([&id](const FakeDriveFile& f) { return f.id == id; });
        return LoopbackReply(204);
    }
    return replace(request, *target);
}

// Accepts one exact query form: trashed=false and name='N', optionally followed by the kvOwner
// clause. Different spacing or order gets 400, which makes a change in the client's query visible.
LoopbackReply FakeDrive::list(const LoopbackRequest& request)
{
    if (request.query(QStringLiteral("spaces")) != QLatin1String("appDataFolder")) {
        return driveError(400);
    }
    const QString q = request.query(QStringLiteral("q")).value_or(QString());
    qsizetype pos = 0;
    if (!takeLiteral(q, pos, QStringLiteral("trashed=false and name="))) {
        return driveError(400);
    }
    const std::optional<QString> name = readQuoted(q, pos);
    std::optional<QString> owner;
    // Text left after the name can only be the owner clause; without it files of all owners are
    // listed.
    if (name && pos < q.size()) {
        if (!takeLiteral(q, pos, QStringLiteral(" and appProperties has { key='kvOwner' and value="))) {
            return driveError(400);
        }
        owner = readQuoted(q, pos);
        if (!owner || !takeLiteral(q, pos, QStringLiteral(" }"))) {
            return driveError(400);
        }
    }
    // The query must be used up to its last character, so trailing text is an error and not
    // ignored.
    if (!name || pos != q.size()) {
        return driveError(400);
    }
    Json listed = Json::array();
    // Newest first: the client must not count on the server's order.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        // A file without kvOwner reads as an empty owner here, so it drops out when the query
        // names a non-empty one.
        if (it->trashed || it->name != *name
            || (owner && it->appProperties.value(QStringLiteral("kvOwner")) != *owner)) {
            continue;
        }
        Json entry = Json::object();
        entry["id"] = it->id;
        entry["createdTime"] = it->createdTime;
        if (it->description) {
            entry["description"] = *it->description;
        }
        listed.push_back(entry);
    }
    return jsonReply(Json::object({{"files", listed}}));
}

// Expects exactly two parts, the JSON metadata first and the content second. A name already in use
// is no obstacle: a further file is added beside the earlier one.
LoopbackReply FakeDrive::create(const LoopbackRequest& request)
{
    const QList<QByteArray> parts = multipartParts(request.header("content-type"), request.body);
    if (parts.size() != 2 || request.query(QStringLiteral("uploadType")) != QLatin1String("multipart")) {
        return driveError(400);
    }
    const Json metadata = parseJson(parts[0]);
    // The parent list must be exactly this one folder, so a client that would create files
    // elsewhere is refused.
    if (metadata.value("parents", Json()) != Json::array({"appDataFolder"})) {
        return driveError(400);
    }
    std::optional<QString> owner;
    if (const auto it = metadata.find("appProperties"); it != metadata.end()) {
        owner = toQString(it->at("kvOwner"));
    }
    std::optional<QString> description;
    if (const auto it = metadata.find("description"); it != metadata.end()) {
        description = toQString(*it);
    }
    const QString name = requireString(metadata, "name");
    // The id is copied out of the returned reference at once, because the second addFile below may
    // move the list's elements.
    const QString id = addFile(name, parts[1], owner, description).id;
    if (secondIndexOnCreate && name.endsWith(QLatin1String("-index.json"))) {
        // Cleared before the rival index is added, so this happens once. The rival gets the later
        // creation time and no owner, and the reply still names the client's own file.
        secondIndexOnCreate = false;
        addFile(name, R"({"version":2,"charts":[]})");
    }
    return jsonReply(Json::object({{"id", id.toStdString()}}));
}

// Runs only after respond() has matched the ETag. A media upload replaces the content alone; a
// multipart upload can change the description too.
LoopbackReply FakeDrive::replace(const LoopbackRequest& request, FakeDriveFile& target)
{
    const QString uploadType = request.query(QStringLiteral("uploadType")).value_or(QString());
    if (uploadType == QLatin1String("media")) {
        touch(target, request.body);
    } else if (uploadType == QLatin1String("multipart")) {
        const QList<QByteArray> parts = multipartParts(request.header("content-type"), request.body);
        if (parts.size() != 2) {
            return driveError(400);
        }
        const Json metadata = parseJson(parts[0]);
        // Metadata without a description leaves the stored one in place.
        if (const auto it = metadata.find("description"); it != metadata.end()) {
            target.description = toQString(*it);
        }
        touch(target, parts[1]);
    } else {
        return driveError(400);
    }
    Json body = Json::object();
    body["id"] = target.id;
    return jsonReply(body);
}

FakeOAuthProvider::FakeOAuthProvider(FakeDrive& drive)
    : m_drive(drive)
{
    m_server.setScript([this](const LoopbackRequest& request) { return answer(request); });
}

QUrl FakeOAuthProvider::authorizationEndpoint() const
{
    return m_server.origin().resolved(QUrl(QStringLiteral("/auth")));
}

QUrl FakeOAuthProvider::tokenEndpoint() const
{
    return m_server.origin().resolved(QUrl(QStringLiteral("/token")));
}

// Issues access-1, access-2 and so on. Earlier tokens stay accepted until a test removes them from
// the store. An empty argument means a refresh, whose reply carries no new refresh token.
LoopbackReply FakeOAuthProvider::tokens(const QString& refreshToken)
{
    const QString access = QStringLiteral("access-%1").arg(++issued);
    // Registered with the store before the reply is sent, so the client can use the token as soon
    // as it has it.
    m_drive.acceptedTokens.insert(access.toUtf8());
    Json body = Json::object();
    body["access_token"] = access;
    // Only told to the client; the store does not count the time and goes by its accepted set
    // alone.
    body["expires_in"] = 3600;
    body["token_type"] = "Bearer";
    body["scope"] = "https://www.googleapis.com/auth/drive.appdata";
    if (!refreshToken.isEmpty()) {
        body["refresh_token"] = refreshToken;
        refreshTokens.insert(refreshToken);
    }
    return jsonReply(body);
}

LoopbackReply FakeOAuthProvider::answer(const LoopbackRequest& request)
{
    const LoopbackReply refused = LoopbackReply::json(R"({"error":"invalid_grant"})", 400);
    if (request.method == "GET" && request.path() == QLatin1String("/auth")) {
        // A missing parameter reads as empty, so the checks below refuse it without a separate
        // test.
        const auto q = [&request](const char* name) { return request.query(QLatin1String(name)).value_or(QString()); };
        const QString redirect = q("redirect_uri");
        if (q("response_type") != QLatin1String("code") || q("client_id") != clientId
            || q("code_challenge_method") != QLatin1String("S256") || q("code_challenge").isEmpty()
            || q("state").isEmpty() || !redirect.startsWith(QLatin1String("http://127.0.0.1:"))
            || !q("scope").contains(QLatin1String("drive.appdata"))) {
            return refused;
        }
        QString location
            = redirect + QStringLiteral("?state=") + QString::fromLatin1(QUrl::toPercentEncoding(q("state")));
        // Denial comes after the request was validated, and the state is returned in this case
        // too, so the client can match the answer to its request.
        if (deny) {
            location += QStringLiteral("&error=access_denied");
        } else {
            // The slash makes percent-encoding matter: code/1 travels as code%2F1, and a client
            // that does not decode it would present an unknown code.
            const QString code = QStringLiteral("code/%1").arg(m_codes.size() + 1);
            m_codes.insert(code, {q("code_challenge"), redirect});
            location += QStringLiteral("&code=") + QString::fromLatin1(QUrl::toPercentEncoding(code));
        }
        LoopbackReply reply(302);
        reply.header("Location", location.toUtf8());
        return reply;
    }
    if (request.method != "POST" || request.path() != QLatin1String("/token")
        || formValue(request.body, QStringLiteral("client_id")) != clientId) {
        return refused;
    }
    const QString grantType = formValue(request.body, QStringLiteral("grant_type")).value_or(QString());
    if (grantType == QLatin1String("refresh_token")) {
        // The refresh token is not used up or replaced; it works until removed from
        // `refreshTokens`.
        return refreshTokens.contains(formValue(request.body, QStringLiteral("refresh_token")).value_or(QString()))
            ? tokens({})
            : refused;
    }
    const QString code = formValue(request.body, QStringLiteral("code")).value_or(QString());
    if (grantType != QLatin1String("authorization_code") || !m_codes.contains(code)) {
        return refused;
    }
    // Taking the code out makes it single-use, even when the verifier or redirect check below then
    // fails.
    const Grant grant = m_codes.take(code);
    const QByteArray verifier = formValue(request.body, QStringLiteral("code_verifier")).value_or(QString()).toLatin1();
    // The S256 rule of PKCE: the unpadded base64url SHA-256 of the verifier must equal the
    // challenge sent earlier. The redirect address must also be the one the code was issued for.
    if (base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)) != grant.challenge.toLatin1()
        || formValue(request.body, QStringLiteral("redirect_uri")) != grant.redirectUri) {
        return refused;
    }
    // `issued` is read before tokens() raises it, so the first exchange pairs refresh-1 with
    // access-1.
    return tokens(QStringLiteral("refresh-%1").arg(issued + 1));
}

bool BrowserUrlLauncher::launch(const QUrl& url)
{
    FakeUrlLauncher::launch(url);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The request runs asynchronously: launch() returns before the page has answered, and an event
    // loop must run for the redirect to reach the program. The reply deletes itself once finished.
    QNetworkReply* reply = m_network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return true;
}

GoogleDriveSettings fakeDriveSettings(const FakeDrive& drive, const FakeOAuthProvider& oauth)
{
    GoogleDriveSettings settings;
    // The addresses belong to the running loopback servers, so `drive` and `oauth` must outlive
    // the client that uses these settings.
    settings.apiBase = drive.origin();
    settings.authorizationEndpoint = oauth.authorizationEndpoint();
    settings.tokenEndpoint = oauth.tokenEndpoint();
    settings.clientId = oauth.clientId;
    return settings;
}

} // namespace kelvora::test
