#pragma once

#include <functional>

#include <QString>

namespace kelvora {

// Turns a translation key into the text of the current language. Engine functions that must
// return shown text take one, so they stay independent of the translation service.
using KeyTranslator = std::function<QString(const QString& key)>;

} // namespace kelvora
