#pragma once

#include <functional>

#include <QFont>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelvora {

class SettingsForm;

// The interface text size: 16, or 15 for Tamil.
double baseTextSize();
// The document font of the working copy at `size` and `weight`.
QFont settingsPageFont(const SettingsForm& form, double size, int weight = 400);

// A vertically scrolling list of rows that edits the dialog's working copy. Every change goes
// through `commit`: the field is set, the rows are built again from the copy (so a second line or
// a conditional row follows at once), then the dialog recomputes its changed mark.
class SettingsPageWidget : public QScrollArea {
    Q_OBJECT
public:
    SettingsPageWidget(SettingsForm& form, const QString& name, QWidget* parent);

    // The entries of the list, top first (rows, headings, help texts and dividers).
    QList<QWidget*> entries() const;
    void rebuild();

protected:
    virtual void buildRows() = 0;

    SettingsForm& form() const { return m_form; }
    void commit(const std::function<void()>& set);

    // A label at the start and a drop-down at the end, named `key`; `choose` gets the chosen index.
    QComboBox* addChoice(const QString& key, const QStringList& labels, int current, std::function<void(int)> choose);
    // The same with the label inside the field, 16 units of space around it.
    QComboBox* addFramedChoice(
        const QString& key, const QStringList& labels, int current, std::function<void(int)> choose);
    // The label, a second line in a smaller secondary style (named `key` + "-state") and a switch.
    // A switch whose setting reads the other way from its row (on means something the row does not name) shows
    // that setting's name as its caption, so the box and its words agree.
    QCheckBox* addSwitch(const QString& key, const QString& secondLine, bool on, std::function<void(bool)> toggle,
        const QString& captionKey = {});
    QLabel* addHeading(const QString& key);
    // A plain text entry, or a heading with a line under it.
    QWidget* addText(const QString& key, const QString& secondKey = {});
    void addDivider();
    // A label at the start and a one-line outlined field of `width` at the end, named `key`.
    QLineEdit* addField(const QString& key, const QString& text, int width);
    void addEntry(QWidget* entry);
    QWidget* content() const { return m_content; }

private:
    QLabel* rowLabel(const QString& text, QWidget* parent, double size, int weight = 400) const;

    SettingsForm& m_form;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace kelvora
