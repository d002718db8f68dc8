#pragma once

#include <functional>

#include <QHash>
#include <QString>
#include <QVariant>

namespace kelvora {

// A named in-process channel on which platform code hands calls to the application: one handler
// per channel receives every method call. Handlers report failures by throwing; the caller sees
// the exception. Used on the user-interface thread only.
class MethodChannel {
public:
    using Handler = std::function<QVariant(const QString& method, const QVariant& argument)>;

    explicit MethodChannel(QString name)
        : m_name(std::move(name))
    {
    }

    const QString& name() const noexcept { return m_name; }
    void setMethodCallHandler(Handler handler) { m_handler = std::move(handler); }
    bool hasHandler() const noexcept { return static_cast<bool>(m_handler); }

    // Calls the handler; without one the call is dropped and gives an empty reply.
    QVariant invokeMethod(const QString& method, const QVariant& argument = {}) const;

    // The process-wide channel of this name, created on first use.
    static MethodChannel& named(const QString& name);

private:
    QString m_name;
    Handler m_handler;
};

} // namespace kelvora
