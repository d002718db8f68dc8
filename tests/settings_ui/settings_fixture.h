#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QVariant>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "documents/document_prompts.h"
#include "settings/app_settings.h"

namespace kelvora::test {

// A preferences store whose writes can be made to fail, or to run something while they happen.
class ScriptedPreferences : public MemoryPreferences {
public:
    std::optional<QString> failWith; // the writes fail with IoError of this text
    std::function<void()> duringWrite; // runs inside each write
    int writes = 0;

    void setValue(const QString& key, const QVariant& value) override
    {
        if (duringWrite) {
            duringWrite();
        }
        if (failWith) {
            throw IoError(*failWith);
        }
        ++writes;
        MemoryPreferences::setValue(key, value);
    }
};

// Notices as they were shown; the dialogs answer nothing.
class RecordingPrompts : public DocumentPrompts {
public:
    QStringList notices;
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::cancel; }
    void showMessage(const QString&, const QString&, const QString&) override { }
    void showNotice(const QString& text, std::chrono::milliseconds) override { notices << text; }
};

// The stored "settings" read back, or none.
inline std::optional<AppSettings> storedSettings(const Preferences& preferences)
{
    const auto text = preferences.string(QStringLiteral("settings"));
    if (!text) {
        return std::nullopt;
    }
    return settingsFromJson(parseJson(text->toUtf8()));
}

} // namespace kelvora::test
