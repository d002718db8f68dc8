#pragma once

namespace kelvora {

// Whether the device layout is desktop or tablet. This program always detects a desktop, so the
// flag is true unless a caller says otherwise before the first design page is built.
bool isLargeLayout();
void setLargeLayout(bool large);

// The base font size of the header and body cells of every table object on a design page: on
// its first read 16 on a large layout, else 14, until a writer changes it (15 for the Tamil
// interface on a small layout at start-up; 15 or 16 when the language is chosen).
double designTextSize();
void setDesignTextSize(double size);

} // namespace kelvora
