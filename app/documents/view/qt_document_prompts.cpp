#include "documents/view/qt_document_prompts.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "settings/translation_service.h"

namespace kelvora {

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
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::save;
    }
    return box.clickedButton() == discard ? SaveChoice::discard : SaveChoice::cancel;
}

void QtDocumentPrompts::showMessage(const QString& title, const QString& text, const QString& helpTopic)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, m_parent());
    box.setObjectName(QStringLiteral("documentMessage"));
    box.setProperty("helpTopic", helpTopic);
    box.addButton(translate(QStringLiteral("uiOK")), QMessageBox::AcceptRole);
    box.exec();
}

void QtDocumentPrompts::showNotice(const QString& text, std::chrono::milliseconds duration)
{
    QWidget* window = m_parent();
    if (!window) {
        return;
    }
    auto* notice = new QLabel(text, window);
    notice->setObjectName(QStringLiteral("documentNotice"));
    notice->setWordWrap(true);
    notice->setMargin(12);
    notice->setAutoFillBackground(true);
    notice->setFixedWidth(qMin(window->width(), 600));
    notice->adjustSize();
    notice->move((window->width() - notice->width()) / 2, window->height() - notice->height() - 16);
    notice->show();
    notice->raise();
    QTimer::singleShot(duration, notice, &QObject::deleteLater);
}

} // namespace kelvora
