/*
 * Shows one print page at a time, with page navigation, zoom and panning. A page change runs
 * through the pager: it asks the document for an image, and the answer reaches the sheet unless a
 * newer request has replaced it. A stack shows progress, failure or the page meanwhile. Zoom runs
 * from the buttons or the wheel through the pager's limits to the view, which stores the scale in
 * the sheet, resizes it and centres it. The sheet holds the one copy of the scale, which view and
 * pager read back.
 */
#include "printing/view/print_preview_pager.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "printing/print_document.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// The translated tip doubles as the accessible name, since the button has an icon and no text.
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
    // Leaves 16 units free on each side and takes the tighter of width and height: an area of 800
    // × 600 gives min(768, 568 × 210 / 297) ≈ 401.6 wide and 568 high. The floor of 1 keeps the
    // rectangle positive in an area smaller than its margins.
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

// Repaints but does not resize: the widget's size must follow from the view, or the sheet is drawn
// for the wrong area. The scale is a divisor below, so it must not be zero.
void PrintPreviewSheet::setScale(double scale)
{
    m_scale = scale;
    update();
}

QRectF PrintPreviewSheet::scaledSheetRect() const
{
    // Dividing by the scale gives back the area's size: at scale 2 a widget of 1600 × 1200 is
    // fitted as 800 × 600 and then doubled, so the margins grow with the page.
    const QRectF fit = sheetRect(QSizeF(size()) / m_scale);
    return {fit.topLeft() * m_scale, fit.size() * m_scale};
}

void PrintPreviewSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on everything is drawn in fit-size units, so image and number grow together.
    painter.scale(m_scale, m_scale);
    const QRectF sheet = sheetRect(QSizeF(size()) / m_scale);
    painter.fillRect(sheet, Qt::white);
    if (!m_image.isNull()) {
        painter.drawImage(sheet, m_image);
    }
    if (!m_number.isEmpty()) {
        // The PDF's page number: Helvetica 9 pt, 18 pt from the left and 8 pt from the bottom.
        const double unit = sheet.width() / PrintGeometry::pdfWidth;
        QFont font(QStringLiteral("Helvetica"));
        // A font's pixel size must be above zero, which a tiny sheet would otherwise round down
        // to.
        font.setPixelSize(std::max(1, qRound(PrintGeometry::numberSize * unit)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The box ends at this line and the text is aligned to its bottom, so the distance is kept
        // from the sheet's lower edge, not the widget's.
        const double bottom = sheet.bottom() - PrintGeometry::numberBottom * sheet.height() / PrintGeometry::pdfHeight;
        const QRectF box(
            sheet.left() + PrintGeometry::numberLeft * unit, sheet.top(), sheet.width(), bottom - sheet.top());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, m_number);
    }
}

// ---- Pan and zoom ------------------------------------------------------------------------------

PrintPreviewView::PrintPreviewView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The view sizes the sheet itself; a resizable widget would be stretched back to the viewport
    // and could not be zoomed.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    m_sheet = new PrintPreviewSheet;
    m_sheet->setObjectName(QStringLiteral("chart-page-sheet"));
    // Mouse events go to the sheet first, so dragging is caught by watching it.
    m_sheet->installEventFilter(this);
    setWidget(m_sheet);
}

// The order matters: the new size is computed from the stored scale, and the scroll ranges used
// for centring follow from the new size.
void PrintPreviewView::setScale(double scale)
{
    m_sheet->setScale(scale);
    m_sheet->setCursor(scale > 1.0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
    layoutSheet();
    centre();
}

void PrintPreviewView::layoutSheet()
{
    // At fit size the sheet is exactly the area, so no scroll bar shows.
    const QSize size = (QSizeF(viewport()->size()) * m_sheet->scale()).toSize();
    if (m_sheet->size() != size) {
        m_sheet->resize(size);
    }
}

void PrintPreviewView::centre()
{
    horizontalScrollBar()->setValue((horizontalScrollBar()->maximum() + horizontalScrollBar()->minimum()) / 2);
    verticalScrollBar()->setValue((verticalScrollBar()->maximum() + verticalScrollBar()->minimum()) / 2);
}

void PrintPreviewView::resizeEvent(QResizeEvent* event)
{
    // The same part of the page stays in the middle of a resized area.
    const auto middle = [](const QScrollBar* bar) {
        // The range plus one page step is the full content length. With a range of 0 to 800, a
        // step of 800 and a value of 200, the middle is (200 + 400) / 1600 = 0.375.
        const double length = bar->maximum() - bar->minimum() + bar->pageStep();
        return length > 0 ? (bar->value() - bar->minimum() + bar->pageStep() / 2.0) / length : 0.5;
    };
    // Both fractions are read before the resize changes the ranges, and are put back after the
    // sheet has its new size.
    const double x = middle(horizontalScrollBar());
    const double y = middle(verticalScrollBar());
    QScrollArea::resizeEvent(event);
    layoutSheet();
    const auto restore = [](QScrollBar* bar, double at) {
        const double length = bar->maximum() - bar->minimum() + bar->pageStep();
        // The inverse of the fraction: 0.375 of a length of 2000 with a step of 1000 gives 250.
        // The bar limits values outside its range.
        bar->setValue(bar->minimum() + qRound(at * length - bar->pageStep() / 2.0));
    };
    restore(horizontalScrollBar(), x);
    restore(verticalScrollBar(), y);
}

void PrintPreviewView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() != 0) {
        // One event asks for one zoom step, however large its delta.
        Q_EMIT zoomAsked(event->angleDelta().y() > 0);
    }
    // Accepted even without a vertical delta, so that a parent does not scroll on Ctrl with the
    // wheel.
    event->accept();
}

bool PrintPreviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_sheet) {
        return QScrollArea::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && scale() > 1.0) {
            m_dragging = true;
            // Global positions, because the sheet itself moves under the pointer while it scrolls.
            m_dragStart = mouse->globalPosition().toPoint();
            m_scrollStart = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
            m_sheet->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            // Measured from the press, not from the last move, so limits at an edge do not shift
            // the grip. Moving 30 right from a scroll value of 200 gives 170, and the page follows
            // the hand.
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragStart;
            horizontalScrollBar()->setValue(m_scrollStart.x() - moved.x());
            verticalScrollBar()->setValue(m_scrollStart.y() - moved.y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragging = false;
            // The scale can change during a drag, so the cursor is chosen anew.
            m_sheet->setCursor(scale() > 1.0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
            return true;
        }
        break;
    default:
        break;
    }
    // The scroll area relies on the sheet's other events, such as its resizes, to update the
    // scroll bars.
    return QScrollArea::eventFilter(watched, event);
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
    // A hint for on-screen keyboards, not a check; the text is parsed on submit.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_field, &QLineEdit::returnPressed, this, &PrintPreviewPager::submitPageField);
    m_count = new QLabel(QStringLiteral("/ %1").arg(m_document ? m_document->pageCount() : 0), this);
    m_count->setObjectName(QStringLiteral("chart-page-count"));
    m_next = iconButton(this, "chart-page-next", QStyle::SP_ArrowRight, QStringLiteral("chartPrintNextPage"));
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(m_index + 1); });
    auto* zoomOut = iconButton(this, "chart-page-zoom-out", QStyle::SP_ArrowDown, QStringLiteral("uiZoomOut"));
    // 0.8 is the inverse of 1.25, so a step out undoes a step in, except at the limits.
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
    // An empty range makes the bar show activity without a percentage.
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
    m_view = new PrintPreviewView(m_area);
    m_view->setObjectName(QStringLiteral("chart-page-view"));
    connect(m_view, &PrintPreviewView::zoomAsked, this, [this](bool in) { zoomBy(in ? 1.25 : 0.8); });
    // The order of adding sets the indices used later: 0 loading, 1 failure, 2 page.
    m_area->addWidget(loading);
    m_area->addWidget(failure);
    m_area->addWidget(m_view);
    column->addWidget(m_area, 1);
    // Comes last, as it uses the stack, the buttons and the field.
    request();
}

double PrintPreviewPager::scale() const
{
    return m_view->scale();
}

void PrintPreviewPager::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void PrintPreviewPager::request()
{
    // The answer carries this number back, so a late image cannot replace that of a newer request.
    const int ticket = ++m_requests;
    m_loaded = false;
    m_area->setCurrentIndex(0);
    refresh();
    // The document may be absent or already destroyed. The page then counts as not loaded, which
    // keeps the navigation off.
    if (!m_document) {
        m_area->setCurrentIndex(1);
        return;
    }
    // The answer may arrive after the pager is gone; the guarded pointer is then null.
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
        // Also set on failure, so that the user can leave a page that does not render.
        self->m_loaded = true;
        if (image.isNull()) {
            self->m_area->setCurrentIndex(1);
        } else {
            const bool bundle = self->m_document && self->m_document->isBundle();
            self->sheet()->setPage(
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
    // Set before the request, which reads the index to choose the page.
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
        // With 7 pages, "12" goes to page 7 and "0" to page 1; text that is no whole number
        // changes nothing.
        goToPage(std::clamp(number - 1, 0, count - 1));
    }
    m_field->setText(QString::number(m_index + 1));
}

void PrintPreviewPager::zoomBy(double factor)
{
    // Zooming in from 1 reaches about 4.77 after seven steps and stops at 5 on the eighth. At a
    // limit the view is still centred again.
    m_view->setScale(std::clamp(m_view->scale() * factor, kMinScale, kMaxScale));
}

void PrintPreviewPager::fitPage()
{
    m_view->setScale(1.0);
}

} // namespace kelvora
