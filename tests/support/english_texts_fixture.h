#pragma once

#include <QHash>
#include <QString>

#include "settings/english_text_table.h"

namespace kelvora::test {

// The built-in English table that the application compiles in, so a key function that returns a
// key without an English text is caught here.
inline const QHash<QString, QString>& builtInEnglishTexts()
{
    return builtInEnglishTable();
}

// Translates to English as the lookup's last step does; an unknown key reads "?key".
inline QString englishText(const QString& key)
{
    return builtInEnglishTexts().value(key, QLatin1Char('?') + key);
}

} // namespace kelvora::test
