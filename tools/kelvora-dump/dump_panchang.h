#pragma once

#include <QStringList>

namespace kelvora {

// `kelvora-dump panchang --date YYYY-MM-DD --lat LAT --lon LON (--zone NAME | --offset +HH:MM)
// [--settings SETTINGS.json]`: prints the day's panchang as JSON. `arguments` follow the command
// name. Returns the exit status.
int dumpPanchang(const QStringList& arguments);

} // namespace kelvora
