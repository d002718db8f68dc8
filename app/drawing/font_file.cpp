#include "drawing/font_file.h"

#include <QFile>
#include <QFileInfo>

namespace kelvora {

std::optional<QByteArray> readFontFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kFontFileLimit) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The file may have grown since it was looked at: one byte past the limit tells.
    QByteArray bytes = file.read(kFontFileLimit + 1);
    if (bytes.size() > kFontFileLimit || file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace kelvora
