#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// Gives `widget` the translation of `key` as its tooltip and accessible name now and each time
// the language or the texts change, for the buttons that show only an icon. Set once per widget.
void setTranslatedToolTip(QWidget& widget, const QString& key);

} // namespace kelvora
