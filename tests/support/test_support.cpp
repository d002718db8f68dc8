/*
 * Helpers shared by the tests: waiting on the event loop, reading and writing files, running
 * command-line programs and parsing swetest's output. They work independently of each other,
 * except that swetestValues takes the text that runSwetest returns. Waits are bounded at one
 * minute.
 */
#include "support/test_support.h"

#include <chrono>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace kelvora::test {

bool processEventsUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Asked once more so that a condition met in the last round still counts. `done` is thus
    // called again after it has returned true, and must give the same answer then.
    return done();
}

QString dataPath(const QString& name)
{
    return QStringLiteral(KELVORA_TEST_DATA "/") + name;
}

int modeBits(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    // The mask drops the file type and keeps the set-user, set-group and sticky bits: a regular
    // file's 0100644 gives 0644.
    return int(info.st_mode & 07777);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

std::string runSwetest(const QStringList& arguments)
{
    QProcess process;
    QStringList args = arguments;
    args << QStringLiteral("-edir" KELVORA_EPHE_DIR);
    process.start(QStringLiteral("swetest"), args);
    // The result is not checked: a program that does not start gives an empty string, which the
    // caller has to notice.
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

QString programOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::map<std::string, std::pair<double, double>> swetestValues(const std::string& output)
{
    std::map<std::string, std::pair<double, double>> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) {
            tokens.push_back(t);
        }
        if (tokens.size() < 3) {
            continue;
        }
        std::string name;
        // The last two words are the numbers and the rest is the name: "mean Node 12.5 -0.05"
        // gives "mean Node" with 12.5 and -0.05, and "house 1 100.0 300.0" gives "house1". A
        // repeated name keeps its last line, and std::stod throws when one of the two words does
        // not start with a number.
        for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
            name += (k == 0 || tokens[0] == "house" ? "" : " ") + tokens[k];
        }
        values[name] = {std::stod(tokens[tokens.size() - 2]), std::stod(tokens.back())};
    }
    return values;
}

void ensureCoreApplication()
{
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so they are static like the
        // application itself.
        static int argc = 1;
        static char name[] = "kelvora_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

} // namespace kelvora::test
