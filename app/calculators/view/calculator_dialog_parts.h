#pragma once

#include <functional>

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvora {

class TitledHelpRow;

// A calculator dialog's top row: its title with the help button of `helpTopic`, and a close
// button that rejects the dialog.
struct TitleBar {
    QHBoxLayout* row = nullptr;
    TitledHelpRow* title = nullptr;
    QToolButton* close = nullptr;
};

TitleBar makeTitleBar(QDialog* dialog, const QString& title, const QString& helpTopic);

// The print and export buttons at the end of a calculator's bottom row.
struct OutputBar {
    QHBoxLayout* row = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exportPdf = nullptr;
};

// Builds the row in `owner`, the buttons named `printName` and `exportName`; a click runs
// `output` with true for print and false for export. The texts are the caller's, as they follow
// the language.
OutputBar makeOutputBar(
    QWidget* owner, const QString& printName, const QString& exportName, const std::function<void(bool)>& output);

} // namespace kelvora
