/*
 * Rebuilds shader programs while the application runs, once their files are saved. watch registers
 * a built program with its files' stamps and its linked locations. rebuildChangedPrograms, called
 * from reloadChangedShaderPrograms, waits for a sign of change, compares stamps and hands the
 * programs that differ to rebuildShaderProgram. A folder's notification only starts the
 * comparison; the stamps decide which programs are built.
 */
#include "framework/ShaderReload.h"

#include <algorithm>

#include "framework/GL3Application.h"
#include "framework/RunLog.h"
#include "framework/ShaderLog.h"

namespace
{

void writeLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        writeToRunLog(line);
}

// Still the program it was built as: not deleted, nor waiting to be once it
// is no longer in use.
bool programAlive(GLuint program)
{
    // Asked first because glGetProgramiv raises a GL error for a name that is no program.
    if (glIsProgram(program) != GL_TRUE)
        return false;
    GLint deleted = GL_FALSE;
    glGetProgramiv(program, GL_DELETE_STATUS, &deleted);
    return deleted != GL_TRUE;
}

void watchFolder(FolderWatch& folders, const std::string& path)
{
    const std::string folder = folderOf(path);
    const DWORD error = folders.watch(folder);
    if (error != 0)
        writeToRunLog(shaderFileName(folder) + ": cannot be watched for changes (system error " +
                      std::to_string(error) + "); its shaders are not rebuilt when saved");
}

}  // namespace

bool operator==(const ShaderFileStamps& a, const ShaderFileStamps& b)
{
    return a.vertex == b.vertex && a.fragment == b.fragment;
}

ShaderFileStamps shaderFileStamps(const std::string& vertexShaderPath, const std::string& fragmentShaderPath)
{
    return {fileStamp(vertexShaderPath), fileStamp(fragmentShaderPath)};
}

ShaderReload::ShaderReload()
{
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    // With a counter of 10,000,000 ticks a second, 0.015 seconds come to 150,000 ticks.
    ticksBetweenLooks = static_cast<long long>(static_cast<double>(frequency.QuadPart) * lookInterval);
}

bool ShaderReload::timeToLook()
{
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    // A lastLook of 0 means that no look was made yet, so the first call passes. A refused call
    // leaves lastLook alone; otherwise frequent calls would put the next look off for ever.
    if (lastLook != 0 && now.QuadPart - lastLook < ticksBetweenLooks)
        return false;
    lastLook = now.QuadPart;
    return true;
}

void ShaderReload::watch(const ShaderProgramFiles& files, const ShaderFileStamps& stamps)
{
    watchFolder(folders, files.vertexShaderPath);
    watchFolder(folders, files.fragmentShaderPath);
    programs.erase(std::remove_if(programs.begin(), programs.end(),
                                  [&files](const WatchedProgram& watched) {
                                      return watched.files.program == files.program;
                                  }),
                   programs.end());
    // A save made before the folders were watched shows in the stamps only.
    if (!(shaderFileStamps(files.vertexShaderPath, files.fragmentShaderPath) == stamps))
        lookPending = true;
    // Keeps the stamps from before the build, not the fresh ones compared above, so that the
    // pending look finds a difference and rebuilds.
    WatchedProgram watched = {files, stamps, {}};
    // The source comes from the attached shader, since the file may already hold a newer text than
    // the one linked.
    rememberLocations(files.program, attachedShaderSource(files.program, GL_FRAGMENT_SHADER),
                      watched.locations);
    programs.push_back(watched);
}

ShaderReloadReport ShaderReload::rebuildChangedPrograms()
{
    ShaderReloadReport report;
    if (!timeToLook())
        return report;
    const bool changed = folders.changed();
    if (!changed && !lookPending)
        return report;
    lookPending = false;
    // Dead programs go before the loop, which would otherwise attach shaders to names that are
    // deleted or about to be.
    programs.erase(
        std::remove_if(programs.begin(), programs.end(),
                       [](const WatchedProgram& watched) { return !programAlive(watched.files.program); }),
        programs.end());
    for (WatchedProgram& watched : programs)
    {
        const ShaderFileStamps now =
            shaderFileStamps(watched.files.vertexShaderPath, watched.files.fragmentShaderPath);
        if (!now.vertex.exists || !now.fragment.exists || now == watched.stamps)
            continue;
        // Set before the build and whatever its result, so a failed build is not repeated at each
        // look. As the stamps were taken before the files are read, a save during the build still
        // differs from them.
        watched.stamps = now;
        const ShaderRebuild result = rebuildShaderProgram(watched.files, watched.locations);
        report.lines.insert(report.lines.end(), result.lines.begin(), result.lines.end());
        if (result.rebuilt)
            report.rebuilt.push_back(watched.files.program);
    }
    return report;
}

// The lines go out before the hooks run, so that they come in the order of
// what happened. The debug output names the rebuild and the hooks as a step
// of their own, "shaderProgramRebuilt", and update follows.
void GL3Application::reloadChangedShaderPrograms()
{
    if (!shaderReload)
        return;
    enterGLStep("shaderProgramRebuilt");
    const ShaderReloadReport report = shaderReload->rebuildChangedPrograms();
    writeLines(report.lines);
    // The hooks run after all the builds of this look, when each rebuilt program has its uniforms
    // back at their defaults.
    for (GLuint program : report.rebuilt)
        shaderProgramRebuilt(program);
    checkGLErrors("shaderProgramRebuilt");
}
