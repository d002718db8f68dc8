#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

#include "objects/object_kinds.h"

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace kelvora {

class DesignDocumentController;
class DesignPageArea;
class DesignPrompts;
class FileChooser;

struct PrintDesignerParts {
    const ObjectKindRegistry* registry = nullptr; // none: `objectKindRegistry()`
    ObjectBuildContext context;
    FileChooser* fileChooser = nullptr;
    std::shared_ptr<DesignPrompts> prompts; // save or discard, save failed; none: the Qt dialogs
    // The name dialog: the trimmed name, or none when cancelled; none: the Qt dialog.
    std::function<std::optional<QString>(const QString& titleKey, const QString& initial)> askName;
};

// The dialog in which the print layouts are edited on an A4 page. It works on a working copy of
// the document's print layouts; they reach the document only through Update or on exit, which
// asks to save or discard unsaved changes first.
class PrintLayoutDesigner : public QDialog {
    Q_OBJECT
public:
    static constexpr double kPageWidth = 1240;
    static constexpr double kPageHeight = 1754;
    static constexpr double kSideMargin = 74.99047619047619;

    PrintLayoutDesigner(DesignDocumentController& document, PrintDesignerParts parts, QWidget* parent = nullptr);
    ~PrintLayoutDesigner() override;

    DesignDocumentController& workingController() const { return *m_working; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* bundlePrintButton() const { return m_print; }
    QPushButton* layoutPrintButton() const { return m_printLayouts; }
    QComboBox* layoutChooser() const { return m_layouts; }
    QToolButton* deleteLayoutButton() const { return m_deleteLayout; }
    QToolButton* deletePageButton() const { return m_deletePage; }
    DesignPageArea* pageArea() const { return m_area; }
    bool exitRunning() const { return m_exitRunning; }

    // Saves the working copy and, when nothing is left unsaved, hands it to the document.
    bool savePrintDesignMode();
    // The document's print layouts become copies of the working ones.
    void commitPrintLayouts();
    // Asks to save or discard, hands the layouts over and closes; a second request while one
    // runs is ignored.
    void exitPrintDesignMode();
    // Asks for a name and runs `action` with it trimmed, unless it is blank or the mode closed.
    void promptPrintDesignName(
        const QString& titleKey, const QString& initial, const std::function<void(const QString&)>& action);
    void rebuild();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPageChips();

    DesignDocumentController& m_document;
    PrintDesignerParts m_parts;
    std::unique_ptr<DesignDocumentController> m_working;
    bool m_previousEditing = false;
    bool m_mayClose = false;
    bool m_exitRunning = false;
    QPushButton* m_update = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_printLayouts = nullptr;
    QComboBox* m_layouts = nullptr;
    QToolButton* m_deleteLayout = nullptr;
    QToolButton* m_deletePage = nullptr;
    QHBoxLayout* m_chips = nullptr;
    DesignPageArea* m_area = nullptr;
};

} // namespace kelvora
