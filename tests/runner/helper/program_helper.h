#pragma once

#include <cstdio>

#include <QByteArray>
#include <QTest>

#include "shell/view/main_window.h"
#include "shell/view/root_app.h"
#include "startup/view/root_app_state.h"

// What the helper programs that run the real program for a test share.
namespace kelvora::test {

// One line on stdout, at once: the test reads it while the helper still runs.
inline void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

template <typename Condition> bool waitFor(Condition condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) {
            return true;
        }
        QTest::qWait(10);
    }
    return condition();
}

inline RootAppState* rootStateOf(MainWindow& window)
{
    return window.rootApp() ? qobject_cast<RootAppState*>(window.rootApp()->state()) : nullptr;
}

} // namespace kelvora::test
