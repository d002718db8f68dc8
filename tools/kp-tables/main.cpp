// Writes the KP horary number tables "249.json", "2193.json" and "19689.json" from the KP lord chain:
// every division of the zodiac at the sub, sub-sub and sub-sub-sub level, a division that a sign
// boundary cuts counting as two, numbered from 1 at 0° Aries.
//
//     kp-tables <folder>        (the committed tables live in assets/)
#include <cmath>
#include <cstdio>
#include <string>

#include <QDir>
#include <QFile>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "common/json.h"

using namespace kelvora;

namespace {

struct Table {
    const char* file;
    int levels; // 2 sub, 3 sub-sub, 4 sub-sub-sub
    int count;
    int decimals; // of the stored start degree
    double offset; // what the reader adds to put the degree inside its division
};

constexpr Table kTables[] = {
    {"249.json", 2, 249, 5, 0.00005},
    {"2193.json", 3, 2193, 6, 0.000005},
    {"19689.json", 4, 19689, 7, 0.0000005},
};

// A step past a boundary, far below the narrowest division and far above the rounding of a span end.
constexpr double kProbe = 1e-9;

bool writeTable(const QString& folder, const Table& table)
{
    const double scale = std::pow(10.0, table.decimals);
    std::string text = "[\n";
    int number = 0;
    double narrowest = 360.0;
    for (double probe = kProbe; probe < 360.0;) {
        const LordChain division = kpLordChain(table.levels, probe);
        const double start = std::round(division.span.start * scale) / scale;
        narrowest = std::min(narrowest, division.span.end - division.span.start);
        // The lords where the reader puts the degree, down to the sub-sub-sub level.
        const double inside = start + table.offset;
        const LordChain lords = kpLordChain(4, inside);
        Json entry = Json::object();
        entry["n"] = ++number;
        entry["d"] = start;
        entry["sg"] = signLordOfLongitude(inside);
        entry["st"] = lords.lords[0];
        entry["s"] = lords.lords[1];
        entry["ss"] = lords.lords[2];
        entry["sss"] = lords.lords[3];
        text += (number > 1 ? ",\n" : "") + jsonCompact(entry);
        probe = division.span.end + kProbe;
    }
    text += "\n]\n";
    if (number != table.count || narrowest <= 20 * table.offset) {
        std::fprintf(
            stderr, "%s: %d divisions (expected %d), narrowest %.9f\n", table.file, number, table.count, narrowest);
        return false;
    }
    QFile out(QDir(folder).filePath(QLatin1String(table.file)));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.data(), qint64(text.size())) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kp-tables <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const Table& table : kTables) {
        if (!writeTable(folder, table)) {
            return 1;
        }
    }
    return 0;
}
