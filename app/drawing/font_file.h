#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace kelvora {

// The largest font file read: far above any face of the font archive (each under 1 MiB) or of
// Google's catalogue (an emoji face of some 11 MiB), small enough to read at start-up.
inline constexpr qint64 kFontFileLimit = 32 * 1024 * 1024;

// The bytes of the font file at `path`, or none when it is not a regular file (a pipe or a device
// named like a font would block or never end), holds more than `kFontFileLimit` bytes, or cannot
// be read whole. A link is followed to what it names.
std::optional<QByteArray> readFontFile(const QString& path);

} // namespace kelvora
