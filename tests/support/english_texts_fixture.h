#pragma once

#include <QHash>
#include <QString>

namespace kelvora::test {

// The built-in English table, read straight from the source the application compiles in, so a
// key function that returns a key without an English text is caught here.
inline const QHash<QString, QString>& builtInEnglishTexts()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> texts;
#define KELVORA_TEXT(key, text) texts.insert(QStringLiteral(key), QString::fromUtf8(text));
#include "settings/english_texts.inc"
#undef KELVORA_TEXT
        return texts;
    }();
    return table;
}

// Translates to English as the lookup's last step does; an unknown key reads "?key".
inline QString englishText(const QString& key)
{
    return builtInEnglishTexts().value(key, QLatin1Char('?') + key);
}

} // namespace kelvora::test
