#pragma once

#include <optional>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "panchang/panchang_rows.h"

// The small icons of the panchang tabs and report: their names, the icon of a row, and the names
// of signs, nakshatras, planets, tithis and ritus found inside a value text.

namespace kelvora {

// Every icon of the set, drawn from ":/assets/panchang_icons/<name>.svg".
const QStringList& panchangIconNames();
QString panchangIconPath(const QString& name);
// The tithi icons, both paksha icons and the flag keep their own colours; the rest are tinted.
bool isTintedPanchangIcon(const QString& name);

// The icon of a row of a tab, by the row's key; "clock" for the rows of the timed tabs and for a
// value holding a time, else "info".
QString iconNameForRow(const QString& tabKey, const PanchangRow& row, const DailyPanchang& day);

// "paksha_krishna" when the tithi at sunrise is of the dark half, else "paksha_shukla".
QString pakshaIconName(const DailyPanchang& day);

// The nakshatra icon of a value of `kind`: pada indexes 0 to 107 of the kinds ending in "Pada" draw
// their nakshatra's.
QString nakshatraIconName(const QString& kind, int index);

// Translated names → icon names of the current language: signs, nakshatras, planets, tithis and
// ritus, in this order; a later name equal to an earlier one takes its place with its own icon.
using PanchangIconMap = KeyedValues<QString>;
PanchangIconMap buildPanchangIconMap();

struct IconTextSegment {
    QString text;
    std::optional<QString> iconName; // none: plain text

    friend bool operator==(const IconTextSegment&, const IconTextSegment&) = default;
};

// Finds the names of an icon map in texts: the longest name at a position wins, and a name is
// taken only where no Latin letter touches it on either side.
class PanchangIconSegmenter {
public:
    explicit PanchangIconSegmenter(PanchangIconMap names);

    const PanchangIconMap& names() const { return m_names; }
    const std::optional<QRegularExpression>& pattern() const { return m_pattern; }
    std::optional<QString> iconOf(const QString& name) const;

private:
    PanchangIconMap m_names;
    std::optional<QRegularExpression> m_pattern;
};

// The segments of a text, made one at a time as they are asked for; their texts joined give the
// text back. The segmenter must outlive the sequence.
class IconTextSegments {
public:
    IconTextSegments(const PanchangIconSegmenter& segmenter, QString text);

    std::optional<IconTextSegment> next();
    // What is left, in order.
    std::vector<IconTextSegment> rest();

private:
    const PanchangIconSegmenter* m_segmenter;
    QString m_text;
    std::optional<QRegularExpressionMatchIterator> m_matches;
    qsizetype m_end = 0;
    std::optional<IconTextSegment> m_pending;
};

IconTextSegments iconTextSegments(const PanchangIconSegmenter& segmenter, const QString& text);

} // namespace kelvora
