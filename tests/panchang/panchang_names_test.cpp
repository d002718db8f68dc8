/*
 * Checks formatTithiName with a pass-through translator, so the expected text is made of raw keys
 * and no translation can hide a wrong one.
 */
#include <gtest/gtest.h>

#include "panchang/panchang_names.h"

namespace kelvora {
namespace {

TEST(FormatTithiName, HalfAndNameByIndexWithTheFullAndNewMoonApart)
{
    const KeyTranslator keys = [](const QString& key) { return key; };
    struct Case {
        int index;
        const char* text;
    };
    // Index 30 wraps to 0, and -1 to 29.
    for (const Case& c : {Case {0, "shukla pratipad"}, Case {13, "shukla chaturdasi"}, Case {14, "shukla purnima"},
             Case {15, "krishna pratipad"}, Case {24, "krishna dasami"}, Case {29, "krishna amavasya"},
             Case {30, "shukla pratipad"}, Case {-1, "krishna amavasya"}}) {
        EXPECT_EQ(formatTithiName(c.index, keys), QLatin1String(c.text)) << c.index;
    }
}

} // namespace
} // namespace kelvora
