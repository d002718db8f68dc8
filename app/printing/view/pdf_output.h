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

// Where finished PDFs go. Only one save or print of a PDF runs at a time in the whole program
// (`FeatureKind::exportPrint`).
struct PdfOutputServices {
    FileChooser* chooser = nullptr;
    PrintingService* printing = nullptr;
    FileWriteSteps* writeSteps = nullptr; // none: the real file operations
    // Asks whether to replace the existing file `fileName`; none: the "uiOverwrite" question.
    std::function<bool(QWidget* parent, const QString& fileName)> confirmOverwrite;
    KeyTranslator translate; // none: the process-wide translation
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

// The overwrite question: "uiOverwrite", "ui0AlreadyExists" with the file name, "cancel" and
// "uiOverwrite2"; the object name of the dialog is "pdf-overwrite".
bool askOverwritePdf(QWidget* parent, const QString& fileName, const KeyTranslator& translate);

} // namespace kelvora
