/*
 * Builds the top and bottom rows that calculator dialogs have in common and hands back their
 * widgets, so the caller can set texts or states later. The widgets belong to the dialog or owner
 * passed in, but each row layout is created without a parent and gets one when the caller adds it
 * to its own layout.
 */
#include "calculators/view/calculator_dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"

namespace kelvora {

TitleBar makeTitleBar(QDialog* dialog, const QString& title, const QString& helpTopic)
{
    TitleBar bar;
    bar.row = new QHBoxLayout;
    bar.title = new TitledHelpRow(title, helpTopic, dialog);
    // The stretch of 1 gives the title all spare width and keeps the close button at the right
    // edge.
    bar.row->addWidget(bar.title, 1);
    bar.close = new QToolButton(dialog);
    bar.close->setObjectName(QStringLiteral("close"));
    bar.close->setIcon(materialIcon(QStringLiteral("close"), dialog->palette().color(QPalette::WindowText), 20));
    bar.close->setAutoRaise(true);
    QObject::connect(bar.close, &QToolButton::clicked, dialog, &QDialog::reject);
    bar.row->addWidget(bar.close);
    return bar;
}

OutputBar makeOutputBar(
    QWidget* owner, const QString& printName, const QString& exportName, const std::function<void(bool)>& output)
{
    OutputBar bar;
    bar.row = new QHBoxLayout;
    bar.row->addStretch(1);
    bar.print = new QPushButton(owner);
    bar.print->setObjectName(printName);
    bar.print->setIcon(materialIcon(QStringLiteral("print"), owner->palette().color(QPalette::ButtonText), 18));
    // The lambda holds its own copy of the callback, as the caller's function object may be gone
    // by the time of a click.
    QObject::connect(bar.print, &QPushButton::clicked, owner, [output] { output(true); });
    bar.row->addWidget(bar.print);
    bar.exportPdf = new QPushButton(owner);
    bar.exportPdf->setObjectName(exportName);
    bar.exportPdf->setIcon(owner->style()->standardIcon(QStyle::SP_FileIcon));
    QObject::connect(bar.exportPdf, &QPushButton::clicked, owner, [output] { output(false); });
    bar.row->addWidget(bar.exportPdf);
    return bar;
}

} // namespace kelvora
