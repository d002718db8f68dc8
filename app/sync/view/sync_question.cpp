/*
 * Builds a modal question on the stack and blocks in its own event loop until it is answered, so a
 * caller can ask and branch in one statement.
 */
#include "sync/view/sync_question.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "settings/translation_service.h"

namespace kelvora {

bool askSyncQuestion(
    QWidget* parent, const QString& title, const QString& text, const QString& acceptKey, const QString& rejectKey)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("syncQuestion"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    // An empty text means a bare question: the title alone becomes a wrapped label, with no help
    // button.
    if (text.isEmpty()) {
        auto* heading = new QLabel(title, &dialog);
        heading->setWordWrap(true);
        layout->addWidget(heading);
    } else {
        layout->addWidget(new TitledHelpRow(title, QStringLiteral("account"), &dialog));
        auto* label = new QLabel(text, &dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    // The translation keys double as object names, so a button can be found whatever the language.
    buttons->addButton(translate(rejectKey), QDialogButtonBox::RejectRole)->setObjectName(rejectKey);
    auto* accept = buttons->addButton(translate(acceptKey), QDialogButtonBox::AcceptRole);
    accept->setObjectName(acceptKey);
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // exec() returns only after the dialog has closed, so the local dialog outlives the signals
    // connected above.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kelvora
