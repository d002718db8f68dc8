#include "settings/english_text_table.h"

namespace kelvora {

namespace {

constexpr EnglishText kEntries[] = {
#define KELVORA_TEXT(key, text) {key, text},
#include "settings/english_texts.inc"
#undef KELVORA_TEXT
};

QHash<QString, QString> buildTable()
{
    QHash<QString, QString> table;
    table.reserve(static_cast<qsizetype>(std::size(kEntries)));
    for (const EnglishText& entry : kEntries) {
        const QString key = QString::fromUtf8(entry.key);
        if (!table.contains(key)) {
            table.insert(key, QString::fromUtf8(entry.text));
        }
    }
    return table;
}

} // namespace

std::span<const EnglishText> builtInEnglishEntries()
{
    return kEntries;
}

const QHash<QString, QString>& builtInEnglishTable()
{
    static const QHash<QString, QString> table = buildTable();
    return table;
}

} // namespace kelvora
