#pragma once

#include <chrono>

#include "documents/document_prompts.h"

namespace kelvora {

// Prompts that answer "discard" and show nothing, for benchmarks of the documents' screens.
class SilentPrompts : public DocumentPrompts {
public:
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::discard; }
    void showMessage(const QString&, const QString&, const QString&) override { }
    void showNotice(const QString&, std::chrono::milliseconds) override { }
};

} // namespace kelvora
