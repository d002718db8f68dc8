/*
 * Runs the bundle print: a chooser working on a print copy of the design decides which layouts are
 * printed, and a preview panel shows them. The choice flows from the chooser into the panel as
 * fresh inputs, and the panel's busy state flows back to the chooser.
 */
#include "printing/view/bundle_print_dialog.h"

#include "common/view/screen_registry.h"
#include "design/design_document_controller.h"

namespace kelvora {

PrintPanelInputs bundlePanelInputs(PrintBundleChooser& chooser, PrintPanelInputs base)
{
    base.titleKey = QStringLiteral("print");
    base.layoutIndexes = chooser.layoutIndexes();
    base.ready = chooser.ready();
    const PrintBundle* bundle = chooser.selectedBundle();
    base.bundleName = bundle ? bundle->name : QString();
    // The guarded pointer makes a busy report that comes after the chooser is gone do nothing.
    base.busyChanged = [alive = QPointer<PrintBundleChooser>(&chooser)](bool busy) {
        if (alive) {
            alive->setBusy(busy);
        }
    };
    return base;
}

std::unique_ptr<PrintPreviewPanel> makeBundlePrintPanel(std::unique_ptr<DesignDocumentController> printCopy,
    PrintBundleChooser* chooser, PrintPanelInputs base, QWidget* parent)
{
    // Works on a copy of base, because the handler below starts again from the unchanged base at
    // each reset.
    PrintPanelInputs inputs = bundlePanelInputs(*chooser, base);
    inputs.header = chooser;
    auto panel = std::make_unique<PrintPreviewPanel>(std::move(printCopy), std::move(inputs), parent);
    auto key = std::make_shared<QString>(chooser->panelKey());
    PrintPreviewPanel* shown = panel.get();
    QObject::connect(chooser, &PrintBundleChooser::stateChanged, shown, [shown, chooser, base, key] {
        // The last key is remembered so that a signal which leaves the key unchanged does not
        // restart the preview.
        if (chooser->panelKey() != *key) {
            *key = chooser->panelKey();
            shown->resetInputs(bundlePanelInputs(*chooser, base));
        }
    });
    return panel;
}

void runBundlePrintDialog(
    QWidget* window, const DesignDocumentController& source, PrintPanelInputs base, PrintBundleChooserParts parts)
{
    if (source.printLayouts().isEmpty()) {
        return;
    }
    // Bundle prints start on the first layout; the bundle picks the rest.
    std::unique_ptr<DesignDocumentController> copy = DesignDocumentController::copyForPrinting(source);
    auto chooser = std::make_unique<PrintBundleChooser>(*copy, std::move(parts));
    chooser->reloadPrintBundles();
    if (!chooser->errorText().isEmpty()) {
        PrintBundleLoadPanel load(*chooser, window);
        if (load.exec() != QDialog::Accepted) {
            return;
        }
    }
    // Moving the pointer leaves the controller at the same address, so the chooser made over it
    // stays valid. Release hands the chooser to the panel.
    std::unique_ptr<PrintPreviewPanel> panel
        = makeBundlePrintPanel(std::move(copy), chooser.release(), std::move(base), window);
    panel->exec();
}

void registerBundlePrintScreen(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("print"), [](QWidget* parent) {
        QWidget* window = parent ? parent->window() : nullptr;
        const DesignDocumentController* source = printSourceController(parent);
        if (!source) {
            return;
        }
        runBundlePrintDialog(window, *source, mainWindowPrintInputs(window, *source));
    });
}

} // namespace kelvora
