#include "settings/english_text_table.h"

namespace kelvora {

namespace {

constexpr EnglishText kEntries[] = {
#define KELVORA_TEXT(key, text) {key, text},
#include "settings/english_texts.inc"
#undef KELVORA_TEXT
};

// The same lines as UTF-16 literals, which the table's strings use in place: building it converts
// and copies none of its texts (every process that translates builds it, a short one first of all).
struct EnglishTextUtf16 {
    const char16_t* key;
    qsizetype keySize;
    const char16_t* text;
    qsizetype textSize;
};

constexpr EnglishTextUtf16 kUtf16Entries[] = {
#define KELVORA_TEXT(key, text)                                                                                        \
    {u"" key, static_cast<qsizetype>(std::size(u"" key)) - 1, u"" text,                                                \
        static_cast<qsizetype>(std::size(u"" text)) - 1},
#include "settings/english_texts.inc"
#undef KELVORA_TEXT
};
static_assert(std::size(kUtf16Entries) == std::size(kEntries));

QString literal(const char16_t* text, qsizetype size)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(text), size);
}

QHash<QString, QString> buildTable()
{
    QHash<QString, QString> table;
    table.reserve(static_cast<qsizetype>(std::size(kUtf16Entries)));
    for (const EnglishTextUtf16& entry : kUtf16Entries) {
        const QString key = literal(entry.key, entry.keySize);
        if (!table.contains(key)) {
            table.insert(key, literal(entry.text, entry.textSize));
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
