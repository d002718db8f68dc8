/*
 * Runs queued tasks one after another on the caller's stack: the outermost enqueue() drains the
 * queue, while a nested call only appends.
 */
#include "sync/serial_queue.h"

#include <utility>

namespace kelvora {

void SerialQueue::enqueue(Task task)
{
    m_tasks.push_back(std::move(task));
    if (m_running) {
        return;
    }
    m_running = true;
    while (!m_tasks.empty()) {
        Task next = std::move(m_tasks.front());
        m_tasks.pop_front();
        try {
            next();
        } catch (...) {
            // A failure never breaks the chain.
        }
    }
    m_running = false;
}

} // namespace kelvora
