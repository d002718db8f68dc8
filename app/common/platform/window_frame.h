#pragma once

#include <QString>

namespace kelvora {

// The main window's frame: title, size, placement and visibility. The window starts hidden and
// the application shows it once its set-up is done.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    virtual void setTitle(const QString& title) = 0;
    virtual void setSize(int width, int height) = 0;
    virtual void alignCenter() = 0;
    virtual void maximize() = 0;
    virtual void minimize() = 0;
    // Back from maximized or minimized to the normal size.
    virtual void restore() = 0;
    virtual void show() = 0;
};

} // namespace kelvora
