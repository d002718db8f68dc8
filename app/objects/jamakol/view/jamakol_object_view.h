#pragma once

#include <functional>
#include <memory>

#include "objects/jamakol/jamakol_object.h"
#include "objects/object_kinds.h"

namespace kelvora {

class DesignDocumentController;
struct ChartAnalysis;
struct PlanetPalette;

// Where the Jamakol objects of a page take what is not their own: the analysis of the active
// document, the settings, the body colours and the document (for the title's weight).
struct JamakolObjectSources {
    std::function<std::shared_ptr<const ChartAnalysis>()> analysis; // none: the current analysis
    std::function<std::shared_ptr<const AppSettings>()> settings; // none: the global settings
    std::shared_ptr<const PlanetPalette> palette; // none: bodies in the text colour
    const DesignDocumentController* controller = nullptr; // none: display mode
};

// A ring label turned by three quarter turns: the arrow and the text drawn by a painter.
LayoutNode turnedRingLabelNode(const QString& text, quint32 color, bool arrowFirst, QSizeF size, TextStyle style);

// The builder of "JamakolWidget" objects.
ObjectViewBuilder jamakolObjectViewBuilder(JamakolObjectSources sources);

// Registers that builder for "JamakolWidget", keeping the kind's label.
void installJamakolObjectView(ObjectKindRegistry& registry, JamakolObjectSources sources);

} // namespace kelvora
