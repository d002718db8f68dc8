/*
 * Sends finished PDF bytes to a file, the printer or the share service. The three output functions
 * work alike: each takes the caller's service or else the registered one, watches the screen
 * through a `QPointer`, and does its work inside `runOncePerKind` under one shared kind. False
 * stands for a quiet end such as a cancel, while real failures are thrown. The registered services
 * are one process-wide value that `PdfPlatformRegistration` swaps in and out.
 */
#include "printing/view/pdf_output.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

#include "analysis/feature_runner.h"
#include "common/errors.h"
#include "common/platform/file_chooser.h"
#include "common/platform/printing_service.h"
#include "common/platform/share_service.h"
#include "printing/pdf_share.h"
#include "printing/print_document.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// The parameter hides the function of the same name, so the fallback has to be written with its
// namespace.
QString tr(const KeyTranslator& translate, const QString& key)
{
    return translate ? translate(key) : kelvora::translate(key);
}

// Created on first use, so a registration works however early it is made.
PdfPlatform& registeredPlatform()
{
    static PdfPlatform platform;
    return platform;
}

// Chooses for each service separately, so a caller may replace the chooser and keep the registered
// printer. The result is null when neither side has one, and the callers check for that.
template <typename Service> Service* orProgram(Service* given, Service* PdfPlatform::*member)
{
    return given ? given : registeredPlatform().*member;
}

} // namespace

const PdfPlatform& pdfPlatform()
{
    return registeredPlatform();
}

// Keeps the services that were registered before and the destructor puts them back, so nested
// registrations must end in reverse order. With A and then B registered, ending B brings A's
// services back.
PdfPlatformRegistration::PdfPlatformRegistration(PdfPlatform platform)
    : m_previous(std::exchange(registeredPlatform(), platform))
{
}

PdfPlatformRegistration::~PdfPlatformRegistration()
{
    registeredPlatform() = m_previous;
}

QPageLayout a4PrintPageLayout()
{
    const double margin = PrintGeometry::serviceMargin;
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

// Overwrite is the default button, so Enter replaces the file. Closing the box in another way
// counts as a refusal.
bool askOverwritePdf(QWidget* parent, const QString& fileName, const KeyTranslator& translate)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("pdf-overwrite"));
    box.setWindowTitle(tr(translate, QStringLiteral("uiOverwrite")));
    box.setText(tr(translate, QStringLiteral("ui0AlreadyExists")).replace(QStringLiteral("{0}"), fileName));
    box.addButton(tr(translate, QStringLiteral("cancel")), QMessageBox::RejectRole);
    QPushButton* overwrite = box.addButton(tr(translate, QStringLiteral("uiOverwrite2")), QMessageBox::AcceptRole);
    box.setDefaultButton(overwrite);
    box.exec();
    return box.clickedButton() == overwrite;
}

// The chooser and the overwrite question both wait for the user, and the screen may be closed
// meanwhile, so it is checked again after each of them.
bool savePdfFile(
    QWidget* context, const QByteArray& bytes, const QString& suggestedName, const PdfOutputServices& services)
{
    const QPointer<QWidget> screen(context);
    FileChooser* chooser = orProgram(services.chooser, &PdfPlatform::chooser);
    return runOncePerKind(FeatureKind::exportPrint, [&] {
        if (!screen || !chooser) {
            return false;
        }
        FileChooserRequest request;
        request.suggestedName = suggestedName;
        request.filters
            = {FileTypeFilter {tr(services.translate, QStringLiteral("uiPDF")), {QStringLiteral("pdf")}, {}}};
        // The question below is the only one; the platform dialog must not ask as well.
        request.confirmOverwrite = false;
        const std::optional<QString> path = chooser->saveFile(request);
        // An empty path is treated like a cancelled dialog.
        if (!path || path->isEmpty() || !screen) {
            return false;
        }
        if (QFileInfo::exists(*path)) {
            const QString name = QFileInfo(*path).fileName();
            const bool replace = services.confirmOverwrite ? services.confirmOverwrite(screen, name)
                                                           : askOverwritePdf(screen, name, services.translate);
            if (!replace || !screen) {
                return false;
            }
        }
        if (services.writeSteps) {
            writeFileAtomically(*path, bytes, *services.writeSteps, NewFileAccess::everyone);
        } else {
            writeFileAtomically(*path, bytes, NewFileAccess::everyone);
        }
        return true;
    });
}

bool printOrExportDocument(QWidget* context, const QByteArray& bytes, const QString& jobName,
    const QPageLayout& pageLayout, bool dynamicLayout, const PdfOutputServices& services)
{
    // The bytes are final: neither the page format nor dynamic layout changes them.
    Q_UNUSED(pageLayout);
    Q_UNUSED(dynamicLayout);
    const QPointer<QWidget> screen(context);
    PrintingService* printing = orProgram(services.printing, &PdfPlatform::printing);
    return runOncePerKind(FeatureKind::exportPrint, [&] {
        if (!screen || !printing) {
            return false;
        }
        const PrintOutcome outcome = printing->printPdf(bytes, jobName);
        // Only a failure throws. Any other outcome but `printed`, such as a cancelled job, returns
        // false without a message.
        if (outcome == PrintOutcome::failed) {
            throw StateError(QStringLiteral("Printing failed."));
        }
        return outcome == PrintOutcome::printed;
    });
}

bool sharePdfDocument(
    QWidget* view, const QByteArray& bytes, const QString& fileName, const PdfOutputServices& services)
{
    const QPointer<QWidget> screen(view);
    ShareService* share = orProgram(services.share, &PdfPlatform::share);
    const QString folder = services.shareFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        : services.shareFolder;
    // The inner call takes a `ShareService` first, so it is the overload from `pdf_share.h` and
    // not a recursion. A lost screen or an absent service gives false before anything is written.
    return runOncePerKind(
        FeatureKind::exportPrint, [&] { return screen && share && sharePdfDocument(*share, folder, bytes, fileName); });
}

} // namespace kelvora
