#pragma once

#include <QString>

namespace kelvora::test {

// The message of the `Error` that `action` throws, or "<no error>"; other errors pass through.
template <typename Error, typename Action> QString failureMessage(Action&& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace kelvora::test
