#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "common/key_translator.h"
#include "design/page_layout.h"
#include "printing/print_bundle_store.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvora {

class DesignDocumentController;

// The editor as the chooser opens it: the bundle to edit (none for a new one), the list for the
// name check and the print layouts; gives the edited bundle or none when cancelled.
using PrintBundleEdit = std::function<std::optional<PrintBundle>(
    const std::optional<PrintBundle>& bundle, const QList<PrintBundle>& bundles, const QList<PageLayout>& layouts)>;

struct PrintBundleChooserParts {
    PrintBundleStoreParts store;
    PrintBundleEdit edit; // none: the editor dialog
    std::function<bool(const PrintBundle&)> confirmDelete; // none: the delete question
    KeyTranslator translate; // none: the process-wide translation
};

// The bundle choice at the head of the bundle print dialog: a drop-down of the saved bundles, new,
// edit and delete, and a warning when the chosen bundle names a layout that is gone. Every create,
// edit and delete saves the whole list; a failed save keeps the list and the choice as they were.
class PrintBundleChooser : public QWidget {
    Q_OBJECT
public:
    // `printCopy` (not owned) gives the print layouts; it outlives the chooser's use of it.
    PrintBundleChooser(
        const DesignDocumentController& printCopy, PrintBundleChooserParts parts, QWidget* parent = nullptr);

    void reloadPrintBundles();
    // Loading again after a failure: the progress shows, then the file is read.
    void retryLoad();
    void saveBundlesAndSelect(const QList<PrintBundle>& bundles, const std::optional<QString>& id);
    void editPrintBundle(const std::optional<PrintBundle>& bundle);
    void deletePrintBundle(const PrintBundle& bundle);
    void selectBundle(const std::optional<QString>& id);
    // While a save runs here or the preview panel produces output, nothing can be chosen.
    void setBusy(bool busy);

    const QList<PrintBundle>& bundles() const { return m_bundles; }
    const std::optional<QString>& selectedId() const { return m_selectedId; }
    const PrintBundle* selectedBundle() const;
    bool loading() const { return m_loading; }
    bool isBusy() const { return m_busy || m_saving; }
    const QString& errorText() const { return m_errorText; }
    // The print copy's indexes of the chosen bundle's layouts, in bundle order, missing ones left out.
    std::vector<int> layoutIndexes() const;
    // A bundle is chosen, it names layouts and all of them exist.
    bool ready() const;
    bool needsRepair() const;
    // The chosen bundle's stored form, or "empty": a change gives the preview a fresh state.
    QString panelKey() const;

    QString text(const QString& key) const;

    QComboBox* selection() const { return m_selection; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }
    QLabel* repairLine() const { return m_repair; }

Q_SIGNALS:
    // The list, the choice, loading or the error changed.
    void stateChanged();

private:
    void refresh();

    const DesignDocumentController& m_copy;
    PrintBundleChooserParts m_parts;
    QList<PrintBundle> m_bundles;
    std::optional<QString> m_selectedId;
    bool m_loading = true;
    bool m_busy = false;
    bool m_saving = false;
    QString m_errorText;
    QComboBox* m_selection;
    QPushButton* m_new;
    QPushButton* m_edit;
    QToolButton* m_delete;
    QLabel* m_repair;
};

// The bundle print dialog while the bundles load (a progress indicator) or after the load failed
// ("printBundleLoadFailed" with Retry and Close); 500 by 200. It accepts once the bundles are there.
class PrintBundleLoadPanel : public QDialog {
    Q_OBJECT
public:
    explicit PrintBundleLoadPanel(PrintBundleChooser& chooser, QWidget* parent = nullptr);

    void retry();
    QString message() const;
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* closeButton() const { return m_close; }

private:
    void follow();

    QPointer<PrintBundleChooser> m_chooser;
    QStackedWidget* m_pages;
    QLabel* m_message;
    QPushButton* m_retry;
    QPushButton* m_close;
};

} // namespace kelvora
