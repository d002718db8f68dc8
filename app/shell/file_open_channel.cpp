/*
 * Passes the path of an "openFile" call to the installed opener, or parks it in the shared state
 * until it is taken from there.
 */
#include "shell/file_open_channel.h"

#include "common/errors.h"

namespace kelvora {

std::optional<QString> FileOpenState::takePendingOpenPath()
{
    auto path = std::move(pendingOpenPath);
    // A moved-from optional still counts as holding a value, so without the reset the next take
    // would return a leftover text.
    pendingOpenPath.reset();
    return path;
}

FileOpenState& FileOpenState::instance()
{
    static FileOpenState state;
    return state;
}

void registerFileOpenChannel(MethodChannel& channel, FileOpenState& state)
{
    // The handler keeps a reference to `state`, which must live as long as the handler is
    // installed.
    channel.setMethodCallHandler([&state](const QString& method, const QVariant& argument) -> QVariant {
        if (method != QLatin1String(kOpenFileMethod)) {
            return {};
        }
        if (argument.typeId() != QMetaType::QString) {
            throw TypeError(
                QStringLiteral("openFile expects the path of a chart file as a text, got %1")
                    .arg(QLatin1String(argument.metaType().isValid() ? argument.metaType().name() : "nothing")));
        }
        const QString path = argument.toString();
        // The flag alone is not enough: calling an empty std::function throws, so without an
        // opener the path waits too.
        if (state.startupFinished && state.openChartFile) {
            state.openChartFile(path);
        } else {
            state.pendingOpenPath = path;
        }
        return {};
    });
}

void registerFileOpenChannel()
{
    registerFileOpenChannel(MethodChannel::named(QLatin1String(kFileChannelName)), FileOpenState::instance());
}

} // namespace kelvora
