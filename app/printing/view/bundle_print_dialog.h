#pragma once

#include <memory>

#include "printing/view/print_bundle_chooser.h"
#include "printing/view/print_preview_panel.h"

namespace kelvora {

class ScreenRegistry;

// What the preview panel of a bundle print is given for the chooser's current choice.
PrintPanelInputs bundlePanelInputs(PrintBundleChooser& chooser, PrintPanelInputs base);

// The bundle print's preview panel with `chooser` (made over `printCopy`, owned by the panel from
// now on) as its header. Whenever the chosen bundle or its content changes the panel starts afresh.
std::unique_ptr<PrintPreviewPanel> makeBundlePrintPanel(std::unique_ptr<DesignDocumentController> printCopy,
    PrintBundleChooser* chooser, PrintPanelInputs base, QWidget* parent);

// The bundle print of `source`'s print layouts: loads the bundles (a failure shows the load panel,
// with Retry and Close), then runs the preview panel. Does nothing without print layouts.
void runBundlePrintDialog(
    QWidget* window, const DesignDocumentController& source, PrintPanelInputs base, PrintBundleChooserParts parts = {});

// Registers "print": the bundle print of the main window's chart, or of the print design mode.
void registerBundlePrintScreen(ScreenRegistry& registry);

} // namespace kelvora
