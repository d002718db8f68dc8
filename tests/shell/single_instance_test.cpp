/*
 * Checks how a second start passes a chart path, or a bare request to come forward, over a Unix
 * socket to the program already running. The server works in the event loop of the test's thread,
 * while the client calls block, so clients run in a second thread or a forked child as the test
 * keeps processing events. A line goes from client to server, its path reaches the method channel,
 * and the answer tells the client whether it was taken. Later tests cover resource limits, failing
 * handlers, other users and what may already stand at the socket path.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/method_channel.h"
#include "shell/file_open_channel.h"
#include "shell/single_instance.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

constexpr uid_t kNobody = 65534;
// Exit code of a child that could not change its user. It differs from the codes 0 to 3 that the
// bodies return, so a test can skip instead of fail.
constexpr int kCannotSwitchUser = 77;

// Creates the application object once per process, on the first call. It keeps references to argc
// and argv, so these are static too, and it is left undeleted for the tests that follow.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name};
    static auto* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

// Runs the event loop for at least the given time, so that the server's timers and socket events
// get their turn.
void serveFor(std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Serves until the child process ends; its exit code.
int serveUntilExit(pid_t pid)
{
    for (;;) {
        int status = 0;
        // WNOHANG keeps the wait from blocking: the child may itself be waiting for an answer that
        // this thread's event loop has to give. A child ended by a signal yields -1, which matches
        // none of the expected codes.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// A child process (system calls only, no Qt) that ends with the body's exit code; as `user` when
// one is given.
pid_t spawn(const std::function<int()>& body, std::optional<uid_t> user = std::nullopt)
{
    const pid_t pid = ::fork();
    // The alarm ends a child that hangs after 60 seconds, as the parent would otherwise wait for
    // it without end. Leaving through _exit skips the exit handlers and buffered output copied
    // from the parent.
    if (pid == 0) {
        ::alarm(60);
        // Groups and group id change before the user id, because a process that has given up root
        // may no longer change them.
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0)) {
            ::_exit(kCannotSwitchUser);
        }
        ::_exit(body());
    }
    return pid;
}

sockaddr_un addressOf(const QByteArray& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // At most one byte less than the field is copied into the zeroed structure, so the path stays
    // terminated; a longer one is cut.
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// A plain client socket connected to `path`, or -1.
int connectTo(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return fd;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return -1;
}

// What arrives on `fd` until the other end closes it; "<still open>" follows when that takes
// longer than `ms`.
QByteArray receive(int fd, int ms)
{
    QByteArray bytes;
    pollfd p {fd, POLLIN, 0};
    char buffer[256];
    for (;;) {
        // The time limit starts anew for each piece that arrives. An error from poll ends the wait
        // in the same way as a timeout.
        if (::poll(&p, 1, ms) != 1) {
            return bytes + "<still open>";
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero means that the other end closed and a negative value that the connection broke;
        // both end the answer with what has come so far.
        if (n <= 0) {
            return bytes;
        }
        bytes.append(buffer, n);
    }
}

// Runs a listening server in the test's thread, with its socket in a private folder and a small
// chart file in another. Startup is not marked finished, so a path that was taken shows up in
// state.pendingOpenPath, where the tests look for it.
class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        registerFileOpenChannel(channel, state);
        socket = runtime.filePath(QStringLiteral("kelvora-files"));
        ASSERT_TRUE(server.listen(socket));
        chart = files.filePath(QStringLiteral("c.kvra"));
        // The file closes when SetUp ends, which is when the two bytes are certain to be written
        // out.
        QFile file(chart);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }

    // Hands `path` over from another thread, as a second start would, while this one serves.
    HandOverAnswer handOver(const QString& path, const QString& name = {})
    {
        std::atomic<bool> done = false;
        HandOverAnswer handed = HandOverAnswer::noProgram;
        std::thread second([&] {
            // An empty name stands for the fixture's own socket. The result is read after the
            // join, so the flag just has to end the loop.
            handed = handPathToRunningInstance(path, name.isEmpty() ? socket : name, 5000);
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        second.join();
        // Serves a little longer, so that work the server does after its answer is finished before
        // the test looks at the state.
        serveFor(20ms);
        return handed;
    }

    // Sends raw bytes from another thread; what the server answered before it closed.
    QByteArray sendRaw(const QByteArray& bytes)
    {
        std::atomic<bool> done = false;
        // Stays in place when the connection fails, which keeps that case apart from a server that
        // closed without an answer.
        QByteArray answer = "not connected";
        std::thread client([&] {
            const int fd = connectTo(QFile::encodeName(socket));
            // MSG_NOSIGNAL matters because the server may drop the connection while bytes are
            // still being sent. Without it the SIGPIPE would end the whole test program.
            if (fd >= 0) {
                ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
                answer = receive(fd, 5000);
                ::close(fd);
            }
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        client.join();
        return answer;
    }

    QTemporaryDir runtime; // 0700, like the user's runtime folder
    QTemporaryDir files;
    MethodChannel channel {QStringLiteral("kelvora/files")};
    FileOpenState state;
    // Declared after the channel it works on, so it is destroyed first.
    FileHandOverServer server {channel};
    QString socket;
    QString chart;
};

} // namespace

TEST_F(HandOver, ASecondStartHandsItsPathToTheRunningProgram)
{
    EXPECT_EQ(handOver(chart), HandOverAnswer::taken);
    EXPECT_EQ(state.pendingOpenPath, chart);
    // Nothing exists at this name, so the result is noProgram and not refused; a second start
    // needs that difference to know whether to go on by itself.
    EXPECT_EQ(handOver(chart, socket + QStringLiteral("-none")), HandOverAnswer::noProgram);
}

// A program that listens but never answers (busy, or hung) is still a running program: the later
// start must not take it for none and open a second window.
TEST_F(HandOver, AProgramThatDoesNotAnswerRefusesAndIsNotTakenForNone)
{
    const QString quiet = runtime.filePath(QStringLiteral("quiet"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(QFile::encodeName(quiet));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0); // connections wait in the backlog, never accepted
    // The kernel completes the connection into the backlog, so connecting works and just the
    // answer is missing. No event loop has to run for this listener, so the calls are made
    // directly and give up after 300 ms.
    EXPECT_EQ(handPathToRunningInstance(chart, quiet, 300), HandOverAnswer::refused);
    EXPECT_EQ(activateRunningInstance(quiet, 300), HandOverAnswer::refused);
    ::close(listener);

    // A path longer than a line may be is not sent, but the running program still counts.
    const QString tooLong = files.path() + QLatin1Char('/') + QString(kMaxHandOverLineBytes, QLatin1Char('x'));
    // The file name alone is as long as the limit, so the full path exceeds it whatever the length
    // of the folder's path.
    EXPECT_EQ(handOver(tooLong), HandOverAnswer::refused);
    EXPECT_FALSE(state.pendingOpenPath.has_value());
}

TEST_F(HandOver, TheSocketLivesInTheUsersPrivateRuntimeFolder)
{
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString name = fileHandOverSocketName();
    // A null value means that the variable was not set. It is then removed again, since setting it
    // to an empty text would be a different state for later tests.
    if (before.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", before);
    }
    EXPECT_EQ(name, runtime.filePath(QStringLiteral("kelvora-files")));
    struct stat folder { };
    ASSERT_EQ(::stat(QFile::encodeName(runtime.path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::geteuid());
}

// Every absolute path is handed over, also one where no chart file stands: the running program
// reads only regular files and tells its user why another does not open.
TEST_F(HandOver, TakesEveryAbsolutePathAndRefusesTheRest)
{
    const QString fifo = files.filePath(QStringLiteral("pipe.kvra"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Two relative paths, one with a zero character inside, which C file functions would cut down
    // to the existing chart, and an empty text.
    const QString refused[] = {
        QStringLiteral("c.kvra"),
        QStringLiteral("../c.kvra"),
        chart + QChar(0) + QStringLiteral("tail"),
        QString(),
    };
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(handOver(path), HandOverAnswer::refused);
        EXPECT_FALSE(state.pendingOpenPath.has_value());
    }
    // In order: a missing file, a folder, a pipe, a device and a symbolic link. Opening the pipe
    // would block without a writer and the device has no end, but here the path is just stored.
    const QString taken[] = {
        files.filePath(QStringLiteral("missing.kvra")),
        files.path(),
        fifo,
        QStringLiteral("/dev/zero"),
        files.filePath(QStringLiteral("link.kvra")),
    };
    // The link's target is relative to the folder of the link, so it points to the fixture's
    // chart.
    ASSERT_EQ(::symlink("c.kvra", QFile::encodeName(taken[4]).constData()), 0);
    for (const QString& path : taken) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(handOver(path), HandOverAnswer::taken);
        // Taking the path clears the slot for the next round. For the link it also shows that the
        // path arrives as given, not resolved to its target.
        EXPECT_EQ(state.takePendingOpenPath(), path);
    }
}

TEST_F(HandOver, DropsAnOversizedLineAndAnIdleConnection)
{
    // The idle limit of 60 seconds is far above the 5 seconds that receive waits. A server that
    // held on to the long line would therefore give an answer ending in "<still open>" and not an
    // empty one.
    server.setTimeouts(60s, 1s);
    // 64 KiB without a line break is dropped once 4 KiB have come, long before the idle timeout.
    EXPECT_EQ(sendRaw(QByteArray(64 * 1024, 'a')), QByteArray());
    // A path of 4 KiB and one byte is refused, unopened.
    const QByteArray longPath = QFile::encodeName(files.path()) + '/' + QByteArray(4096, 'x');
    // The test accepts a refusal as well as a plain close, and rules out just the answer that the
    // path was taken.
    EXPECT_NE(sendRaw(longPath.left(kMaxHandOverLineBytes + 1) + '\n'), QByteArray("ok\n"));
    EXPECT_FALSE(state.pendingOpenPath.has_value());

    server.setTimeouts(100ms, 1s);
    // Connects and sends nothing, so the 100 ms idle limit is what ends the connection. The
    // complete line after it shows that the server goes on serving others.
    EXPECT_EQ(sendRaw(QByteArray()), QByteArray()) << "an idle connection is closed";
    EXPECT_EQ(sendRaw(QFile::encodeName(chart) + '\n'), QByteArray("ok\n"));
    EXPECT_EQ(state.pendingOpenPath, chart);
}

TEST_F(HandOver, StillAcceptsAfterTwoThousandIdleConnections)
{
    server.setTimeouts(50ms, 50ms);
    // A desktop session's usual descriptor limit, which idle connections used to exhaust.
    rlimit saved {};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    // Lowers just the soft limit, to 1024 or less. The hard limit stays, so the old value can be
    // set again without special rights.
    rlimit desktop = saved;
    desktop.rlim_cur = std::min<rlim_t>(1024, saved.rlim_cur);
    ::setrlimit(RLIMIT_NOFILE, &desktop);

    const QByteArray name = QFile::encodeName(socket);
    // The child goes back to the saved limit because it holds its 2000 connections open at the
    // same time; the lower limit is meant for the server's process. All its connections close when
    // it exits.
    const pid_t flood = spawn([&name, &saved] {
        ::setrlimit(RLIMIT_NOFILE, &saved);
        std::vector<int> open;
        for (int i = 0; i < 2000; ++i) {
            const int fd = connectTo(name);
            if (fd >= 0) {
                open.push_back(fd);
            }
        }
        return open.size() == 2000 ? 0 : 1;
    });
    ASSERT_GT(flood, 0);
    // The server has to accept while the child connects, because a full backlog would block the
    // child.
    const int floodResult = serveUntilExit(flood);
    // Leaves time for the 50 ms limits to run out on the connections that are still there.
    serveFor(200ms);
    EXPECT_EQ(handOver(chart), HandOverAnswer::taken);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // Checked after the old limit is back, and not with an assertion further up, so that a failed
    // flood does not leave the low limit to later tests.
    EXPECT_EQ(floodResult, 0) << "the flood could not connect";
    EXPECT_EQ(state.pendingOpenPath, chart);
}

TEST_F(HandOver, ListensAgainAfterAnAcceptFails)
{
    server.setTimeouts(2s, 20ms);
    rlimit saved {};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    int highest = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc/self/fd"))
                                    .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // The highest number counts, not how many are open, because the limit applies to the
        // descriptor's number.
        highest = std::max(highest, entry.toInt());
    }
    rlimit low = saved;
    // Leaves room for 64 more numbers above the highest one in use. If that is 11, the limit
    // becomes 75 and the last usable descriptor is 74.
    low.rlim_cur = rlim_t(highest + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // Every descriptor taken but the one that the connection gets: the accept has none left.
    std::vector<int> taken;
    // Opens descriptors until the limit stops it, which also fills gaps between the numbers in
    // use.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        taken.push_back(fd);
    }
    ::close(taken.back());
    // Removed from the list because it is closed already. Its number goes to the client socket
    // next, and the loop below would otherwise close that socket.
    taken.pop_back();
    // Connecting succeeds without an accept, since the connection waits in the backlog. Serving
    // afterwards makes the server try to accept with no descriptor left.
    const int client = connectTo(QFile::encodeName(socket));
    serveFor(200ms);
    for (const int fd : taken) {
        ::close(fd);
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // Asserted after the descriptors and the limit are restored, because an assertion returns from
    // the test at once.
    ASSERT_GE(client, 0);
    ::close(client);
    // Gives the server time to listen again and to deal with the closed client before a real path
    // is handed over.
    serveFor(200ms);
    EXPECT_EQ(handOver(chart), HandOverAnswer::taken);
}

TEST_F(HandOver, AFailingOpenNeverEndsTheProgram)
{
    // One exception derives from std::exception and one is a plain int, so a handler for
    // std::exception alone would let the second through.
    const std::function<void()> failures[] = {
        [] { throw std::logic_error("not one of ours"); },
        [] { throw 42; },
    };
    for (const auto& fail : failures) {
        // Replaces the file-open handler with one that throws, so the failure arises while the
        // server passes the path on. The second start is then told that its path was refused.
        channel.setMethodCallHandler([&fail](const QString&, const QVariant&) -> QVariant {
            fail();
            return {};
        });
        EXPECT_EQ(handOver(chart), HandOverAnswer::refused);
    }
    // Puts the usual handler back. The same server then takes a path, which shows that it still
    // works after both failures.
    registerFileOpenChannel(channel, state);
    EXPECT_EQ(handOver(chart), HandOverAnswer::taken);
}

TEST_F(HandOver, AnotherUserNeitherReachesNorImpersonatesTheRunningProgram)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "Needs root to run a second start as another user";
    }
    // The socket in the private runtime folder cannot even be reached.
    const QByteArray name = QFile::encodeName(socket);
    // The runtime folder has mode 0700, so the other user cannot pass through it to the socket.
    // Exit code 0 means that connecting failed, as wanted.
    const int reach = serveUntilExit(spawn([&name] { return connectTo(name) < 0 ? 0 : 1; }, kNobody));
    if (reach == kCannotSwitchUser) {
        GTEST_SKIP() << "Cannot run a process as nobody here";
    }
    EXPECT_EQ(reach, 0) << "another user connected";

    // Where a socket is open to all, the running program still refuses another user's path.
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString open = shared.filePath(QStringLiteral("open-files"));
    FileHandOverServer exposed(channel);
    ASSERT_TRUE(exposed.listen(open));
    // Connecting to a Unix socket needs write permission on its file, so both the folder and the
    // socket are opened up. What remains to stop the path is the server's own check of the user.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QByteArray line = QFile::encodeName(chart) + '\n';
    const QByteArray openName = QFile::encodeName(open);
    // The child ends with 0 when the path was not accepted, 1 when it was and 2 when it could not
    // connect. A 2 fails the test too, since it would prove nothing about the server.
    const int refused = serveUntilExit(spawn(
        [&] {
            const int fd = connectTo(openName);
            if (fd < 0) {
                return 2;
            }
            ::send(fd, line.constData(), line.size(), MSG_NOSIGNAL);
            return receive(fd, 5000).startsWith("ok") ? 1 : 0;
        },
        kNobody));
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(state.pendingOpenPath.has_value());

    // And a second start hands nothing to a program of another user.
    const QByteArray foreign = QFile::encodeName(shared.filePath(QStringLiteral("foreign")));
    // A listener of the other user that reports what it received: 0 for nothing, 1 for some bytes,
    // 2 when it could not listen and 3 when nobody connected within 10 seconds. A connection left
    // open also counts as 1, because receive then returns its marker text.
    const pid_t listener = spawn(
        [&foreign] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(foreign);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
                || ::chmod(foreign.constData(), 0777) != 0 || ::listen(fd, 4) != 0) {
                return 2;
            }
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) != 1) {
                return 3;
            }
            const int peer = ::accept(fd, nullptr, nullptr);
            return receive(peer, 2000).isEmpty() ? 0 : 1;
        },
        kNobody);
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(shared.filePath(QStringLiteral("foreign"))) && clock.elapsed() < 10000) {
        ::usleep(10000);
    }
    // The caller must see whose listener this is before it sends anything. The result is
    // noProgram, unlike for a silent program of the same user, which gives refused.
    EXPECT_EQ(handPathToRunningInstance(chart, QFile::decodeName(foreign), 2000), HandOverAnswer::noProgram);
    // A blocking wait is enough here, as the child needs nothing from this process and has its own
    // time limits.
    int status = 0;
    ::waitpid(listener, &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the path reached another user's program";
}

TEST_F(HandOver, AnEmptyLineAsksTheWindowForwardAndOpensNothing)
{
    int asked = 0;
    // The signal is emitted while this thread processes events, so a plain counter is enough.
    QObject::connect(&server, &FileHandOverServer::activationRequested, [&asked] { ++asked; });
    std::atomic<bool> done = false;
    HandOverAnswer answered = HandOverAnswer::noProgram;
    // Runs in a second thread for the same reason as in handOver: the call blocks until the server
    // in this thread has answered.
    std::thread second([&] {
        answered = activateRunningInstance(socket, 5000);
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    second.join();
    EXPECT_EQ(answered, HandOverAnswer::taken);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(state.pendingOpenPath.has_value());
    // A handed path brings the window forward too, also one that will not open; a refused one does not.
    EXPECT_EQ(handOver(chart), HandOverAnswer::taken);
    EXPECT_EQ(handOver(files.filePath(QStringLiteral("missing.kvra"))), HandOverAnswer::taken);
    EXPECT_EQ(handOver(QStringLiteral("c.kvra")), HandOverAnswer::refused);
    // One from the bare request and one for each of the two paths taken make 3; the refused
    // relative path adds none.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(activateRunningInstance(socket + QStringLiteral("-none"), 500), HandOverAnswer::noProgram);
}

// What a start finds at the socket path before it listens.
TEST(HandOverSocketPath, OwnLeftoversAreRemovedAndWhatCannotBeIsReported)
{
    ensureApplication();
    MethodChannel channel {QStringLiteral("kelvora/files")};
    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("kelvora-files"));
    const QByteArray path = QFile::encodeName(name);
    // A failed assertion in this helper returns from the helper and marks the test as failed, but
    // the test itself goes on.
    const auto writeTo = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // Closing a bound socket does not remove its file, so the name stays behind with nobody
    // listening.
    const auto staleSocket = [&path] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd); // bound, never listened: what a killed program leaves
    };
    // The flag listens is the expected result of listen and also tells whether problem() has to be
    // empty: a start that fails here must give a reason.
    const struct {
        const char* what;
        std::function<void()> make;
        bool listens;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a stale socket", staleSocket, true},
        {"an empty folder", [&path] { ASSERT_EQ(::mkdir(path.constData(), 0700), 0); }, true},
        {"a file", [&] { writeTo(name, "x"); }, true},
        {"a folder with contents",
            [&] {
                ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
                writeTo(name + QStringLiteral("/kept"), "x");
            },
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous round left: the first call handles a folder with its contents,
        // the second a file or a socket.
        QDir(name).removeRecursively();
        QFile::remove(name);
        c.make();
        // Created anew in each round, so the server of one case is gone before the next case is
        // set up.
        FileHandOverServer server(channel);
        EXPECT_EQ(server.listen(name), c.listens);
        EXPECT_EQ(server.problem().isEmpty(), c.listens) << server.problem().toStdString();
        if (!c.listens) {
            EXPECT_TRUE(QFileInfo::exists(name + QStringLiteral("/kept"))); // nothing of the user's lost
        }
    }

    // This user's running program keeps the name, and nothing is reported.
    QDir(name).removeRecursively();
    FileHandOverServer running(channel);
    ASSERT_TRUE(running.listen(name));
    FileHandOverServer later(channel);
    // The return value alone does not tell this case from the folder with contents. The empty
    // problem text does: a program of the same user already listens, which is no error.
    EXPECT_FALSE(later.listen(name));
    EXPECT_TRUE(later.problem().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(name));
}

TEST(HandOverSocketPath, AnotherUsersListenerIsReportedAndLeftAlone)
{
    ensureApplication();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "Needs root to listen as another user";
    }
    QTemporaryDir shared;
    // Lets the other user create its socket in this folder, which starts with mode 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString name = shared.filePath(QStringLiteral("kelvora-files"));
    const QByteArray path = QFile::encodeName(name);
    // Listens as the other user and then sleeps, accepting nothing. The 20 seconds outlast the
    // checks below, and the kill ends it earlier.
    const pid_t listener = spawn(
        [&path] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(path);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
                || ::listen(fd, 4) != 0) {
                return 2;
            }
            ::sleep(20);
            return 0;
        },
        kNobody);
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(name) && clock.elapsed() < 10000) {
        ::usleep(10000);
    }
    int status = 0;
    // A child that has already ended could not switch its user or could not listen, so there is
    // nothing to test against.
    if (::waitpid(listener, &status, WNOHANG) == listener) {
        GTEST_SKIP() << "Cannot listen as nobody here";
    }
    MethodChannel channel {QStringLiteral("kelvora/files")};
    FileHandOverServer server(channel);
    EXPECT_FALSE(server.listen(name));
    EXPECT_TRUE(server.problem().contains(QLatin1String("Another user"))) << server.problem().toStdString();
    EXPECT_TRUE(QFileInfo::exists(name)); // not taken from its owner
    // A later start gives that listener neither a path nor a request to come forward.
    EXPECT_EQ(activateRunningInstance(name, 1000), HandOverAnswer::noProgram);
    ::kill(listener, SIGKILL);
    ::waitpid(listener, &status, 0);

    // Once it is gone, what it left is not ours to remove either.
    FileHandOverServer after(channel);
    // Killing the listener leaves its socket file behind, still owned by the other user. So the
    // outcome is the same as with a live listener, unlike a stale socket of one's own, which is
    // replaced.
    EXPECT_FALSE(after.listen(name));
    EXPECT_TRUE(after.problem().contains(QLatin1String("Another user"))) << after.problem().toStdString();
}
