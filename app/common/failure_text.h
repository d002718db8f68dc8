#pragma once

#include <exception>

#include <QString>

#include "common/errors.h"

namespace kelvora {

// The message of a caught failure for a notice: a KelvoraError's own text, else what() as UTF-8.
inline QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KelvoraError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace kelvora
