#pragma once

#include <functional>
#include <set>
#include <utility>

#include <QObject>
#include <QString>

// Runners that screens start long actions through: one action of a kind at a time, skipped when
// its screen has gone away, and a busy count that keeps a panel's indicator up while any of its
// tasks runs. Actions run on the user-interface thread; an action that spins the event loop (a
// wait, a nested dialog) may let a second click in, which the guard refuses.

namespace kelvora {

enum class FeatureKind { newChart, modifyChart, exportPrint, matchmaking };

QString featureKindName(FeatureKind kind);

// The kinds whose action is running; one guard serves the whole application.
class FeatureActionGuard {
public:
    static FeatureActionGuard& instance();

    bool isRunning(FeatureKind kind) const { return m_running.contains(kind); }

    // Runs `action` unless one of the same kind is running (false at once). Gives the action's
    // answer; a failure clears the kind and reaches the caller.
    bool runOncePerKind(FeatureKind kind, const std::function<bool()>& action);

private:
    std::set<FeatureKind> m_running;
};

// `FeatureActionGuard::instance().runOncePerKind`.
bool runOncePerKind(FeatureKind kind, const std::function<bool()>& action);

// Runs `action` under the guard of its kind; gives false without running it when `screenShown`
// says the screen that asked is gone.
bool runFeatureAction(const std::function<bool()>& screenShown, FeatureKind kind, const std::function<bool()>& action);

class ProgressService;

// A raised hold of the progress service; lowers it again once, at `close` or at the latest when
// it goes.
class ProgressHold {
public:
    ProgressHold() = default;
    explicit ProgressHold(ProgressService* service)
        : m_service(service)
    {
    }
    ProgressHold(ProgressHold&& other) noexcept
        : m_service(std::exchange(other.m_service, nullptr))
    {
    }
    ProgressHold& operator=(ProgressHold&& other) noexcept;
    ProgressHold(const ProgressHold&) = delete;
    ProgressHold& operator=(const ProgressHold&) = delete;
    ~ProgressHold() { close(); }

    void close();

private:
    ProgressService* m_service = nullptr;
};

// The hold count of the application's progress indicator: while it is above 0 the indicator
// stays up between the steps of a long action (a chart cast, a session restore with its
// analysis).
class ProgressService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static ProgressService& instance();

    int holdCount() const { return m_holdCount; }

Q_SIGNALS:
    void changed();

private:
    friend class ProgressHold;
    friend ProgressHold beginProgressHold(ProgressService& service);
    int m_holdCount = 0;
};

// Raises the hold count by 1 and tells the listeners; the closer lowers it again.
[[nodiscard]] ProgressHold beginProgressHold(ProgressService& service = ProgressService::instance());

// The busy count of a tool panel: above 0 while any of its tasks (or open pickers) runs.
class BusyCount : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int count() const { return m_count; }
    bool busy() const { return m_count > 0; }

    // Raises the count around `task`, also when it fails (the failure reaches the caller). The
    // panel is told at each change while `panelShown` says it is still there.
    void runWithBusyCount(const std::function<void()>& task, const std::function<bool()>& panelShown = {});

Q_SIGNALS:
    void countChanged(int count);

private:
    int m_count = 0;
};

} // namespace kelvora
