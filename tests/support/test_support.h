#pragma once

#include <string>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvora::test {

// Path of a fixture under tests/data.
QString dataPath(const QString& name);

// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString& path);

// Runs the Swiss Ephemeris command-line program with the Debian data files and returns its
// standard output. Used as an independent oracle for astronomical values.
std::string runSwetest(const QStringList& arguments);

} // namespace kelvora::test
