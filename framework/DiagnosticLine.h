#pragma once

#include <string>

// Writes line, with a line break added, to the debugger (OutputDebugStringA)
// and to standard error: the framework's diagnostics, which never stop a run.
void writeDiagnosticLine(const std::string& line);
