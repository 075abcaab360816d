#pragma once
// What a screen reader is told about the program's own widgets beyond what Qt tells itself:
// its windows are frames and dialogs (Qt calls a plain top-level widget a "filler"), a clock
// panel is one text, and an activatable label is a button or a link that can be pressed.

namespace dudi {

/// Registers the descriptions with Qt's accessibility; once per run, before any window shows.
void installAccessibleWidgets();

} // namespace dudi
