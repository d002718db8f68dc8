#pragma once

#include <deque>
#include <functional>

#include <QHash>
#include <QList>

#include "common/errors.h"
#include "common/platform/file_chooser.h"
#include "common/platform/printing_service.h"
#include "common/platform/secure_store.h"
#include "common/platform/share_service.h"
#include "common/platform/updater_service.h"
#include "common/platform/url_launcher.h"
#include "common/platform/window_frame.h"

// Platform services that do their work in memory: for tests and for developer tools that run
// without a desktop.
namespace kelvora {

class FakeFileChooser : public FileChooser {
public:
    // Shared by openFile, saveFile and chooseDirectory, so answers must be queued in the order
    // those calls will come, whichever dialog each one is. openFiles has its own queue.
    std::deque<std::optional<QString>> answers; // consumed in order; empty means cancel
    std::deque<QStringList> fileLists; // the answers of openFiles, consumed in order; none: cancel
    QList<FileChooserRequest> requests;
    std::function<void()> whileSaving; // runs while the save dialog would be open

    std::optional<QString> openFile(const FileChooserRequest& r) override { return next(r); }
    QStringList openFiles(const FileChooserRequest& r) override
    {
        // Recorded before the queue is looked at, so a cancelled dialog leaves its request too.
        requests.append(r);
        if (fileLists.empty()) {
            return {};
        }
        QStringList files = std::move(fileLists.front());
        fileLists.pop_front();
        return files;
    }
    std::optional<QString> saveFile(const FileChooserRequest& r) override
    {
        if (whileSaving) {
            // Calling through the copy keeps the running function alive if it assigns to
            // whileSaving. It runs before the request is recorded and before an answer is taken,
            // so the step can still queue the answer for this very save.
            const auto step = whileSaving; // the step may replace itself
            step();
        }
        return next(r);
    }
    std::optional<QString> chooseDirectory(const FileChooserRequest& r) override { return next(r); }

private:
    // Cancels in two ways: an exhausted queue, or a queued nullopt, which is consumed like an
    // answer. A cancel in the middle of a sequence therefore needs an explicit nullopt.
    std::optional<QString> next(const FileChooserRequest& r)
    {
        requests.append(r);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<QString> a;
        a.swap(answers.front());
        answers.pop_front();
        return a;
    }
};

class MemorySecureStore : public SecureStore {
public:
    // While false, reads report unavailable and writes and removals return false, leaving `values`
    // untouched; setting it back to true makes the earlier entries readable again.
    bool available = true;
    QHash<QString, QString> values;

    SecureRead read(const QString& key) override
    {
        if (!available) {
            return {SecureStoreStatus::unavailable, {}};
        }
        const auto it = values.constFind(key);
        return it == values.constEnd() ? SecureRead {SecureStoreStatus::noKey, {}}
                                       : SecureRead {SecureStoreStatus::found, *it};
    }
    bool write(const QString& key, const QString& value) override
    {
        if (available) {
            values.insert(key, value);
        }
        return available;
    }
    // Removing a key that is not there still succeeds, as it does in KeychainSecureStore.
    bool remove(const QString& key) override
    {
        if (available) {
            values.remove(key);
        }
        return available;
    }
};

class FakePrintingService : public PrintingService {
public:
    PrintOutcome outcome = PrintOutcome::printed;
    QList<QByteArray> printed;
    PrintOutcome printPdf(const QByteArray& pdf, const QString&) override
    {
        // Only a successful outcome keeps the document, so `printed` stays unchanged when another
        // outcome is set.
        if (outcome == PrintOutcome::printed) {
            printed.append(pdf);
        }
        return outcome;
    }
};

class FakeShareService : public ShareService {
public:
    QList<QStringList> shared;
    bool shareFiles(const QStringList& paths, const QString&) override
    {
        shared.append(paths);
        return true;
    }
};

class FakeUrlLauncher : public UrlLauncher {
public:
    QList<QUrl> launched;
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return true;
    }
};

class FakeUpdaterService : public UpdaterService {
public:
    // Both version queries read this one text, so changing it keeps them in agreement.
    QString version = QStringLiteral("1.0.0+1");
    QList<QVariantMap> installs;
    QVariantMap currentVersionInfo() override { return {{QStringLiteral("version"), version}}; }
    QString currentVersion() override { return version; }
    void installUpdate(const QVariantMap& request) override { installs.append(request); }
};

class FakeWindowFrame : public WindowFrame {
public:
    // One log for all the calls, so their relative order can be checked; setSize(800, 600) adds
    // "size:800x600". The title and size members hold just the latest values.
    QStringList calls;
    QString title;
    int width = 0;
    int height = 0;
    void setTitle(const QString& t) override
    {
        title = t;
        calls.append(QStringLiteral("title:") + t);
    }
    void setSize(int w, int h) override
    {
        width = w;
        height = h;
        calls.append(QStringLiteral("size:%1x%2").arg(w).arg(h));
    }
    void alignCenter() override { calls.append(QStringLiteral("center")); }
    void maximize() override { calls.append(QStringLiteral("maximize")); }
    void minimize() override { calls.append(QStringLiteral("minimize")); }
    void restore() override { calls.append(QStringLiteral("restore")); }
    void show() override { calls.append(QStringLiteral("show")); }
};

} // namespace kelvora
