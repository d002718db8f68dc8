#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QString>

class QWidget;

namespace kelvora {

// Opens a registered screen, dialog or panel; `parent` is the window asking, possibly none.
using ScreenOpener = std::function<void(QWidget* parent)>;
// An opener that also takes what to show (the help window: a topic id; empty: its default).
using ScreenOpenerWithArgument = std::function<void(QWidget* parent, const QString& argument)>;

// The screens, dialogs and panels of the program by key, so that menus, the home screen's tool
// cards and shortcuts reach a screen without depending on the code that builds it.
class ScreenRegistry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registers or replaces the opener of `key`; an empty opener removes it.
    void add(const QString& key, ScreenOpener opener);
    void addWithArgument(const QString& key, ScreenOpenerWithArgument opener);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    // Opens `key` and tells whether it is registered.
    bool open(const QString& key, QWidget* parent = nullptr) const;
    // The same with an argument; an opener registered without one ignores it.
    bool open(const QString& key, QWidget* parent, const QString& argument) const;
    // The keys in the order they were first registered.
    QStringList keys() const;

Q_SIGNALS:
    void changed();

private:
    struct Entry {
        QString key;
        ScreenOpenerWithArgument opener;
    };
    std::vector<Entry> m_entries;
};

// The program's registry.
ScreenRegistry& screenRegistry();

} // namespace kelvora
