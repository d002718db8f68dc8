#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace kelvora {

class DesignDocumentController;

// The bar under a chart's page: the layout in use, the zoom of the display view (or of the design
// view on the design screen) from 100 % to 400 %, and the program's version.
class DocumentStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kChartNameMinimumWidth = 500;
    static constexpr int kZoomGroupMaximumWidth = 250;

    // `readVersion` gives the installed version and throws when it cannot be read; none: unreadable.
    DocumentStatusBar(DesignDocumentController& controller, bool designMode, std::function<QString()> readVersion = {},
        QWidget* parent = nullptr);

    void rebuild();
    QLabel* chartNameLabel() const { return m_chartName; }
    QLabel* layoutLabel() const { return m_layout; }
    QWidget* zoomGroup() const { return m_zoomGroup; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QSlider* zoomSlider() const { return m_slider; }
    QLabel* zoomPercentLabel() const { return m_percent; }
    QLabel* versionLabel() const { return m_version; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double zoom() const;
    void placeByWidth();

    DesignDocumentController& m_controller;
    bool m_designMode;
    QLabel* m_chartName;
    QLabel* m_layout;
    QWidget* m_zoomGroup;
    QToolButton* m_zoomOut;
    QSlider* m_slider;
    QToolButton* m_zoomIn;
    QLabel* m_percent;
    QLabel* m_version;
};

// "N%" of a zoom factor, N rounded half away from zero.
QString zoomPercentText(double zoom);

} // namespace kelvora
