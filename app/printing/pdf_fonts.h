#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvora {

class FontService;

// The font files printed output embeds, from "<support>/google_fonts" (not its sub-folders): the
// regular and the bold face of the document font family, then the regular faces of the script
// families Roboto, Noto Sans Devanagari, Tamil, Telugu, Bengali, Gujarati, Kannada and Malayalam
// that are present. A family file ends in ".ttf" (lower case) and its name up to the first "-",
// reduced to letters and digits, equals the family so reduced, case-sensitively. Regular takes
// "-Regular.ttf", bold "-Bold.ttf", else the family's first file, else Roboto-Regular.ttf. Fails
// with IoError when the folder is missing or a chosen file cannot be read (`readFontFile`: regular
// files of at most `kFontFileLimit` bytes only).
QList<QByteArray> loadLocalFonts(const QString& supportFolder, const QString& documentFontFamily);

// Makes a family ready for drawing and gives the family it prepared: a family the font service
// does not know is prepared as "Roboto". With local font files the family's files are registered
// (once; the service keeps the result); IoError when that fails.
QString loadPdfFont(FontService& service, const QString& family);

} // namespace kelvora
