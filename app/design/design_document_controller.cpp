/*
 * Keeps the screen and print layouts, the position within them, the selection, the zoom values and
 * the themes, and applies the editor's changes to them. The mode picks the list that is worked on;
 * in display mode the position is held by the active chart, in print mode by this object. An edit
 * finds its target through the current position, changes it in memory and then commits. A commit
 * writes the file at once, unless an edit history exists: then it only records a snapshot, and
 * files are written when the design edit is saved.
 */
#include "design/design_document_controller.h"

#include <algorithm>
#include <cmath>

#include <QLoggingCategory>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "design/design_geometry.h"

Q_LOGGING_CATEGORY(lcDesign, "kelvora.design")

namespace kelvora {

namespace {

// Shared by the whole process; while it is set, selectLayout() refuses fixed report layouts in
// print mode.
bool g_designEditingActive = false;

const QString kRenderZoomKey = QStringLiteral("renderDocumentZoom");
const QString kDesignZoomKey = QStringLiteral("designDocumentZoom");

double clampZoom(double value)
{
    return std::clamp(value, DesignDocumentController::kMinimumZoom, DesignDocumentController::kMaximumZoom);
}

// For an empty list the result is 0, which is not a usable index there, so callers must make sure
// that the list has entries before they index it. With three entries, 5 becomes 2.
int clampIndex(int index, int count)
{
    return count <= 0 ? 0 : std::clamp(index, 0, count - 1);
}

Json layoutsToJson(const QList<PageLayout>& layouts)
{
    Json list = Json::array();
    for (const PageLayout& layout : layouts) {
        list.push_back(pageLayoutToJson(layout));
    }
    return list;
}

QList<PageLayout> layoutsFromJson(const Json& list)
{
    if (!list.is_array()) {
        throw TypeError(QStringLiteral("Invalid layout list"));
    }
    QList<PageLayout> layouts;
    for (const Json& layout : list) {
        layouts.append(pageLayoutFromJson(layout));
    }
    return layouts;
}

// Layout, page and object ids are visited alike, because new ids must be free among all three
// kinds.
template <typename Visit> void forEachId(const QList<PageLayout>& layouts, Visit visit)
{
    for (const PageLayout& layout : layouts) {
        visit(layout.id);
        for (const LayoutPage& page : layout.pages) {
            visit(page.id);
            for (const DesignObject& object : page.objects) {
                visit(object.id);
            }
        }
    }
}

} // namespace

bool designEditingActive()
{
    return g_designEditingActive;
}

void setDesignEditingActive(bool active)
{
    g_designEditingActive = active;
}

// Index 0 is the back of the stack and the last index the front. False means that nothing changed,
// either because the id is unknown or because the object is already at the end it should move to,
// so the caller can skip the commit.
bool moveObjectInStack(QList<DesignObject>& objects, const QString& id, LayerCommand command)
{
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const DesignObject& o) { return o.id == id; });
    if (found == objects.end()) {
        return false;
    }
    const int index = static_cast<int>(found - objects.begin());
    const int count = static_cast<int>(objects.size());
    int target = index;
    switch (command) {
    case LayerCommand::back:
        target = 0;
        break;
    case LayerCommand::backward:
        target = std::max(index - 1, 0);
        break;
    case LayerCommand::forward:
        target = std::min(index + 1, count - 1);
        break;
    case LayerCommand::front:
        target = count - 1;
        break;
    }
    if (target == index) {
        return false;
    }
    // The object is taken out and put back in, so the others keep their order among themselves.
    objects.move(index, target);
    return true;
}

DesignDocumentController::DesignDocumentController(
    std::shared_ptr<LayoutFiles> files, Preferences* preferences, DesignTranslator translate, QObject* parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_preferences(preferences)
    , m_translate(std::move(translate))
{
    // Without a translator the keys themselves serve as texts, so later calls need no null check.
    if (!m_translate) {
        m_translate = [](const QString& key) { return key; };
    }
}

DesignDocumentController::~DesignDocumentController() = default;

// ---- Loading -------------------------------------------------------------------------------

void DesignDocumentController::load()
{
    // The main layouts are read before the print layouts, so the id repair of the print list
    // already sees the main ids. Each step emits changed() by itself, and the loaded flag is set
    // only after the last one.
    loadDocumentZoom();
    loadMainLayouts();
    loadPrintLayouts();
    loadDesignThemes();
    m_loaded = true;
    Q_EMIT changed();
}

// A value that is missing, not a number or not finite counts as 1.0; anything else is clamped to
// the zoom range.
void DesignDocumentController::loadDocumentZoom()
{
    const auto stored = [this](const QString& key) {
        double value = 1.0;
        if (m_preferences) {
            if (const auto v = m_preferences->value(key)) {
                bool ok = false;
                const double d = v->toDouble(&ok);
                if (ok && std::isfinite(d)) {
                    value = d;
                }
            }
        }
        return clampZoom(value);
    };
    // A zoom set before loading wins over the stored one.
    if (!m_renderZoomChanged) {
        m_renderZoom = stored(kRenderZoomKey);
    }
    if (!m_designZoomChanged) {
        m_designZoom = stored(kDesignZoomKey);
    }
    Q_EMIT changed();
}

void DesignDocumentController::handleLoadFailure(bool isMain, const std::exception& error)
{
    qCCritical(lcDesign).noquote() << "Error reading layouts: " + QString::fromUtf8(error.what());
    if (!m_files) {
        return;
    }
    // The file that failed to load must never be overwritten by the fallback layout.
    if (const auto aside = m_files->setAsideUnreadableFile(isMain)) {
        m_setAsideFiles.append(*aside);
        Q_EMIT layoutFileSetAside(*aside);
    }
}

// The first object with an id keeps it and later ones in the same list get new ids. `seen` holds
// the ids met so far in this list, while `all` also holds the ids of both current lists, so that a
// renewed id clashes with none of them.
void DesignDocumentController::repairDuplicateObjectIds(QList<PageLayout>& layouts) const
{
    QSet<QString> seen;
    QSet<QString> all;
    forEachId(layouts, [&](const QString& id) { all.insert(id); });
    forEachId(m_mainLayouts, [&](const QString& id) { all.insert(id); });
    forEachId(m_printLayouts, [&](const QString& id) { all.insert(id); });
    for (PageLayout& layout : layouts) {
        for (LayoutPage& page : layout.pages) {
            for (DesignObject& object : page.objects) {
                if (seen.contains(object.id)) {
                    const QString renewed = newDesignId([&](const QString& id) { return all.contains(id); });
                    qCWarning(lcDesign).noquote()
                        << "Duplicate design object id" << object.id << "renewed as" << renewed;
                    object.id = renewed;
                    // Keeps the next renewal from drawing the same id.
                    all.insert(renewed);
                }
                seen.insert(object.id);
            }
        }
    }
}

// Reads one list and guarantees that it has at least one layout afterwards, which
// loadPrintLayouts() relies on when it indexes the list.
void DesignDocumentController::loadLayoutList(bool isMain)
{
    QList<PageLayout>& target = isMain ? m_mainLayouts : m_printLayouts;
    try {
        if (m_files) {
            // Loaded and repaired in a local list, so an exception on the way leaves the current
            // layouts as they were.
            QList<PageLayout> layouts = m_files->loadLayouts(isMain);
            repairDuplicateObjectIds(layouts);
            target = std::move(layouts);
        }
    } catch (const std::exception& error) {
        handleLoadFailure(isMain, error);
    }
    if (target.isEmpty()) {
        target.append(newPageLayout(newUniqueId(), QStringLiteral("Default"), m_translate(QStringLiteral("uiPage1")),
            [this](const QString& id) { return isIdTaken(id); }));
    }
}

void DesignDocumentController::loadMainLayouts()
{
    loadLayoutList(true);
    Q_EMIT changed();
}

void DesignDocumentController::loadPrintLayouts()
{
    loadLayoutList(false);
    // The layout index has to be valid first, because the page index is clamped to that layout's
    // page count.
    m_currentPrintLayout = clampIndex(m_currentPrintLayout, static_cast<int>(m_printLayouts.size()));
    m_currentPrintPage
        = clampIndex(m_currentPrintPage, static_cast<int>(m_printLayouts[m_currentPrintLayout].pages.size()));
    Q_EMIT changed();
}

void DesignDocumentController::loadDesignThemes()
{
    QList<DesignTheme> themes;
    QString selectedId;
    if (m_preferences) {
        if (const auto stored = m_preferences->value(QStringLiteral("customThemes"))) {
            for (const QString& text : stored->toStringList()) {
                // Caught per theme, so one unreadable entry does not cost the others.
                try {
                    themes.append(parseDesignTheme(text));
                } catch (const std::exception& error) {
                    qCCritical(lcDesign).noquote() << "Error reading design theme: " + QString::fromUtf8(error.what());
                }
            }
        }
        selectedId = m_preferences->string(QStringLiteral("selectedThemeId")).value_or(QString());
    }
    // The selection below takes the first theme when the stored id matches none, so the list must
    // not be empty.
    if (themes.isEmpty()) {
        themes.append(defaultDesignTheme(m_translate));
    }
    m_designThemes = themes;
    const auto selected
        = std::find_if(themes.cbegin(), themes.cend(), [&](const DesignTheme& t) { return t.id == selectedId; });
    m_selectedTheme = selected != themes.cend() ? *selected : themes.front();
    Q_EMIT changed();
}

// Makes a separate controller in print mode with copies of the print layouts and the source's
// themes; its main layouts stay empty. It is marked as loaded because its content comes from the
// source and not from the files. The file store and the preferences are the source's own.
std::unique_ptr<DesignDocumentController> DesignDocumentController::copyForPrinting(
    const DesignDocumentController& source)
{
    auto copy = std::make_unique<DesignDocumentController>(source.m_files, source.m_preferences, source.m_translate);
    for (const PageLayout& layout : source.m_printLayouts) {
        copy->m_printLayouts.append(copyPageLayout(layout));
    }
    copy->m_currentPrintLayout = 0;
    copy->m_designThemes = source.m_designThemes;
    copy->m_selectedTheme = source.m_selectedTheme;
    copy->m_mode = DesignMode::print;
    copy->m_loaded = true;
    return copy;
}

// Like copyForPrinting(), but it opens at the source's current layout and page instead of the
// first.
std::unique_ptr<DesignDocumentController> DesignDocumentController::copyForPrintLayouts(
    const DesignDocumentController& source)
{
    auto copy = copyForPrinting(source);
    const int count = static_cast<int>(copy->m_printLayouts.size());
    copy->m_currentPrintLayout = clampIndex(source.m_currentPrintLayout, count);
    copy->m_currentPrintPage = count == 0
        ? 0
        : clampIndex(
            source.m_currentPrintPage, static_cast<int>(copy->m_printLayouts[copy->m_currentPrintLayout].pages.size()));
    return copy;
}

// ---- Current layout and page ----------------------------------------------------------------

void DesignDocumentController::setSelectedObjectId(std::optional<QString> id)
{
    if (m_selectedObjectId != id) {
        m_selectedObjectId = std::move(id);
        Q_EMIT changed();
    }
}

void DesignDocumentController::requestCommand(std::optional<DesignCommand> command)
{
    // The rising sequence number makes two requests for the same command different values.
    m_commandRequest.setValue(CommandRequest {command, m_commandRequest.value().sequence + 1});
}

// In display mode the chart supplies the layout and page index; with a null chart there is no
// current layout in that mode.
void DesignDocumentController::setActiveChart(ActiveChartView* chart)
{
    m_activeChart = chart;
    Q_EMIT changed();
}

// Gives -1 when there is no chart or the stored position does not fit the list, so a stale index
// is never used to reach into it.
int DesignDocumentController::currentLayoutIndex() const
{
    if (m_mode == DesignMode::display) {
        if (!m_activeChart) {
            return -1;
        }
        const int index = m_activeChart->layoutIndex();
        return index >= 0 && index < m_mainLayouts.size() ? index : -1;
    }
    return m_currentPrintLayout >= 0 && m_currentPrintLayout < m_printLayouts.size() ? m_currentPrintLayout : -1;
}

int DesignDocumentController::currentPageIndex() const
{
    const PageLayout* layout = currentLayout();
    if (!layout) {
        return -1;
    }
    // The chart is not null here: in display mode currentLayout() gives a layout only when there
    // is one.
    const int index = m_mode == DesignMode::display ? m_activeChart->pageIndex() : m_currentPrintPage;
    return index >= 0 && index < layout->pages.size() ? index : -1;
}

const PageLayout* DesignDocumentController::currentLayout() const
{
    const int index = currentLayoutIndex();
    if (index < 0) {
        return nullptr;
    }
    return m_mode == DesignMode::display ? &m_mainLayouts[index] : &m_printLayouts[index];
}

// The pointer leads into the layout list, so it must not be kept across a change to the layouts or
// pages.
const LayoutPage* DesignDocumentController::currentPage() const
{
    const int index = currentPageIndex();
    return index < 0 ? nullptr : &currentLayout()->pages[index];
}

PageLayout* DesignDocumentController::mutableCurrentLayout()
{
    const int index = currentLayoutIndex();
    return index < 0 ? nullptr : &modeLayouts()[index];
}

LayoutPage* DesignDocumentController::mutableCurrentPage()
{
    const int index = currentPageIndex();
    return index < 0 ? nullptr : &mutableCurrentLayout()->pages[index];
}

// The gate for the object edits: null when there is no current page or the layout is a fixed
// report. They test it before they change anything.
LayoutPage* DesignDocumentController::editablePage()
{
    return isCurrentLayoutEditable() ? mutableCurrentPage() : nullptr;
}

QList<LayoutPage> DesignDocumentController::designObjectPage() const
{
    const PageLayout* layout = currentLayout();
    return layout ? layout->pages : QList<LayoutPage>();
}

QList<DesignObject> DesignDocumentController::designObjectSource() const
{
    const LayoutPage* page = currentPage();
    return page ? page->objects : QList<DesignObject>();
}

// Display mode answers true even without a current layout, so callers must check for the layout or
// page as well.
bool DesignDocumentController::isCurrentLayoutEditable() const
{
    if (m_mode == DesignMode::display) {
        return true;
    }
    const PageLayout* layout = currentLayout();
    return layout && !layout->fixedReport;
}

// Does no checks of its own. The index must fit the current layout, and in display mode a chart
// must be set; callers make sure of both by getting the current layout first.
void DesignDocumentController::setCurrentPageIndex(int index)
{
    if (m_mode == DesignMode::display) {
        m_activeChart->setView(m_activeChart->layoutIndex(), index);
    } else {
        m_currentPrintPage = index;
    }
}

QStringList DesignDocumentController::takeSetAsideLayoutFiles()
{
    // Emptied in the same step, so each file name is handed out once.
    return std::exchange(m_setAsideFiles, {});
}

// Scans both lists whatever the mode, so an id is unique across screen and print layouts.
bool DesignDocumentController::isIdTaken(const QString& id) const
{
    bool taken = false;
    const auto check = [&](const QString& existing) { taken = taken || existing == id; };
    forEachId(m_mainLayouts, check);
    forEachId(m_printLayouts, check);
    return taken;
}

QString DesignDocumentController::newUniqueId() const
{
    return newDesignId([this](const QString& id) { return isIdTaken(id); });
}

// Must run before the object joins a page, or its own id would count as taken and be replaced.
void DesignDocumentController::giveUniqueId(DesignObject& object) const
{
    if (object.id.isEmpty() || isIdTaken(object.id)) {
        object.id = newUniqueId();
    }
}

void DesignDocumentController::fitIfPageKnown(DesignObject& object) const
{
    // Until a page size is known the object keeps its geometry.
    if (m_pageSize) {
        fitObjectToPage(object, *m_pageSize);
    }
}

// ---- Zoom ------------------------------------------------------------------------------------

void DesignDocumentController::setDocumentZoom(bool isDesign, double value)
{
    // NaN would pass through the clamp unchanged, so it is refused here.
    if (!std::isfinite(value)) {
        return;
    }
    const double zoom = clampZoom(value);
    double& current = isDesign ? m_designZoom : m_renderZoom;
    // Compared after clamping: a larger value at maximum zoom neither emits nor saves.
    if (zoom == current) {
        return;
    }
    // The flag set next stops a later loadDocumentZoom() from putting the stored value back.
    current = zoom;
    (isDesign ? m_designZoomChanged : m_renderZoomChanged) = true;
    Q_EMIT changed();
    saveDocumentZoom(isDesign, zoom);
}

void DesignDocumentController::saveDocumentZoom(bool isDesign, double value)
{
    if (!m_preferences) {
        return;
    }
    // A failed save is only logged; the new zoom stays in force in memory.
    try {
        m_preferences->setValue(isDesign ? kDesignZoomKey : kRenderZoomKey, value);
    } catch (const std::exception& error) {
        qCDebug(lcDesign).noquote() << "Unable to save document zoom: " + QString::fromUtf8(error.what());
    }
}

// ---- Layouts ---------------------------------------------------------------------------------

void DesignDocumentController::commit()
{
    commitLayoutChange(m_mode == DesignMode::display);
}

// An index out of range is ignored. Success goes to the layout's first page and commits nothing,
// since the position is not part of the saved layouts.
void DesignDocumentController::selectLayout(int index)
{
    if (m_mode == DesignMode::display) {
        if (!m_activeChart || index < 0 || index >= m_mainLayouts.size()) {
            return;
        }
        m_activeChart->setView(index, 0);
    } else {
        if (index < 0 || index >= m_printLayouts.size()
            || (designEditingActive() && m_printLayouts[index].fixedReport)) {
            return;
        }
        m_currentPrintLayout = index;
        m_currentPrintPage = 0;
    }
    Q_EMIT changed();
}

void DesignDocumentController::addLayout(const QString& name)
{
    if (m_mode == DesignMode::display && !m_activeChart) {
        return;
    }
    QList<PageLayout>& layouts = modeLayouts();
    layouts.append(newPageLayout(newUniqueId(), name, m_translate(QStringLiteral("uiPage1")),
        [this](const QString& id) { return isIdTaken(id); }));
    const int index = static_cast<int>(layouts.size()) - 1;
    // The position moves before the commit, because commit() itself emits changed() while an edit
    // history exists and listeners should already find the new layout.
    if (m_mode == DesignMode::display) {
        m_activeChart->setView(index, 0);
    } else {
        m_currentPrintLayout = index;
        m_currentPrintPage = 0;
    }
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::renameCurrentLayout(const QString& name)
{
    PageLayout* layout = isCurrentLayoutEditable() ? mutableCurrentLayout() : nullptr;
    if (!layout) {
        return;
    }
    layout->name = name;
    commit();
    Q_EMIT changed();
}

bool DesignDocumentController::canRenameCurrentLayout() const
{
    // Both tests are needed, since display mode counts as editable even without a current layout.
    return currentLayoutIndex() >= 0 && isCurrentLayoutEditable();
}

bool DesignDocumentController::canDeleteCurrentLayout() const
{
    if (!canRenameCurrentLayout()) {
        return false;
    }
    if (m_mode == DesignMode::display) {
        return m_mainLayouts.size() >= 2;
    }
    // Fixed reports don't count: with two of them and one editable layout the count is 1, and the
    // deletion is refused.
    const auto editable = std::count_if(
        m_printLayouts.cbegin(), m_printLayouts.cend(), [](const PageLayout& l) { return !l.fixedReport; });
    return editable >= 2;
}

void DesignDocumentController::deleteCurrentLayout()
{
    if (!canDeleteCurrentLayout()) {
        return;
    }
    const int index = currentLayoutIndex();
    if (m_mode == DesignMode::display) {
        m_mainLayouts.removeAt(index);
        // At least one layout is left, because deletion requires two or more, so index 0 is valid.
        m_activeChart->setView(0, 0);
    } else {
        m_printLayouts.removeAt(index);
        // Always finds a layout, since canDeleteCurrentLayout() asked for a second editable one.
        const auto first = std::find_if(
            m_printLayouts.cbegin(), m_printLayouts.cend(), [](const PageLayout& l) { return !l.fixedReport; });
        m_currentPrintLayout = static_cast<int>(first - m_printLayouts.cbegin());
        m_currentPrintPage = 0;
    }
    commit();
    Q_EMIT changed();
}

// ---- Pages -----------------------------------------------------------------------------------

void DesignDocumentController::addPage(const QString& name)
{
    PageLayout* layout = isCurrentLayoutEditable() ? mutableCurrentLayout() : nullptr;
    if (!layout) {
        return;
    }
    layout->pages.append(LayoutPage {newUniqueId(), name, {}});
    setCurrentPageIndex(static_cast<int>(layout->pages.size()) - 1);
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::renamePage(int index, const QString& name)
{
    PageLayout* layout = isCurrentLayoutEditable() ? mutableCurrentLayout() : nullptr;
    if (!layout || index < 0 || index >= layout->pages.size()) {
        return;
    }
    layout->pages[index].name = name;
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::deletePage(int index)
{
    PageLayout* layout = isCurrentLayoutEditable() ? mutableCurrentLayout() : nullptr;
    // The last page cannot be deleted, so a layout keeps at least one.
    if (!layout || index < 0 || index >= layout->pages.size() || layout->pages.size() < 2) {
        return;
    }
    layout->pages.removeAt(index);
    const int last = static_cast<int>(layout->pages.size()) - 1;
    const int current = m_mode == DesignMode::display ? m_activeChart->pageIndex() : m_currentPrintPage;
    // The index changes only when it no longer fits: with three pages and the third one current, a
    // deletion leaves 1 as the last index and the position moves there.
    if (current > last) {
        setCurrentPageIndex(last);
    }
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::selectPage(int index)
{
    // Asks for the current layout and not an editable one, so the pages of a fixed report can be
    // browsed too.
    const PageLayout* layout = currentLayout();
    if (!layout || index < 0 || index >= layout->pages.size()) {
        return;
    }
    setCurrentPageIndex(index);
    Q_EMIT changed();
}

// ---- Objects ---------------------------------------------------------------------------------

void DesignDocumentController::addObject(DesignObject object)
{
    LayoutPage* page = editablePage();
    if (!page) {
        return;
    }
    fitIfPageKnown(object);
    giveUniqueId(object);
    // The id has to be copied before the object is moved into the page.
    m_selectedObjectId = object.id;
    page->objects.append(std::move(object));
    commit();
    Q_EMIT changed();
}

// Replaces the object with the same id on the current page and selects it; an unknown id changes
// nothing and leaves the selection alone.
void DesignDocumentController::replaceObject(DesignObject object)
{
    LayoutPage* page = editablePage();
    if (!page) {
        return;
    }
    fitIfPageKnown(object);
    const auto found = std::find_if(
        page->objects.begin(), page->objects.end(), [&](const DesignObject& o) { return o.id == object.id; });
    if (found == page->objects.end()) {
        return;
    }
    m_selectedObjectId = object.id;
    *found = std::move(object);
    commit();
    Q_EMIT changed();
}

// Replaces several objects under a single commit and keeps the selection. Ids that are not on the
// current page are skipped.
void DesignDocumentController::updateObjects(const QList<DesignObject>& objects)
{
    LayoutPage* page = editablePage();
    if (!page) {
        return;
    }
    // Iterates over copies, because fitting to the page changes the object.
    for (DesignObject object : objects) {
        fitIfPageKnown(object);
        const auto found = std::find_if(
            page->objects.begin(), page->objects.end(), [&](const DesignObject& o) { return o.id == object.id; });
        if (found != page->objects.end()) {
            *found = std::move(object);
        }
    }
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::insertObjects(QList<DesignObject> objects)
{
    LayoutPage* page = editablePage();
    if (!page || objects.isEmpty()) {
        return;
    }
    for (DesignObject& object : objects) {
        fitIfPageKnown(object);
        giveUniqueId(object);
        // Appended one by one, so giveUniqueId() also sees the earlier objects of this batch and
        // renews an id that occurs twice in it.
        page->objects.append(object);
    }
    // The last object inserted ends up selected, which is also the topmost one.
    m_selectedObjectId = objects.back().id;
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::deleteObjects(const QSet<QString>& ids)
{
    LayoutPage* page = editablePage();
    if (!page) {
        return;
    }
    page->objects.removeIf([&](const DesignObject& o) { return ids.contains(o.id); });
    // The selection must not name an object that is gone.
    if (m_selectedObjectId && ids.contains(*m_selectedObjectId)) {
        m_selectedObjectId.reset();
    }
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::deleteSelectedObject()
{
    LayoutPage* page = editablePage();
    if (!page || !m_selectedObjectId) {
        return;
    }
    // A copy, since the optional that holds the id is reset below.
    const QString id = *m_selectedObjectId;
    page->objects.removeIf([&](const DesignObject& o) { return o.id == id; });
    m_selectedObjectId.reset();
    commit();
    Q_EMIT changed();
}

// Moves a set of objects through the stack while they keep their order among themselves.
void DesignDocumentController::reorderObjects(const QSet<QString>& ids, LayerCommand command)
{
    LayoutPage* page = editablePage();
    if (!page) {
        return;
    }
    QList<DesignObject>& list = page->objects;
    const auto moving = [&](const DesignObject& o) { return ids.contains(o.id); };
    // Splits the list in two and joins the parts again: with a, b, c, d and the ids b and d, front
    // gives a, c, b, d and back gives b, d, a, c.
    if (command == LayerCommand::back || command == LayerCommand::front) {
        QList<DesignObject> block;
        QList<DesignObject> rest;
        for (const DesignObject& object : list) {
            (moving(object) ? block : rest).append(object);
        }
        list = command == LayerCommand::back ? block + rest : rest + block;
    } else {
        const bool forward = command == LayerCommand::forward;
        QStringList order;
        for (const DesignObject& object : list) {
            if (moving(object)) {
                order.append(object.id);
            }
        }
        // The object nearest the goal must go first to make room. Moving b and c forward in a, b,
        // c, d swaps c with d, then b with d, giving a, d, b, c; started with b, its neighbour c
        // would block it and the two would be torn apart.
        if (forward) {
            std::reverse(order.begin(), order.end());
        }
        for (const QString& id : order) {
            const auto found
                = std::find_if(list.begin(), list.end(), [&](const DesignObject& o) { return o.id == id; });
            const int j = static_cast<int>(found - list.begin());
            const int o = forward ? j + 1 : j - 1;
            // An object at the end of the list stays, and so does one whose neighbour also moves,
            // so a group that has reached the end keeps its order.
            if (o < 0 || o >= list.size() || moving(list[o])) {
                continue;
            }
            list.swapItemsAt(j, o);
        }
    }
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::moveObjectLayer(const QString& id, LayerCommand command)
{
    LayoutPage* page = editablePage();
    // An object that is unknown or already at its goal causes no commit, and so no extra history
    // entry or file write.
    if (!page || !moveObjectInStack(page->objects, id, command)) {
        return;
    }
    m_selectedObjectId = id;
    commit();
    Q_EMIT changed();
}

void DesignDocumentController::setObjectProperty(const QSet<QString>& ids, const QString& key, const Json& value)
{
    LayoutPage* page = editablePage();
    if (!page) {
        return;
    }
    for (DesignObject& object : page->objects) {
        if (ids.contains(object.id)) {
            object.properties[key.toStdString()] = value;
            // Normalized for the object's type after each change, so the stored properties are the
            // normalized set and not the raw value just written.
            object.properties = normalizeObjectProperties(object.type, object.properties);
        }
    }
    commit();
    Q_EMIT changed();
}

// ---- Design edit -----------------------------------------------------------------------------

void DesignDocumentController::ensureEditHistory()
{
    // The layouts at this moment become the starting point. An existing history is kept, so
    // repeated calls lose no undo steps. From here on, commits are recorded and not written to
    // files.
    if (!m_editHistory) {
        m_editHistory.emplace(layoutSnapshot());
    }
}

// Holds both lists in one text, so undo, redo and revert restore screen and print layouts
// together. Position and selection are not part of it.
QString DesignDocumentController::layoutSnapshot() const
{
    Json snapshot = Json::object();
    snapshot["screen"] = layoutsToJson(m_mainLayouts);
    snapshot["print"] = layoutsToJson(m_printLayouts);
    return QString::fromStdString(jsonCompact(snapshot));
}

void DesignDocumentController::runOnSaveQueue(const std::function<void()>& task)
{
    // Writes are synchronous; a task queued from inside a running one (through a signal) starts
    // only after it, so the files are always written in the order the changes were made.
    if (m_saveRunning) {
        m_saveQueue.push_back(task);
        return;
    }
    m_saveRunning = true;
    const auto drain = [this] {
        while (!m_saveQueue.empty()) {
            // Taken out of the queue before it runs, because the task may add further tasks to the
            // queue.
            const auto next = std::move(m_saveQueue.front());
            m_saveQueue.pop_front();
            try {
                next();
            } catch (const std::exception& error) {
                qCCritical(lcDesign).noquote() << "Error saving layouts: " + QString::fromUtf8(error.what());
            }
        }
        m_saveRunning = false;
    };
    // An exception from the first task reaches the caller, but only after the queued ones have run
    // and the running flag is cleared; otherwise later saves would queue up and never start.
    // Exceptions from queued tasks are only logged, as their callers have already returned.
    try {
        task();
    } catch (...) {
        drain();
        throw;
    }
    drain();
}

// Either records the change in the edit history or writes the changed list to its file, never
// both.
void DesignDocumentController::commitLayoutChange(bool isMain)
{
    if (m_editHistory) {
        m_editHistory->recordSnapshot(layoutSnapshot());
        Q_EMIT changed();
        return;
    }
    if (!m_files) {
        return;
    }
    // Built now and not inside the task, so a write that has to wait still saves the state of this
    // commit.
    const QString text = QString::fromStdString(jsonPretty(layoutsToJson(isMain ? m_mainLayouts : m_printLayouts)));
    // The task holds its own share of the file store, which keeps it alive until a queued write
    // has run.
    const std::shared_ptr<LayoutFiles> files = m_files;
    runOnSaveQueue([files, text, isMain] {
        // Caught inside the task, so a failed write does not reach the edit that caused it; the
        // change stays in memory.
        try {
            isMain ? files->saveMainLayouts(text) : files->savePrintLayouts(text);
        } catch (const std::exception& error) {
            qCCritical(lcDesign).noquote() << "Error saving layouts: " + QString::fromUtf8(error.what());
        }
    });
}

// Replaces both lists, then repairs what refers to them in a fixed order: layout index, page
// index, selection. Throws when the text lacks one of the lists.
void DesignDocumentController::restoreLayoutSnapshot(const QString& snapshot)
{
    const Json decoded = parseJson(snapshot.toUtf8());
    m_mainLayouts = layoutsFromJson(requireKey(decoded, "screen"));
    m_printLayouts = layoutsFromJson(requireKey(decoded, "print"));
    if (m_activeChart && !m_mainLayouts.isEmpty()) {
        // The restored state may have fewer layouts or pages, for example after undoing an added
        // page, so the chart's position is clamped.
        const int layout = clampIndex(m_activeChart->layoutIndex(), static_cast<int>(m_mainLayouts.size()));
        const int page = clampIndex(m_activeChart->pageIndex(), static_cast<int>(m_mainLayouts[layout].pages.size()));
        m_activeChart->setView(layout, page);
    }
    if (!m_printLayouts.isEmpty()) {
        m_currentPrintLayout = clampIndex(m_currentPrintLayout, static_cast<int>(m_printLayouts.size()));
        m_currentPrintPage
            = clampIndex(m_currentPrintPage, static_cast<int>(m_printLayouts[m_currentPrintLayout].pages.size()));
    }
    if (m_selectedObjectId) {
        // Looks at the current page only, so it has to come after the positions are corrected.
        const QList<DesignObject> objects = designObjectSource();
        const bool present = std::any_of(
            objects.cbegin(), objects.cend(), [&](const DesignObject& o) { return o.id == *m_selectedObjectId; });
        if (!present) {
            m_selectedObjectId.reset();
        }
    }
    ++m_revision;
    Q_EMIT changed();
}

void DesignDocumentController::beginEditBatch()
{
    if (m_editHistory) {
        m_editHistory->beginEditBatch();
    }
}

void DesignDocumentController::closeEditBatch()
{
    if (m_editHistory) {
        // Recorded while the batch is still open, so that the last change is in the history before
        // the batch ends.
        m_editHistory->recordSnapshot(layoutSnapshot());
        m_editHistory->endEditBatch();
    }
    Q_EMIT changed();
}

void DesignDocumentController::undoDesignEdit()
{
    if (!m_editHistory) {
        return;
    }
    // There is no snapshot when no step is left, and the layouts then stay untouched.
    if (const auto snapshot = m_editHistory->undo()) {
        restoreLayoutSnapshot(*snapshot);
    }
}

void DesignDocumentController::redoDesignEdit()
{
    if (!m_editHistory) {
        return;
    }
    if (const auto snapshot = m_editHistory->redo()) {
        restoreLayoutSnapshot(*snapshot);
    }
}

void DesignDocumentController::revertDesignEdit()
{
    if (m_editHistory) {
        restoreLayoutSnapshot(m_editHistory->revertToSaved());
    }
}

void DesignDocumentController::saveDesignEdit()
{
    // Refuses to start during another save, also when a signal handler calls it. With no write
    // running, the task below runs at once and is not queued.
    if (!m_editHistory || m_saving || m_saveRunning) {
        return;
    }
    // Takes in changes that have not been recorded yet, so that the current snapshot read below is
    // up to date.
    m_editHistory->recordSnapshot(layoutSnapshot());
    m_editHistory->endEditBatch();
    Q_EMIT changed();
    m_saving = true;
    Q_EMIT changed();
    // The snapshot that is written is the one marked saved: edits made while the write runs stay unsaved.
    const QString saved = m_editHistory->saved();
    const QString written = m_editHistory->current();
    try {
        if (m_files) {
            const std::shared_ptr<LayoutFiles> files = m_files;
            // The task captures local variables by reference, which holds only because it finishes
            // within this call. Both snapshots are passed so that the store can tell which files
            // differ.
            runOnSaveQueue([&] { files->writeChangedLayoutFiles(saved, written); });
        }
    } catch (...) {
        // The history is not marked as saved after a failure, so the edits still count as unsaved
        // and the caller gets the exception.
        m_saving = false;
        Q_EMIT changed();
        throw;
    }
    // Tested again, because a handler of the signals above may have ended the design edit in the
    // meantime.
    if (m_editHistory) {
        m_editHistory->markSaved(written);
    }
    m_saving = false;
    Q_EMIT changed();
}

void DesignDocumentController::endDesignEdit()
{
    // Neither saves nor restores: the layouts stay in memory as last edited, and later commits go
    // straight to the files again. Dropping the page size also ends the fitting of objects to the
    // page.
    m_editHistory.reset();
    m_selectionBounds.setValue(std::nullopt);
    m_selectedObjects.setValue({});
    m_selectedObjectId.reset();
    m_pageSize.reset();
    Q_EMIT changed();
}

// Neither commits nor emits changed(), so both are left to the caller. The page index is kept as
// far as it fits the newly current layout.
void DesignDocumentController::replacePrintLayouts(QList<PageLayout> layouts, int current)
{
    m_printLayouts = std::move(layouts);
    const int count = static_cast<int>(m_printLayouts.size());
    m_currentPrintLayout = count == 0 ? 0 : clampIndex(current, count);
    m_currentPrintPage = count == 0
        ? 0
        : clampIndex(m_currentPrintPage, static_cast<int>(m_printLayouts[m_currentPrintLayout].pages.size()));
}

void DesignDocumentController::setDesignMode(DesignMode mode)
{
    // Switches which list and position the other methods work on; the print position, the chart's
    // view and the selection are left as they are.
    m_mode = mode;
    Q_EMIT changed();
}

} // namespace kelvora
