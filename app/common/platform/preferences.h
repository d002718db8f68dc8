#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

class QSettings;

namespace kelvora {

// The key-value preferences store of small state (settings text, appearance, recent charts).
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    // Why the store could not be read or written as a whole (a malformed or unreadable file); empty
    // while it could. A store with a problem still answers what it read.
    virtual QString problem() const { return {}; }
    // The whole store as kept on the disk, empty when it keeps none: what must survive a rewrite of
    // a store that could not be read.
    virtual QByteArray storedBytes() const { return {}; }
    // The bytes of a key's value as the store holds them, before any decoding; none when absent.
    virtual std::optional<QByteArray> rawValue(const QString& key) const;

    std::optional<QString> string(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<long long> integer(const QString& key) const;
    bool contains(const QString& key) const { return value(key).has_value(); }
};

// Preferences in an INI file of the user's configuration folder. The file holds natives' names and
// chart paths: it is created and kept readable by the user alone.
class SettingsFilePreferences : public Preferences {
public:
    SettingsFilePreferences(); // the user's own file
    explicit SettingsFilePreferences(const QString& path); // a given file (tests, tools)
    ~SettingsFilePreferences() override;

    std::optional<QVariant> value(const QString& key) const override;
    // Both throw IoError when the file could not be written; the store then holds what the file
    // holds, without the change.
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QString problem() const override;
    QByteArray storedBytes() const override;
    std::optional<QByteArray> rawValue(const QString& key) const override;
    QString fileName() const; // the INI file; its folder is the user's private settings folder

private:
    // Syncs the change of `key` to the file, kept private (0600 in a 0700 folder); puts `before`
    // back and throws IoError when the file did not take it.
    void write(const QString& key, const std::optional<QVariant>& before);

    std::unique_ptr<QSettings> m_settings;
    bool m_privateFolder = false; // the user's own folder is closed; a given path's folder only when made
};

// Preferences held in memory, for tests and developer tools.
class MemoryPreferences : public Preferences {
public:
    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }

private:
    QHash<QString, QVariant> m_values;
};

} // namespace kelvora
