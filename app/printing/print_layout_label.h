#pragma once

#include <optional>

#include <QString>

#include "common/key_translator.h"
#include "design/page_layout.h"

namespace kelvora {

// The label key of a fixed report that has one ("vimshottariBhukti" → "fixedVimshottariBhukti");
// the comparison is exact.
std::optional<QString> fixedReportLabelKey(const QString& fixedReport);

// How pickers name a layout: the translated label of its fixed report, else its own name.
QString printLayoutLabel(const PageLayout& layout, const KeyTranslator& translate = {});

} // namespace kelvora
