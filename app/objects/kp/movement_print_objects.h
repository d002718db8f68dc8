#pragma once

#include <QList>

#include "common/key_translator.h"
#include "design/page_layout.h"

namespace kelvora {

// The objects of one movement print page: for each of `slots` moments (1 to 5) a planetary
// positions table (x 50, 760 × 300) and a prime significators table (x 850, 350 × 300) of the
// movement source, in the band at y 50 + 330 × slot, both with the slot as "zIndex" so that they
// read that moment. Listed slot by slot, left before right; each id is new.
QList<DesignObject> buildMovementPrintObjects(int slots);

// The title of the movement print, its dialog and its menu entry: "print", "movement", "chart".
QString movementPrintTitle(const KeyTranslator& translate);

} // namespace kelvora
