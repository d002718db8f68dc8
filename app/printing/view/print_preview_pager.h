#pragma once

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace kelvora {

class PrintDocument;

// The sheet of the page on show: a white A4 sheet centred in the area, the page image filling
// it, and for bundle prints "n / N" where the PDF prints it. Drawn at the view's scale: the
// widget is the area's size times the scale, the sheet in it the fit sheet scaled alike.
class PrintPreviewSheet : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setPage(QImage image, QString number);
    void setScale(double scale);
    double scale() const { return m_scale; }
    // "3 / 7" on bundle prints, empty otherwise.
    const QString& numberText() const { return m_number; }
    // The sheet's rectangle at fit size for an area of `size`.
    static QRectF sheetRect(QSizeF size);
    // The sheet's rectangle in this widget, at its scale.
    QRectF scaledSheetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_number;
    double m_scale = 1.0;
};

// The pan-and-zoom view of the sheet. At fit size the sheet fills the area; zoomed, the sheet
// grows about the area's centre and pans by dragging, by the wheel and by the scroll bars, to
// every edge of the page. Ctrl with the wheel zooms.
class PrintPreviewView : public QScrollArea {
    Q_OBJECT
public:
    explicit PrintPreviewView(QWidget* parent = nullptr);
    PrintPreviewSheet* sheet() const { return m_sheet; }
    double scale() const { return m_sheet->scale(); }
    // A pure scale: the view centred, any panning dropped.
    void setScale(double scale);

Q_SIGNALS:
    // Ctrl and the wheel: in (true) or out.
    void zoomAsked(bool in);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutSheet();
    void centre();

    PrintPreviewSheet* m_sheet;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_scrollStart;
};

// Shows the pages of a print document one at a time: previous and next, a page number field,
// zoom and fit. It asks the document for the image of the page on show and renders nothing
// itself; a new document gets a new pager.
class PrintPreviewPager : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 5.0;

    PrintPreviewPager(PrintDocument* document, bool busy, QWidget* parent = nullptr);

    // While busy the navigation and the page field are off; zoom and fit stay usable.
    void setBusy(bool busy);
    void goToPage(int index);
    void zoomBy(double factor);
    void fitPage();
    // Reads the page field as a whole number and goes there, limited to the pages; the field then
    // shows the page on show in any case.
    void submitPageField();

    int pageIndex() const { return m_index; }
    double scale() const;
    bool imageLoaded() const { return m_loaded; }
    PrintPreviewSheet* sheet() const { return m_view->sheet(); }
    PrintPreviewView* view() const { return m_view; }

private:
    void request();
    void refresh();

    QPointer<PrintDocument> m_document;
    bool m_busy = false;
    int m_index = 0;
    int m_requests = 0; // a newer request makes the answer of an older one void
    bool m_loaded = false;
    QToolButton* m_previous;
    QLineEdit* m_field;
    QLabel* m_count;
    QToolButton* m_next;
    QStackedWidget* m_area;
    QLabel* m_failure;
    PrintPreviewView* m_view;
};

} // namespace kelvora
