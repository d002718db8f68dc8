#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QString>

namespace kelvora {

// A version as the updater compares it: an optional semantic-version text and an optional build
// number. When both sides of a comparison have a build number, it alone decides.
class UpdateVersion {
public:
    // One pre-release or build identifier; identifiers of digits only are numbers.
    using Identifier = std::variant<quint64, QString>;

    // Trims both texts. A text that is not empty must be a complete semantic version
    // (major.minor.patch, optional "-pre.release" and "+build.metadata"), else ArgumentError
    // `Could not parse "<text>".`. The build number comes from `buildNumberText` when it reads
    // as an integer, else from the first identifier of the build metadata when that does.
    explicit UpdateVersion(
        const std::optional<QString>& text, const std::optional<QString>& buildNumberText = std::nullopt);

    // The trimmed text; none when no text was given.
    const std::optional<QString>& text() const { return m_text; }
    // "major.minor.patch" with "-" and the pre-release identifiers; empty without a text.
    const QString& coreText() const { return m_coreText; }
    bool hasCoreVersion() const { return !m_coreText.isEmpty(); }
    const std::optional<qint64>& buildNumber() const { return m_buildNumber; }

    // Precedence of the core versions, as in Semantic Versioning 2.0.0; both must have one.
    friend int compareCoreVersions(const UpdateVersion& a, const UpdateVersion& b);

private:
    std::optional<QString> m_text;
    QString m_coreText;
    quint64 m_major = 0;
    quint64 m_minor = 0;
    quint64 m_patch = 0;
    std::vector<Identifier> m_preRelease;
    std::optional<qint64> m_buildNumber;
};

// Negative, zero or positive: by build numbers when both have one; equal when either has no core
// version; else by semantic-version precedence (build metadata never counts).
int compareUpdateVersions(const UpdateVersion& a, const UpdateVersion& b);

// "1.4.0+17" when there are a core version and a build number; else the text, the core text or
// the build number; none when the version holds nothing.
std::optional<QString> versionDisplayText(const UpdateVersion& version);

} // namespace kelvora
