#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>

#include "drawing/layout_node.h"
#include "kp/lord_houses.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The cells of the KP analysis popups: the significator row (a label, three lists of bodies and
// one body) and the lord table of one point in the natal, transit, movement and progression charts.
// Every text at size 15; bodies by their short labels in their legible palette colours.

// How the popups draw: the theme's text and border colours, the screen class (labels bold on a
// large screen), the translator and the body colours (`bodyColor` of the context).
struct KpLordCellStyle {
    VedicRenderContext context;
    quint32 textColor = 0xFF000000;
    quint32 borderColor = 0x1F000000;
};

// A body's translated short label and one space, weight 500, in its colour; an index outside
// 0..13 gives the space alone in the ascendant's colour.
TextSpan kpBodySpan(int body, const KpLordCellStyle& style);

// Five cells: the label, the three body lists (each one line in list order) and the one body. The
// row has no fill; a rule 1 wide in the border colour closes each cell.
std::vector<LayoutNode> kpSignificatorRow(const QString& label, const std::vector<int>& first,
    const std::vector<int>& second, const std::vector<int>& third, int body, const KpLordCellStyle& style);

// The lord table's input: the analysed point's longitude in the natal, transit and progression
// charts, the natal chart's kind key ("natal", "horary", "jamakol") and, for each of the natal,
// transit, movement and progression charts, every body's houses by body index.
struct KpLordTableInput {
    QString natalKindKey = QStringLiteral("natal");
    double natal = 0.0;
    double transit = 0.0;
    double progression = 0.0;
    std::array<std::vector<LordHousesEntry>, 4> houses;
    // A body's position summary adds a "D/R" column after the label: "R" (in the alert colour)
    // for a retrograde point of that row, else "D". Rows in the table's order.
    std::optional<std::array<bool, 4>> retrograde;
};

// Six cells of a lord row: the label, the sign, the sign, star and sub lords each followed by
// " (" its houses ")" in its colour, and the nakshatra with its pada. Rows 1 and 3 are tinted.
std::vector<LayoutNode> kpLordRow(int row, const QString& label, int sign, int signLord, const QString& signLordHouses,
    int starLord, const QString& starLordHouses, int subLord, const QString& subLordHouses, const QString& nakshatra,
    const KpLordCellStyle& style);

// The header row (blank, Sign, Sign Lord, Star Lord, Sub Lord, Nakshatra) and the four charts'
// rows; columns 1.0, 0.4, 1.2, 1.2, 1.2 and 1.5 (with "D/R" 0.4 after the first). The movement row reads the natal
// position with the movement chart's houses.
LayoutNode kpLordTable(KpLordTableInput input, const KpLordCellStyle& style);

} // namespace kelvora
