/*
 * Keeps one current snapshot between two stacks. Recording a change pushes the old state for undo
 * and empties redo, while a step pushes the current state onto the opposite stack and takes the
 * newest from the other. An open batch holds that push back until it ends.
 */
#include "design/design_edit_history.h"

namespace kelvora {

DesignEditHistory::DesignEditHistory(QString snapshot)
    : m_current(snapshot)
    , m_saved(std::move(snapshot))
{
}

void DesignEditHistory::pushUndo(const QString& snapshot)
{
    m_undo.append(snapshot);
    while (m_undo.size() > kMaxUndoEntries) {
        m_undo.removeFirst();
    }
}

void DesignEditHistory::recordSnapshot(const QString& snapshot)
{
    if (snapshot == m_current) {
        return;
    }
    if (!m_batching) {
        pushUndo(m_current);
    }
    m_current = snapshot;
    m_redo.clear();
}

void DesignEditHistory::beginEditBatch()
{
    if (m_batching) {
        return;
    }
    m_batchStart = m_current;
    m_batching = true;
}

void DesignEditHistory::endEditBatch()
{
    if (!m_batching) {
        return;
    }
    m_batching = false;
    if (m_batchStart && *m_batchStart != m_current) {
        pushUndo(*m_batchStart);
    }
    m_batchStart.reset();
}

std::optional<QString> DesignEditHistory::step(QStringList& from, QStringList& to)
{
    // Comes before the emptiness test, because closing a batch may add the very entry that undo
    // then takes.
    endEditBatch();
    if (from.isEmpty()) {
        return std::nullopt;
    }
    to.append(m_current);
    m_current = from.takeLast();
    return m_current;
}

QString DesignEditHistory::revertToSaved()
{
    m_current = m_saved;
    m_undo.clear();
    m_redo.clear();
    m_batching = false;
    m_batchStart.reset();
    return m_saved;
}

} // namespace kelvora
