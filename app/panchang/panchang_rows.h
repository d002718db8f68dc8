#pragma once

#include <vector>

#include <QString>

#include "panchang/panchang_format.h"

// The panchang of one day as the rows of the panchang screen's tabs and of its printed report:
// each row a label and a value of one or more lines.

namespace kelvora {

// `key` is the translation key the label was made from ("dailyTransitions" for the transition
// rows, the period's name for a named period); tabs, sections and icons are chosen by it, so two
// keys that translate alike stay apart.
struct PanchangRow {
    QString key;
    QString label;
    QString value; // lines joined by "\n"

    friend bool operator==(const PanchangRow&, const PanchangRow&) = default;
};

using PanchangRows = std::vector<PanchangRow>;

// The row was made from `key`.
inline bool rowHasLabel(const PanchangRow& row, const QString& key)
{
    return row.key == key;
}
using PanchangTabRows = KeyedValues<PanchangRows>;

// The tab keys in the screen's order.
const QStringList& panchangTabKeys();

// The annual role keys in the order they are listed and tried.
const QStringList& annualRoleKeys();

// The rows of every tab: "dailyPanchang", "calendarsTab", "vakyaTab", "periodsTab", "intervalsTab",
// "personalTab" and "observancesTab" (the last two empty; those tabs draw from the day itself).
PanchangTabRows buildPanchangRows(const PanchangView& view);

// "<start> – Upto <end>".
QString formatPanchangRange(const PanchangView& view, const PanchangInterval& span);

// A tab's rows grouped into its sections, in the tab's section order. Transition rows and the
// Moon's pada row are left out; the Sun's pada row stands in for the Sun's nakshatra when the day
// has pada spans of the Sun.
PanchangTabRows sectionPanchangRows(const QString& tabKey, const PanchangRows& rows, const DailyPanchang& day);

// The title a section shows: its key's text, the Vikram (Chaitradi) year after the Mantri
// Mandala's, none for "calculatedFor".
QString panchangSectionTitle(const QString& key, const DailyPanchang& day);

} // namespace kelvora
