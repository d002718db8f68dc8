#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "documents/design_layouts.h"

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvora {

// Adds the help button of `topic` at the end of a dialog's title row.
void addHelpButton(QBoxLayout& titleRow, const QString& topic);

// The frame of the design dialogs: a title row with its help button, a body, and a row of buttons.
class DesignDialog : public QDialog {
    Q_OBJECT
public:
    DesignDialog(const QString& titleKey, const QString& helpTopic, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    // A wrapped paragraph of the body.
    void addText(const QString& textKey);
    // A button at the end of the button row; the default one is the filled button.
    QPushButton* addButton(const QString& textKey, bool isDefault = false);
    // A button that closes the dialog with `result`.
    QPushButton* addChoice(const QString& textKey, int result, bool isDefault = false);

private:
    QVBoxLayout* m_body;
    QBoxLayout* m_buttons;
};

// "New Layout" (empty) or "Rename Layout" (holding the current name): the confirm button gives
// the trimmed name and does nothing while that is empty.
class LayoutNameDialog : public DesignDialog {
    Q_OBJECT
public:
    // `helpTopic`: empty for the layout topic.
    LayoutNameDialog(const QString& titleKey, const QString& confirmKey, const QString& name, QWidget* parent = nullptr,
        const QString& helpTopic = {});

    QLineEdit* nameField() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    // The trimmed name once confirmed.
    std::optional<QString> chosenName() const { return m_chosen; }

private:
    void confirm();

    QLineEdit* m_field;
    QPushButton* m_confirm;
    std::optional<QString> m_chosen;
};

// The design prompts as modal dialogs over the window that `parent` gives at the time of asking.
class QtDesignPrompts : public DesignPrompts {
public:
    explicit QtDesignPrompts(std::function<QWidget*()> parent);

    bool mounted() const override { return m_parent() != nullptr; }
    SaveChoice askSaveDesignChanges() override;
    void showDesignSaveFailed() override;
    std::optional<QString> askNewLayoutName() override;
    std::optional<QString> askRenamedLayoutName(const QString& currentName) override;
    bool confirmDeleteLayout() override;

private:
    std::function<QWidget*()> m_parent;
};

} // namespace kelvora
