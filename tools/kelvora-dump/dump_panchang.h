#pragma once

#include <QStringList>

namespace kelvora {

// `kelvora-dump panchang --date YYYY-MM-DD --lat LAT --lon LON (--zone NAME | --offset +HH:MM)
// [--days N] [--settings SETTINGS.json]`: prints the day's panchang as JSON, or with `--days` a
// list of N consecutive days from the date. `arguments` follow the command name. Returns the exit
// status.
int dumpPanchang(const QStringList& arguments);

} // namespace kelvora
