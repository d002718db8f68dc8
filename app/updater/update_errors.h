#pragma once

#include <optional>
#include <utility>

#include <QUrl>

#include "common/errors.h"

namespace kelvora {

// An update that this updater cannot carry out (an unknown URL scheme, a release that needs a newer
// updater); the message says what was asked.
class UnsupportedOperationError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// A download server that answered with a status the updater does not accept; carries the URL
// when the message names one.
class HttpError : public KelvoraError {
public:
    explicit HttpError(const QString& message, std::optional<QUrl> url = std::nullopt)
        : KelvoraError(message)
        , m_url(std::move(url))
    {
    }
    const std::optional<QUrl>& url() const noexcept { return m_url; }

private:
    std::optional<QUrl> m_url;
};

} // namespace kelvora
