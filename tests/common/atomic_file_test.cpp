/*
 * Exercises atomic file saving and bounded whole-file reading against real files in temporary
 * folders. Each test prepares files, links or leftovers, calls the save or read function, then
 * checks the contents, the mode or the exact folder listing. Failures that are hard to provoke on
 * disk, such as a full disk or a foreign owner, come from subclasses of the write steps that
 * override one step and pass the rest to the base class. Crash and concurrency tests fork real
 * child processes, so the parent must reap each child before it judges the final folder state.
 */
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

// Fails the chosen step; tests run as root, so a read-only folder would not stop the write.
class FailingSteps : public FileWriteSteps {
public:
    // Just one step fails per object; the other runs for real, so a replace failure happens after
    // the full contents were written.
    enum class Fail { write, replace } fail;
    explicit FailingSteps(Fail f)
        : fail(f)
    {
    }
    // A failure is reported through the returned text, not by throwing; the test expects the save
    // to turn it into an IoError.
    QString writeAndFlush(const QString& path, const QByteArray& bytes) override
    {
        // The three bytes are really written, so the caller has a partial file to clean up, as it
        // would after a disk filled up midway.
        if (fail == Fail::write) {
            // A partial write reached the disk before the failure.
            FileWriteSteps::writeAndFlush(path, bytes.left(3));
            return QStringLiteral("No space left on device");
        }
        return FileWriteSteps::writeAndFlush(path, bytes);
    }
    QString replace(const QString& from, const QString& to) override
    {
        // On a simulated failure nothing is renamed, so the finished file at `from` stays behind
        // until the caller removes it.
        return fail == Fail::replace ? QStringLiteral("Input/output error") : FileWriteSteps::replace(from, to);
    }
};

void writePlain(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates an existing file, and the destructor closes and flushes it, so the bytes
    // are on file when the helper returns. A failed ASSERT leaves just this helper, not the
    // calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Hidden and System are included so that dot files and special files show up too; subfolders are
// left out. Sorting by name lets callers compare against an exact list.
QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky: a
// regular file's 0100600 becomes 0600.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

// Runs `body` in a child process that ends with its exit code (1 for an exception).
pid_t spawn(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    // The child must end in _exit: returning would carry on with the test in a second process, and
    // its copy of the QTemporaryDir would delete the folder the parent still uses.
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    // The parent gets the child's id, or -1 when fork failed, so callers check for a value above 0
    // before using it.
    return pid;
}

// Blocks until the child ends and reaps it. A child killed by a signal gives -1, which no normal
// exit status (0 to 255) can equal.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A whole file of one letter, so that a torn or mixed read shows.
QByteArray contentsOf(char letter, int size = 64 * 1024)
{
    return QByteArray(size, letter);
}

// The size is compared first, so for a positive size an empty array never reaches front(). The
// count then demands that every byte equals the first: 65535 'a' and one 'b' fails.
bool isWholeContents(const QByteArray& bytes, int size, const QByteArray& letters)
{
    return bytes.size() == size && letters.contains(bytes.front()) && bytes.count(bytes.front()) == size;
}

} // namespace

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.kvra"));
    writePlain(path, "old contents");
    writeFileAtomically(path, "new contents");
    EXPECT_EQ(test::readFile(path), QByteArray("new contents"));

    // A file that did not exist yet.
    const QString fresh = dir.filePath(QStringLiteral("fresh.json"));
    writeFileAtomically(fresh, "{}\n");
    EXPECT_EQ(test::readFile(fresh), QByteArray("{}\n"));
    // The exact listing also catches a temporary file under any name.
    EXPECT_EQ(entries(dir), (QStringList {QStringLiteral("chart.kvra"), QStringLiteral("fresh.json")}));
}

TEST(AtomicFile, AFailedStepLeavesTheOldFileByteForByte)
{
    // A write failure leaves three bytes in the temporary file and a replace failure leaves a
    // complete one; both must be gone afterwards and the old file untouched.
    for (auto fail : {FailingSteps::Fail::write, FailingSteps::Fail::replace}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("main_layout.json"));
        const QByteArray old("{\n  \"layouts\": []\n}\n");
        writePlain(path, old);
        FailingSteps steps(fail);
        try {
            writeFileAtomically(path, "replacement that must not land", steps);
            // FAIL returns from the test instead of throwing, so the handler below sees nothing
            // but errors from the save.
            FAIL() << "expected an IoError";
        } catch (const IoError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("main_layout.json")));
        }
        EXPECT_EQ(test::readFile(path), old);
        EXPECT_EQ(entries(dir), QStringList {QStringLiteral("main_layout.json")});
    }
}

TEST(AtomicFile, KeepsTheModeAndOwnerOfTheFileItReplaces)
{
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    struct Case {
        std::optional<mode_t> existing;
        NewFileAccess access;
        mode_t expected;
    };
    // An existing file's mode wins over the requested access: 0640 stays 0640 even for `owner`.
    // The access counts just for new files, where `everyone` is narrowed by the umask: 0666 with
    // 022 gives 0644.
    const Case cases[] = {
        {0600, NewFileAccess::everyone, 0600},
        {0640, NewFileAccess::owner, 0640},
        {0644, NewFileAccess::owner, 0644},
        {std::nullopt, NewFileAccess::owner, 0600},
        {std::nullopt, NewFileAccess::everyone, mode_t(0666 & ~umaskNow)},
    };
    for (const Case& c : cases) {
        // The trace shows the mode in decimal, so 0600 appears as 384, and 0 stands for no
        // existing file.
        SCOPED_TRACE(int(c.existing.value_or(0)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.kvra"));
        if (c.existing) {
            writePlain(path, "old");
            // The umask affects the mode a file is created with, so chmod sets the exact bits the
            // case asks for.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), *c.existing), 0);
        }
        writeFileAtomically(path, "new", c.access);
        EXPECT_EQ(modeOf(path), c.expected);
    }

    // Root saving another user's chart leaves it that user's.
    if (::geteuid() == 0) {
        // Giving a file away needs root, hence the check above. A replacement created by root
        // would belong to root, so the save has to carry over both user and group.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.kvra"));
        writePlain(path, "old");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        writeFileAtomically(path, "new");
        struct stat info { };
        ::stat(QFile::encodeName(path).constData(), &info);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
}

TEST(AtomicFile, WritesThroughSymbolicLinksWhichStayLinks)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/chart.kvra"));
    writePlain(real, "old");
    ::chmod(QFile::encodeName(real).constData(), 0600);
    // A relative link, and a link to that link.
    const QString link = dir.filePath(QStringLiteral("link.kvra"));
    const QString chained = dir.filePath(QStringLiteral("chained.kvra"));
    // The target is relative to the folder holding the link, not to the working directory, so a
    // save that resolved it wrongly would miss the real file.
    ASSERT_EQ(::symlink("real/chart.kvra", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("link.kvra", QFile::encodeName(chained).constData()), 0);

    for (const QString& path : {link, chained}) {
        // Each pass writes the link's own name, so the second pass cannot succeed on bytes left by
        // the first.
        const QByteArray bytes = QFileInfo(path).fileName().toUtf8();
        writeFileAtomically(path, bytes);
        EXPECT_TRUE(QFileInfo(link).isSymbolicLink());
        EXPECT_TRUE(QFileInfo(chained).isSymbolicLink());
        EXPECT_EQ(test::readFile(real), bytes);
        EXPECT_EQ(modeOf(real), mode_t(0600));
    }
    // Checks the target's folder, which the listing of the top folder would not cover, for a
    // leftover temporary.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("chart.kvra")});

    // A link whose file is not there yet gets it.
    const QString dangling = dir.filePath(QStringLiteral("dangling.kvra"));
    ASSERT_EQ(::symlink("real/new.kvra", QFile::encodeName(dangling).constData()), 0);
    writeFileAtomically(dangling, "created");
    EXPECT_TRUE(QFileInfo(dangling).isSymbolicLink());
    EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("real/new.kvra"))), QByteArray("created"));
}

// Gives the chosen paths (links themselves, or the files they name) to another user: tests run as
// root, which owns every file they make.
class OtherOwnerSteps : public FileWriteSteps {
public:
    QStringList otherLinks;
    QStringList otherFiles;
    // Only the reported owner changes; nothing on disk is given away. Paths are compared as
    // absolute strings, so the lists must hold absolute paths. `ofLink` picks whether the link
    // itself or the file behind it is asked about.
    std::optional<uint> ownerOf(const QString& path, bool ofLink) override
    {
        if ((ofLink ? otherLinks : otherFiles).contains(QFileInfo(path).absoluteFilePath())) {
            // Any id other than the current user's will do; for root, 0 becomes 1000.
            return currentUser() + 1000;
        }
        return FileWriteSteps::ownerOf(path, ofLink);
    }
};

// A link in a shared sticky folder is followed only when it and the file it names are the user's.
TEST(AtomicFile, ALinkOrATargetOfAnotherUserIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QDir().mkpath(shared);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    // The target lies outside the shared folder, so a stray temporary could appear in either
    // place; both folders are listed after each attempt.
    const QString theirs = dir.filePath(QStringLiteral("their.kvra"));
    writePlain(theirs, "their chart");
    const QString link = shared + QStringLiteral("/chart.kvra");
    ASSERT_EQ(::symlink(QFile::encodeName(theirs).constData(), QFile::encodeName(link).constData()), 0);

    struct Case {
        const char* what;
        bool linkIsTheirs, fileIsTheirs;
    };
    // One foreign owner, of the link or of the file, is enough for a refusal; the case where both
    // are the user's own follows the loop.
    for (const Case& c : {Case {"their link to their file", true, true}, Case {"their link to my file", true, false},
             Case {"my link to their file", false, true}}) {
        SCOPED_TRACE(c.what);
        OtherOwnerSteps steps;
        if (c.linkIsTheirs) {
            steps.otherLinks << link;
        }
        if (c.fileIsTheirs) {
            steps.otherFiles << theirs;
        }
        try {
            writeFileAtomically(link, "mine", steps);
            FAIL() << "written through";
        } catch (const IoError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("belongs to another user"))) << error.what();
        }
        EXPECT_EQ(test::readFile(theirs), QByteArray("their chart"));
        EXPECT_TRUE(QFileInfo(link).isSymbolicLink());
        EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("chart.kvra")});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("their.kvra")});
    }

    // The user's own link to the user's own file is written through.
    OtherOwnerSteps mine;
    // With both lists empty, every question goes to the base class and gets the real owner, the
    // user running the test.
    writeFileAtomically(link, "mine", mine);
    EXPECT_EQ(test::readFile(theirs), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(link).isSymbolicLink());
}

TEST(AtomicFile, TwoProcessesWritingOneFileNeverShowATornOrMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.kvra"));
    // The file exists before the writers start, so a reader that finds none has caught a real gap.
    writeFileAtomically(path, contentsOf('o'));
    // Each child saves in a tight loop for three seconds. An exception from a save ends it with
    // exit code 1, which the parent checks below.
    const auto writer = [&path](char letter) {
        return spawn([&path, letter] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end) {
                writeFileAtomically(path, contentsOf(letter));
            }
            return 0;
        });
    };
    const pid_t first = writer('a');
    const pid_t second = writer('b');
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    int reads = 0;
    int bad = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        QFile file(path);
        // A failed open becomes the seven bytes "missing", which fail the size check and so count
        // as a bad read.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
        ++reads;
        if (!isWholeContents(bytes, 64 * 1024, "oab")) {
            ++bad;
        }
    }
    // Both writers must have ended before the folder is listed, or a temporary file still in use
    // would show up.
    EXPECT_EQ(exitCodeOf(first), 0) << "a writer failed";
    EXPECT_EQ(exitCodeOf(second), 0) << "a writer failed";
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(entries(dir), QStringList {QStringLiteral("chart.kvra")});
}

TEST(AtomicFile, AKilledWriteLeavesOldOrNewAndTheNextSaveClearsItsTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.kvra"));
    constexpr int size = 2 * 1024 * 1024;
    writeFileAtomically(path, contentsOf('o', size));
    // The fixed seed gives the same sequence of delays in each run, though the point where the
    // kill lands still varies.
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        // Twenty rounds give 'a' to 't', the letters accepted below; more rounds would need a
        // longer list there.
        const char letter = char('a' + round);
        const pid_t pid = spawn([&] {
            for (;;) {
                writeFileAtomically(path, contentsOf(letter, size));
            }
            return 0;
        });
        // This check must precede the kill: with -1 from a failed fork, kill would signal every
        // process it may reach. The child then gets between 1 and just under 21 ms, so kills land
        // at different stages of a save.
        ASSERT_GT(pid, 0);
        ::usleep(useconds_t(1000 + random() % 20000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const QByteArray bytes = test::readFile(path);
        // A letter from an earlier round is fine too, since the kill may come before this round's
        // first replacement. A mixture or a short file is not.
        ASSERT_TRUE(isWholeContents(bytes, size, "oabcdefghijklmnopqrst")) << "round " << round;
    }
    writeFileAtomically(path, "saved");
    EXPECT_EQ(test::readFile(path), QByteArray("saved"));
    EXPECT_EQ(entries(dir), QStringList {QStringLiteral("chart.kvra")});
}

TEST(AtomicFile, TheNextSaveRemovesOnlyTemporariesOfItsOwnFile)
{
    QTemporaryDir dir;
    // Recognised leftovers are the bare .tmp name and .tmp-, .pending- or .incoming- followed by
    // six letters or digits.
    const QStringList abandoned = {QStringLiteral("chart.kvra.tmp"), QStringLiteral("chart.kvra.tmp-Ab12Cd"),
        QStringLiteral("chart.kvra.pending-x9Y8z7"), QStringLiteral("chart.kvra.incoming-000000")};
    // Each name misses the pattern in one way: a seven-character ending, an unknown marker,
    // another file's name, or a dated copy.
    const QStringList kept = {QStringLiteral("chart.kvra.tmp-toolong"), QStringLiteral("chart.kvra.bak-Ab12Cd"),
        QStringLiteral("other.kvra.tmp-Ab12Cd"), QStringLiteral("chart.kvra.corrupt-20240101-120000")};
    for (const QString& name : abandoned + kept) {
        writePlain(dir.filePath(name), "left over");
    }
    // A temporary file whose writer is still at work stays.
    const QString live = dir.filePath(QStringLiteral("chart.kvra.tmp-LiveW1"));
    // The name fits the pattern, so the lock alone protects it. flock belongs to this open
    // descriptor, so a second open conflicts with it even within one process, and it must stay
    // open until the listing is checked.
    const int fd = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    writeFileAtomically(dir.filePath(QStringLiteral("chart.kvra")), "saved");
    QStringList expected = kept;
    expected << QStringLiteral("chart.kvra") << QStringLiteral("chart.kvra.tmp-LiveW1");
    expected.sort();
    EXPECT_EQ(entries(dir), expected);
    ::close(fd);
}

TEST(ReadWholeFile, RefusesAnythingButARegularFileAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.kvra"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkToFifo = dir.filePath(QStringLiteral("link.kvra"));
    ASSERT_EQ(::symlink("pipe.kvra", QFile::encodeName(linkToFifo).constData()), 0);

    // An endless device, a pipe with no writer, a link to that pipe and a folder: opening or
    // reading the first three the plain way could go on forever.
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo, linkToFifo, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        // A reader that waited for data would never return: let the test fail instead of hanging.
        auto read = std::async(std::launch::async, [&path] {
            try {
                readWholeFile(path, StoredFileKind::chart);
                // A read that wrongly succeeds yields an empty message, which fails the comparison
                // below.
                return QString();
            } catch (const IoError& e) {
                return e.message();
            }
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "still reading";
            // Opening the pipe for writing releases a reader blocked on it, and closing it signals
            // end of file, so get() below can return. O_NONBLOCK keeps this open from waiting
            // itself.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
        }
        EXPECT_EQ(read.get(), QStringLiteral("Could not read %1: not a regular file").arg(path));
    }
    const QString missing = dir.filePath(QStringLiteral("missing.kvra"));
    try {
        readWholeFile(missing, StoredFileKind::chart);
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Could not read %1: No such file or directory").arg(missing));
    }
}

TEST(ReadWholeFile, RefusesAFileOverItsKindsLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvra"));
    writePlain(path, "");
    // Growing the file by resize writes no data, so even sizes past 32 MiB are quick to set up;
    // the added part reads as zeros.
    const auto sparse = [&path](qint64 size) { ASSERT_TRUE(QFile::resize(path, size)); };

    // Exactly the limit is read; one byte more is refused with the chart's own message.
    sparse(readLimit(StoredFileKind::chart));
    // The size is spelled out, so a changed readLimit fails here instead of shifting the test
    // along with it.
    EXPECT_EQ(readWholeFile(path, StoredFileKind::chart).size(), 32 * 1024 * 1024);
    sparse(readLimit(StoredFileKind::chart) + 1);
    try {
        readWholeFile(path, StoredFileKind::chart);
        FAIL() << "expected an ArgumentError";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chart exceeds the 32 MiB import limit."));
    }

    struct Case {
        StoredFileKind kind;
        const char* limit;
    };
    const Case cases[] = {{StoredFileKind::layout, "32 MiB"}, {StoredFileKind::languageCatalog, "8 MiB"},
        {StoredFileKind::theme, "1 MiB"}, {StoredFileKind::settings, "1 MiB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // The same file is grown or shrunk to one byte over each limit: 1048577 bytes for a 1 MiB
        // kind. Unlike charts, these kinds raise an IoError that names the path and limit.
        sparse(readLimit(c.kind) + 1);
        try {
            readWholeFile(path, c.kind);
            FAIL() << "expected an IoError";
        } catch (const IoError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Could not read %1: larger than %2").arg(path, c.limit));
        }
    }
}
