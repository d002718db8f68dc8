#pragma once

#include <memory>

#include <QString>

namespace kelvora {

class OpenDocuments;
class ScreenRegistry;

// Registers the next-division search as "transits" and the transit report as "transitPrint"; the
// report reads its zone from the active chart of `documents` and its fonts from `supportFolder`.
// Both open as dialogs over the asking window and are deleted when closed.
void installTransitScreens(ScreenRegistry& registry, std::weak_ptr<OpenDocuments> documents, QString supportFolder);

} // namespace kelvora
