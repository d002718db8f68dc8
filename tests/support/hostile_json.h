#pragma once

#include <QByteArray>

namespace kelvora::test {

// Hostile files, made where they are used rather than committed.

// `depth` lists nested in one another: "[[[…]]]".
inline QByteArray nestedLists(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// An object of `count` keys "k0", "k1", … each holding its index; about 13 bytes a key.
inline QByteArray objectWithKeys(int count)
{
    QByteArray text = "{";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += (i ? ",\"k" : "\"k") + n + "\":" + n;
    }
    return text + "}";
}

} // namespace kelvora::test
