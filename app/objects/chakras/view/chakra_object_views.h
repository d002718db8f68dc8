#pragma once

#include "common/key_translator.h"
#include "objects/chakras/chakra_objects.h"
#include "objects/varshaphala/varshaphala_object_content.h"

namespace kelvora {

struct VedicObjectSources;

// The ashtakavarga wheel and Sudarshan chakra painter of a request, joining the object's text fit.
ChakraViewFactory chakraWheelFactory(KeyTranslator translate = {});
// The Sarvatobhadra chakra painter; starts loading the Devanagari family once, the page refitting
// when it has loaded.
SarvatobhadraViewFactory sarvatobhadraChakraFactory(KeyTranslator translate = {});
// The tripataki chakra of the varshaphala object in its text colour, filling the frame's body.
TripatakiFactory tripatakiChakraFactory();

// The chakra inputs of a page: both painters, the theme's planet colours when the sources have a
// palette, taps only in display mode while no design editor is open, and the interface language.
ChakraInputs chakraInputsOf(const VedicObjectSources& sources, KeyTranslator translate);

} // namespace kelvora
