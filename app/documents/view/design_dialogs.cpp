/*
 * Builds modal dialogs from translation keys and turns the way each one closes into a typed
 * answer. DesignDialog lays out three stacked rows, which its users then fill through the body and
 * the two button helpers. LayoutNameDialog adds a name field whose confirm path alone records a
 * result. QtDesignPrompts creates a dialog on the stack for each question, runs exec() and maps
 * the outcome to a SaveChoice, an optional name or a bool. Its parent function is called anew for
 * each question, so no window pointer is kept between them.
 */
#include "documents/view/design_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr char kDesignTopic[] = "design";
constexpr char kLayoutTopic[] = "getting-started";

// Dialog results beyond accepted and rejected.
enum DesignResult { resultCancel = QDialog::Rejected, resultConfirm = QDialog::Accepted, resultDiscard };

} // namespace

void addHelpButton(QBoxLayout& titleRow, const QString& topic)
{
    titleRow.addWidget(new HelpButton(topic));
}

DesignDialog::DesignDialog(const QString& titleKey, const QString& helpTopic, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(translate(titleKey));
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    column->addLayout(titleRow);
    auto* title = new QLabel(translate(titleKey), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    QFont font = title->font();
    // The title is scaled from the widget's own font, so a 12 point font gives a 15 point title.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    // The stretch of 1 gives the title all spare width, which keeps the help button added next at
    // the far end of the row.
    titleRow->addWidget(title, 1);
    addHelpButton(*titleRow, helpTopic);
    m_body = new QVBoxLayout;
    column->addLayout(m_body);
    m_buttons = new QHBoxLayout;
    // The leading stretch comes before any button, so buttons gather at the end of the row in the
    // order they are added.
    m_buttons->addStretch(1);
    column->addLayout(m_buttons);
}

void DesignDialog::addText(const QString& textKey)
{
    auto* text = new QLabel(translate(textKey), this);
    text->setWordWrap(true);
    m_body->addWidget(text);
}

QPushButton* DesignDialog::addButton(const QString& textKey, bool isDefault)
{
    auto* button = new QPushButton(translate(textKey), this);
    // The untranslated key serves as the object name, so a button can be found whatever the
    // language.
    button->setObjectName(textKey);
    button->setDefault(isDefault);
    // Push buttons in a dialog are auto-default unless told otherwise. Turning that off for the
    // others keeps Enter on the default button even while another one has the focus.
    button->setAutoDefault(isDefault);
    m_buttons->addWidget(button);
    return button;
}

QPushButton* DesignDialog::addChoice(const QString& textKey, int result, bool isDefault)
{
    QPushButton* button = addButton(textKey, isDefault);
    // The result given to done() is what exec() returns, so callers can compare it with the value
    // they passed here.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

LayoutNameDialog::LayoutNameDialog(
    const QString& titleKey, const QString& confirmKey, const QString& name, QWidget* parent, const QString& helpTopic)
    : DesignDialog(titleKey, helpTopic.isEmpty() ? QString::fromLatin1(kLayoutTopic) : helpTopic, parent)
{
    setObjectName(titleKey);
    m_field = new QLineEdit(name, this);
    m_field->setObjectName(QStringLiteral("layoutName"));
    body()->addWidget(m_field);
    addChoice(QStringLiteral("cancel"), resultCancel);
    // Added with addButton rather than addChoice because the click must pass the empty-name check
    // in confirm() before the dialog may close.
    m_confirm = addButton(confirmKey, true);
    connect(m_confirm, &QPushButton::clicked, this, &LayoutNameDialog::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &LayoutNameDialog::confirm);
    // With the whole name selected, typing replaces the current name in a rename.
    m_field->selectAll();
    m_field->setFocus();
}

void LayoutNameDialog::confirm()
{
    // A name such as "  Plan B " is kept as "Plan B", while one of spaces only trims to empty and
    // leaves the dialog open.
    const QString name = m_field->text().trimmed();
    if (name.isEmpty()) {
        return;
    }
    // This is the one place that sets the choice, so chosenName() stays empty after a cancel or a
    // closed window.
    m_chosen = name;
    accept();
}

QtDesignPrompts::QtDesignPrompts(std::function<QWidget*()> parent)
    : m_parent(std::move(parent))
{
}

SaveChoice QtDesignPrompts::askSaveDesignChanges()
{
    DesignDialog dialog(QStringLiteral("uiSaveDesignChanges"), QLatin1String(kDesignTopic), m_parent());
    dialog.setObjectName(QStringLiteral("saveDesignChanges"));
    dialog.addText(QStringLiteral("uiTheDesignHasUnsavedChangesSaveThemBeforeLeaving"));
    dialog.addChoice(QStringLiteral("cancel"), resultCancel);
    dialog.addChoice(QStringLiteral("uiDiscard"), resultDiscard);
    dialog.addChoice(QStringLiteral("save"), resultConfirm, true);
    switch (dialog.exec()) {
    case resultConfirm:
        return SaveChoice::save;
    case resultDiscard:
        return SaveChoice::discard;
    // Escape and the window's close button reject the dialog, so they land here together with the
    // cancel button and nothing is discarded.
    default:
        return SaveChoice::cancel;
    }
}

void QtDesignPrompts::showDesignSaveFailed()
{
    DesignDialog dialog(QStringLiteral("uiCouldNotSaveDesign"), QLatin1String(kDesignTopic), m_parent());
    dialog.setObjectName(QStringLiteral("designSaveFailed"));
    dialog.addText(QStringLiteral("uiYourChangesAreStillUnsavedPleaseTryAgain"));
    dialog.addChoice(QStringLiteral("uiOK"), resultConfirm, true);
    dialog.exec();
}

std::optional<QString> QtDesignPrompts::askNewLayoutName()
{
    LayoutNameDialog dialog(QStringLiteral("newLayout"), QStringLiteral("create"), QString(), m_parent());
    // The result of exec() is not needed: the optional name already tells a confirm from a cancel.
    dialog.exec();
    return dialog.chosenName();
}

std::optional<QString> QtDesignPrompts::askRenamedLayoutName(const QString& currentName)
{
    LayoutNameDialog dialog(QStringLiteral("renameLayout"), QStringLiteral("rename"), currentName, m_parent());
    dialog.exec();
    return dialog.chosenName();
}

bool QtDesignPrompts::confirmDeleteLayout()
{
    DesignDialog dialog(QStringLiteral("deleteLayout"), QLatin1String(kLayoutTopic), m_parent());
    dialog.setObjectName(QStringLiteral("deleteLayout"));
    dialog.addText(QStringLiteral("deleteWarning"));
    dialog.addChoice(QStringLiteral("cancel"), resultCancel);
    dialog.addChoice(QStringLiteral("delete"), resultConfirm, true);
    return dialog.exec() == resultConfirm;
}

} // namespace kelvora
