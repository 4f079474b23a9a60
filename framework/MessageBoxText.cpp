#include "framework/MessageBoxText.h"

#include <algorithm>

#include <windows.h>

namespace
{
// Wine converts a box's text with a 16-bit length and garbles longer ones.
const std::size_t maximumBoxBytes = 16384;

// The box's caption, its button row and its margins, in lines of its font.
const int boxChromeLines = 6;

// The box's text column is 176 dialog units wide in the common dialog
// template; boxes on Windows are wider, so lines wrap there no sooner.
const int textColumnDialogUnits = 176;

// The average character width of the common 8-point message font, for when
// nothing can be measured.
const int fallbackCharacterWidth = 6;

// Screen lines a line of text takes once the box wraps it.
int wrappedLines(int width, int wrapWidth)
{
    return width <= wrapWidth ? 1 : (width + wrapWidth - 1) / wrapWidth;
}

std::string leftOutNote(int lines)
{
    return "(The rest of the driver's log, " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           ", was left out.)";
}

// Horizontal dialog base unit of the font selected into dc, computed the
// documented way from the average width of the 52 Latin letters.
int dialogBaseUnit(HDC dc)
{
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size = {};
    if (!GetTextExtentPoint32A(dc, letters, 52, &size))
        return fallbackCharacterWidth;
    return (size.cx / 26 + 1) / 2;
}

// Limits for the work area, measured in the font selected into dc.
MessageBoxLimits limitsFor(HDC dc)
{
    TEXTMETRICA font = {};
    if (!GetTextMetricsA(dc, &font) || font.tmHeight <= 0)
        font.tmHeight = 16;
    RECT workArea = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);  // keeps the whole screen on failure
    const int lines =
        (workArea.bottom - workArea.top) / (font.tmHeight + font.tmExternalLeading) - boxChromeLines;
    const auto measure = [dc](const char* line, std::size_t length) {
        SIZE size = {};
        if (!GetTextExtentPoint32A(dc, line, static_cast<int>(length), &size))
            return static_cast<int>(length) * fallbackCharacterWidth;
        return static_cast<int>(size.cx);
    };
    return {std::max(lines, 2), textColumnDialogUnits * dialogBaseUnit(dc) / 4, maximumBoxBytes, measure};
}
}  // namespace

std::string messageBoxText(const std::string& text, const MessageBoxLimits& limits)
{
    // A text has fewer lines than bytes, so the note is never longer than this.
    const std::size_t noteBytes = leftOutNote(static_cast<int>(text.size())).size();

    int lineCount = 0;
    int screenLines = 0;
    int keptLines = 0;
    std::size_t keptBytes = 0;  // the first whole lines that leave room for the note
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::size_t next = std::min(end + 1, text.size());
        ++lineCount;
        screenLines += wrappedLines(limits.lineWidth(text.data() + start, end - start), limits.wrapWidth);
        if (screenLines < limits.lines && next + noteBytes <= limits.bytes)
        {
            keptBytes = next;
            ++keptLines;
        }
        start = next;
    }
    if (screenLines <= limits.lines && text.size() <= limits.bytes)
        return text;
    return text.substr(0, keptBytes) + leftOutNote(lineCount - keptLines);
}

std::string screenMessageBoxText(const std::string& text)
{
    // The message-box font, measured on a screen-compatible memory context.
    // Without the font the context's default one is measured; without the
    // context every measurement takes its fallback.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    const HFONT font = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)
                           ? CreateFontIndirectA(&metrics.lfMessageFont)
                           : NULL;
    const HDC dc = CreateCompatibleDC(NULL);
    const HGDIOBJ previous = dc && font ? SelectObject(dc, font) : NULL;
    std::string shown = messageBoxText(text, limitsFor(dc));
    if (previous)
        SelectObject(dc, previous);
    if (dc)
        DeleteDC(dc);
    if (font)
        DeleteObject(font);
    return shown;
}
