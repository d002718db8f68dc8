#pragma once

#include <functional>

#include <QByteArray>
#include <QDialog>
#include <QPageLayout>

#include "printing/view/pdf_output.h"

class QBuffer;
class QComboBox;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QToolButton;

namespace kelvora {

class NoticeArea;

// What the PDF preview shows and how it saves.
struct PdfPreviewRequest {
    QByteArray bytes;
    QString title; // the suggested file name, "<name>.pdf"
    QString titleKey; // the header's title: its translation, " · " and "preview"
    QString kind; // "matchmaking", "kpMatching", "panchPakshi", a numerology report's kind
    QPageLayout pageLayout; // the initial page format
    PdfOutputServices services;
    QString helpTopic = QStringLiteral("matchmaking"); // the help button's topic
    QString saveFailedKey = QStringLiteral("matchmakingSaveFailed"); // the notice when saving fails
};

// The preview of a report on A4 pages whose kind also names its title.
PdfPreviewRequest a4PreviewRequest(QByteArray bytes, QString fileName, const QString& kind, PdfOutputServices services);

// The PDF preview: a dimmed overlay over the window (tapping it closes) holding a box with the
// title, Save, maximise, help and close, and the document's pages with the preview area's page
// formats and share. The page formats "A4" and "Letter" change only how the pages are shown; the
// bytes stay the same.
class PdfPreviewDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBarrierAlpha = 138;
    PdfPreviewDialog(PdfPreviewRequest request, QWidget* parent);
    ~PdfPreviewDialog() override;

    void save();
    // Hands the bytes to the share service under the suggested file name.
    void share();
    void setMaximised(bool maximised);
    bool isMaximised() const { return m_maximised; }
    bool isSaving() const { return m_saving; }
    QWidget* box() const { return m_box; }
    QPdfDocument* document() const { return m_document; }
    NoticeArea* notices() const { return m_notices; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text(const QString& key) const;
    void refresh();
    // Runs a save or share: one at a time, Save, Share and Close off meanwhile, a failure noticed.
    void output(const std::function<void()>& action);

    PdfPreviewRequest m_request;
    bool m_maximised = true;
    bool m_saving = false;
    QWidget* m_box;
    QPushButton* m_save;
    QToolButton* m_share;
    QToolButton* m_maximise;
    QToolButton* m_close;
    QComboBox* m_formats;
    QBuffer* m_buffer;
    QPdfDocument* m_document;
    QPdfView* m_view;
    NoticeArea* m_notices;
};

// Shows the preview over `view`'s window and returns once it is closed (its close button or a
// tap beside the box).
void showPdfPreview(QWidget* view, PdfPreviewRequest request);

} // namespace kelvora
