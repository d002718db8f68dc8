#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// An alert of the sync screens: a title (with the help button of "account" when `text` is given),
// the text, `rejectKey` and a default `acceptKey`. True only for `acceptKey`; any other close is the
// same as `rejectKey`.
bool askSyncQuestion(QWidget* parent, const QString& title, const QString& text, const QString& acceptKey,
    const QString& rejectKey = QStringLiteral("cancel"));

} // namespace kelvora
