#pragma once

#include <utility>

#include <QObject>

namespace kelvora {

// The signal half of an observable value (templates cannot carry Q_OBJECT).
class ObservableBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

// A value that tells its listeners when it changes; setting an equal value emits nothing.
template <typename T> class Observable : public ObservableBase {
public:
    explicit Observable(T initial = T {}, QObject* parent = nullptr)
        : ObservableBase(parent)
        , m_value(std::move(initial))
    {
    }

    const T& value() const noexcept { return m_value; }

    void setValue(T value)
    {
        if (m_value == value) {
            return;
        }
        m_value = std::move(value);
        Q_EMIT changed();
    }

private:
    T m_value;
};

} // namespace kelvora
