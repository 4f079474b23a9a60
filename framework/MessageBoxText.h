#pragma once

#include <cstddef>
#include <functional>
#include <string>

// How much text a message box can show and still fit on the screen.
struct MessageBoxLimits
{
    int lines;      // lines of the box's font, the last one kept for the note
    int wrapWidth;  // a line wider than this wraps and counts as several
    std::size_t bytes;
    std::function<int(const char* line, std::size_t length)> lineWidth;  // in wrapWidth's units
};

// text itself when it fits the limits; otherwise as many of its first lines
// as fit, cut at a line end, followed by a line saying how much of the
// driver's log was left out.
std::string messageBoxText(const std::string& text, const MessageBoxLimits& limits);

// messageBoxText for the primary screen's work area and the system's
// message-box font.
std::string screenMessageBoxText(const std::string& text);
