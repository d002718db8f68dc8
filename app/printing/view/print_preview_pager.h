#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace kelvora {

class PrintDocument;

// The sheet of the page on show: a white A4 sheet centred in the area, the page image filling
// it, and for bundle prints "n / N" where the PDF prints it. Zoom scales the sheet about the
// centre.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_number;
    double m_scale = 1.0;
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
    PrintPreviewSheet* sheet() const { return m_sheet; }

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
    PrintPreviewSheet* m_sheet;
};

} // namespace kelvora
