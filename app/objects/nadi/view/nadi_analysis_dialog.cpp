/*
 * Shows a Nadi analysis in a dialog whose body is one layout tree drawn on a surface inside a
 * scroll area. The constructor creates the widgets once and ends in rebuild(), which fills them
 * from the chosen body or cusp. A tap on the surface stores another body and runs rebuild() again,
 * so title, tree, size and tap handlers are replaced while the widgets stay. The two functions at
 * the end open the dialog for a body or for a cusp.
 */
#include "objects/nadi/view/nadi_analysis_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/view/qt_text.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/theme_colors.h"

namespace kelvora {

namespace {

constexpr double kBodyWidth = 580;
constexpr double kCuspWidth = 560;
const QString kHelpTopic = QStringLiteral("nadi");

} // namespace

NadiAnalysisDialog::NadiAnalysisDialog(QWidget* parent, VedicRenderContext context, NadiAnalysisData data,
    std::optional<int> body, std::optional<int> cusp)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_data(std::move(data))
    , m_body(body)
    , m_cusp(cusp)
{
    setObjectName(QStringLiteral("nadiAnalysisDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("nadiAnalysisTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_help = new HelpButton(kHelpTopic, this);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_help);
    layout->addLayout(titleRow);

    m_scroll = new QScrollArea(this);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it. The scroll area does not resize it; rebuild() fixes its size.
    m_surface = new LayoutSurface;
    m_surface->setObjectName(QStringLiteral("nadiAnalysisBody"));
    m_scroll->setWidget(m_surface);
    layout->addWidget(m_scroll, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(m_context.tr(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("nadiClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Must come last: it writes to the title, the surface and the scroll area created above.
    rebuild();
}

NadiAnalysisDialog::~NadiAnalysisDialog() = default;

QString NadiAnalysisDialog::titleText() const
{
    return m_title->text();
}

void NadiAnalysisDialog::showBody(int body)
{
    // m_cusp keeps its value, but rebuild() looks at m_body first, so the body wins from now on.
    m_body = body;
    rebuild();
}

void NadiAnalysisDialog::rebuild()
{
    NadiDialogStyle style;
    style.context = m_context;
    style.textColor = themeForeground(this).rgba();
    style.dividerColor = themeDivider(this).rgba();
    LayoutNode content;
    double width = kBodyWidth;
    if (m_body) {
        m_title->setText(nadiAnalysisTitle(m_data.source, *m_body, m_context));
        content = nadiAnalysisContent(m_data, *m_body, style);
    } else {
        // With neither a body nor a cusp given, the analysis of cusp 0 is shown.
        const int cusp = m_cusp.value_or(0);
        m_title->setText(nadiCuspAnalysisTitle(m_data.source, cusp, m_context));
        content = nadiCuspAnalysisContent(m_data, cusp, style);
        width = kCuspWidth;
    }
    QtTextMeasurer measurer(fontService());
    // Equal minimum and maximum width force the tree to exactly that width, while the height is
    // unlimited and comes out as the content needs.
    const LaidOutNode laid = layoutTree(content, Constraints {width, width, 0, Constraints::infinity}, measurer);
    const QSizeF size(width, std::max(laid.size.height(), 1.0));
    m_surface->setTree(std::move(content), size);
    m_surface->setFixedSize(size.toSize());
    PageTaps taps;
    taps.handlers[QLatin1String(kNadiShowScheme)] = [this](const QString& key) {
        if (const std::optional<int> body = nadiShownBodyOf(key)) {
            // Rebuilt once the tap is over: the surface is still handling it.
            QMetaObject::invokeMethod(
                this, [this, shown = *body] { showBody(shown); }, Qt::QueuedConnection);
        }
    };
    m_surface->setTaps(std::move(taps));
    m_scroll->setMinimumWidth(static_cast<int>(width) + 4);
    // Short content sets its own height as the minimum, while tall content scrolls: 200 gives 200,
    // 900 gives 480.
    m_scroll->setMinimumHeight(static_cast<int>(std::min(size.height(), 480.0)));
}

NadiAnalysisDialog* showNadiAnalysis(
    QWidget* parent, const VedicRenderContext& context, const NadiAnalysisData& data, int body)
{
    auto* dialog = new NadiAnalysisDialog(parent, context, data, body, std::nullopt);
    // The returned pointer is valid only until the dialog closes. show() does not wait for that,
    // so the caller gets it while the dialog is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

NadiAnalysisDialog* showNadiCuspAnalysis(
    QWidget* parent, const VedicRenderContext& context, const NadiAnalysisData& data, int cusp)
{
    auto* dialog = new NadiAnalysisDialog(parent, context, data, std::nullopt, cusp);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

} // namespace kelvora
