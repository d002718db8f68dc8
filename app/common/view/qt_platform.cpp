/*
 * Implements the platform services with Qt: file dialogs, printing, opening files and addresses,
 * and the main window's frame. The factory at the end binds the services that need a window to the
 * one given; they hold it through a QPointer, so the frame calls do nothing and dialogs open
 * without a parent once it is destroyed. Cancelled dialogs are reported as an absent value, an
 * empty list or a cancelled outcome, depending on the call.
 */
#include "common/view/qt_platform.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSet>

#include "common/platform/keychain_secure_store.h"
#include "common/platform/local_updater_service.h"

namespace kelvora {

namespace {

// Builds Qt's filter syntax: a label "Images" with the extensions png and jpg becomes "Images
// (*.png *.jpg)", and several filters are joined by ";;". Extensions are therefore expected
// without a leading dot.
QString filterText(const QList<FileTypeFilter>& filters)
{
    QStringList parts;
    for (const auto& f : filters) {
        QStringList patterns;
        for (const auto& e : f.extensions) {
            patterns.append(QStringLiteral("*.") + e);
        }
        parts.append(QStringLiteral("%1 (%2)").arg(f.label, patterns.join(QLatin1Char(' '))));
    }
    return parts.join(QStringLiteral(";;"));
}

// Qt's dialogs return an empty path on cancel, which becomes "no answer" here.
std::optional<QString> answer(const QString& path)
{
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

std::optional<QString> QtFileChooser::openFile(const FileChooserRequest& r)
{
    return answer(QFileDialog::getOpenFileName(m_parent, r.title, r.initialDirectory, filterText(r.filters)));
}

QStringList QtFileChooser::openFiles(const FileChooserRequest& r)
{
    return QFileDialog::getOpenFileNames(m_parent, r.title, r.initialDirectory, filterText(r.filters));
}

std::optional<QString> QtFileChooser::saveFile(const FileChooserRequest& r)
{
    // The dialog takes folder and file name as one path. Without a folder the bare name is passed,
    // since joining it to an empty one would serve no purpose.
    const QString start
        = r.initialDirectory.isEmpty() ? r.suggestedName : QDir(r.initialDirectory).filePath(r.suggestedName);
    const QFileDialog::Options options
        = r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return answer(QFileDialog::getSaveFileName(m_parent, r.title, start, filterText(r.filters), nullptr, options));
}

std::optional<QString> QtFileChooser::chooseDirectory(const FileChooserRequest& r)
{
    return answer(QFileDialog::getExistingDirectory(m_parent, r.title, r.initialDirectory));
}

PrintOutcome QtPrintingService::printPdf(const QByteArray& pdf, const QString& jobName)
{
    QBuffer buffer;
    // The document reads from this buffer, so the buffer is declared first and thereby destroyed
    // last.
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // A PDF that does not load or has no pages fails before the user is asked for a printer.
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0) {
        return PrintOutcome::failed;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    QPrintDialog dialog(&printer, m_parent);
    dialog.setMinMax(1, document.pageCount());
    if (dialog.exec() != QDialog::Accepted) {
        return PrintOutcome::cancelled;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return PrintOutcome::failed;
    }
    // The printer counts pages from 1 and gives 0 when no range was chosen, while the document
    // counts from 0. A range of 2 to 4 runs from 1 to 3; no range on five pages runs from 0 to 4.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? printer.toPage() - 1 : document.pageCount() - 1;
    for (int page = first; page <= last; ++page) {
        // `begin` has already opened the first sheet, so a new one is needed only between pages.
        if (page > first) {
            printer.newPage();
        }
        const QRect target = painter.viewport();
        const QSizeF pageSize = document.pagePointSize(page);
        // The largest size that fits with the page's proportions kept: a page of 600 x 800 points
        // on a target of 3000 x 5000 becomes 3000 x 4000, drawn from the top left corner.
        QSize imageSize = pageSize.scaled(target.size(), Qt::KeepAspectRatio).toSize();
        const QImage image = document.render(page, imageSize);
        painter.drawImage(QRect(target.topLeft(), imageSize), image);
    }
    painter.end();
    return PrintOutcome::printed;
}

bool DesktopShareService::shareFiles(const QStringList& paths, const QString&)
{
    // A set, so that several files from one folder open it once.
    QSet<QString> folders;
    for (const auto& p : paths) {
        folders.insert(QFileInfo(p).absolutePath());
    }
    bool ok = !folders.isEmpty();
    for (const auto& folder : folders) {
        // The call stands before `&& ok`, so the remaining folders are still opened after one has
        // failed.
        ok = QDesktopServices::openUrl(QUrl::fromLocalFile(folder)) && ok;
    }
    return ok;
}

bool DesktopUrlLauncher::launch(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

void WidgetWindowFrame::setTitle(const QString& title)
{
    if (m_window) {
        m_window->setWindowTitle(title);
    }
}

void WidgetWindowFrame::setSize(int width, int height)
{
    if (m_window) {
        m_window->resize(width, height);
    }
}

void WidgetWindowFrame::alignCenter()
{
    if (!m_window) {
        return;
    }
    QScreen* screen = m_window->screen();
    if (!screen) {
        return;
    }
    // Before the first show the frame's margins are unknown: centre the client area.
    QRect area(QPoint(0, 0), m_window->size());
    area.moveCenter(screen->availableGeometry().center());
    m_window->setGeometry(area);
}

void WidgetWindowFrame::maximize()
{
    if (m_window) {
        // Adding the flag does not show a hidden window, as `showMaximized` would; the state takes
        // effect when it is shown.
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    }
}

void WidgetWindowFrame::minimize()
{
    if (m_window) {
        m_window->showMinimized();
    }
}

void WidgetWindowFrame::restore()
{
    if (m_window) {
        m_window->showNormal();
    }
}

void WidgetWindowFrame::show()
{
    if (m_window) {
        m_window->show();
    }
}

// The lambdas keep the plain pointer and the QPointer is made only when a service is created, so
// `window` must still exist at that moment.
PlatformServiceFactory desktopPlatformServiceFactory(QWidget* window)
{
    PlatformServiceFactory f;
    f.windowFrame = [window] { return std::make_unique<WidgetWindowFrame>(window); };
    f.updater = [] { return std::make_unique<LocalUpdaterService>(); };
    f.fileChooser = [window] { return std::make_unique<QtFileChooser>(window); };
    f.secureStore = [] { return std::make_unique<KeychainSecureStore>(); };
    f.printing = [window] { return std::make_unique<QtPrintingService>(window); };
    f.share = [] { return std::make_unique<DesktopShareService>(); };
    f.urlLauncher = [] { return std::make_unique<DesktopUrlLauncher>(); };
    return f;
}

} // namespace kelvora
