/*
 * Gathers font files as bytes for embedding and, separately, prepares one family for drawing.
 * loadLocalFonts lists the folder once, keeps the names whose reduced family matches, lets
 * chooseFace pick a regular and a bold one and reads them with readFace, so a chosen file that
 * cannot be read ends the whole call. The names carry an asset prefix that readFace cuts off again
 * before it touches the disk. loadPdfFont works through the font service instead and turns a
 * failed local load into an IoError.
 */
#include "printing/pdf_fonts.h"

#include <QDir>
#include <QRegularExpression>

#include "common/errors.h"
#include "drawing/font_file.h"
#include "drawing/font_service.h"

namespace kelvora {

namespace {

const QString kFontPrefix = QStringLiteral("assets/google_fonts/");

// Letters and digits only; case is kept, so "roboto" is no Roboto file.
QString familyKey(const QString& family)
{
    static const QRegularExpression other(QStringLiteral("[^a-zA-Z0-9]"));
    // "Noto Sans Tamil" and "NotoSansTamil" both reduce to "NotoSansTamil".
    return QString(family).remove(other);
}

QByteArray readFace(const QString& fontFolder, const QString& name)
{
    // Just the part after the last slash is used: "assets/google_fonts/Roboto-Bold.ttf" is read as
    // "Roboto-Bold.ttf" directly inside fontFolder.
    const QString path = QDir(fontFolder).filePath(name.section(QLatin1Char('/'), -1));
    std::optional<QByteArray> bytes = readFontFile(path);
    if (!bytes) {
        throw IoError(QStringLiteral("Cannot read font file %1").arg(path));
    }
    return std::move(*bytes);
}

// The first name with the style ("-Regular.ttf"), else the first name, else Roboto's face.
QString chooseFace(const QStringList& matching, const QString& style)
{
    const QString ending = QLatin1Char('-') + style + QStringLiteral(".ttf");
    for (const QString& name : matching) {
        if (name.endsWith(ending)) {
            return name;
        }
    }
    // With nothing matching, bold falls back to the regular Roboto face too. That name is not
    // looked up in the folder listing, so its absence surfaces as the IoError of readFace.
    return matching.isEmpty() ? kFontPrefix + QStringLiteral("Roboto-Regular.ttf") : matching.front();
}

} // namespace

QList<QByteArray> loadLocalFonts(const QString& supportFolder, const QString& documentFontFamily)
{
    const QString fontFolder = supportFolder + QStringLiteral("/google_fonts");
    const QDir folder(fontFolder);
    if (!folder.exists()) {
        throw IoError(QStringLiteral("Font folder not found: %1").arg(fontFolder));
    }
    QStringList names;
    // Sorting by name fixes which file chooseFace meets first when no style ending matches.
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
        names << kFontPrefix + file;
    }

    const QString wanted = familyKey(documentFontFamily.isEmpty() ? QStringLiteral("Roboto") : documentFontFamily);
    QStringList matching;
    for (const QString& name : names) {
        const QString file = name.mid(kFontPrefix.size());
        if (name.endsWith(QStringLiteral(".ttf")) && familyKey(file.section(QLatin1Char('-'), 0, 0)) == wanted) {
            matching << name;
        }
    }

    // The order is part of the result: regular at index 0, bold at index 1, then the script faces.
    // These first two are required, whereas an absent script face is skipped. With Roboto as the
    // document family its regular face can occur twice.
    QList<QByteArray> faces;
    faces << readFace(fontFolder, chooseFace(matching, QStringLiteral("Regular")));
    faces << readFace(fontFolder, chooseFace(matching, QStringLiteral("Bold")));
    for (const char* family : {"Roboto", "NotoSansDevanagari", "NotoSansTamil", "NotoSansTelugu", "NotoSansBengali",
             "NotoSansGujarati", "NotoSansKannada", "NotoSansMalayalam"}) {
        const QString name = kFontPrefix + QLatin1String(family) + QStringLiteral("-Regular.ttf");
        if (names.contains(name)) {
            faces << readFace(fontFolder, name);
        }
    }
    return faces;
}

QString loadPdfFont(FontService& service, const QString& family)
{
    const QString known = knownFamilyOrDefault(family);
    if (service.useLocalFonts()) {
        service.ensureLocalFamily(known);
        service.finishPendingLoads();
        // The state is looked up after the pending loads have been finished, so that it is the
        // final one. A family without an entry counts as ready.
        const auto& loads = service.pendingLocalLoads();
        const auto it = loads.find(known);
        if (it != loads.end() && it->second.state == FontService::LocalLoad::State::failed) {
            throw IoError(it->second.error);
        }
        return known;
    }
    // The style itself is not needed; the call is made for what it does in the service.
    service.styleForFamily(known, 400, FontStyle::normal);
    return known;
}

} // namespace kelvora
