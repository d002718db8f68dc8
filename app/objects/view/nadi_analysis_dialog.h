#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "objects/nadi_analysis_content.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace kelvora {

class LayoutSurface;

// Opens the help page of a topic ("nadi"); none: the help button only names its topic.
using HelpTopicOpener = std::function<void(const QString& topic)>;

// The Nadi analysis of a body, or of a cusp until one of its lord buttons chooses a body: a title
// row with the help button of the topic "nadi", the analysis drawn as a layout tree scrolling
// inside its width (580 for a body, 560 for a cusp), and "close". A body button shows that body in
// the same dialog; a cusp dialog that shows a body never returns to the cusp.
class NadiAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    NadiAnalysisDialog(QWidget* parent, VedicRenderContext context, NadiAnalysisData data, std::optional<int> body,
        std::optional<int> cusp, HelpTopicOpener openHelp = {});
    ~NadiAnalysisDialog() override;

    QString titleText() const;
    std::optional<int> shownBody() const { return m_body; }
    std::optional<int> cusp() const { return m_cusp; }
    LayoutSurface* surface() const { return m_surface; }
    QToolButton* helpButton() const { return m_help; }
    // Shows a body as its button would.
    void showBody(int body);

private:
    void rebuild();

    VedicRenderContext m_context;
    NadiAnalysisData m_data;
    std::optional<int> m_body;
    std::optional<int> m_cusp;
    HelpTopicOpener m_openHelp;
    QLabel* m_title = nullptr;
    QToolButton* m_help = nullptr;
    QScrollArea* m_scroll = nullptr;
    LayoutSurface* m_surface = nullptr;
};

// Open the dialogs over `parent` (deleted when closed) and return them.
NadiAnalysisDialog* showNadiAnalysis(QWidget* parent, const VedicRenderContext& context, const NadiAnalysisData& data,
    int body, HelpTopicOpener openHelp = {});
NadiAnalysisDialog* showNadiCuspAnalysis(QWidget* parent, const VedicRenderContext& context,
    const NadiAnalysisData& data, int cusp, HelpTopicOpener openHelp = {});

} // namespace kelvora
