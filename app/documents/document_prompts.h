#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

namespace kelvora {

struct OpenDocument;

// The answers of the save prompt; closing it without a choice is cancel.
enum class SaveChoice { save, discard, cancel };

// How long a notice stays at the bottom of the window.
inline constexpr std::chrono::milliseconds kNoticeDuration {4000};

// The dialogs and notices of the documents, with texts already translated. The Qt dialogs live in
// view/; tests script the answers.
class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;
    // "save", "Don't Save" or "cancel".
    virtual SaveChoice askSaveChanges(const QString& title, const QString& text) = 0;
    // A dialog with a title, a text and one OK button, opened at a help topic.
    virtual void showMessage(const QString& title, const QString& text, const QString& helpTopic) = 0;
    // A notice at the bottom of the window.
    virtual void showNotice(const QString& text, std::chrono::milliseconds duration) = 0;
};

// Asks about unsaved design changes before the window closes; until the design editor answers,
// the window may always be left.
class DesignChangesPrompt {
public:
    virtual ~DesignChangesPrompt() = default;
    virtual bool mayLeaveWindow() { return true; }
};

// The writer of the session file of open tabs; until it exists nothing is written.
class SessionWriter {
public:
    virtual ~SessionWriter() = default;
    virtual void suspendAutomaticWrites() { }
    // Resumes and schedules a write.
    virtual void resumeAutomaticWrites() { }
    // The last session of the run: the documents in tab order and the active chart's id.
    // False when it could not be written: the run marker then stays for the next start.
    virtual bool writeFinalSession(const QList<std::shared_ptr<OpenDocument>>&, const std::optional<QString>&)
    {
        return true;
    }
    // Removes the marker that tells the next start this run has not ended.
    virtual void removeRunMarker() { }
};

} // namespace kelvora
