#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include "common/observable.h"
#include "design/design_edit_history.h"
#include "design/design_enums.h"
#include "design/design_theme.h"
#include "design/layout_files.h"
#include "design/page_layout.h"

namespace kelvora {

class Preferences;

// What the controller needs of the active chart in display mode: the layout and page of its view.
class ActiveChartView {
public:
    virtual ~ActiveChartView() = default;
    virtual int layoutIndex() const = 0;
    virtual int pageIndex() const = 0;
    virtual void setView(int layoutIndex, int pageIndex) = 0;
};

// True while a design editor is open (one flag for the whole application).
bool designEditingActive();
void setDesignEditingActive(bool active);

using DesignCommand = std::variant<EditCommand, LayerCommand, AlignCommand>;

// An editor command posted by the palette; the sequence grows with every request.
struct CommandRequest {
    std::optional<DesignCommand> command;
    int sequence = 0;
    bool operator==(const CommandRequest&) const = default;
};

// Moves the object with `id` in the paint order; false when nothing changed.
bool moveObjectInStack(QList<DesignObject>& objects, const QString& id, LayerCommand command);

// The screen and print layouts of the application, which layout and page are current, the
// selection and zoom of the design views, and every change of layouts, pages and objects.
// Changes outside a design edit are written at once; inside one they are recorded for undo.
// Every operation that changes what a page shows ends with `changed`.
class DesignDocumentController : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinimumZoom = 1.0;
    static constexpr double kMaximumZoom = 4.0;

    // `files` and `preferences` may be null for a controller that never stores anything.
    DesignDocumentController(std::shared_ptr<LayoutFiles> files, Preferences* preferences, DesignTranslator translate,
        QObject* parent = nullptr);
    ~DesignDocumentController() override;

    // The full load: zoom, screen layouts, print layouts, themes; then loaded.
    void load();
    void loadDocumentZoom();
    void loadMainLayouts();
    void loadPrintLayouts();
    void loadDesignThemes();

    // Print-mode copies whose print layouts are deep copies of the source's.
    static std::unique_ptr<DesignDocumentController> copyForPrinting(const DesignDocumentController& source);
    static std::unique_ptr<DesignDocumentController> copyForPrintLayouts(const DesignDocumentController& source);

    const QList<PageLayout>& mainLayouts() const { return m_mainLayouts; }
    const QList<PageLayout>& printLayouts() const { return m_printLayouts; }
    int currentPrintLayout() const { return m_currentPrintLayout; }
    int currentPrintPage() const { return m_currentPrintPage; }
    const QList<DesignTheme>& designThemes() const { return m_designThemes; }
    const std::optional<DesignTheme>& selectedTheme() const { return m_selectedTheme; }
    DesignMode mode() const { return m_mode; }
    double renderZoom() const { return m_renderZoom; }
    double designZoom() const { return m_designZoom; }
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    int revision() const { return m_revision; }
    const DesignEditHistory* editHistory() const { return m_editHistory ? &*m_editHistory : nullptr; }

    const std::optional<QString>& selectedObjectId() const { return m_selectedObjectId; }
    void setSelectedObjectId(std::optional<QString> id);
    const std::optional<QSizeF>& pageSize() const { return m_pageSize; }
    void setPageSize(std::optional<QSizeF> size) { m_pageSize = size; }

    Observable<std::optional<QRectF>>& selectionBounds() { return m_selectionBounds; }
    Observable<int>& pasteRequests() { return m_pasteRequests; }
    Observable<std::optional<QRectF>>& canvasRectangle() { return m_canvasRectangle; }
    Observable<QList<DesignObject>>& selectedObjects() { return m_selectedObjects; }
    Observable<CommandRequest>& commandRequest() { return m_commandRequest; }
    void requestCommand(std::optional<DesignCommand> command);

    // The chart whose view selects the layout and page in display mode (not owned; null for none).
    void setActiveChart(ActiveChartView* chart);
    ActiveChartView* activeChart() const { return m_activeChart; }

    // The current layout and page of the mode; -1 and null when there is none.
    int currentLayoutIndex() const;
    int currentPageIndex() const;
    const PageLayout* currentLayout() const;
    const LayoutPage* currentPage() const;
    QList<LayoutPage> designObjectPage() const;
    QList<DesignObject> designObjectSource() const;
    // Display layouts are always editable; a print layout that is a fixed report never is.
    bool isCurrentLayoutEditable() const;

    // The layout files that were unreadable at load and kept aside; given once, then cleared.
    QStringList takeSetAsideLayoutFiles();

    // Zoom, clamped to 1.0..4.0 and stored in the preferences.
    void setDocumentZoom(bool isDesign, double value);
    void saveDocumentZoom(bool isDesign, double value);

    // Layouts.
    void selectLayout(int index);
    void addLayout(const QString& name);
    void renameCurrentLayout(const QString& name);
    void deleteCurrentLayout();
    // Whether the layout in use may be renamed (not a fixed report) or deleted (also not the last
    // screen layout, nor the last print layout that is not a fixed report).
    bool canRenameCurrentLayout() const;
    bool canDeleteCurrentLayout() const;

    // Pages of the current layout.
    void addPage(const QString& name);
    void renamePage(int index, const QString& name);
    void deletePage(int index);
    void selectPage(int index);

    // Objects of the current page. Each mutating one does nothing on a read-only layout.
    void addObject(DesignObject object);
    void replaceObject(DesignObject object);
    void updateObjects(const QList<DesignObject>& objects);
    void insertObjects(QList<DesignObject> objects);
    void deleteObjects(const QSet<QString>& ids);
    void deleteSelectedObject();
    void reorderObjects(const QSet<QString>& ids, LayerCommand command);
    void moveObjectLayer(const QString& id, LayerCommand command);
    // Puts `layouts` in place of the print layouts with `current` (clamped) as the current print
    // layout and its page clamped; writes nothing and does not notify (see setDesignMode).
    void replacePrintLayouts(QList<PageLayout> layouts, int current);
    // Whether any layout, page or object of either layout list uses the id.
    bool isIdTaken(const QString& id) const;
    // The editors' property writes: sets `key` on every object with an id in `ids`.
    void setObjectProperty(const QSet<QString>& ids, const QString& key, const Json& value);

    // Design edit and its history.
    void ensureEditHistory();
    void commitLayoutChange(bool isMain);
    void runOnSaveQueue(const std::function<void()>& task);
    QString layoutSnapshot() const;
    void restoreLayoutSnapshot(const QString& snapshot);
    void beginEditBatch();
    void closeEditBatch();
    void undoDesignEdit();
    void redoDesignEdit();
    bool canUndo() const { return m_editHistory && m_editHistory->canUndo(); }
    bool canRedo() const { return m_editHistory && m_editHistory->canRedo(); }
    void revertDesignEdit();
    bool hasUnsavedChanges() const { return m_editHistory && m_editHistory->hasUnsavedChanges(); }
    // Writes the changed layout files; throws what the write threw and leaves the edit unsaved.
    void saveDesignEdit();
    void endDesignEdit();
    void setDesignMode(DesignMode mode);

Q_SIGNALS:
    void changed();
    // A layout file could not be read and was kept at `path`; the user is told once.
    void layoutFileSetAside(const QString& path);

private:
    QList<PageLayout>& modeLayouts() { return m_mode == DesignMode::display ? m_mainLayouts : m_printLayouts; }
    PageLayout* mutableCurrentLayout();
    LayoutPage* mutableCurrentPage();
    LayoutPage* editablePage();
    void setCurrentPageIndex(int index);
    QString newUniqueId() const;
    void giveUniqueId(DesignObject& object) const;
    void fitIfPageKnown(DesignObject& object) const;
    void commit();
    void loadLayoutList(bool isMain);
    void handleLoadFailure(bool isMain, const std::exception& error);
    void repairDuplicateObjectIds(QList<PageLayout>& layouts) const;

    std::shared_ptr<LayoutFiles> m_files;
    Preferences* m_preferences;
    DesignTranslator m_translate;
    ActiveChartView* m_activeChart = nullptr;

    QList<PageLayout> m_mainLayouts;
    QList<PageLayout> m_printLayouts;
    int m_currentPrintLayout = 1;
    int m_currentPrintPage = 0;
    QList<DesignTheme> m_designThemes;
    std::optional<DesignTheme> m_selectedTheme;
    DesignMode m_mode = DesignMode::display;
    double m_renderZoom = 1.0;
    double m_designZoom = 1.0;
    bool m_renderZoomChanged = false;
    bool m_designZoomChanged = false;
    bool m_loaded = false;
    std::optional<QString> m_selectedObjectId;
    std::optional<QSizeF> m_pageSize;
    Observable<std::optional<QRectF>> m_selectionBounds;
    Observable<int> m_pasteRequests {0};
    Observable<std::optional<QRectF>> m_canvasRectangle;
    Observable<QList<DesignObject>> m_selectedObjects;
    Observable<CommandRequest> m_commandRequest;
    std::optional<DesignEditHistory> m_editHistory;
    bool m_saving = false;
    int m_revision = 0;
    std::deque<std::function<void()>> m_saveQueue;
    bool m_saveRunning = false;
    QStringList m_setAsideFiles;
};

} // namespace kelvora
