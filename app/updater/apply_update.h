#pragma once

#include <chrono>

#include <QString>
#include <QStringList>

namespace kelvora {

// The first argument that makes the program apply a staged update instead of starting.
inline constexpr char kApplyUpdateArgument[] = "--apply-update";

// Checks the stage against its release manifest (the artifact's length and SHA-256), unpacks the
// verified artifact afresh and puts its files into `installFolder`, each by an atomic rename;
// the stage goes afterwards. Throws the first failure; the install then keeps its files.
void applyStagedUpdate(const QString& stage, const QString& installFolder);

// True once process `pid` has ended, false when it still runs after `limit`.
bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds limit);

// "<program> --apply-update <stage> <folder> <pid>": waits for the program to end, applies the
// stage and starts the program of the install again. The exit code of that run.
int runApplyUpdate(const QStringList& arguments);

} // namespace kelvora
