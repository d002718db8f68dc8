#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// An alert of the sync screens: a title (with the help button of "account" when `text` is given),
// the text, "cancel" and a default `acceptKey`. True only for that button; any other close is cancel.
bool askSyncQuestion(QWidget* parent, const QString& title, const QString& text, const QString& acceptKey);

} // namespace kelvora
