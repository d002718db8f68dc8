#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

namespace kelvora {

// A call made once at the next turn of the event loop, however often it is asked for meanwhile;
// `ran` tells it the call was just made another way, so the pending one is dropped. Lives as a
// member of `context`, whose end cancels a pending call.
class NextTurnCall {
public:
    NextTurnCall(QObject* context, std::function<void()> call)
        : m_context(context)
        , m_call(std::move(call))
    {
    }
    NextTurnCall(const NextTurnCall&) = delete;
    NextTurnCall& operator=(const NextTurnCall&) = delete;

    void request()
    {
        if (m_pending) {
            return;
        }
        m_pending = true;
        QTimer::singleShot(0, m_context, [this] {
            if (m_pending) {
                m_pending = false;
                m_call();
            }
        });
    }
    void ran() { m_pending = false; }

private:
    QObject* m_context;
    std::function<void()> m_call;
    bool m_pending = false;
};

} // namespace kelvora
