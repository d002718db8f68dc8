#pragma once

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace kelvora::test {

// A named pipe at `path`: opening it to read waits until a writer comes, which none does.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs `work` on a thread of its own and says whether it returned without a writer ever opening
// the pipe. The wait is a watchdog against a hang, far above any real reading time; when it runs
// out, a writer opens and closes the pipe so that the stuck reader sees its end and the test ends.
template <typename Work> bool returnsWithoutAWriter(const QString& fifo, Work work)
{
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        ::close(writer);
    }
    done.wait();
    return false;
}

} // namespace kelvora::test
