#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "design/design_document_controller.h"
#include "documents/open_document.h"

namespace kelvora {

class OpenDocuments;

// What the main window body shows, in the order the states are tried.
enum class BodyState { loadingLayouts, restoring, home, failure, calculating, emptyCanvas, page };

// The restore of tabs as the body reads it; at rest until a restore runs.
struct RestoreProgress {
    bool restoring = false;
    int done = 0;
    int total = 0;
};

struct BodyInputs {
    bool layoutsLoaded = false;
    RestoreProgress restore;
    bool chartActive = false;
    bool resultsCached = false;
    std::optional<QString> failureText;
};

BodyState chooseBodyState(const BodyInputs& inputs);

// Brings every chart's layout index into the screen layouts and its page index into that layout's
// pages; nothing changes while there are no layouts, or for the page while the layout has none.
void clampChartViews(const QList<PageLayout>& layouts, const QList<std::shared_ptr<OpenDocument>>& documents);

// The controller's view of the active chart: the layout and page of its record's view state.
class ActiveChartRecordView : public ActiveChartView {
public:
    explicit ActiveChartRecordView(OpenDocuments& documents)
        : m_documents(documents)
    {
    }
    int layoutIndex() const override;
    int pageIndex() const override;
    void setView(int layoutIndex, int pageIndex) override;

private:
    OpenDocuments& m_documents;
};

// The name of the layout in use: in display mode the screen layout at the active chart's layout
// index, in print mode the print layout at the controller's; the index clamped to the list, ""
// when the list is empty.
QString selectedLayoutName(const DesignDocumentController& controller);

// The version a screen shows: the text before the first "+" (build data dropped); none when it
// is empty.
std::optional<QString> shownVersion(const QString& version);

// Reads the version at the first call only: the package information does not change while the
// program runs, so every later call gives the same text, or throws the same failure.
std::function<QString()> versionReadOnce(std::function<QString()> read);

} // namespace kelvora
