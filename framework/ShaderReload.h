#pragma once

#include <string>
#include <vector>

#include "framework/FolderWatch.h"
#include "framework/ShaderProgram.h"
#include "framework/ShaderRebuild.h"

// The stamps of a program's two files.
struct ShaderFileStamps
{
    FileStamp vertex;
    FileStamp fragment;
};

bool operator==(const ShaderFileStamps& a, const ShaderFileStamps& b);

ShaderFileStamps shaderFileStamps(const std::string& vertexShaderPath, const std::string& fragmentShaderPath);

// What one look at the watched files did.
struct ShaderReloadReport
{
    std::vector<GLuint> rebuilt;     // the programs built again
    std::vector<std::string> lines;  // what was rebuilt; the driver's log of what was not
};

// The programs loadShaderProgram built while reloadShaders is on, and the
// folders of their files, watched through the system's change notifications.
// Asked once a frame, it looks at the notifications without waiting, at most
// once every lookInterval; after a change it compares each file's stamp
// with the one its build read, and builds a program whose file changed again.
class ShaderReload
{
public:
    // Every frame at the display's rate (60 a second and less). Under Wine
    // each look is a round trip to its server, some tens of microseconds,
    // which at the hundreds of frames a second of a small scene would cost
    // a few percent of them if taken every frame.
    static constexpr double lookInterval = 0.015;  // seconds

    ShaderReload();

    // A program just built from files whose stamps were taken before they
    // were read; it takes the place of an earlier program of its name, which
    // the driver hands out again once that one is deleted. A folder that
    // cannot be watched gets a line saying so, on the debugger and standard
    // error.
    void watch(const ShaderProgramFiles& files, const ShaderFileStamps& stamps);

    // After a change to their files, the programs built again (nothing, and
    // no look, within lookInterval of the last look). A program the
    // scene has deleted is forgotten; a file missing in the middle of a save
    // is waited for; a change that does not build is tried no more until the
    // next save.
    ShaderReloadReport rebuildChangedPrograms();

private:
    struct WatchedProgram
    {
        ShaderProgramFiles files;
        ShaderFileStamps stamps;
        ProgramLocations locations;
    };

    bool timeToLook();

    FolderWatch folders;
    long long ticksBetweenLooks;  // of the performance counter
    long long lastLook = 0;
    bool lookPending = false;  // the files changed while they were being built
    std::vector<WatchedProgram> programs;
};
