#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include <QString>

namespace kelvora {

// Failures of input and of the engines. Each carries the exact English message that callers show
// or match on; `what()` gives the same text in UTF-8.
class KelvoraError : public std::runtime_error {
public:
    explicit KelvoraError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// An argument outside what the operation accepts ("Invalid Panchang location or UTC offset").
class ArgumentError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// An operation asked at a moment when the object cannot do it ("Must be non-negative" aside).
class StateError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// A stored value of the wrong kind (a map where a list is stored, a number where a text is).
class TypeError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// A file that could not be read or written; the message names the path.
class IoError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// A failure reported by platform code through a method channel: its code names the failure
// ("syncConflict"), the message says more when the platform gave more.
class PlatformError : public KelvoraError {
public:
    explicit PlatformError(QString code, const QString& message = {})
        : KelvoraError(message.isEmpty() ? code : message)
        , m_code(std::move(code))
    {
    }
    const QString& code() const noexcept { return m_code; }

private:
    QString m_code;
};

} // namespace kelvora
