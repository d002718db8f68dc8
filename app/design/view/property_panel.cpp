/*
 * Lets the user edit the properties of the selected design objects through a panel of fields,
 * command buttons and pop-up choice lists. The panel works on its own copies of the objects: an
 * edit goes to the controller, the copies are read back, the onChanged callback runs, and rebuild
 * brings the controls up to date. Controls are created anew only when structureKey yields a
 * different text; otherwise refreshFields updates the existing ones. An open choice list lies in
 * the window rather than in the panel and hands its pick back through setSelectionProperty.
 */
#include "design/view/property_panel.h"

#include <algorithm>

#include <QColorDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/platform/file_chooser.h"
#include "common/view/material_icon.h"
#include "design/design_commands.h"
#include "design/floating_placement.h"
#include "dialogs/view/font_family_field.h"
#include "drawing/font_service.h"
#include "objects/object_kinds.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QString kObjectType = QStringLiteral("objectType");

QString mixedText()
{
    return translate(QStringLiteral("uiMixed"));
}

// The wide signed type keeps opaque colours positive: 0xFF000000 is stored as 4278190080.
// fieldColor reads the number back by the same route.
Json argbJson(quint32 argb)
{
    return Json(static_cast<std::int64_t>(argb));
}

// Decides whether a key gets a choice button or a text editor. The source key changes sides with
// the stored sourceMode: "asset" gives a list of pictures, while any other mode, or none stored,
// gives a line to type in.
bool isChoiceKey(const QString& key, const DesignObject& primary)
{
    static const QStringList keys = {kObjectType, QStringLiteral("sourceType"), QStringLiteral("planetariumView"),
        QStringLiteral("chartingStyle"), QStringLiteral("containerAlignment"), QStringLiteral("sourceMode"),
        QStringLiteral("imageFit")};
    if (key == QLatin1String("source")) {
        return propertyOrDefault(primary, QStringLiteral("sourceMode"), Json()) == Json("asset");
    }
    return keys.contains(key);
}

// A swatch of the field's colour under its label, the whole field one button.
class ColorSwatch : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Set by refreshFields, which has to call update() afterwards because a plain field does not
    // trigger a repaint.
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The label takes the top 16 pixels and the swatch starts at 18. In the 44-high button
        // that makeField creates, the swatch runs from 18 to 43. The one-pixel inset keeps the
        // outline inside the widget.
        const QRectF swatch = QRectF(rect()).adjusted(1, 18, -1, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(0, 0, width(), 16), Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(colour);
        painter.drawRoundedRect(swatch, 4, 4);
    }
};

} // namespace

// ---- Choice list ------------------------------------------------------------------------------

ChoiceList::ChoiceList(PropertyPanel& panel, QString key, QString label, PropertyChoices choices, Json stored,
    QWidget* overlay, const QRectF& rect, bool below)
    : QFrame(overlay)
    , m_panel(panel)
    , m_key(std::move(key))
    , m_choices(std::move(choices))
    , m_stored(std::move(stored))
    , m_below(below)
    , m_layer(new QWidget(overlay))
    , m_search(new QLineEdit(this))
    , m_entries(new QListWidget(this))
    , m_noMatches(new QLabel(translate(QStringLiteral("uiNoMatches")), this))
{
    setObjectName(QStringLiteral("choiceList"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The layer under the list takes the clicks beside it.
    m_layer->setObjectName(QStringLiteral("choiceListLayer"));
    // The layer covers the whole overlay and is raised before the list is. The raise() at the end
    // of the constructor then puts the list on top, so clicks on it do not reach the layer.
    m_layer->setGeometry(overlay->rect());
    m_layer->installEventFilter(this);
    m_layer->show();
    m_layer->raise();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    m_search->setObjectName(QStringLiteral("choiceListSearch"));
    m_search->setPlaceholderText(translateWithArgs(QStringLiteral("uiSearch0"), {label}));
    m_search->addAction(
        materialIcon(QStringLiteral("search"), palette().color(QPalette::Text), 18), QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);
    column->addWidget(m_search);
    m_entries->setObjectName(QStringLiteral("choiceListEntries"));
    column->addWidget(m_entries, 1);
    static_cast<QLabel*>(m_noMatches)->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noMatches, 1);
    connect(m_search, &QLineEdit::textChanged, this, &ChoiceList::setQuery);
    connect(m_search, &QLineEdit::returnPressed, this, &ChoiceList::submit);
    connect(
        m_entries, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_entries->row(item)); });

    setGeometry(rect.toRect());
    // The signals are connected by now, but nothing has been typed yet, so the first fill has to
    // be called directly. The empty query shows all choices.
    showMatches();
    show();
    raise();
    m_search->setFocus();
}

ChoiceList::~ChoiceList()
{
    // The layer is a child of the overlay, not of the list, so it would stay behind and go on
    // taking clicks if it were not deleted here.
    delete m_layer;
}

// May be called from one of the list's own signal handlers or from its event filter, so the
// deletion is left to the event loop. Until then the list is hidden, and m_dismissed makes choose
// and eventFilter ignore late events.
void ChoiceList::dismiss()
{
    m_dismissed = true;
    if (m_layer) {
        m_layer->hide();
    }
    hide();
    deleteLater();
}

void ChoiceList::setQuery(const QString& query)
{
    // Serves both a caller that sets a new query and the search field's own textChanged signal.
    // For a new query, setText emits that signal, which comes back here with equal texts and shows
    // the matches, so the work is done once.
    if (m_search->text() != query) {
        m_search->setText(query);
        return;
    }
    showMatches();
}

// Row n of the list widget always stands for m_matches[n]; choose depends on that, so both are
// filled together here. The entry equal to the stored value is marked, and none is marked when
// nothing is stored.
void ChoiceList::showMatches()
{
    m_matches = matchingChoices(m_choices, m_search->text());
    m_entries->clear();
    for (const PropertyChoice& choice : m_matches) {
        auto* item = new QListWidgetItem(choice.label, m_entries);
        item->setSelected(!m_stored.is_null() && choice.value == m_stored);
    }
    // Exactly one of the two is visible, and they share the same place in the column.
    m_entries->setVisible(!m_matches.isEmpty());
    m_noMatches->setVisible(m_matches.isEmpty());
}

void ChoiceList::submit()
{
    if (!m_matches.isEmpty()) {
        // Enter takes the first match, whichever entry is marked.
        choose(0);
    }
}

void ChoiceList::choose(int matchIndex)
{
    if (m_dismissed || matchIndex < 0 || matchIndex >= m_matches.size()) {
        return;
    }
    // The value, the key and the panel are copied out before the list is closed, so nothing after
    // that depends on the list being alive. It is closed first because setting the property runs
    // callbacks and may rebuild the controls.
    const Json value = m_matches[matchIndex].value;
    const QString key = m_key;
    PropertyPanel& panel = m_panel;
    panel.closeChoiceList();
    panel.setSelectionProperty(key, value);
}

bool ChoiceList::eventFilter(QObject* watched, QEvent* event)
{
    if (m_dismissed) {
        return QFrame::eventFilter(watched, event);
    }
    // A press beside the list only closes it. Returning true uses the event up, so the same click
    // does not also act on what lies beneath.
    if (watched == m_layer && event->type() == QEvent::MouseButtonPress) {
        m_panel.closeChoiceList();
        return true;
    }
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_panel.closeChoiceList();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// ---- Panel ------------------------------------------------------------------------------------

struct PropertyPanel::Field {
    // The record is held by shared pointer: the editors' handlers capture it, so it stays valid
    // after rebuild clears m_fields, until the old editor is deleted.
    QString key;
    // Names what the editor's content was last loaded for. refreshFields reloads a text or drops a
    // picked colour only when this changes; it starts empty, so a new field is always loaded.
    QString identity;
    QWidget* widget = nullptr;
    QToolButton* button = nullptr; // choices, colours, the title toggle
    QLineEdit* line = nullptr;
    QPlainTextEdit* multiline = nullptr;
    QLabel* label = nullptr;
    FontFamilyField* font = nullptr;
    // When set, typed text must pass numberFieldValue before it is stored.
    bool number = false;
};

PropertyPanel::ColorChooser& PropertyPanel::colorChooser()
{
    // One function object shared by all panels. It is returned by reference, so assigning to it
    // replaces the dialog everywhere. An empty result means that the user cancelled.
    static ColorChooser chooser = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
        QColorDialog dialog(initial, parent);
        dialog.setWindowTitle(translate(QStringLiteral("uiSelectAColor")));
        dialog.setOption(QColorDialog::ShowAlphaChannel);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.selectedColor();
    };
    return chooser;
}

PropertyPanel::PropertyPanel(DesignDocumentController& controller, PropertyPanelInputs inputs, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
    , m_inputs(std::move(inputs))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("propertyPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // A font change closes an open list and refreshes the fields; the controls are recreated only
    // if the structure text differs too.
    connect(&fontService(), &FontService::changed, this, [this] {
        closeChoiceList();
        rebuild();
    });
    // The inputs must hold at least one object, because rebuild reads the primary object, which
    // falls back to the first of the selection.
    rebuild();
}

PropertyPanel::~PropertyPanel()
{
    // The list belongs to the window and keeps a reference to this panel, so it must not stay in
    // use after the panel is gone.
    closeChoiceList();
}

// If the primary id is not in the selection, the first object stands in. The selection must not be
// empty.
const DesignObject& PropertyPanel::primary() const
{
    const auto& selection = m_inputs.selection;
    const auto found = std::find_if(selection.begin(), selection.end(),
        [this](const DesignObject& object) { return object.id == m_inputs.primaryId; });
    return found != selection.end() ? *found : selection.first();
}

void PropertyPanel::setSelection(QString primaryId, QList<DesignObject> selection)
{
    // An empty selection is ignored and the previous one stays, which keeps the precondition of
    // primary().
    if (selection.isEmpty()) {
        return;
    }
    m_inputs.primaryId = std::move(primaryId);
    m_inputs.selection = std::move(selection);
    rebuild();
}

QStringList PropertyPanel::selectedIds() const
{
    QStringList ids;
    for (const DesignObject& object : m_inputs.selection) {
        ids.append(object.id);
    }
    return ids;
}

// Replaces the panel's copies with the objects of the current page that have the same ids. A copy
// whose object is no longer on the page stays as it was, and without a current page nothing
// changes.
void PropertyPanel::refreshFromController()
{
    if (const LayoutPage* page = m_controller.currentPage()) {
        for (DesignObject& shown : m_inputs.selection) {
            for (const DesignObject& object : page->objects) {
                if (object.id == shown.id) {
                    shown = object;
                }
            }
        }
    }
}

// The path taken by single-key edits. The copies are read back before the callback and the rebuild
// run, so both see the new value.
void PropertyPanel::setSelectionProperty(const QString& key, const Json& value)
{
    if (key == QLatin1String("fontFamily") && value.is_string()) {
        const QString family = QString::fromStdString(value.get<std::string>());
        // Only the family to load falls back to Roboto; the name that gets stored is the one
        // passed in.
        fontService().ensureLocalFamily(webFontFamilies().contains(family) ? family : QStringLiteral("Roboto"));
    }
    // The list is kept in a variable because both iterators must come from the same list; two
    // calls of selectedIds would give iterators into two different ones.
    const QStringList ids = selectedIds();
    m_controller.setObjectProperty(QSet<QString>(ids.begin(), ids.end()), key, value);
    refreshFromController();
    if (m_inputs.onChanged) {
        m_inputs.onChanged();
    }
    rebuild();
}

// Resets by removing keys rather than writing defaults, so the values shown afterwards come from
// defaultOf: a text object with a font size of 24 goes back to the size of the theme. All objects
// go to the controller in one call.
void PropertyPanel::resetAppearance()
{
    const QStringList keys = resetAppearanceKeys(m_inputs.selection, primary());
    refreshFromController();
    // Copied after the refresh, so that updateObjects writes back current objects and not ones the
    // panel has held since an earlier edit.
    QList<DesignObject> reset = m_inputs.selection;
    for (DesignObject& object : reset) {
        if (object.properties.is_object()) {
            for (const QString& key : keys) {
                object.properties.erase(key.toStdString());
            }
            object.properties = normalizeObjectProperties(object.type, object.properties);
        }
    }
    m_controller.updateObjects(reset);
    // Text editors keep their content while their identity stays the same. The raised counter
    // changes that identity, so they load the default values.
    ++m_resetGeneration;
    refreshFromController();
    if (m_inputs.onChanged) {
        m_inputs.onChanged();
    }
    rebuild();
}

// Anything but a stored false counts as on, so an object without the key is switched off by the
// first click. In a mixed selection the primary object decides, and every object gets the opposite
// of its state.
void PropertyPanel::toggleShowTitle()
{
    const Json shown = propertyOrDefault(primary(), QStringLiteral("showTitle"), Json(true));
    const bool on = !(shown.is_boolean() && !shown.get<bool>());
    setSelectionProperty(QStringLiteral("showTitle"), Json(!on));
}

void PropertyPanel::chooseImageFile()
{
    if (!m_inputs.fileChooser) {
        return;
    }
    FileChooserRequest request;
    request.title = translate(QStringLiteral("uiChooseFile"));
    request.filters.append({translate(QStringLiteral("uiImage")),
        {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
            QStringLiteral("bmp"), QStringLiteral("webp")},
        {QStringLiteral("public.image")}});
    // The chooser may let other events run while it is open, and one of them may delete the panel.
    // The guard is tested before any member is used again.
    const QPointer<PropertyPanel> alive(this);
    const std::optional<QString> path = m_inputs.fileChooser->openFile(request);
    if (!alive || !path || path->isEmpty() || !QFileInfo::exists(*path)) {
        return;
    }
    // The mode and the path are one change of the selection.
    refreshFromController();
    QList<DesignObject> chosen = m_inputs.selection;
    for (DesignObject& object : chosen) {
        object.properties["sourceMode"] = "file";
        object.properties["source"] = path->toStdString();
    }
    m_controller.updateObjects(chosen);
    // If the mode was already "file", the identity of the source line would not change, and the
    // line would go on showing the old path without this step.
    ++m_resetGeneration;
    refreshFromController();
    if (m_inputs.onChanged) {
        m_inputs.onChanged();
    }
    rebuild();
}

void PropertyPanel::chooseFontFamily(const QString& family)
{
    setSelectionProperty(QStringLiteral("fontFamily"), Json(family.toStdString()));
}

// A colour just picked wins over the stored one. refreshFields removes the pick when the primary
// object or its stored value changes, and from then on the stored number decides: 4278190080
// becomes 0xFF000000, opaque black. A stored value that is not a number gives an invalid colour.
QColor PropertyPanel::fieldColor(const QString& key) const
{
    if (m_chosenColors.contains(key)) {
        return m_chosenColors.value(key);
    }
    const Json stored = propertyOrDefault(primary(), key, defaultOf(key));
    return stored.is_number() ? QColor::fromRgba(static_cast<quint32>(stored.get<std::int64_t>())) : QColor();
}

void PropertyPanel::chooseColor(const QString& key)
{
    const std::optional<QColor> chosen = colorChooser()(fieldColor(key), window());
    if (!chosen) {
        return;
    }
    // Recorded before the property is set, because the refresh inside that call decides whether
    // the entry is kept.
    m_chosenColors.insert(key, *chosen);
    setSelectionProperty(key, argbJson(chosen->rgba()));
}

// The value a field shows when the object stores none; it is not written to the object.
// refreshFields also uses it to judge whether a selection is mixed, so each result needs the JSON
// type in which the key is stored. An unknown key gives null.
Json PropertyPanel::defaultOf(const QString& key) const
{
    const DesignObject& p = primary();
    if (key == kObjectType) {
        const DesignObjectKindInfo* kind = designObjectKind(p.type);
        // A kind that is unknown or has no members gives null, which matches no entry of a choice
        // list.
        return kind && kind->memberCount > 0 ? Json(kind->defaultMember) : Json();
    }
    if (key == QLatin1String("sourceType")) {
        return Json(0);
    }
    if (key == QLatin1String("planetariumView")) {
        return Json("horizon");
    }
    if (key == QLatin1String("chartingStyle")) {
        // An index into the charting style choices, not a count.
        return Json(2);
    }
    if (key == QLatin1String("showTitle")) {
        return Json(true);
    }
    if (key == QLatin1String("text")) {
        return Json(translate(QStringLiteral("uiDefaultText")).toStdString());
    }
    if (key == QLatin1String("fontFamily")) {
        return Json(m_inputs.theme.fontFamily.toStdString());
    }
    if (key == QLatin1String("fontSize")) {
        return Json(m_inputs.theme.fontSize);
    }
    if (key == QLatin1String("containerAlignment")) {
        return Json("center");
    }
    if (key == QLatin1String("color")) {
        return argbJson(m_inputs.theme.textColor);
    }
    if (key == QLatin1String("backgroundColor")) {
        return argbJson(m_inputs.theme.backgroundColor);
    }
    if (key == QLatin1String("sourceMode")) {
        return Json("url");
    }
    if (key == QLatin1String("source")) {
        // Follows the form of the control: the first sample picture for the asset list, an empty
        // text for the line.
        return isChoiceKey(key, p) ? Json("assets/images/sample1.png") : Json("");
    }
    if (key == QLatin1String("imageFit")) {
        return Json("cover");
    }
    return Json();
}

PropertyChoices PropertyPanel::choicesOf(const QString& key) const
{
    const DesignObject& p = primary();
    const DesignTranslator tr = [](const QString& k) { return translate(k); };
    if (key == kObjectType) {
        QStringList names;
        // For an unknown kind the names stay empty, and so does the choice list. Otherwise they
        // are gathered in index order, because objectTypeChoices stores the position.
        if (const DesignObjectKindInfo* kind = designObjectKind(p.type)) {
            for (int i = 0; i < kind->memberCount; ++i) {
                names.append(objectMemberName(p.type, i));
            }
        }
        return objectTypeChoices(p.type, names, tr);
    }
    if (key == QLatin1String("sourceType")) {
        return sourceTypeChoices(tr);
    }
    if (key == QLatin1String("planetariumView")) {
        return planetariumViewChoices(tr);
    }
    if (key == QLatin1String("chartingStyle")) {
        return chartingStyleChoices(tr);
    }
    if (key == QLatin1String("containerAlignment")) {
        return alignmentChoices(tr);
    }
    if (key == QLatin1String("sourceMode")) {
        return sourceModeChoices(tr);
    }
    if (key == QLatin1String("source")) {
        return assetSourceChoices(p);
    }
    if (key == QLatin1String("imageFit")) {
        return imageFitChoices(tr);
    }
    return {};
}

// A key without an entry in the table is used as its own translation key. The label of source
// changes together with its control, by the same isChoiceKey test.
QString PropertyPanel::labelOf(const QString& key) const
{
    static const QHash<QString, QString> keys = {{QStringLiteral("sourceType"), QStringLiteral("uiSource")},
        {QStringLiteral("planetariumView"), QStringLiteral("miscView")},
        {QStringLiteral("chartingStyle"), QStringLiteral("uiChartingStyle")},
        {QStringLiteral("text"), QStringLiteral("uiText")}, {QStringLiteral("fontFamily"), QStringLiteral("uiFont")},
        {QStringLiteral("fontSize"), QStringLiteral("uiFontSize")},
        {QStringLiteral("containerAlignment"), QStringLiteral("uiAlignment")},
        {QStringLiteral("color"), QStringLiteral("uiTextColor")},
        {QStringLiteral("sourceMode"), QStringLiteral("uiSource")},
        {QStringLiteral("imageFit"), QStringLiteral("uiImageFit")}};
    if (key == kObjectType) {
        return translate(objectTypeLabelKey(primary().type));
    }
    if (key == QLatin1String("backgroundColor")) {
        return QStringLiteral("Background");
    }
    if (key == QLatin1String("source")) {
        return translate(isChoiceKey(key, primary()) ? QStringLiteral("uiAsset") : QStringLiteral("uiImageSource"));
    }
    return translate(keys.value(key, key));
}

// Joins everything that decides which controls exist and how the header is built. A new condition
// in buildHeader or buildBody has to be added here too, or the old controls stay when it changes.
// For one image object the text starts with
// "ImageWidget;chartingStyle,imageFit,source,sourceMode;1".
QString PropertyPanel::structureKey() const
{
    const DesignObject& p = primary();
    QStringList offered(m_offered.begin(), m_offered.end());
    // A set has no fixed order; without sorting, equal sets could give different texts and cause
    // needless rebuilding.
    offered.sort();
    QStringList parts = {p.type, offered.join(QLatin1Char(',')), QString::number(m_inputs.selection.size()),
        QString::number(canDistribute(m_inputs.selection, true)),
        QString::number(canDistribute(m_inputs.selection, false)),
        QString::number(isChoiceKey(QStringLiteral("source"), p))};
    // buildBody shows planetariumView only for member 0, and a missing member counts as 0 in both
    // places.
    const Json member = propertyOrDefault(p, kObjectType, Json(0));
    parts.append(QString::number(member == Json(0)));
    if (p.type == QLatin1String("TextWidget")) {
        parts.append(QString::number(width())); // its controls wrap at the width
    }
    return parts.join(QLatin1Char(';'));
}

void PropertyPanel::rebuild()
{
    // Has to come first: structureKey and buildBody both read m_offered.
    m_offered = offeredProperties(m_inputs.selection);
    const QString structure = structureKey();
    // With an unchanged structure the widgets stay, so the field being typed in keeps its focus
    // and cursor.
    if (structure != m_builtStructure) {
        m_builtStructure = structure;
        // The records point to widgets that are about to go, so they are dropped before
        // refreshFields can run over them.
        m_fields.clear();
        // A control may be the sender of the change that rebuilds the panel.
        for (QWidget* old : {m_header, m_body}) {
            if (old) {
                m_column->removeWidget(old);
                old->hide();
                old->deleteLater();
            }
        }
        buildHeader();
        buildBody();
    }
    refreshFields();
}

// Builds the drag handle with the title, the row of command buttons and the reset button. Commands
// go out through the onCommand callback, while the reset is handled by the panel itself.
void PropertyPanel::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("propertyPanelHeader"));
    m_header->setFixedHeight(36);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    const QColor ink = palette().color(QPalette::WindowText);

    auto* handle = new QWidget(m_header);
    // mousePressEvent finds the handle by this name, so the two have to stay equal.
    handle->setObjectName(QStringLiteral("propertyPanelDragHandle"));
    handle->setCursor(Qt::OpenHandCursor);
    // Lets a press pass through to the panel, which does the dragging in its own mouse handlers.
    handle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* handleRow = new QHBoxLayout(handle);
    handleRow->setContentsMargins(0, 0, 0, 0);
    auto* grip = new QLabel(handle);
    grip->setPixmap(materialIcon(QStringLiteral("drag_indicator"), ink, 20).pixmap(20, 20));
    handleRow->addWidget(grip);
    auto* title = new QLabel(handle);
    title->setObjectName(QStringLiteral("propertyPanelTitle"));
    const DesignObjectKindInfo* kind = designObjectKind(primary().type);
    // One object shows the label of its kind, or the registry's label if the kind is not a known
    // design kind. Several objects show their number.
    title->setText(m_inputs.selection.size() == 1
            ? (kind ? translate(QString::fromLatin1(kind->labelKey))
                    : objectKindLabel(objectKindRegistry(), primary().type, {}))
            : translateWithArgs(QStringLiteral("ui0Objects"), {int(m_inputs.selection.size())}));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    handleRow->addWidget(title);
    row->addWidget(handle);

    // Has no parent until setWidget hands it to the scroll area, which owns it from then on.
    auto* commands = new QWidget;
    auto* commandRow = new QHBoxLayout(commands);
    commandRow->setContentsMargins(0, 0, 0, 0);
    commandRow->setSpacing(2);
    const bool several = m_inputs.selection.size() >= 2;
    for (const CommandMenuEntry& entry : commandMenuEntries()) {
        // Align commands are left out for a single object. The selection size is part of
        // structureKey, so they appear once a second object is selected.
        if (isAlignCommand(entry.command) && !several) {
            continue;
        }
        auto* button = new QToolButton(commands);
        button->setObjectName(QStringLiteral("panelCommand-") + QString::fromLatin1(entry.labelKey));
        button->setFixedSize(30, 30);
        button->setAutoRaise(true);
        button->setIcon(materialIcon(QString::fromLatin1(entry.icon), ink, 18));
        QString tip = translate(QString::fromLatin1(entry.labelKey));
        if (const auto* edit = std::get_if<EditCommand>(&entry.command)) {
            tip += QStringLiteral(" (") + translate(commandShortcutLabels(*edit)) + QLatin1Char(')');
        }
        button->setToolTip(tip);
        if (const auto* align = std::get_if<AlignCommand>(&entry.command)) {
            if (*align == AlignCommand::horizontal || *align == AlignCommand::vertical) {
                button->setEnabled(canDistribute(m_inputs.selection, *align == AlignCommand::horizontal));
            }
        }
        // The click handler takes its own copy, because the loop's reference does not outlive the
        // loop.
        const DesignCommand command = entry.command;
        connect(button, &QToolButton::clicked, this, [this, command] {
            if (m_inputs.onCommand) {
                m_inputs.onCommand(command);
            }
        });
        commandRow->addWidget(button);
    }
    auto* scroll = new QScrollArea(m_header);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows scroll sideways by wheel and drag; a bar would not fit the 36-high header.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(commands);
    scroll->setWidgetResizable(true);
    row->addWidget(scroll, 1);

    auto* reset = new QToolButton(m_header);
    reset->setObjectName(QStringLiteral("panelReset"));
    reset->setFixedSize(30, 30);
    reset->setAutoRaise(true);
    reset->setIcon(materialIcon(QStringLiteral("restart_alt"), ink, 18));
    reset->setToolTip(translate(QStringLiteral("uiResetAppearance")));
    connect(reset, &QToolButton::clicked, this, &PropertyPanel::resetAppearance);
    row->addWidget(reset);
    m_column->insertWidget(0, m_header);
}

// Creates the box for one key and the record that refreshFields uses to fill it. Which pointers of
// the record are set tells refreshFields the kind of editor, so a new kind needs a branch in both
// methods. The box has no parent yet; buildBody puts it into a layout.
QWidget* PropertyPanel::makeField(const QString& key)
{
    auto field = std::make_shared<Field>();
    field->key = key;
    m_fields.append(field);
    const DesignObject& p = primary();
    const QString label = labelOf(key);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("propertyField-") + key);
    field->widget = box;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    if (key == QLatin1String("showTitle")) {
        box->setFixedWidth(120);
        field->button = new QToolButton(box);
        field->button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(field->button, &QToolButton::clicked, this, &PropertyPanel::toggleShowTitle);
        column->addStretch();
        column->addWidget(field->button);
        return box;
    }
    if (key == QLatin1String("color") || key == QLatin1String("backgroundColor")) {
        box->setFixedWidth(120);
        // refreshFields casts the button of the two colour keys back to this type without a check.
        auto* swatch = new ColorSwatch(box);
        swatch->setFixedHeight(44);
        swatch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        field->button = swatch;
        connect(swatch, &QToolButton::clicked, this, [this, key] { chooseColor(key); });
        column->addWidget(swatch);
        return box;
    }
    if (key == QLatin1String("fontFamily")) {
        box->setFixedWidth(170);
        field->font = new FontFamilyField(
            label, m_inputs.theme.fontFamily, [this](const QString& family) { chooseFontFamily(family); }, box);
        column->addWidget(field->font);
        return box;
    }
    field->label = new QLabel(label, box);
    column->addWidget(field->label);
    if (isChoiceKey(key, p)) {
        // A fixed width also sets the minimum width, which buildBody reads when it wraps the
        // controls of a text object.
        box->setFixedWidth(key == kObjectType ? 230 : 170);
        field->button = new QToolButton(box);
        field->button->setObjectName(QStringLiteral("choiceButton"));
        field->button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        field->button->setArrowType(Qt::DownArrow);
        field->button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(field->button, &QToolButton::clicked, this, [this, key] { openChoiceList(key); });
        column->addWidget(field->button);
        return box;
    }
    field->number = key == QLatin1String("fontSize");
    box->setFixedWidth(field->number ? 90 : 180);
    if (key == QLatin1String("text")) {
        field->multiline = new QPlainTextEdit(box);
        // Room for two lines of text: with a line spacing of 16 this is 16 * 2 + 12 = 44 pixels.
        field->multiline->setFixedHeight(field->multiline->fontMetrics().lineSpacing() * 2 + 12);
        // textChanged also fires when the program sets the text, so refreshFields has to block it
        // while loading. The single-line editor below uses textEdited, which only the user's
        // typing emits.
        connect(field->multiline, &QPlainTextEdit::textChanged, this,
            [this, field] { setSelectionProperty(field->key, Json(field->multiline->toPlainText().toStdString())); });
        column->addWidget(field->multiline);
    } else {
        field->line = new QLineEdit(box);
        if (field->number) {
            field->line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        connect(field->line, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            // A number text that does not parse stores nothing: clearing the field on the way from
            // 12 to 14 leaves 12 stored until the next valid text.
            if (!field->number) {
                setSelectionProperty(field->key, Json(text.toStdString()));
            } else if (const auto value = numberFieldValue(text, field->key)) {
                setSelectionProperty(field->key, Json(*value));
            }
        });
        column->addWidget(field->line);
    }
    return box;
}

// The keys are gathered in display order from the kind of the primary object, then cut down to
// what the whole selection offers. With a TextWidget as primary and an ImageWidget beside it, only
// chartingStyle remains.
void PropertyPanel::buildBody()
{
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("propertyPanelBody"));
    const DesignObject& p = primary();
    const bool isText = p.type == QLatin1String("TextWidget");
    QStringList keys;
    if (designObjectKind(p.type) && designObjectKind(p.type)->memberCount > 0) {
        keys.append(kObjectType);
    }
    if (p.type == QLatin1String("NadiWidget") || p.type == QLatin1String("KPObjectWidget")
        || p.type == QLatin1String("CuspalLinksObjectWidget")) {
        keys.append(QStringLiteral("sourceType"));
    }
    if (p.type == QLatin1String("MiscObjectsWidget") && propertyOrDefault(p, kObjectType, Json(0)) == Json(0)) {
        keys.append(QStringLiteral("planetariumView"));
    }
    keys.append({QStringLiteral("chartingStyle"), QStringLiteral("showTitle")});
    if (isText) {
        keys.append(QStringLiteral("text"));
    }
    // The string kinds do not offer fontFamily and fontSize, so of these three only
    // containerAlignment passes the filter below for them.
    if (isText || p.type.endsWith(QLatin1String("StringWidget"))) {
        keys.append({QStringLiteral("fontFamily"), QStringLiteral("fontSize"), QStringLiteral("containerAlignment")});
    }
    if (isText) {
        keys.append({QStringLiteral("color"), QStringLiteral("backgroundColor")});
    }
    if (p.type == QLatin1String("ImageWidget")) {
        keys.append({QStringLiteral("sourceMode"), QStringLiteral("source"), QStringLiteral("imageFit")});
    }

    QList<QWidget*> controls;
    for (const QString& key : keys) {
        if (isPropertyOffered(m_offered, key, p)) {
            controls.append(makeField(key));
        }
    }
    // The button has no field record, so refreshFields does not touch it. It is there in every
    // source mode, because choosing a file switches the mode to "file".
    if (p.type == QLatin1String("ImageWidget") && isPropertyOffered(m_offered, QStringLiteral("source"), p)) {
        auto* file
            = new QPushButton(materialIcon(QStringLiteral("folder_open"), palette().color(QPalette::ButtonText), 18),
                translate(QStringLiteral("uiChooseFile")));
        file->setObjectName(QStringLiteral("propertyChooseFile"));
        connect(file, &QPushButton::clicked, this, &PropertyPanel::chooseImageFile);
        controls.append(file);
    }

    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(12, 4, 12, 10);
    column->setSpacing(16);
    if (isText) {
        // The controls wrap at the panel's width, as the canvas sized the panel for them.
        const double available = std::max(width() - 24.0, 180.0);
        QHBoxLayout* line = nullptr;
        // The width taken on the current line, gaps included. The lower bound of 180 for a line
        // equals the width of the text box, the widest control a text object has.
        double used = 0;
        for (QWidget* control : controls) {
            const double w = control->minimumWidth() > 0 ? control->minimumWidth() : control->sizeHint().width();
            // At a panel width of 404, a line holds 380. The style (170) and the text (180) need
            // 170 + 12 + 180 = 362 and share the first line. Font and size take 272 on the second;
            // the alignment would make that 454, so it starts the third with the text colour, and
            // the background goes to a fourth.
            if (!line || (used > 0 && used + 12 + w > available)) {
                line = new QHBoxLayout;
                line->setSpacing(12);
                column->addLayout(line);
                used = 0;
            }
            used += w + (used > 0 ? 12 : 0);
            line->addWidget(control);
        }
        if (line) {
            line->addStretch();
        }
    } else {
        // Other kinds keep their controls in a single row that can scroll sideways, so the width
        // does not affect their structure.
        auto* strip = new QWidget;
        auto* line = new QHBoxLayout(strip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        for (QWidget* control : controls) {
            line->addWidget(control);
        }
        line->addStretch();
        auto* scroll = new QScrollArea(m_body);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setWidget(strip);
        column->addWidget(scroll);
    }
    column->addStretch();
    m_column->addWidget(m_body, 1);
}

// Brings the existing controls in line with the primary object and shows where the selection
// differs. The branches follow the kinds that makeField creates, and the order matters: the title
// and colour fields also have a button, so they must be handled before the last branch.
void PropertyPanel::refreshFields()
{
    const DesignObject& p = primary();
    const auto& selection = m_inputs.selection;
    for (const auto& field : m_fields) {
        const QString& key = field->key;
        const Json fallback = defaultOf(key);
        // Null stands for "not stored" here, which choiceLabelOf skips in favour of the fallback.
        const Json stored = propertyOrDefault(p, key, Json());
        const bool mixed = isPropertyMixed(selection, p, key, fallback);
        if (key == QLatin1String("showTitle")) {
            const Json shown = propertyOrDefault(p, key, Json(true));
            // The same rule as in toggleShowTitle; if the two differed, a click could leave the
            // shown state as it is.
            const bool on = !(shown.is_boolean() && !shown.get<bool>());
            field->button->setText(translate(mixed ? QStringLiteral("uiTitleMixed")
                    : on                           ? QStringLiteral("uiTitleOn")
                                                   : QStringLiteral("uiTitleOff")));
        } else if (field->font) {
            const Json family = propertyOrDefault(p, key, fallback);
            field->font->setFamily(mixed ? mixedText() : propertyValueText(family));
        } else if (key == QLatin1String("color") || key == QLatin1String("backgroundColor")) {
            // Includes the stored value, so a picked colour is dropped as soon as the stored one
            // differs from that of the last refresh.
            const QString identity = p.id + QLatin1Char('-') + key + QLatin1Char('-') + propertyValueText(stored);
            if (identity != field->identity) {
                field->identity = identity;
                m_chosenColors.remove(key);
            }
            auto* swatch = static_cast<ColorSwatch*>(field->button);
            swatch->setText(mixed ? translateWithArgs(QStringLiteral("ui0Mixed"), {labelOf(key)}) : labelOf(key));
            swatch->colour = fieldColor(key);
            swatch->update();
        } else if (field->line || field->multiline) {
            // Leaves out the value on purpose. Each typed character ends up here again, and
            // reloading would turn a typed "18" into "18.0" and move the cursor. A change that has
            // to appear in the editor without a new primary object must therefore raise
            // m_resetGeneration.
            QString identity = p.id + QLatin1Char('-') + key;
            if (m_resetGeneration != 0) {
                identity += QLatin1Char('-') + QString::number(m_resetGeneration);
            }
            // Switching the mode reloads the line. For an object with the id a1 the identity goes
            // from "a1-source-url" to "a1-source-file", or to "a1-source-2-file" once the counter
            // stands at 2.
            if (key == QLatin1String("source")) {
                identity
                    += QLatin1Char('-') + propertyValueText(propertyOrDefault(p, QStringLiteral("sourceMode"), Json()));
            }
            if (identity != field->identity) {
                field->identity = identity;
                // A mixed selection leaves the editor empty with a hint, so that no single
                // object's value looks like the shared one.
                const QString initial = mixed ? QString() : propertyValueText(propertyOrDefault(p, key, fallback));
                if (field->line) {
                    field->line->setText(initial);
                } else {
                    // Without the blocker, loading the text would be stored in every selected
                    // object as if the user had typed it.
                    const QSignalBlocker quiet(field->multiline);
                    field->multiline->setPlainText(initial);
                }
            }
            const QString hint = mixed ? mixedText() : QString();
            if (field->line) {
                field->line->setPlaceholderText(hint);
            } else {
                field->multiline->setPlaceholderText(hint);
            }
        } else if (field->button) {
            field->button->setText(mixed ? mixedText() : choiceLabelOf(choicesOf(key), stored, fallback));
        }
    }
}

// Opens the list over the whole window, so it can reach beyond the panel; the positions are
// therefore converted to window coordinates before placement. A list that is already open is
// closed first, which leaves at most one. Without a field for the key, nothing opens.
void PropertyPanel::openChoiceList(const QString& key)
{
    closeChoiceList();
    QWidget* overlay = window();
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f->key == key; });
    if (found == m_fields.end()) {
        return;
    }
    const PropertyChoices choices = choicesOf(key);
    const QRectF panelRect(mapTo(overlay, QPoint(0, 0)), size());
    const double fieldLeft = (*found)->widget->mapTo(overlay, QPoint(0, 0)).x();
    const ChoiceListPlacement placement = placeChoiceList(panelRect, fieldLeft, overlay->size(), int(choices.size()));
    // Null is passed when nothing is stored, so the list marks no entry as current even though the
    // button shows the default.
    m_choiceList = new ChoiceList(*this, key, labelOf(key), choices, propertyOrDefault(primary(), key, Json()), overlay,
        placement.rect, placement.below);
}

void PropertyPanel::closeChoiceList()
{
    if (m_choiceList) {
        m_choiceList->dismiss();
        // dismiss only schedules the deletion, so the pointer is cleared at once. Further calls
        // then do nothing.
        m_choiceList = nullptr;
    }
}

void PropertyPanel::mousePressEvent(QMouseEvent* event)
{
    if (m_header && event->button() == Qt::LeftButton) {
        if (const QWidget* handle = m_header->findChild<QWidget*>(QStringLiteral("propertyPanelDragHandle"))) {
            // The handle lies inside the header, so its rectangle is converted to panel
            // coordinates, in which the event position is given.
            if (QRect(handle->mapTo(this, QPoint(0, 0)), handle->size()).contains(event->position().toPoint())) {
                // Global coordinates are needed because onMove may shift the panel under the
                // cursor, which would distort positions measured within the panel.
                m_dragFrom = event->globalPosition().toPoint();
                return;
            }
        }
    }
    QFrame::mousePressEvent(event);
}

void PropertyPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom) {
        const QPoint now = event->globalPosition().toPoint();
        const QPointF delta = now - *m_dragFrom;
        // Moves the start point along, so each call reports only the latest step: from (100, 50)
        // to (108, 47) gives (8, -3), and the next move is measured from there.
        m_dragFrom = now;
        if (m_inputs.onMove) {
            m_inputs.onMove(delta);
        }
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void PropertyPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The controls of a text object wrap at the width, which is part of their structure key. For
    // the other kinds a new width by itself only refreshes the fields.
    rebuild();
}

void PropertyPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing any button ends the drag.
    m_dragFrom.reset();
    QFrame::mouseReleaseEvent(event);
}

} // namespace kelvora
