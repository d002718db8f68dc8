#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "common/json.h"

// The KP horary number tables: for every division of the zodiac (249 subs, 2193 sub-subs, 19689
// sub-sub-subs; a division that a sign boundary cuts counts as two) its number, the degree at which
// it begins and its lords as body indexes. Read once at start-up from "assets/249.json",
// "assets/2193.json" and "assets/19689.json" (made by tools/kp-tables from the KP lord chain).

namespace kelvora {

// A sub division. `degree` is the stored start plus 0.00005, which puts it just inside.
struct KpSubEntry {
    int number = 0;
    double degree = 0;
    int signLord = 0;
    int starLord = 0;
    int subLord = 0;

    friend bool operator==(const KpSubEntry&, const KpSubEntry&) = default;
};

// A sub-sub division; `degree` is the stored start plus 0.000005.
struct KpSubSubEntry {
    int number = 0;
    double degree = 0;
    int signLord = 0;
    int starLord = 0;
    int subLord = 0;
    int subSubLord = 0;

    friend bool operator==(const KpSubSubEntry&, const KpSubSubEntry&) = default;
};

// A sub-sub-sub division; `degree` is the stored start plus 0.0000005.
struct KpSubSubSubEntry {
    int number = 0;
    double degree = 0;

    friend bool operator==(const KpSubSubSubEntry&, const KpSubSubSubEntry&) = default;
};

// One element of each table into its record. Every key a table reads must hold an integer ("d" a
// number); the 19689 table also checks "sg", "st", "s", "ss" and "sss" without keeping them.
// TypeError otherwise, also when the element is not a map.
KpSubEntry loadKpSubTable(const Json& element);
KpSubSubEntry loadKpSubSubTable(const Json& element);
KpSubSubSubEntry loadKpSubSubSubTable(const Json& element);

// Reads a whole table from its asset under `assetRoot` (":/" for the program's resources). The
// asset must be a list of exactly 249 (2193, 19689) elements whose degrees ascend. IoError when
// the asset cannot be read, TypeError when its content is not so.
std::vector<KpSubEntry> loadStars249(const QString& assetRoot = QStringLiteral(":/"));
std::vector<KpSubSubEntry> loadStars2193(const QString& assetRoot = QStringLiteral(":/"));
std::vector<KpSubSubSubEntry> loadStars19689(const QString& assetRoot = QStringLiteral(":/"));

// Which tables a process reads: all three, or all but the 19689 table, which only horary charts of
// that numbering use and which is nine tenths of the reading.
enum class KpHoraryTableSet { all, without19689 };

// The start-up step: reads the 249, the 2193 and then the 19689 table and keeps them for the
// process; the tables kept before stay when any of them fails. With `without19689` that table is
// kept empty.
void loadKpHoraryTables(
    const QString& assetRoot = QStringLiteral(":/"), KpHoraryTableSet tableSet = KpHoraryTableSet::all);

// The tables kept by `loadKpHoraryTables` (empty before it ran).
const std::vector<KpSubEntry>& kpSubTable();
const std::vector<KpSubSubEntry>& kpSubSubTable();
const std::vector<KpSubSubSubEntry>& kpSubSubSubTable();
// Counts the loads that kept new tables: what was built from the tables of another count is stale.
quint64 kpHoraryTablesGeneration();

// The first entry of a KP table whose number is `number`, or none.
template <typename Entry> std::optional<Entry> tableEntryByNumber(const std::vector<Entry>& table, int number)
{
    for (const Entry& entry : table) {
        if (entry.number == number) {
            return entry;
        }
    }
    return std::nullopt;
}

// The first entry of that horary number, or none.
std::optional<KpSubEntry> kpSubEntryOfNumber(int number);
std::optional<KpSubSubEntry> kpSubSubEntryOfNumber(int number);
std::optional<KpSubSubSubEntry> kpSubSubSubEntryOfNumber(int number);

} // namespace kelvora
