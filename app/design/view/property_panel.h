#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>

#include "design/design_document_controller.h"
#include "design/design_theme.h"
#include "design/property_panel_model.h"

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace kelvora {

class FileChooser;
class PropertyPanel;

// The searchable pop-up of a choice field, in the window's root overlay over a layer that closes
// it when clicked beside it.
class ChoiceList : public QFrame {
    Q_OBJECT
public:
    ChoiceList(PropertyPanel& panel, QString key, QString label, PropertyChoices choices, Json stored, QWidget* overlay,
        const QRectF& rect, bool below);
    ~ChoiceList() override;

    bool opensBelow() const { return m_below; }
    QLineEdit* searchField() const { return m_search; }
    QListWidget* entries() const { return m_entries; }
    // The choices that the query matches, in their order.
    const PropertyChoices& matches() const { return m_matches; }
    void setQuery(const QString& query);
    // Enter in the search field: the first match; nothing without one.
    void submit();
    void choose(int matchIndex);
    // Hides the list and its layer at once; the list is deleted later.
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMatches();

    PropertyPanel& m_panel;
    QString m_key;
    PropertyChoices m_choices;
    PropertyChoices m_matches;
    Json m_stored;
    bool m_below;
    bool m_dismissed = false;
    QPointer<QWidget> m_layer;
    QLineEdit* m_search;
    QListWidget* m_entries;
    QWidget* m_noMatches;
};

// What the canvas hands a property panel for one selection.
struct PropertyPanelInputs {
    QString identity; // a new identity gives a new panel state
    QString primaryId;
    QList<DesignObject> selection; // never empty; the primary among them
    DesignTheme theme;
    std::function<void(const DesignCommand&)> onCommand;
    std::function<void()> onChanged; // after the panel changed the selected objects
    std::function<void(QPointF)> onMove; // the drag delta of the header
    FileChooser* fileChooser = nullptr; // none: no image file button answers
};

// The floating card beside the selection on the design canvas: the kind's member, chart source,
// charting style, title switch, and for text and image objects their text, font, alignment,
// colours and picture. Every change goes through the controller's guarded property write for the
// selected ids, one recorded change each; nothing is written on a read-only layout.
class PropertyPanel : public QFrame {
    Q_OBJECT
public:
    PropertyPanel(DesignDocumentController& controller, PropertyPanelInputs inputs, QWidget* parent = nullptr);
    ~PropertyPanel() override;

    const QString& identity() const { return m_inputs.identity; }
    const DesignObject& primary() const;
    const QList<DesignObject>& selection() const { return m_inputs.selection; }
    int resetGeneration() const { return m_resetGeneration; }
    // The same panel shown for the selection as it is now (moved, edited elsewhere).
    void setSelection(QString primaryId, QList<DesignObject> selection);

    void setSelectionProperty(const QString& key, const Json& value);
    void resetAppearance();
    void toggleShowTitle();
    void chooseImageFile();
    // What the font family field reports.
    void chooseFontFamily(const QString& family);
    // The colour field's tap: asks the chooser with the field's colour.
    void chooseColor(const QString& key);

    void openChoiceList(const QString& key);
    void closeChoiceList();
    ChoiceList* choiceList() const { return m_choiceList; }

    // The dialog the colour fields open; tests answer in its place. None: cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    static ColorChooser& colorChooser();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Field;
    void rebuild();
    void buildHeader();
    void buildBody();
    void refreshFields();
    void refreshFromController();
    QString structureKey() const;
    QStringList selectedIds() const;
    QColor fieldColor(const QString& key) const;
    Json defaultOf(const QString& key) const;
    PropertyChoices choicesOf(const QString& key) const;
    QString labelOf(const QString& key) const;
    QWidget* makeField(const QString& key);

    DesignDocumentController& m_controller;
    PropertyPanelInputs m_inputs;
    QSet<QString> m_offered;
    int m_resetGeneration = 0;
    QVBoxLayout* m_column;
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    QString m_builtStructure;
    QList<std::shared_ptr<Field>> m_fields;
    QHash<QString, QColor> m_chosenColors;
    QPointer<ChoiceList> m_choiceList;
    std::optional<QPoint> m_dragFrom;
};

} // namespace kelvora
