#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QWidget>

#include "common/next_turn_call.h"
#include "objects/object_kinds.h"

class QHBoxLayout;

namespace kelvora {

class DesignDocumentController;
class OpenDocuments;
class ObjectImageProvider;
class PageViewport;
class SkySessions;

inline constexpr double kDocumentPageWidth = 1920;
inline constexpr double kDocumentPageHeight = 959;

// The questions of the editable page bar; each gives none (or false) when cancelled. The
// defaults are the modal name and delete dialogs over the bar.
struct PageBarPrompts {
    std::function<std::optional<QString>()> newPageName;
    std::function<std::optional<QString>(const QString& name)> renamedPageName;
    std::function<bool(const QString& pageName)> confirmDeletePage;
};

// The bar of page tabs of the current layout, 40 high; a tab makes its page current through the
// controller, which keeps it in the chart's view state. The editor's bar also adds, renames (a
// double click on a tab) and deletes pages, or deletes the selected object.
class PageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    // Above this many pages every tab of the editor's bar carries its own delete button.
    static constexpr int kTabDeletePages = 100;
    explicit PageBar(DesignDocumentController& controller, QWidget* parent = nullptr, bool editable = false,
        PageBarPrompts prompts = {});
    void rebuild();
    bool editable() const { return m_editable; }
    void newPage();
    void deleteCurrent();
    void renamePageAt(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignDocumentController& m_controller;
    QHBoxLayout* m_row;
    bool m_editable;
    PageBarPrompts m_prompts;
};

// The page of the active chart: its shown objects on a 1920 by 959 canvas, filling the body at the
// display zoom, with the page's taps (point details, Nadi analyses, dasa steps, sky views). Rebuilt
// when the controller, the font service or the current analysis change.
class DocumentPageView : public QWidget {
    Q_OBJECT
public:
    DocumentPageView(DesignDocumentController& controller, OpenDocuments& documents, const ObjectKindRegistry& registry,
        std::function<ObjectBuildContext()> context, std::function<std::optional<QColor>()> background,
        QWidget* parent = nullptr);
    void rebuild();
    PageViewport* viewport() const { return m_viewport; }
    int builds() const { return m_builds; }
    // The live views of the page's planetariums.
    const std::shared_ptr<SkySessions>& skySessions() const { return m_sky; }

private:
    // Rebuilds once, at the next turn of the event loop, however many changes ask for it
    // meanwhile (the steps of a drag over the sky).
    void scheduleRebuild();

    DesignDocumentController& m_controller;
    OpenDocuments& m_documents;
    const ObjectKindRegistry& m_registry;
    std::function<ObjectBuildContext()> m_context;
    std::function<std::optional<QColor>()> m_background;
    PageViewport* m_viewport;
    ObjectImageProvider* m_images;
    std::shared_ptr<SkySessions> m_sky;
    NextTurnCall m_later {this, [this] { rebuild(); }};
    int m_builds = 0;
};

} // namespace kelvora
