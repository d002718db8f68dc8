#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "objects/nadi/nadi_analysis_content.h"

class QLabel;
class QScrollArea;

namespace kelvora {

class HelpButton;
class LayoutSurface;

// The Nadi analysis of a body, or of a cusp until one of its lord buttons chooses a body: a title
// row with the help button of the topic "nadi", the analysis drawn as a layout tree scrolling
// inside its width (580 for a body, 560 for a cusp), and "close". A body button shows that body in
// the same dialog; a cusp dialog that shows a body never returns to the cusp.
class NadiAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    NadiAnalysisDialog(QWidget* parent, VedicRenderContext context, NadiAnalysisData data, std::optional<int> body,
        std::optional<int> cusp);
    ~NadiAnalysisDialog() override;

    QString titleText() const;
    std::optional<int> shownBody() const { return m_body; }
    std::optional<int> cusp() const { return m_cusp; }
    LayoutSurface* surface() const { return m_surface; }
    HelpButton* helpButton() const { return m_help; }
    // Shows a body as its button would.
    void showBody(int body);

private:
    void rebuild();

    VedicRenderContext m_context;
    NadiAnalysisData m_data;
    std::optional<int> m_body;
    std::optional<int> m_cusp;
    QLabel* m_title = nullptr;
    HelpButton* m_help = nullptr;
    QScrollArea* m_scroll = nullptr;
    LayoutSurface* m_surface = nullptr;
};

// Open the dialogs over `parent` (deleted when closed) and return them.
NadiAnalysisDialog* showNadiAnalysis(
    QWidget* parent, const VedicRenderContext& context, const NadiAnalysisData& data, int body);
NadiAnalysisDialog* showNadiCuspAnalysis(
    QWidget* parent, const VedicRenderContext& context, const NadiAnalysisData& data, int cusp);

} // namespace kelvora
