#pragma once

#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "settings/app_settings.h"

namespace kelvora {

// Exit statuses of kelvora-dump: a calculation that failed, and input that was refused (usage, an
// unreadable or wrong file, a value out of range). Nothing is printed on stdout for either.
inline constexpr int kDumpCalculationFailed = 1;
inline constexpr int kDumpBadInput = 2;

// Input that kelvora-dump refuses; the message says what and why.
class DumpInputError : public std::runtime_error {
public:
    explicit DumpInputError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// Lets the main thread's heap grow in large steps backed by huge pages where the system offers
// them: a run touches several megabytes of fresh heap (a chart's dasa tree alone 2.6 MB), whose
// first touches page by page cost a chart run more system time than its calculation.
void growHeapInHugePages();

// Keeps the command line as the system gave it, after QCoreApplication took its own options out.
void keepNativeArguments(int argc, char** argv);
// Argument `index` of `QCoreApplication::arguments()` as the system's bytes: a file name that is not
// valid in the locale's encoding has no QString that names it, so files are opened by these.
QByteArray nativeArgument(int index);

// The settings of a settings file read over the defaults: the file may name only the keys it
// changes. An empty name gives the defaults. DumpInputError when the file cannot be read, is not
// a JSON map or holds a value the settings refuse.
AppSettings dumpSettings(const QByteArray& nativePath);

// The ephemeris files of the run, for as long as the object lives: read where the build found them
// (`ephemerisFolder`) when every one is there at the size of its resource, else copied from the
// resources into a temporary support folder. IoError when that folder cannot be made.
class DumpEphemerisFiles {
public:
    explicit DumpEphemerisFiles(const QString& ephemerisFolder);

private:
    std::optional<QTemporaryDir> m_copy;
};

// Prints "kelvora-dump: <message>" on stderr and returns `status`.
int dumpFailure(const char* message, int status);

} // namespace kelvora
