#pragma once

#include <functional>

class QSessionManager;
class QWidget;

namespace kelvora {

// Forwards the application's returns to the foreground to `applicationLifecycle()`. Called once
// by the entry; later calls do nothing.
void forwardApplicationLifecycle();

// What the program answers to the desktop's request to end the session (log out, shut down).
enum class ExitAnswer { exit, cancel };

// Answers the end-of-session request for the main window `window`. While the window's close is
// already finishing, or before the main screen exists (nothing is open to ask about): "exit".
// Otherwise the window's close as File > Exit runs it, with its questions about unsaved designs
// and charts, except that the window stays for the desktop to close: "exit" when it may close,
// "cancel" when the user cancelled or the close failed. With `mayAsk` false (the desktop allows
// no questions) nothing is asked and the answer is "exit": the open charts stay in the running
// session, which the next start offers to recover. Without a window: "cancel".
// After an "exit" the application's quit that ends the session takes the window away without
// asking again.
ExitAnswer answerExitRequest(QWidget* window, bool mayAsk = true);

// Whether the desktop's session manager lets the program ask the user now.
using SessionInteraction = std::function<bool(QSessionManager&)>;

// Sends the desktop session's end-of-session requests (`QGuiApplication::commitDataRequest`) to
// `answerExitRequest` for `window` while it lives; a "cancel" cancels the end of the session.
// `mayAsk` none: the session manager's own permission.
void forwardSessionEnd(QWidget& window, SessionInteraction mayAsk = {});

} // namespace kelvora
