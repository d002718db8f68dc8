/*
 * Puts PDF bytes under a cleaned name into one folder below the cache and hands the path to the
 * share service. sharePdfDocument relies on writeSharedPdf, which takes its name from
 * sharedPdfBaseName. Writing and clearing both get the folder from shareFolder, so they must keep
 * using it to agree. A shared file stays on disk until clearSharedPdfs runs.
 */
#include "printing/pdf_share.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/errors.h"
#include "common/platform/share_service.h"

namespace kelvora {

namespace {

QString shareFolder(const QString& cacheFolder)
{
    return cacheFolder + QStringLiteral("/shared_pdfs");
}

} // namespace

QString sharedPdfBaseName(const QString& suggestedName)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 _.()\\-]"));
    // Both kinds of slash are cut on every platform: "a/b\c.pdf" becomes "c.pdf".
    QString name = suggestedName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    name = name.trimmed();
    // The ending is cut in any letter case and put back in lower case, so "..my*chart.PDF" ends as
    // "my_chart.pdf".
    if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    return (name.isEmpty() ? QStringLiteral("Kelvora") : name) + QStringLiteral(".pdf");
}

QString writeSharedPdf(const QString& cacheFolder, const QByteArray& bytes, const QString& suggestedName)
{
    const QString folder = shareFolder(cacheFolder);
    // The permissions are set on each call, so a folder that already exists is narrowed as well.
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        throw IoError(QStringLiteral("Could not prepare the share folder %1").arg(folder));
    }
    const QString base = sharedPdfBaseName(suggestedName);
    // The base name always ends in ".pdf", so four characters less give the stem for the numbered
    // names.
    const QString stem = base.chopped(4);
    for (int n = 1; n < 1000; ++n) {
        const QString path = QDir(folder).filePath(n == 1 ? base : QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
        QFile file(path);
        // NewOnly makes the check for an existing file and the creation one step. If the open
        // fails and the file exists, the name is taken and the next number is tried, up to 999.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) {
                continue;
            }
            throw IoError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // write may only fill a buffer, so the flush is what brings out a full disk. The partial
        // file is removed, leaving no cut-off PDF behind.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.remove();
            throw IoError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
        }
        return path;
    }
    throw IoError(QStringLiteral("Could not find a free name for %1 in %2").arg(base, folder));
}

bool sharePdfDocument(
    ShareService& share, const QString& cacheFolder, const QByteArray& bytes, const QString& suggestedName)
{
    const QString path = writeSharedPdf(cacheFolder, bytes, suggestedName);
    // The title is the plain cleaned name, without the " (2)" that the path may carry.
    return share.shareFiles({path}, sharedPdfBaseName(suggestedName));
}

void clearSharedPdfs(const QString& cacheFolder)
{
    QDir folder(shareFolder(cacheFolder));
    // Hidden files are included, sub-folders are not. A folder that does not exist lists nothing,
    // so the loop does not run.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        folder.remove(name);
    }
}

} // namespace kelvora
