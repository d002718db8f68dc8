#pragma once

#include <QByteArray>
#include <QString>

namespace kelvora {

class ShareService;

// Shared PDFs live in a folder of the user's own ("<cache>/shared_pdfs", mode 0700), never in the
// common temporary folder, so another user can neither read them nor plant a file under the name.

// The name a shared file gets: the last path segment, characters outside letters, digits, " ",
// "-", "_", "." and "(" ")" turned into "_", no leading dots, ".pdf" kept or added; "Kelvora.pdf"
// when nothing remains.
QString sharedPdfBaseName(const QString& suggestedName);

// Writes the bytes to a new file of the private folder (created exclusively; a taken name gets
// " (2)", " (3)" …) and gives its path. IoError when the folder or the file cannot be made.
QString writeSharedPdf(const QString& cacheFolder, const QByteArray& bytes, const QString& suggestedName);

// Writes the shared file as above and hands it to the platform's share service.
bool sharePdfDocument(
    ShareService& share, const QString& cacheFolder, const QByteArray& bytes, const QString& suggestedName);

// Removes the files a previous run shared; run once at start.
void clearSharedPdfs(const QString& cacheFolder);

} // namespace kelvora
