#pragma once

#include <string>

// Shows a failure that ends the run in the box "GL3Application Unhandled
// Exception". The whole text goes first to the debugger (OutputDebugStringA)
// and to standard error, ended by a line feed where it has none, so that a
// run nobody watches says why in its log; the box then shows it cut to what
// the screen holds (screenMessageBoxText) and waits until it is dismissed.
void showFailureBox(const std::string& text);
