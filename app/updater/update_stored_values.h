#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "common/json.h"
#include "common/moment.h"

namespace kelvora {

// Reading rules shared by the release index and the release descriptor. A member that is absent
// or null reads as none; one of another JSON type fails with TypeError naming the key. Integers
// and reals are told apart as the JSON text wrote them: 3 is an integer, 3.0 is not.

// The member's value, or nullptr when it is absent or null (or `map` is not an object).
const Json* presentMember(const Json& map, const char* key);
std::optional<QString> optionalText(const Json& map, const char* key);
std::optional<qint64> optionalInteger(const Json& map, const char* key);
std::optional<bool> optionalBool(const Json& map, const char* key);
// An object member: nullptr when absent or null; another type fails with ArgumentError(`message`)
// when one is given, else with TypeError.
const Json* optionalObject(const Json& map, const char* key, const char* message = nullptr);
// A string member that is not blank, kept as written; anything else fails with ArgumentError(`message`).
QString requireNonBlankText(const Json& map, const char* key, const char* message);
// A JSON integer within the signed 64-bit range; none for any other value.
std::optional<qint64> jsonInteger(const Json& value);
// A value "taken as text": a string as written, anything else as its compact JSON text.
QString jsonValueText(const Json& value);
// The elements of an array, each taken as text.
QStringList jsonTextList(const Json& array);
// Empty after removing leading and trailing white space.
bool isBlank(const QString& text);

// A URL read strictly; an unparsable one fails with ArgumentError carrying the parser's message.
// The empty text gives the empty URL.
QUrl parseUpdateUrl(const QString& text);
// The one text form a URL is written back in (fully percent-encoded), in stored and signed forms.
QString updateUrlText(const QUrl& url);

// An ISO-8601 date-time ("2026-03-01T10:00:00Z", "2026-03-01T15:30:00.250+05:30", "2026-03-01").
// A text without an offset is read as UTC, so that the signed stored form does not depend on the
// computer's zone. Fails with ArgumentError for anything else.
Moment parseIsoMoment(const QString& text);
// "YYYY-MM-DDTHH:MM:SS.mmmZ", three more digits when the microseconds are not zero, a year outside
// 0 to 9999 as a sign and six digits.
QString storedMomentText(Moment moment);

} // namespace kelvora
