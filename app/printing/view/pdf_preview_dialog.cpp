/*
 * Shows a finished PDF over its window and lets the user save or share the same bytes. The
 * constructor builds the header and page view once; afterwards `refresh` brings the widgets in
 * line with the dialog's size, `m_maximised` and `m_saving`, so it must follow a change to any of
 * them. Save and Share both go through `output`, which holds `m_saving` while the job runs and
 * turns a thrown failure into a notice.
 */
#include "printing/view/pdf_preview_dialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "printing/view/print_preview_panel.h"
#include "settings/translation_service.h"

namespace kelvora {

// The file name goes into `title`, which save and share later suggest, while the visible heading
// comes from `titleKey`. Help topic and failure text keep the request's defaults, so other kinds
// set them afterwards.
PdfPreviewRequest a4PreviewRequest(QByteArray bytes, QString fileName, const QString& kind, PdfOutputServices services)
{
    PdfPreviewRequest request;
    request.bytes = std::move(bytes);
    request.title = std::move(fileName);
    request.titleKey = kind;
    request.kind = kind;
    request.pageLayout = a4PrintPageLayout();
    request.services = std::move(services);
    return request;
}

PdfPreviewDialog::PdfPreviewDialog(PdfPreviewRequest request, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("pdf-preview"));
    // Lets the window beneath show through the half-transparent black that `paintEvent` lays down.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("pdf-preview-box"));
    m_box->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(text(m_request.titleKey) + QStringLiteral(" · ") + text(QStringLiteral("preview")), m_box);
    title->setObjectName(QStringLiteral("pdf-preview-title"));
    header->addWidget(title, 1);
    m_formats = new QComboBox(m_box);
    m_formats->setObjectName(QStringLiteral("pdf-preview-format"));
    m_formats->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    // Any page size other than Letter selects A4.
    m_formats->setCurrentIndex(m_request.pageLayout.pageSize().id() == QPageSize::Letter ? 1 : 0);
    header->addWidget(m_formats);
    // The preview area's share, under the suggested file name; offered where a share service is.
    m_share = new QToolButton(m_box);
    m_share->setObjectName(QStringLiteral("pdf-preview-share"));
    m_share->setIcon(materialIcon(QStringLiteral("share"), palette().color(QPalette::ButtonText), 20));
    m_share->setToolTip(text(QStringLiteral("uiShare")));
    m_share->setAccessibleName(m_share->toolTip());
    // Looks in the same two places as `sharePdfDocument`, so the button is hidden when sharing
    // could find no service.
    m_share->setVisible(m_request.services.share || pdfPlatform().share);
    connect(m_share, &QToolButton::clicked, this, &PdfPreviewDialog::share);
    header->addWidget(m_share);
    m_save = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), text(QStringLiteral("save")), m_box);
    m_save->setObjectName(QStringLiteral("pdf-preview-save"));
    connect(m_save, &QPushButton::clicked, this, &PdfPreviewDialog::save);
    header->addWidget(m_save);
    m_maximise = new QToolButton(m_box);
    m_maximise->setObjectName(QStringLiteral("pdf-preview-maximize"));
    connect(m_maximise, &QToolButton::clicked, this, [this] { setMaximised(!m_maximised); });
    header->addWidget(m_maximise);
    header->addWidget(new HelpButton(m_request.helpTopic, m_box));
    m_close = new QToolButton(m_box);
    m_close->setObjectName(QStringLiteral("pdf-preview-close"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setToolTip(text(QStringLiteral("close")));
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
    header->addWidget(m_close);
    column->addLayout(header);

    // The area shows the document's own bytes whatever format is chosen: they are final.
    m_buffer = new QBuffer(this);
    // The data must be set before opening, as `QBuffer` ignores it once open. The document reads
    // from this buffer without owning it, so the buffer belongs to the dialog and stays open.
    m_buffer->setData(m_request.bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = new QPdfDocument(this);
    m_document->load(m_buffer);
    m_view = new QPdfView(m_box);
    m_view->setObjectName(QStringLiteral("pdf-preview-pages"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    column->addWidget(m_view, 1);
    m_notices = new NoticeArea(m_box);
    // Covers the parent's window exactly: one whose content starts at (100, 50) and measures 1200
    // by 800 gets an overlay of the same place and size.
    if (parent && parent->window()) {
        setGeometry(QRect(parent->window()->mapToGlobal(QPoint(0, 0)), parent->window()->size()));
    }
    // Comes last because it uses the box and buttons created above.
    refresh();
}

// Detaches the document while it and the view both exist; the child objects are deleted only after
// this body.
PdfPreviewDialog::~PdfPreviewDialog()
{
    m_view->setDocument(nullptr);
}

QString PdfPreviewDialog::text(const QString& key) const
{
    return m_request.services.translate ? m_request.services.translate(key) : translate(key);
}

// Places the box within the current size and turns Save, Share and Close off during a job.
void PdfPreviewDialog::refresh()
{
    m_box->setGeometry(printDialogRect(size(), m_maximised));
    m_save->setEnabled(!m_saving);
    m_share->setEnabled(!m_saving);
    m_close->setEnabled(!m_saving);
    m_maximise->setIcon(
        style()->standardIcon(m_maximised ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    m_maximise->setToolTip(text(m_maximised ? QStringLiteral("restoreWindow") : QStringLiteral("maximizeWindow")));
    update();
}

void PdfPreviewDialog::setMaximised(bool maximised)
{
    m_maximised = maximised;
    refresh();
}

// A cancelled save only returns false, which is ignored here, so no notice appears for it.
void PdfPreviewDialog::save()
{
    output([this] { savePdfFile(this, m_request.bytes, m_request.title, m_request.services); });
}

// A failed share shows the same `saveFailedKey` text as a failed save.
void PdfPreviewDialog::share()
{
    output([this] { sharePdfDocument(this, m_request.bytes, m_request.title, m_request.services); });
}

// The action may run its own event loop, for instance in a file dialog, so clicks can still
// arrive: `m_saving` is set before it starts and turns a second job away. The dialog itself may be
// deleted in that time, so members are used afterwards only if `self` still points to it.
void PdfPreviewDialog::output(const std::function<void()>& action)
{
    if (m_saving) {
        return;
    }
    m_saving = true;
    refresh();
    const QPointer<PdfPreviewDialog> self(this);
    try {
        action();
    } catch (const std::exception&) {
        if (self) {
            m_notices->showNotice(text(m_request.saveFailedKey));
        }
    }
    if (self) {
        m_saving = false;
        refresh();
    }
}

// With an alpha of 138 out of 255 the window beneath is darkened by about 54 percent.
void PdfPreviewDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kBarrierAlpha));
}

// The click and the box's geometry are both in the dialog's coordinates. During a save or share a
// click beside the box does not close the dialog.
void PdfPreviewDialog::mousePressEvent(QMouseEvent* event)
{
    if (!m_box->geometry().contains(event->position().toPoint()) && !m_saving) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

// The box's rectangle is worked out from the dialog's size, so it has to be set anew.
void PdfPreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    refresh();
}

// The dialog lives on the stack, which works because `exec` returns only after it is closed.
// Without a view nothing is shown.
void showPdfPreview(QWidget* view, PdfPreviewRequest request)
{
    if (!view) {
        return;
    }
    PdfPreviewDialog dialog(std::move(request), view->window());
    dialog.exec();
}

} // namespace kelvora
