#pragma once

namespace kelvora {

// Name of the environment variable that keeps diagnostic output on, for support ("1").
inline constexpr char kDiagnosticsVariable[] = "KELVORA_DIAGNOSTICS";

// Drops Qt's diagnostic messages, unless KELVORA_DIAGNOSTICS=1 is set: then every message,
// debug ones included, is written to stderr, one line each.
void installDiagnosticHandler();

// True when the handler installed above drops messages.
bool diagnosticsSilenced();

} // namespace kelvora
