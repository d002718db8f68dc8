#include "shell/startup_assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "charts/ephemeris.h"
#include "common/errors.h"

namespace kelvora {

namespace {

const QString kFontPrefix = QStringLiteral("assets/google_fonts/");

// Letters and digits only, case folded: "Noto Serif" and "NotoSerif" name the same family.
QString familyKey(const QString& family)
{
    static const QRegularExpression other(QStringLiteral("[^a-zA-Z0-9]"));
    return QString(family).remove(other).toCaseFolded();
}

QByteArray readFace(const QString& fontFolder, const QString& name)
{
    const QString path = QDir(fontFolder).filePath(name.mid(kFontPrefix.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Cannot read font file %1").arg(path));
    }
    return file.readAll();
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
    return matching.isEmpty() ? kFontPrefix + QStringLiteral("Roboto-Regular.ttf") : matching.front();
}

} // namespace

QStringList ephemerisDataAssets()
{
    return {QStringLiteral("assets/seas_18.se1"), QStringLiteral("assets/sepl_18.se1"),
        QStringLiteral("assets/semo_18.se1")};
}

QString ephemerisFolderFor(const QString& supportFolder)
{
    return supportFolder + QStringLiteral("/ephe_files");
}

void prepareEphemerisFolder(const QStringList& assets, const QString& supportFolder, const QString& assetRoot)
{
    initEphemeris(ephemerisFolderFor(supportFolder), assets, assetRoot);
}

QList<QByteArray> loadLocalFonts(const QString& supportFolder, const QString& documentFontFamily)
{
    const QString fontFolder = supportFolder + QStringLiteral("/google_fonts");
    const QDir folder(fontFolder);
    if (!folder.exists()) {
        throw IoError(QStringLiteral("Font folder not found: %1").arg(fontFolder));
    }
    QStringList names;
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
        names << kFontPrefix + file;
    }

    const QString wanted = familyKey(documentFontFamily);
    QStringList matching;
    for (const QString& name : names) {
        const QString file = name.mid(kFontPrefix.size());
        if (name.endsWith(QStringLiteral(".ttf")) && familyKey(file.section(QLatin1Char('-'), 0, 0)) == wanted) {
            matching << name;
        }
    }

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

} // namespace kelvora
