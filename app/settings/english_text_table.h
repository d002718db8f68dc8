#pragma once

#include <span>

#include <QHash>
#include <QString>

namespace kelvora {

// One line of the built-in English table.
struct EnglishText {
    const char* key;
    const char* text; // UTF-8
};

// Every line of english_texts.inc, in file order.
std::span<const EnglishText> builtInEnglishEntries();

// The built-in English table, built once: key to text. When a key appears twice the first text
// is kept, as in the generated English catalog.
const QHash<QString, QString>& builtInEnglishTable();

} // namespace kelvora
