#pragma once

#include <QString>
#include <QStringList>

#include "common/json.h"

namespace kelvora {

// A named set of print layouts printed together, in printing order.
struct PrintBundle {
    QString id;
    QString name;
    QStringList layoutIds;
};

// Decodes and checks a print bundle document and gives it back unchanged. Throws TypeError with
// "Invalid print bundle document" or "Invalid print bundle entry" (or the decoder's error for text
// that is not JSON); never repairs anything.
Json validatePrintBundleDocument(const QString& text);

// One entry of a document that passed the check.
PrintBundle printBundleFromJson(const Json& map);

} // namespace kelvora
