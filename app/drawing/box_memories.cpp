/*
 * Walks an old and a rebuilt layout tree together and carries measured state into the new one. A
 * pair that differs in kind or key ends the walk there, so nothing below it is carried over. A
 * kept scaled memory is shared by both trees, not copied.
 */
#include "drawing/box_memories.h"

#include <deque>
#include <unordered_map>

#include <QHash> // std::hash of QString

#include "drawing/text_fit.h"

namespace kelvora {

namespace {

bool sameFitSettings(const LayoutNode& previous, const LayoutNode& rebuilt)
{
    // Two boxes without settings count as equal; one with and one without do not.
    if (!previous.fitSettings || !rebuilt.fitSettings) {
        return !previous.fitSettings && !rebuilt.fitSettings;
    }
    return *previous.fitSettings == *rebuilt.fitSettings;
}

void keepOwnMemory(const LayoutNode& previous, LayoutNode& rebuilt)
{
    if (rebuilt.kind == LayoutKind::autoFit) {
        if (previous.fitMemory && sameFitSettings(previous, rebuilt)) {
            rebuilt.fitMemory = previous.fitMemory;
        }
    } else if (rebuilt.kind == LayoutKind::scaled && previous.scaledMemory && rebuilt.scaledMemory) {
        const std::shared_ptr<ScaledContentMemory> kept = previous.scaledMemory;
        // NaN compares unequal to everything, itself too.
        if (kept->contentHeight == rebuilt.scaledMemory->contentHeight) {
            // The new callback is moved out first, since replacing the pointer below may free the
            // memory that holds it.
            kept->onHeightChanged = std::move(rebuilt.scaledMemory->onHeightChanged);
            rebuilt.scaledMemory = kept;
        }
    }
}

} // namespace

void keepBoxMemories(const LayoutNode& previous, LayoutNode& rebuilt)
{
    if (previous.kind != rebuilt.kind || previous.key != rebuilt.key) {
        return;
    }
    keepOwnMemory(previous, rebuilt);
    if (previous.children.empty()) {
        return;
    }

    // A queue for each key pairs repeated keys in order: two old children "a" against three new
    // ones leave the third without a match.
    std::unordered_map<QString, std::deque<const LayoutNode*>> keyed;
    std::vector<const LayoutNode*> unkeyed;
    for (const LayoutNode& child : previous.children) {
        if (child.key.isEmpty()) {
            unkeyed.push_back(&child);
        } else {
            keyed[child.key].push_back(&child);
        }
    }
    size_t nextUnkeyed = 0;
    for (LayoutNode& child : rebuilt.children) {
        const LayoutNode* match = nullptr;
        if (child.key.isEmpty()) {
            if (nextUnkeyed < unkeyed.size()) {
                // The old child is used up even if its kind then differs, so later ones keep their
                // positions.
                match = unkeyed[nextUnkeyed++];
            }
        } else if (const auto it = keyed.find(child.key); it != keyed.end() && !it->second.empty()) {
            match = it->second.front();
            it->second.pop_front();
        }
        if (match) {
            keepBoxMemories(*match, child);
        }
    }
}

} // namespace kelvora
