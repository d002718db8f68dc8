/*
 * Parses version texts into numbers and identifiers and defines how two versions are ordered and
 * shown. The constructor does all the parsing and throws before an object exists if the text is
 * malformed, so the comparisons can use the stored parts without checking them again.
 * compareUpdateVersions is the entry for update decisions: it looks at build numbers first and
 * falls back to compareCoreVersions.
 */
#include "updater/update_version.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "common/errors.h"

namespace kelvora {

namespace {

// The expression of semver.org: no leading zeros in numbers, identifiers of [0-9A-Za-z-].
const QRegularExpression& semanticVersionPattern()
{
    // Groups 1 to 3 are the core numbers, 4 the pre-release part without its "-", 5 the build
    // metadata without its "+".
    static const QRegularExpression pattern(QStringLiteral(
        "^(0|[1-9]\\d*)\\.(0|[1-9]\\d*)\\.(0|[1-9]\\d*)"
        "(?:-((?:0|[1-9]\\d*|\\d*[a-zA-Z-][0-9a-zA-Z-]*)(?:\\.(?:0|[1-9]\\d*|\\d*[a-zA-Z-][0-9a-zA-Z-]*))*))?"
        "(?:\\+([0-9a-zA-Z-]+(?:\\.[0-9a-zA-Z-]+)*))?$"));
    return pattern;
}

bool isNumericIdentifier(const QString& identifier)
{
    return !identifier.isEmpty()
        && std::all_of(identifier.begin(), identifier.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Text that is no integer, or one too large for 64 bits, gives none instead of an error, so odd
// build metadata never makes a version invalid.
std::optional<qint64> integerOf(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

int compareIdentifiers(const UpdateVersion::Identifier& a, const UpdateVersion::Identifier& b)
{
    const auto* na = std::get_if<quint64>(&a);
    const auto* nb = std::get_if<quint64>(&b);
    if (na && nb) {
        // Compared by value, so beta.9 is below beta.10; compared as text, "10" would come before
        // "9".
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    }
    if (na || nb) {
        // A numeric identifier ranks below a textual one: 1.0.0-1 is lower than 1.0.0-alpha.
        return na ? -1 : 1;
    }
    return QString::compare(std::get<QString>(a), std::get<QString>(b), Qt::CaseSensitive);
}

template <typename T> int compareNumbers(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

UpdateVersion::UpdateVersion(const std::optional<QString>& text, const std::optional<QString>& buildNumberText)
{
    std::optional<qint64> metadataNumber;
    if (text) {
        m_text = text->trimmed();
        // A blank text is accepted: m_text is then set but empty, and there is no core version.
        if (!m_text->isEmpty()) {
            const auto match = semanticVersionPattern().match(*m_text);
            const auto failure = ArgumentError(QStringLiteral("Could not parse \"%1\".").arg(*m_text));
            if (!match.hasMatch()) {
                throw failure;
            }
            // The pattern doesn't limit the length of a number, so 18446744073709551616 matches
            // but does not fit quint64 and must be refused here.
            bool ok[3] = {false, false, false};
            m_major = match.captured(1).toULongLong(&ok[0]);
            m_minor = match.captured(2).toULongLong(&ok[1]);
            m_patch = match.captured(3).toULongLong(&ok[2]);
            if (!ok[0] || !ok[1] || !ok[2]) {
                throw failure;
            }
            const QString preRelease = match.captured(4);
            m_coreText = QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
            if (!preRelease.isEmpty()) {
                m_coreText += QLatin1Char('-') + preRelease;
                for (const QString& identifier : preRelease.split(QLatin1Char('.'))) {
                    bool numeric = false;
                    const quint64 n = isNumericIdentifier(identifier) ? identifier.toULongLong(&numeric) : 0;
                    // Digits that overflow must fail; kept as text, the identifier would rank
                    // above every numeric one.
                    if (isNumericIdentifier(identifier) && !numeric) {
                        throw failure;
                    }
                    m_preRelease.push_back(numeric ? Identifier(n) : Identifier(identifier));
                }
            }
            const QString metadata = match.captured(5);
            if (!metadata.isEmpty()) {
                // Only the part before the first dot counts: "1.4.0+17.abc" gives 17.
                metadataNumber = integerOf(metadata.section(QLatin1Char('.'), 0, 0));
            }
        }
    }
    if (buildNumberText) {
        // Unlike the version text, an unreadable build number is no error: "1.4.0+17" with the
        // build text "x" still ends up with 17.
        m_buildNumber = integerOf(buildNumberText->trimmed());
    }
    if (!m_buildNumber) {
        m_buildNumber = metadataNumber;
    }
}

int compareCoreVersions(const UpdateVersion& a, const UpdateVersion& b)
{
    for (const auto& [x, y] :
        {std::pair(a.m_major, b.m_major), std::pair(a.m_minor, b.m_minor), std::pair(a.m_patch, b.m_patch)}) {
        if (x != y) {
            return compareNumbers(x, y);
        }
    }
    // The sizes are passed in reverse order: for 1.0.0 against 1.0.0-beta this compares 1 with 0
    // and gives 1. Two versions without identifiers give 0.
    if (a.m_preRelease.empty() || b.m_preRelease.empty()) {
        // A version without pre-release identifiers ranks above the same version with them.
        return compareNumbers(b.m_preRelease.size(), a.m_preRelease.size());
    }
    const std::size_t shared = std::min(a.m_preRelease.size(), b.m_preRelease.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (const int order = compareIdentifiers(a.m_preRelease[i], b.m_preRelease[i])) {
            return order;
        }
    }
    // With all shared identifiers equal, the longer list ranks higher: 1.0.0-beta is below
    // 1.0.0-beta.1.
    return compareNumbers(a.m_preRelease.size(), b.m_preRelease.size());
}

int compareUpdateVersions(const UpdateVersion& a, const UpdateVersion& b)
{
    // The core versions are not consulted here: 1.5.0+10 counts as older than 1.4.0+12.
    if (a.buildNumber() && b.buildNumber()) {
        return compareNumbers(*a.buildNumber(), *b.buildNumber());
    }
    if (!a.hasCoreVersion() || !b.hasCoreVersion()) {
        // Zero also means "cannot be compared", so it is no proof that both versions are the same.
        return 0;
    }
    return compareCoreVersions(a, b);
}

std::optional<QString> versionDisplayText(const UpdateVersion& version)
{
    if (version.hasCoreVersion() && version.buildNumber()) {
        // Built from the core text, so a separately given number replaces the metadata:
        // "1.4.0+abc" with build number 17 shows as "1.4.0+17".
        return version.coreText() + QLatin1Char('+') + QString::number(*version.buildNumber());
    }
    if (version.text() && !version.text()->isEmpty()) {
        return version.text();
    }
    if (version.hasCoreVersion()) {
        return version.coreText();
    }
    if (version.buildNumber()) {
        return QString::number(*version.buildNumber());
    }
    return std::nullopt;
}

} // namespace kelvora
