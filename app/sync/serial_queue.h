#pragma once

#include <deque>
#include <functional>

namespace kelvora {

// A chain of operations on the UI thread: an operation starts when the one before it has ended,
// whether it succeeded or not. With nothing running, an operation runs at once, inside `enqueue`;
// one queued while another waits (in a nested event loop of a network call) runs after it.
class SerialQueue {
public:
    using Task = std::function<void()>;

    // A task's exception is dropped: the tasks report their own failures.
    void enqueue(Task task);
    bool running() const { return m_running; }
    bool idle() const { return !m_running && m_tasks.empty(); }

private:
    std::deque<Task> m_tasks;
    bool m_running = false;
};

} // namespace kelvora
