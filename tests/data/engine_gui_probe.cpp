// Compiled with the engine's include paths only; it must not build (see the engine_has_no_gui test).
#include <QWidget>

int probe()
{
    return sizeof(QWidget);
}
