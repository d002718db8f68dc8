#pragma once

#include <QApplication>

namespace kelvora {

// The widget application of a benchmark program, on the offscreen platform. Made at the first call
// and never destroyed: the statics of widgets (fonts, styles) and of Qt SQL may outlive it at exit.
inline QApplication& offscreenApplication()
{
    static int argc = 1;
    static char name[] = "kelvora-bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

} // namespace kelvora
