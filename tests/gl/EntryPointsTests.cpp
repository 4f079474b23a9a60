#include "GLTestSupport.h"

#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"
#include "framework/WGL_ARB_multisample/WGL_ARB_multisample.h"
#include "framework/gl/EntryPointLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

// A stand-in driver: what its lookup answers per name, and how often it was asked.
std::map<std::string, PROC> offered;
std::map<std::string, int> lookups;

PROC WINAPI standInLookup(LPCSTR name)
{
    ++lookups[name];
    const auto entry = offered.find(name);
    return entry != offered.end() ? entry->second : nullptr;
}

GLuint APIENTRY standInCreateProgram()
{
    return 42;
}

std::vector<float> uniformArguments;

void APIENTRY standInUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2)
{
    uniformArguments.insert(uniformArguments.end(), {static_cast<float>(location), v0, v1, v2});
}

// What the last call of the stand-in glClientWaitSync was given.
struct WaitArguments
{
    GLsync sync;
    GLbitfield flags;
    GLuint64 timeout;
};
WaitArguments waitArguments{};

GLenum APIENTRY standInClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout)
{
    waitArguments = {sync, flags, timeout};
    return GL_CONDITION_SATISFIED;
}

PROC bogusAddress(std::intptr_t value)
{
    return reinterpret_cast<PROC>(value);
}

PROC WINAPI minusOneLookup(LPCSTR)
{
    return bogusAddress(-1);
}

class Loader : public ::testing::Test
{
protected:
    Loader() { forget(); }
    ~Loader() override { forget(); }

    static void forget()
    {
        offered.clear();
        lookups.clear();
        uniformArguments.clear();
        pfnCreateProgram = nullptr;
        pfnCreateShader = nullptr;
        pfnUniform3f = nullptr;
        pfnGenerateMipmap = nullptr;
        pfnFenceSync = nullptr;
        pfnClientWaitSync = nullptr;
        waitArguments = {};
        pfnCreateContextAttribsARB = nullptr;
        pfnChoosePixelFormatARB = nullptr;
    }

    LoaderStandIn standIn{standInLookup};
};

// A type's size and signedness beside the ones it should have.
struct TypeTraits
{
    const char* type;
    std::size_t size;
    bool isSigned;
    std::size_t expectedSize;
    bool expectedSigned;
};

template <typename Type>
TypeTraits traitsOf(const char* name, std::size_t expectedSize, bool expectedSigned)
{
    return {name, sizeof(Type), std::is_signed<Type>::value, expectedSize, expectedSigned};
}

// The registry's types as khrplatform.h gives them on Windows: buffer sizes
// and offsets are signed and pointer-sized (on 64-bit Windows a long has only
// 32 bits), times and counters 64-bit on both targets.
TEST(GLDeclarations, TypesHaveTheRegistrysSizesAndSignedness)
{
    const TypeTraits cases[] = {
        traitsOf<GLsizeiptr>("GLsizeiptr", sizeof(void*), true),
        traitsOf<GLintptr>("GLintptr", sizeof(void*), true),
        traitsOf<GLint64>("GLint64", 8, true),
        traitsOf<GLuint64>("GLuint64", 8, false),
        traitsOf<GLhalf>("GLhalf", 2, false),
        traitsOf<GLsync>("GLsync", sizeof(void*), false),
    };
    for (const TypeTraits& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.size, c.expectedSize);
        EXPECT_EQ(c.isSigned, c.expectedSigned);
    }
    // The special values keep all their bits in the types they are given to.
    EXPECT_EQ(static_cast<GLuint>(GL_INVALID_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<GLuint64>(GL_TIMEOUT_IGNORED), ~GLuint64{0});
}

TEST_F(Loader, LooksEachNameUpOnceAndForwardsArgumentsAndResults)
{
    offered["glCreateProgram"] = procAddress(standInCreateProgram);
    offered["glUniform3f"] = procAddress(standInUniform3f);

    EXPECT_EQ(glCreateProgram(), 42u);
    EXPECT_EQ(glCreateProgram(), 42u);
    glUniform3f(7, 1.5f, -2.0f, 3.25f);
    glUniform3f(-1, 0.0f, 0.5f, 1.0f);

    EXPECT_EQ(lookups["glCreateProgram"], 1);
    EXPECT_EQ(lookups["glUniform3f"], 1);
    EXPECT_EQ(uniformArguments, (std::vector<float>{7, 1.5f, -2.0f, 3.25f, -1, 0.0f, 0.5f, 1.0f}));
    EXPECT_TRUE(LoaderStandIn::failedChecks().empty());
}

// A 64-bit argument after a pointer, on 32-bit Windows two stack slots of a
// stdcall function: it reaches the driver with every bit.
TEST_F(Loader, ForwardsPointerAndSixtyFourBitArgumentsUnchanged)
{
    offered["glClientWaitSync"] = procAddress(standInClientWaitSync);
    int object = 0;
    const GLsync sync = reinterpret_cast<GLsync>(&object);

    EXPECT_EQ(glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED),
              static_cast<GLenum>(GL_CONDITION_SATISFIED));

    EXPECT_EQ(waitArguments.sync, sync);
    EXPECT_EQ(waitArguments.flags, static_cast<GLbitfield>(GL_SYNC_FLUSH_COMMANDS_BIT));
    EXPECT_EQ(waitArguments.timeout, GL_TIMEOUT_IGNORED);
    EXPECT_TRUE(LoaderStandIn::failedChecks().empty());
}

TEST_F(Loader, MissingEntryPointFailsTheCheckAndIsLookedUpAgainLater)
{
    EXPECT_EQ(glCreateProgram(), 0u);
    EXPECT_EQ(pfnCreateProgram, nullptr);
    EXPECT_EQ(LoaderStandIn::failedChecks(), (std::vector<FailedCheck>{{"pfnCreateProgram != 0", "gl"}}));

    offered["glCreateProgram"] = procAddress(standInCreateProgram);
    EXPECT_EQ(glCreateProgram(), 42u);
    EXPECT_EQ(lookups["glCreateProgram"], 2);
    EXPECT_EQ(LoaderStandIn::failedChecks().size(), 1u);
}

// Calling through any of these would crash the test program. glFenceSync is
// one a scene may ask for on a context older than 3.2; its skipped call
// yields a null sync.
TEST_F(Loader, BogusLookupAnswersCountAsMissingAndAreNeverCalled)
{
    for (const std::intptr_t bogus : {1, 2, 3, -1})
    {
        SCOPED_TRACE(bogus);
        forget();
        offered["glCreateShader"] = bogusAddress(bogus);
        offered["glGenerateMipmap"] = bogusAddress(bogus);
        offered["glFenceSync"] = bogusAddress(bogus);
        const std::size_t checksBefore = LoaderStandIn::failedChecks().size();

        EXPECT_EQ(glCreateShader(GL_VERTEX_SHADER), 0u);
        glGenerateMipmap(GL_TEXTURE_2D);
        EXPECT_EQ(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), nullptr);

        EXPECT_EQ(pfnCreateShader, nullptr);
        EXPECT_EQ(pfnGenerateMipmap, nullptr);
        EXPECT_EQ(pfnFenceSync, nullptr);
        const std::vector<FailedCheck> checks(LoaderStandIn::failedChecks().begin() + checksBefore,
                                              LoaderStandIn::failedChecks().end());
        EXPECT_EQ(checks, (std::vector<FailedCheck>{{"pfnCreateShader != 0", "gl"},
                                                    {"pfnGenerateMipmap != 0", "gl"},
                                                    {"pfnFenceSync != 0", "gl"}}));
    }
}

TEST_F(Loader, CheckNamesThePointerAndTheSourceOfEachEntryPoint)
{
    struct Case
    {
        const char* entryPoint;
        std::function<void()> call;
        FailedCheck check;
    };
    TestWindow window;
    ASSERT_TRUE(window.pixelFormatSet());
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, 0};
    const Case cases[] = {
        {"glGenerateMipmap", [] { glGenerateMipmap(GL_TEXTURE_2D); }, {"pfnGenerateMipmap != 0", "gl"}},
        {"wglCreateContextAttribsARB",
         [&] { EXPECT_EQ(createContextAttribs(window.deviceContext(), attributes), nullptr); },
         {"pfnCreateContextAttribsARB != 0", "WGL_ARB_create_context"}},
        {"wglChoosePixelFormatARB",
         [] {
             int pixelFormat = -7;
             chooseMSAAPixelFormat(4, pixelFormat);
             EXPECT_EQ(pixelFormat, -7);
         },
         {"pfnChoosePixelFormatARB != 0", "WGL_ARB_multisample"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entryPoint);
        const std::size_t checksBefore = LoaderStandIn::failedChecks().size();
        c.call();
        EXPECT_EQ(lookups[c.entryPoint], 1);
        ASSERT_EQ(LoaderStandIn::failedChecks().size(), checksBefore + 1);
        EXPECT_EQ(LoaderStandIn::failedChecks().back(), c.check);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
}

// With no context current the real lookup finds nothing, and the runtime's
// assertion report ends the program naming the pointer and the source.
TEST(LoaderDeathTest, MissingEntryPointEndsTheProgramWithTheAssertionReport)
{
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_DEATH(
        {
            pfnGenerateMipmap = nullptr;
            glGenerateMipmap(GL_TEXTURE_2D);
        },
        "Assertion failed: pfnGenerateMipmap != 0, file gl, line \\d+");
    EXPECT_DEATH(
        {
            entryPointLookup = minusOneLookup;
            pfnUseProgram = nullptr;
            glUseProgram(1);
        },
        "Assertion failed: pfnUseProgram != 0, file gl, line \\d+");
}

}  // namespace
