#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

namespace kelvora::test {

// Waits on the event loop for a future of this thread's downloads; its failure is rethrown.
template <typename T> T awaitFuture(QFuture<T> future)
{
    EXPECT_TRUE(processEventsUntil([&] { return future.isFinished(); })) << "the future never finished";
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>) {
        return future.result();
    }
}

// The message a future fails with, "<no error>" when it succeeds.
template <typename T> QString futureFailure(QFuture<T> future)
{
    try {
        awaitFuture(future);
    } catch (const KelvoraError& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// A loopback server and a temporary folder on a running application object.
class DownloadFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    QTemporaryDir dir;
    LoopbackHttpServer server;

    QString path(const QString& name) const { return dir.filePath(name); }
    QUrl url(const QString& path) const { return QUrl(server.origin().toString() + path); }
};

} // namespace kelvora::test
