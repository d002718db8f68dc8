/*
 * Waits for a worker's PDF in a nested event loop, which ends when the build finishes or the
 * widget is destroyed.
 */
#include "printing/view/pdf_build_wait.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

namespace kelvora {

bool awaitWhileShown(const QFuture<QByteArray>& future, QWidget* widget)
{
    const QPointer<QWidget> screen(widget);
    if (!future.isFinished()) {
        QFutureWatcher<QByteArray> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        if (screen) {
            QObject::connect(screen.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        }
        watcher.setFuture(future);
        // Setting the future may come after its end, so it is checked again before the loop
        // starts.
        if (!future.isFinished()) {
            loop.exec();
        }
    }
    return !screen.isNull();
}

} // namespace kelvora
