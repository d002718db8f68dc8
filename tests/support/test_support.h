#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Quoted QStrings in failure messages of every test.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kelvora::test {

// Path of a fixture under tests/data.
QString dataPath(const QString& name);

// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString& path);

// Writes a whole file, making its folder; a failure fails the running test.
void writeFile(const QString& path, const QByteArray& bytes);

// The permission bits of a file or folder (0600, 0755 …), links not followed; -1 when it is missing.
int modeBits(const QString& path);

// Runs the Swiss Ephemeris command-line program with the Debian data files and returns its
// standard output. Used as an independent oracle for astronomical values.
std::string runSwetest(const QStringList& arguments);

// Runs a command-line tool (pdfinfo, pdftotext …) to its end and gives what it printed; a run that
// does not end within a minute fails the test.
QString programOutput(const QString& program, const QStringList& arguments);

// The "name value speed" lines of swetest's output keyed by name ("Sun", "mean Node", "Ascendant";
// "house  1" as "house1").
std::map<std::string, std::pair<double, double>> swetestValues(const std::string& output);

// Runs the event loop until `done` (continuations of futures on this thread need it), at most a
// minute; true when `done` came true.
bool processEventsUntil(const std::function<bool()>& done);

// The application object that network replies, timers and futures' watchers need in a test of the
// engine, made once for the process unless a test made one before.
void ensureCoreApplication();

} // namespace kelvora::test
