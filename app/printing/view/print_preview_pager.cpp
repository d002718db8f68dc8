#include "printing/view/print_preview_pager.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "printing/print_document.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QToolButton* iconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tipKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(translate(tipKey));
    button->setAccessibleName(button->toolTip());
    return button;
}

} // namespace

// ---- Sheet -------------------------------------------------------------------------------------

QRectF PrintPreviewSheet::sheetRect(QSizeF size)
{
    const double width = std::max(1.0, std::min(size.width() - 32.0, (size.height() - 32.0) * 210.0 / 297.0));
    const double height = 297.0 * width / 210.0;
    return {(size.width() - width) / 2.0, (size.height() - height) / 2.0, width, height};
}

void PrintPreviewSheet::setPage(QImage image, QString number)
{
    m_image = std::move(image);
    m_number = std::move(number);
    update();
}

void PrintPreviewSheet::setScale(double scale)
{
    m_scale = scale;
    update();
}

void PrintPreviewSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    const QRectF sheet = sheetRect(size());
    painter.fillRect(sheet, Qt::white);
    if (!m_image.isNull()) {
        painter.drawImage(sheet, m_image);
    }
    if (!m_number.isEmpty()) {
        // The PDF's page number: Helvetica 9 pt, 18 pt from the left and 8 pt from the bottom.
        const double unit = sheet.width() / PrintGeometry::pdfWidth;
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(std::max(1, qRound(PrintGeometry::numberSize * unit)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double bottom = sheet.bottom() - PrintGeometry::numberBottom * sheet.height() / PrintGeometry::pdfHeight;
        const QRectF box(
            sheet.left() + PrintGeometry::numberLeft * unit, sheet.top(), sheet.width(), bottom - sheet.top());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, m_number);
    }
}

// ---- Pager -------------------------------------------------------------------------------------

PrintPreviewPager::PrintPreviewPager(PrintDocument* document, bool busy, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_busy(busy)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    m_previous
        = iconButton(this, "chart-page-previous", QStyle::SP_ArrowLeft, QStringLiteral("chartPrintPreviousPage"));
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(m_index - 1); });
    m_field = new QLineEdit(QStringLiteral("1"), this);
    m_field->setObjectName(QStringLiteral("chart-page-number"));
    m_field->setFixedWidth(64);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_field, &QLineEdit::returnPressed, this, &PrintPreviewPager::submitPageField);
    m_count = new QLabel(QStringLiteral("/ %1").arg(m_document ? m_document->pageCount() : 0), this);
    m_count->setObjectName(QStringLiteral("chart-page-count"));
    m_next = iconButton(this, "chart-page-next", QStyle::SP_ArrowRight, QStringLiteral("chartPrintNextPage"));
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(m_index + 1); });
    auto* zoomOut = iconButton(this, "chart-page-zoom-out", QStyle::SP_ArrowDown, QStringLiteral("uiZoomOut"));
    connect(zoomOut, &QToolButton::clicked, this, [this] { zoomBy(0.8); });
    auto* zoomIn = iconButton(this, "chart-page-zoom-in", QStyle::SP_ArrowUp, QStringLiteral("uiZoomIn"));
    connect(zoomIn, &QToolButton::clicked, this, [this] { zoomBy(1.25); });
    auto* fit
        = iconButton(this, "chart-page-fit", QStyle::SP_TitleBarNormalButton, QStringLiteral("chartPrintFitPage"));
    connect(fit, &QToolButton::clicked, this, &PrintPreviewPager::fitPage);
    for (QWidget* control :
        std::initializer_list<QWidget*> {m_previous, m_field, m_count, m_next, zoomOut, zoomIn, fit}) {
        bar->addWidget(control);
    }
    bar->addStretch();
    column->addLayout(bar);

    m_area = new QStackedWidget(this);
    auto* loading = new QProgressBar(m_area);
    loading->setObjectName(QStringLiteral("chart-page-loading"));
    loading->setRange(0, 0);
    loading->setMaximumHeight(4);
    auto* failure = new QWidget(m_area);
    auto* failureColumn = new QVBoxLayout(failure);
    failureColumn->addStretch();
    m_failure = new QLabel(translate(QStringLiteral("chartPrintPreviewFailed")), failure);
    m_failure->setAlignment(Qt::AlignCenter);
    failureColumn->addWidget(m_failure);
    auto* retry = new QPushButton(translate(QStringLiteral("chartPrintRetry")), failure);
    retry->setObjectName(QStringLiteral("chart-page-retry"));
    connect(retry, &QPushButton::clicked, this, &PrintPreviewPager::request);
    failureColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failureColumn->addStretch();
    m_sheet = new PrintPreviewSheet(m_area);
    m_sheet->setObjectName(QStringLiteral("chart-page-sheet"));
    m_area->addWidget(loading);
    m_area->addWidget(failure);
    m_area->addWidget(m_sheet);
    column->addWidget(m_area, 1);
    request();
}

double PrintPreviewPager::scale() const
{
    return m_sheet->scale();
}

void PrintPreviewPager::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void PrintPreviewPager::request()
{
    const int ticket = ++m_requests;
    m_loaded = false;
    m_area->setCurrentIndex(0);
    refresh();
    if (!m_document) {
        m_area->setCurrentIndex(1);
        return;
    }
    const QPointer<PrintPreviewPager> self(this);
    const int index = m_index;
    m_document->printPageImage(index, [self, ticket, index](std::optional<QByteArray> png, const QString&) {
        if (!self || ticket != self->m_requests) {
            return;
        }
        QImage image;
        if (png) {
            image.loadFromData(*png, "PNG");
        }
        self->m_loaded = true;
        if (image.isNull()) {
            self->m_area->setCurrentIndex(1);
        } else {
            const bool bundle = self->m_document && self->m_document->isBundle();
            self->m_sheet->setPage(
                std::move(image), bundle ? printPageNumberText(index + 1, self->m_document->pageCount()) : QString());
            self->m_area->setCurrentIndex(2);
        }
        self->refresh();
    });
}

void PrintPreviewPager::refresh()
{
    const int count = m_document ? m_document->pageCount() : 0;
    const bool navigable = !m_busy && m_loaded;
    m_previous->setEnabled(navigable && m_index != 0);
    m_next->setEnabled(navigable && m_index + 1 != count);
    m_field->setEnabled(navigable);
}

void PrintPreviewPager::goToPage(int index)
{
    const int count = m_document ? m_document->pageCount() : 0;
    if (index < 0 || index >= count || index == m_index || m_busy) {
        return;
    }
    m_index = index;
    m_field->setText(QString::number(index + 1));
    fitPage();
    request();
}

void PrintPreviewPager::submitPageField()
{
    bool ok = false;
    const int number = m_field->text().trimmed().toInt(&ok);
    const int count = m_document ? m_document->pageCount() : 0;
    if (ok && count > 0) {
        goToPage(std::clamp(number - 1, 0, count - 1));
    }
    m_field->setText(QString::number(m_index + 1));
}

void PrintPreviewPager::zoomBy(double factor)
{
    m_sheet->setScale(std::clamp(m_sheet->scale() * factor, kMinScale, kMaxScale));
}

void PrintPreviewPager::fitPage()
{
    m_sheet->setScale(1.0);
}

} // namespace kelvora
