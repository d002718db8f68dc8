#pragma once

#include <QObject>

namespace kelvora {

// Changes of the application's lifecycle that services react to. The engine cannot see the
// windowing system; the view layer forwards its state changes here.
class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The application returned to the foreground.
    void resumed();
};

// The process-wide lifecycle notifier.
ApplicationLifecycle& applicationLifecycle();

} // namespace kelvora
