#include "documents/design_layouts.h"

#include <QDir>

#include "common/preparing_view.h"
#include "design/design_document_controller.h"
#include "settings/translation_service.h"

namespace kelvora {

void switchLayout(DesignDocumentController& controller, int index)
{
    runWithPreparingView([&] { controller.selectLayout(index); });
}

void requestPageSelection(DesignDocumentController& controller, int index)
{
    runWithPreparingView([&] { controller.selectPage(index); });
}

bool saveDesign(DesignDocumentController& controller, DesignPrompts& prompts)
{
    if (controller.saving()) {
        return false;
    }
    try {
        controller.saveDesignEdit();
    } catch (const std::exception&) {
        if (prompts.mounted()) {
            prompts.showDesignSaveFailed();
        }
        return false;
    }
    return !controller.hasUnsavedChanges();
}

void discardDesignChanges(DesignDocumentController& controller)
{
    controller.revertDesignEdit();
}

bool askSaveOrDiscard(DesignDocumentController& controller, DesignPrompts& prompts)
{
    if (controller.saving()) {
        return false;
    }
    if (!controller.hasUnsavedChanges()) {
        return true;
    }
    if (!prompts.mounted()) {
        return false;
    }
    switch (prompts.askSaveDesignChanges()) {
    case SaveChoice::save:
        return saveDesign(controller, prompts);
    case SaveChoice::discard:
        discardDesignChanges(controller);
        return true;
    case SaveChoice::cancel:
        break;
    }
    return false;
}

void createLayoutCommand(DesignDocumentController& controller, DesignPrompts& prompts)
{
    if (const auto name = prompts.askNewLayoutName()) {
        controller.addLayout(*name);
    }
}

void renameLayoutCommand(DesignDocumentController& controller, DesignPrompts& prompts)
{
    const PageLayout* layout = controller.currentLayout();
    if (!layout || !controller.canRenameCurrentLayout()) {
        return;
    }
    if (const auto name = prompts.askRenamedLayoutName(layout->name)) {
        controller.renameCurrentLayout(*name);
    }
}

void deleteLayoutCommand(DesignDocumentController& controller, DesignPrompts& prompts)
{
    if (controller.canDeleteCurrentLayout() && prompts.confirmDeleteLayout()) {
        controller.deleteCurrentLayout();
    }
}

DesignChangesGuard::DesignChangesGuard(std::shared_ptr<DesignPrompts> prompts)
    : m_prompts(std::move(prompts))
{
}

namespace {
DesignDocumentController* g_activeDesigner = nullptr;
} // namespace

DesignDocumentController* activeDesignerController()
{
    return g_activeDesigner;
}

void setActiveDesignerController(DesignDocumentController* controller)
{
    g_activeDesigner = controller;
}

bool DesignChangesGuard::mayLeaveWindow()
{
    if (DesignDocumentController* designer = activeDesignerController()) {
        return askSaveOrDiscard(*designer, *m_prompts);
    }
    const auto controller = m_controller.lock();
    return !controller || askSaveOrDiscard(*controller, *m_prompts);
}

void announceSetAsideLayoutFiles(DesignDocumentController& controller, DocumentPrompts& prompts)
{
    const QStringList files = controller.takeSetAsideLayoutFiles();
    if (files.isEmpty()) {
        return;
    }
    QStringList shown;
    for (const QString& file : files) {
        shown.append(QDir::toNativeSeparators(file));
    }
    prompts.showNotice(translateWithArgs(QStringLiteral("uiLayoutFilesKeptAside0"), {shown.join(QStringLiteral(", "))}),
        kNoticeDuration);
}

} // namespace kelvora
