#pragma once

#include <functional>

#include "documents/document_prompts.h"

class QWidget;

namespace kelvora {

// The documents' dialogs as Qt message boxes over the window that `parent` gives at the time of
// asking, and the notices in that window's notice area.
class QtDocumentPrompts : public DocumentPrompts {
public:
    explicit QtDocumentPrompts(std::function<QWidget*()> parent);

    SaveChoice askSaveChanges(const QString& title, const QString& text) override;
    void showMessage(const QString& title, const QString& text, const QString& helpTopic) override;
    void showNotice(const QString& text, std::chrono::milliseconds duration) override;

private:
    std::function<QWidget*()> m_parent;
};

} // namespace kelvora
