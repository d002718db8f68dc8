/*
 * Shows the document prompts as modal message boxes and passes notices to the window's notice
 * area. Each call asks the stored function for the parent window anew, and the two dialogs block
 * in exec until the user answers.
 */
#include "documents/view/qt_document_prompts.h"

#include <QMessageBox>
#include <QPushButton>

#include "common/view/notice_area.h"
#include "settings/translation_service.h"

namespace kelvora {

// The function is kept, not its result, and must not be empty, since each prompt calls it.
QtDocumentPrompts::QtDocumentPrompts(std::function<QWidget*()> parent)
    : m_parent(std::move(parent))
{
}

SaveChoice QtDocumentPrompts::askSaveChanges(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_parent());
    box.setObjectName(QStringLiteral("saveChangesDialog"));
    auto* cancel = box.addButton(translate(QStringLiteral("cancel")), QMessageBox::RejectRole);
    auto* discard = box.addButton(translate(QStringLiteral("uiDonTSave")), QMessageBox::DestructiveRole);
    auto* save = box.addButton(translate(QStringLiteral("save")), QMessageBox::AcceptRole);
    box.setDefaultButton(save);
    // Escape and closing the box count as cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::save;
    }
    // Whatever is neither save nor discard ends as cancel, so nothing is lost by dismissing the
    // box.
    return box.clickedButton() == discard ? SaveChoice::discard : SaveChoice::cancel;
}

void QtDocumentPrompts::showMessage(const QString& title, const QString& text, const QString& helpTopic)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, m_parent());
    box.setObjectName(QStringLiteral("documentMessage"));
    // The topic is not displayed; it is only attached to the box as a dynamic property.
    box.setProperty("helpTopic", helpTopic);
    box.addButton(translate(QStringLiteral("uiOK")), QMessageBox::AcceptRole);
    box.exec();
}

void QtDocumentPrompts::showNotice(const QString& text, std::chrono::milliseconds duration)
{
    // Before the main screen exists the window has no notice host and the notice is dropped.
    if (NoticeArea* notices = NoticeArea::of(m_parent())) {
        notices->showNotice(text, duration);
    }
}

} // namespace kelvora
