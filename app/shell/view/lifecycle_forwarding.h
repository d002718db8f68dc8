#pragma once

namespace kelvora {

// Forwards the application's returns to the foreground to `applicationLifecycle()`. Called once
// by the entry; later calls do nothing.
void forwardApplicationLifecycle();

} // namespace kelvora
