#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>

namespace kelvora {

// Runs a transfer's step unless the transfer is over; what it throws ends the transfer through
// `fail`, so no exception leaves a network signal's handler.
inline void runTransferStep(
    bool over, const std::function<void()>& step, const std::function<void(std::exception_ptr)>& fail)
{
    if (over) {
        return;
    }
    try {
        step();
    } catch (...) {
        fail(std::current_exception());
    }
}

// A future that has already failed with `error`.
inline QFuture<void> failedFuture(std::exception_ptr error)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

// Runs `work`; its future, or a failed one when it throws.
inline QFuture<void> futureOf(const std::function<QFuture<void>()>& work)
{
    try {
        return work();
    } catch (...) {
        return failedFuture(std::current_exception());
    }
}

// Runs `next` once `first` has succeeded and gives the future of both; the first failure fails
// the whole. A finished `first` goes on at once, so that work that answers at once stays
// synchronous; otherwise the rest runs from the calling thread's event loop.
inline QFuture<void> afterSuccess(QFuture<void> first, std::function<QFuture<void>()> next)
{
    const auto continued = [](QFuture<void> done, const std::function<QFuture<void>()>& then) {
        return futureOf([&] {
            done.waitForFinished(); // rethrows the failure
            return then();
        });
    };
    if (first.isFinished()) {
        return continued(first, next);
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Passes a second future's end on to the promise.
    const auto forward = [promise](QFuture<void> second) {
        const auto settle = [promise](QFuture<void> done) {
            try {
                done.waitForFinished();
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        };
        if (second.isFinished()) {
            settle(second);
            return;
        }
        auto* watcher = new QFutureWatcher<void>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, settle] {
            watcher->deleteLater();
            settle(watcher->future());
        });
        watcher->setFuture(second);
    };
    auto* watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, forward, next, continued] {
        watcher->deleteLater();
        forward(continued(watcher->future(), next));
    });
    watcher->setFuture(first);
    return promise->future();
}

} // namespace kelvora
