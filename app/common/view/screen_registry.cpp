/*
 * Maps keys to functions that open screens, in a list that keeps the order of first registration.
 * Openers without an argument are wrapped into the form with one, so a single kind of entry is
 * stored and both `open` overloads end in the same lookup. Listeners of `changed` learn of
 * additions, replacements and actual removals.
 */
#include "common/view/screen_registry.h"

#include <algorithm>

#include <QGlobalStatic>
#include <QStringList>

namespace kelvora {

void ScreenRegistry::add(const QString& key, ScreenOpener opener)
{
    // Tested before wrapping: the lambda below is never empty, so `addWithArgument` could not
    // notice a missing opener.
    if (!opener) {
        remove(key);
        return;
    }
    addWithArgument(key, [opener = std::move(opener)](QWidget* parent, const QString&) { opener(parent); });
}

void ScreenRegistry::addWithArgument(const QString& key, ScreenOpenerWithArgument opener)
{
    if (!opener) {
        remove(key);
        return;
    }
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    if (entry != m_entries.end()) {
        // Replacing in place keeps the key's position in `keys`.
        entry->opener = std::move(opener);
    } else {
        m_entries.push_back({key, std::move(opener)});
    }
    Q_EMIT changed();
}

void ScreenRegistry::remove(const QString& key)
{
    const auto removed = std::erase_if(m_entries, [&](const Entry& e) { return e.key == key; });
    // Removing an unknown key stays silent.
    if (removed > 0) {
        Q_EMIT changed();
    }
}

bool ScreenRegistry::contains(const QString& key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
}

bool ScreenRegistry::open(const QString& key, QWidget* parent) const
{
    return open(key, parent, QString());
}

bool ScreenRegistry::open(const QString& key, QWidget* parent, const QString& argument) const
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    if (entry == m_entries.end()) {
        return false;
    }
    // A copy, so that an opener that replaces its own entry keeps running.
    const ScreenOpenerWithArgument opener = entry->opener;
    opener(parent, argument);
    // True says that an opener was found and called, not what came of it.
    return true;
}

QStringList ScreenRegistry::keys() const
{
    QStringList result;
    for (const Entry& e : m_entries) {
        result << e.key;
    }
    return result;
}

namespace {
// Created at first use, so registration does not depend on the order in which static objects are
// initialised.
Q_GLOBAL_STATIC(ScreenRegistry, programRegistry)
}

ScreenRegistry& screenRegistry()
{
    return *programRegistry;
}

} // namespace kelvora
