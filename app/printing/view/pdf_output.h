#pragma once

#include <functional>

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include "common/atomic_file.h"
#include "common/key_translator.h"

class QWidget;

namespace kelvora {

class FileChooser;
class PrintingService;
class ShareService;

// Where finished PDFs go. Only one save, print or share of a PDF runs at a time in the whole
// program (`FeatureKind::exportPrint`). A service left empty is the program's own (`PdfPlatform`).
struct PdfOutputServices {
    FileChooser* chooser = nullptr;
    PrintingService* printing = nullptr;
    ShareService* share = nullptr;
    QString shareFolder; // where the private share folder is made; empty: the user's cache folder
    FileWriteSteps* writeSteps = nullptr; // none: the real file operations
    // Asks whether to replace the existing file `fileName`; none: the "uiOverwrite" question.
    std::function<bool(QWidget* parent, const QString& fileName)> confirmOverwrite;
    KeyTranslator translate; // none: the process-wide translation
};

// The platform services the program registered for finished PDFs. The runner registers them for
// as long as they live; none outside the program.
struct PdfPlatform {
    FileChooser* chooser = nullptr;
    PrintingService* printing = nullptr;
    ShareService* share = nullptr;
};
const PdfPlatform& pdfPlatform();
class PdfPlatformRegistration {
public:
    explicit PdfPlatformRegistration(PdfPlatform platform);
    ~PdfPlatformRegistration();
    PdfPlatformRegistration(const PdfPlatformRegistration&) = delete;
    PdfPlatformRegistration& operator=(const PdfPlatformRegistration&) = delete;

private:
    PdfPlatform m_previous;
};

// The default page format handed to the printing service: A4 with 2 cm margins.
QPageLayout a4PrintPageLayout();

// Asks where to save (type "uiPDF", ".pdf"), asks before replacing an existing file, and writes
// the bytes through a temporary file renamed over the target, so a failed write keeps the old
// file. False when nothing was written: cancelled, the screen gone, or another save or print
// running. IoError when the write fails.
bool savePdfFile(
    QWidget* context, const QByteArray& bytes, const QString& suggestedName, const PdfOutputServices& services);

// Sends the bytes to the printing service as they are, whatever the page format; false when
// another save or print runs or the screen is gone. StateError when printing failed.
bool printOrExportDocument(QWidget* context, const QByteArray& bytes, const QString& jobName,
    const QPageLayout& pageLayout, bool dynamicLayout, const PdfOutputServices& services);

// Writes the bytes to the user's private share folder under the file name and hands the file to
// the share service (on this desktop: shown in the file manager). False when another save, print
// or share runs, the screen is gone, there is no share service, or the user dismissed the share.
// IoError when the file cannot be written.
bool sharePdfDocument(
    QWidget* view, const QByteArray& bytes, const QString& fileName, const PdfOutputServices& services);

// The overwrite question: "uiOverwrite", "ui0AlreadyExists" with the file name, "cancel" and
// "uiOverwrite2"; the object name of the dialog is "pdf-overwrite".
bool askOverwritePdf(QWidget* parent, const QString& fileName, const KeyTranslator& translate);

} // namespace kelvora
