#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace kelvora {

// Undo and redo of an open design edit, kept as snapshots (the JSON text of both layout lists).
// A gesture (drag, resize) between beginEditBatch and endEditBatch becomes one undo step.
class DesignEditHistory {
public:
    static constexpr int kMaxUndoEntries = 100;

    explicit DesignEditHistory(QString snapshot);

    const QString& current() const noexcept { return m_current; }
    const QString& saved() const noexcept { return m_saved; }
    const QStringList& undoStack() const noexcept { return m_undo; }
    const QStringList& redoStack() const noexcept { return m_redo; }
    bool batching() const noexcept { return m_batching; }
    const std::optional<QString>& batchStart() const noexcept { return m_batchStart; }

    bool hasUnsavedChanges() const { return m_current != m_saved; }
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }

    // A changed snapshot becomes current; the old one goes on the undo stack unless a batch is open.
    void recordSnapshot(const QString& snapshot);
    void beginEditBatch();
    // Closes an open batch; a batch that changed something becomes one undo entry.
    void endEditBatch();
    // Ends the batch and steps back or forward; gives the snapshot to restore, none when there is no step.
    std::optional<QString> undo() { return step(m_undo, m_redo); }
    std::optional<QString> redo() { return step(m_redo, m_undo); }
    // Back to the saved snapshot with empty stacks; gives that snapshot.
    QString revertToSaved();
    void markSaved(const QString& snapshot) { m_saved = snapshot; }

private:
    void pushUndo(const QString& snapshot);
    std::optional<QString> step(QStringList& from, QStringList& to);

    QString m_current;
    QString m_saved;
    QStringList m_undo; // oldest first
    QStringList m_redo; // most recent last
    bool m_batching = false;
    std::optional<QString> m_batchStart;
};

} // namespace kelvora
