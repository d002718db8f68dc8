#pragma once

namespace kelvora {

// Gives the keyboard back to the window a dialog was opened from once the dialog hides. Window
// managers (and the offscreen platform) may leave no window active, so shortcuts and typing
// would go nowhere until a click. Installed on the application, once.
void installFocusReturn();

} // namespace kelvora
