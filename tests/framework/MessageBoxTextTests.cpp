// Long error texts are cut to what fits in a message box on the screen, at a
// line end and with a note; texts that fit are shown byte for byte.
#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/MessageBoxText.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace
{
// A compile message with a driver log of the given number of error lines,
// each about 60 bytes, as Mesa writes them.
std::string compileMessage(int errorLines)
{
    std::string text = "Error compiling GLSL fragment shader: 'Content\\Shaders\\phong_spot.frag'\n\n"
                       "Shader info log:\n";
    for (int i = 0; i < errorLines; ++i)
        text += "0:" + std::to_string(i + 3) + "(14): error: no function with name 'undefined" +
                std::to_string(i) + "'\n";
    return text;
}

// Fails set-up with the given text, as a scene whose shader does not compile.
class FailingApplication : public GL3Application
{
public:
    explicit FailingApplication(std::string text) : failure(std::move(text)) {}
    void init(int, char**) override { throw std::runtime_error(failure); }

private:
    std::string failure;
};

bool insideScreen(const RECT& rect)
{
    return rect.left >= 0 && rect.top >= 0 && rect.right <= GetSystemMetrics(SM_CXSCREEN) &&
           rect.bottom <= GetSystemMetrics(SM_CYSCREEN) && rect.right > rect.left && rect.bottom > rect.top;
}

// The box shown for text, read from another thread while run() waits in it.
struct ShownBox
{
    std::string text;
    RECT box;
    RECT button;
};

ShownBox showThroughRun(const std::string& text)
{
    FailingApplication application(text);
    MessageBoxWatcher watcher("GL3Application Unhandled Exception");
    EXPECT_EQ(application.run(), 1);
    EXPECT_TRUE(watcher.finish());
    disposeApplication(application);
    return {watcher.text(), watcher.boxRect(), watcher.buttonRect()};
}

TEST(MessageBoxText, LogThatFitsIsShownByteForByte)
{
    const std::string text = compileMessage(38);
    ASSERT_GT(text.size(), 2000u);

    const ShownBox shown = showThroughRun(text);

    EXPECT_EQ(shown.text, text);
    EXPECT_TRUE(insideScreen(shown.box));
}

TEST(MessageBoxText, LongLogIsCutAtALineEndSoThatTheBoxFitsOnTheScreen)
{
    const int errorLines = 1120;
    const std::string text = compileMessage(errorLines);
    ASSERT_GT(text.size(), 61000u);

    const ShownBox shown = showThroughRun(text);

    const std::size_t noteStart = shown.text.rfind('\n') + 1;
    ASSERT_GT(noteStart, 100u) << shown.text;
    const std::string kept = shown.text.substr(0, noteStart);
    EXPECT_EQ(text.substr(0, kept.size()), kept) << "the box shows the text's first lines";
    const int keptLines = static_cast<int>(std::count(kept.begin(), kept.end(), '\n'));
    EXPECT_EQ(shown.text.substr(noteStart), "(The rest of the driver's log, " +
                                                std::to_string(errorLines + 3 - keptLines) +
                                                " lines, was left out.)");
    EXPECT_TRUE(insideScreen(shown.box)) << "box " << shown.box.left << "," << shown.box.top << " - "
                                         << shown.box.right << "," << shown.box.bottom;
    EXPECT_TRUE(insideScreen(shown.button)) << "the OK button is off the screen";
}

struct CutCase
{
    const char* name;
    int lines;
    int charactersPerLine;
    std::size_t bytes;
    std::string text;
    std::string shown;
};

std::string leftOut(int lines)
{
    return "(The rest of the driver's log, " + std::to_string(lines) + " lines, was left out.)";
}

const std::string tenDigits = "0123456789\n";

int characters(const char*, std::size_t length)
{
    return static_cast<int>(length);
}

// Four lines of ten characters and 80 bytes, unless a case says otherwise;
// the note takes a line of its own.
const CutCase cutCases[] = {
    {"FourLinesFit", 4, 10, 80, "a\nb\nc\nd", "a\nb\nc\nd"},
    {"FinalLineEndIsKept", 4, 10, 80, "a\nb\nc\nd\n", "a\nb\nc\nd\n"},
    {"FifthLineCutsAfterTheThird", 4, 10, 80, "a\nb\nc\nd\ne", "a\nb\nc\n" + leftOut(2)},
    {"WrappedLineCountsTwice", 4, 10, 80, "a\n0123456789AB\nc\nd", "a\n0123456789AB\n" + leftOut(2)},
    {"ByteLimitCutsAtALineEnd", 10, 100, 80,
     tenDigits + tenDigits + tenDigits + tenDigits + tenDigits + tenDigits + tenDigits + tenDigits,
     tenDigits + tenDigits + leftOut(6)},
};

class MessageBoxCut : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(MessageBoxCut, KeepsWholeLinesThatFitWithTheNote)
{
    const CutCase& cut = GetParam();
    const MessageBoxLimits limits = {cut.lines, cut.charactersPerLine, cut.bytes, characters};
    EXPECT_EQ(messageBoxText(cut.text, limits), cut.shown);
}

INSTANTIATE_TEST_SUITE_P(Limits, MessageBoxCut, ::testing::ValuesIn(cutCases),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });
}  // namespace
