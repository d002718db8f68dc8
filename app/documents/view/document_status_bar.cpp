/*
 * Shows the zoom of one view and lets the user change it, next to the layout name and the version.
 * The buttons and the slider do not touch the labels; they hand a new factor to the controller,
 * and its changed signal leads back to rebuild, which refreshes the texts, the slider and the
 * percentage from the controller's state. The design mode flag chosen at construction decides
 * which of the controller's two zooms is read and written. Widths are handled apart from this, on
 * each resize.
 */
#include "documents/view/document_status_bar.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "common/view_refresh.h"
#include "design/design_document_controller.h"
#include "documents/main_body_state.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QLabel* boldLine(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QToolButton* zoomButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFixedSize(28, 28);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    return button;
}

// Elides on every resize, so a long layout name never widens the bar.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Keeps the whole text, because the label itself holds only the elided form and could not grow
    // back when the bar widens.
    void setFullText(const QString& text)
    {
        m_full = text;
        elide();
    }
    // A minimum width of zero lets the row squeeze the label below the width of its text.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }
    QString m_full;
};

} // namespace

QString zoomPercentText(double zoom)
{
    // Rounding is needed because a factor such as 2.3 times 100 comes out just under 230 in
    // floating point, and a plain cast would show 229%.
    return QString::number(std::lround(zoom * 100)) + u'%';
}

DocumentStatusBar::DocumentStatusBar(
    DesignDocumentController& controller, bool designMode, std::function<QString()> readVersion, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_designMode(designMode)
{
    setObjectName(QStringLiteral("documentStatusBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 1, 8, 0);
    row->setSpacing(0);

    m_chartName = boldLine(QStringLiteral("chart-name-label"), this);
    row->addWidget(m_chartName);
    row->addSpacing(4);
    auto* layout = new ElidedLabel(this);
    layout->setObjectName(QStringLiteral("selected-layout-status"));
    QFont bold = layout->font();
    bold.setWeight(QFont::Bold);
    layout->setFont(bold);
    m_layout = layout;
    // The stretch gives the layout name the width left over by the other widgets.
    row->addWidget(m_layout, 1);
    row->addSpacing(8);

    m_zoomGroup = new QWidget(this);
    m_zoomGroup->setObjectName(QStringLiteral("zoomGroup"));
    auto* group = new QHBoxLayout(m_zoomGroup);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(0);
    m_zoomOut = zoomButton(QStringLiteral("zoomOut"), QStringLiteral("−"), m_zoomGroup);
    m_slider = new QSlider(Qt::Horizontal, m_zoomGroup);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    // Tenths of the factor: 1.0 to 4.0 in 30 steps.
    m_slider->setRange(10, 40);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_zoomIn = zoomButton(QStringLiteral("zoomIn"), QStringLiteral("+"), m_zoomGroup);
    m_percent = new QLabel(m_zoomGroup);
    m_percent->setObjectName(QStringLiteral("zoomPercent"));
    // A fixed width keeps the slider from shifting when the number of digits changes.
    m_percent->setFixedWidth(44);
    m_percent->setAlignment(Qt::AlignCenter);
    group->addWidget(m_zoomOut);
    group->addWidget(m_slider, 1);
    group->addWidget(m_zoomIn);
    group->addWidget(m_percent);
    row->addWidget(m_zoomGroup);
    row->addSpacing(12);

    m_version = new QLabel(QStringLiteral("…"), this);
    m_version->setObjectName(QStringLiteral("app-version"));
    row->addWidget(m_version);

    // Snaps the result to tenths, so that repeated steps gather no floating point error: 1.23
    // gives 1.13, then 11.3, 11 and finally 1.1.
    connect(m_zoomOut, &QToolButton::clicked, this,
        [this] { m_controller.setDocumentZoom(m_designMode, std::round((zoom() - 0.1) * 10) / 10); });
    connect(m_zoomIn, &QToolButton::clicked, this,
        [this] { m_controller.setDocumentZoom(m_designMode, std::round((zoom() + 0.1) * 10) / 10); });
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int tenths) { m_controller.setDocumentZoom(m_designMode, tenths / 10.0); });
    connect(&m_controller, &DesignDocumentController::changed, this, &DocumentStatusBar::rebuild);
    // A language switch flips the toggle.
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &DocumentStatusBar::rebuild);

    // The version arrives after the bar is first drawn.
    QTimer::singleShot(0, this, [this, readVersion = std::move(readVersion)] {
        // A missing reader or one that throws leaves this empty and the label shows a dash. The
        // exception must be caught here, as it may not pass into the event loop.
        std::optional<QString> shown;
        try {
            if (readVersion) {
                shown = shownVersion(readVersion());
            }
        } catch (const std::exception&) {
            shown.reset();
        }
        m_version->setText(shown.value_or(QStringLiteral("—")));
    });
    rebuild();
    // Gives the zoom group a width before the first resize event arrives.
    placeByWidth();
}

double DocumentStatusBar::zoom() const
{
    return m_designMode ? m_controller.designZoom() : m_controller.renderZoom();
}

void DocumentStatusBar::rebuild()
{
    m_chartName->setText(translate(QStringLiteral("chartName")));
    m_zoomOut->setToolTip(translate(QStringLiteral("uiZoomOut")));
    m_zoomIn->setToolTip(translate(QStringLiteral("uiZoomIn")));
    m_slider->setToolTip(translate(QStringLiteral("uiZoom")));
    static_cast<ElidedLabel*>(m_layout)->setFullText(selectedLayoutName(m_controller));
    const double z = zoom();
    // At either end of the range the button that would leave it is disabled.
    m_zoomOut->setEnabled(z > DesignDocumentController::kMinimumZoom);
    m_zoomIn->setEnabled(z < DesignDocumentController::kMaximumZoom);
    // Without the blocker, setValue would emit valueChanged and write the rounded position back as
    // the zoom: 1.25 puts the slider at 13, which would turn the zoom into 1.3.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(static_cast<int>(std::lround(z * 10)));
    m_percent->setText(zoomPercentText(z));
}

void DocumentStatusBar::placeByWidth()
{
    // The 16 are the row's left and right margins of 8. A bar 416 wide has 400 available, so the
    // chart name is hidden and the zoom group gets 240; at 516 the name appears and the group's
    // 300 is cut to 250.
    const int available = width() - 16;
    m_chartName->setVisible(available >= kChartNameMinimumWidth);
    m_zoomGroup->setFixedWidth(std::max(0, std::min(kZoomGroupMaximumWidth, static_cast<int>(available * 0.6))));
}

void DocumentStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeByWidth();
}

void DocumentStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // The line along the top edge lies in the row's top margin of 1, so no child covers it.
    painter.fillRect(QRect(0, 0, width(), 1), palette().mid());
}

} // namespace kelvora
