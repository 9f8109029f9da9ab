#pragma once

namespace horvik::app {

/// The program: settings folder, the one-instance check, the main window and the event loop. Returns the
/// exit code (0 also when another copy on the same settings folder was asked to show itself).
int startRoutine(int argc, char** argv);

} // namespace horvik::app
