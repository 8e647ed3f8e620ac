#pragma once

// Installs, before the QApplication is built, an application event filter that reports the first
// show of a top-level window on stdout as "shown <ns>": nanoseconds of the monotonic clock since
// the moment the parent passed in ZAR_SPAWN_NS. The program's event loop then ends at its start.
void install_shown_probe();
