#pragma once

#include <string>

// What a run tells whoever reads its log: the debugger (OutputDebugStringA)
// and standard error, so that a run nobody watches says what happened.

// Writes text to both as it is, with a line feed after it where it has none.
void writeToRunLog(const std::string& text);

// Shows a failure that ends the run in the box "GL3Application Unhandled
// Exception": the whole text goes to the run's log first, then the box shows
// it cut to what the screen holds (screenMessageBoxText) and waits until it
// is dismissed.
void showFailureBox(const std::string& text);
