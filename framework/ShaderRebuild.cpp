/*
 * Builds a linked program again from its two shader files while keeping its GL name and the
 * locations its users rely on. rebuildShaderProgram compiles both files, links them in a throwaway
 * program and only then links the real one; a step that fails adds lines for the log and ends the
 * work there. The shared state is the caller's ProgramLocations: linkWith reads it to bind names
 * before a link, and rememberLocations writes it after a successful one. The first build must
 * therefore be remembered before a rebuild can hold its locations steady.
 */
#include "framework/ShaderRebuild.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "framework/ShaderLog.h"

namespace
{

// True only of failures that come before replaceBuild, so the message for a failed link of the
// real program leaves it out.
const char* const keptBuildText = "; the program built before stays in use";

// Names that begin with gl_ are the language's own: no binding takes them.
bool builtIn(const std::string& name)
{
    return name.compare(0, 3, "gl_") == 0;
}

bool identifierCharacter(char c)
{
    // The cast keeps bytes above 127, such as UTF-8 text in a shader's comments, from reaching
    // isalnum as negative values, for which its behaviour is undefined.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Every word of the source that may name something, once each, the words of
// its comments and its keywords among them: asked about, they name no output.
std::set<std::string> identifiers(const std::string& source)
{
    std::set<std::string> found;
    std::size_t i = 0;
    while (i < source.size())
    {
        if (!identifierCharacter(source[i]))
        {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < source.size() && identifierCharacter(source[end]))
            ++end;
        const std::string word = source.substr(i, end - i);
        // Numbers are split into words as well: 0.5f gives 0 and 5f, and both are dropped here
        // because a name cannot begin with a digit.
        if (std::isdigit(static_cast<unsigned char>(word[0])) == 0 && !builtIn(word))
            found.insert(word);
        i = end;
    }
    return found;
}

// Keeps one entry for each name: a known name has its location overwritten, a new one is appended.
// The callers drop negative locations first, so the casts to unsigned cannot wrap.
void remember(std::vector<NamedLocation>& entries, const std::string& name, GLint location)
{
    const auto known = std::find_if(entries.begin(), entries.end(),
                                    [&name](const NamedLocation& entry) { return entry.name == name; });
    if (known != entries.end())
        known->location = static_cast<GLuint>(location);
    else
        entries.push_back({name, static_cast<GLuint>(location)});
}

// An array attribute is listed as "name[0]"; it is bound by its name.
std::string attributeName(const std::vector<GLchar>& listed, GLsizei length)
{
    std::string name(listed.data(), static_cast<std::size_t>(std::max<GLsizei>(length, 0)));
    const std::size_t bracket = name.find('[');
    return bracket == std::string::npos ? name : name.substr(0, bracket);
}

void rememberAttributes(GLuint program, std::vector<NamedLocation>& attributes)
{
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    // At least one character, so that data() points at real storage even when the program has no
    // attributes. The length the driver answers counts the terminating NUL, so the longest name
    // fits whole.
    std::vector<GLchar> listed(static_cast<std::size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), static_cast<GLsizei>(listed.size()), &length,
                          &size, &type, listed.data());
        const std::string name = attributeName(listed, length);
        if (builtIn(name))
            continue;
        // The index i is only a place in the driver's list, not a location, so the location is
        // asked for by name.
        const GLint location = glGetAttribLocation(program, name.c_str());
        if (location >= 0)
            remember(attributes, name, location);
    }
}

std::vector<GLuint> attachedShaders(GLuint program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    std::vector<GLuint> shaders(static_cast<std::size_t>(std::max(count, 0)));
    GLsizei found = 0;
    if (!shaders.empty())
        glGetAttachedShaders(program, count, &found, shaders.data());
    // Cut to the number of names the driver wrote, so that no caller meets an entry that was never
    // filled in.
    shaders.resize(static_cast<std::size_t>(std::clamp<GLsizei>(found, 0, count)));
    return shaders;
}

// A compiled shader of the stage from the file, or 0 with the driver's log
// added to lines.
GLuint compiledShader(const std::string& path, GLenum stage, std::vector<std::string>& lines)
{
    const GLuint shader = compileShaderFromFile(path.c_str(), stage);
    if (shaderCompiled(shader))
        return shader;
    const std::string file = shaderFileName(path);
    lines.push_back(file + ": does not compile" + keptBuildText);
    // The log has to be read before the delete below, which takes it away with the shader.
    const std::vector<std::string> log = shaderLogLines(file, getShaderInfoLog(shader));
    lines.insert(lines.end(), log.begin(), log.end());
    glDeleteShader(shader);
    return 0;
}

bool linkWith(GLuint program, GLuint vertexShader, GLuint fragmentShader, const ProgramLocations& locations)
{
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Bindings take effect only at the next link, so all of them are made before glLinkProgram. A
    // name that the new source no longer uses may still be bound; it does not make the link fail.
    for (const NamedLocation& attribute : locations.attributes)
        glBindAttribLocation(program, attribute.location, attribute.name.c_str());
    for (const NamedLocation& output : locations.outputs)
        glBindFragDataLocation(program, output.location, output.name.c_str());
    glLinkProgram(program);
    return programLinked(program);
}

// Links the two shaders in a program of their own; the log when they do
// not link, else nothing.
bool linksOnTrial(GLuint vertexShader, GLuint fragmentShader, const ProgramLocations& locations,
                  std::string& log)
{
    const GLuint trial = glCreateProgram();
    const bool linked = linkWith(trial, vertexShader, fragmentShader, locations);
    if (!linked)
        log = getProgramInfoLog(trial);
    // This detaches both shaders but leaves them alive, since the caller has not deleted them yet:
    // the same two go into the real program next.
    glDeleteProgram(trial);
    return linked;
}

// The shaders loadShaderProgram attached were deleted then; detached, they go.
bool replaceBuild(GLuint program, GLuint vertexShader, GLuint fragmentShader,
                  const ProgramLocations& locations)
{
    // Left attached, the old shaders would give each stage a second main, and the link would fail.
    // The loop runs over a copy of the list, so detaching does not disturb it.
    for (GLuint shader : attachedShaders(program))
        glDetachShader(program, shader);
    return linkWith(program, vertexShader, fragmentShader, locations);
}

void addProgramLog(std::vector<std::string>& lines, const std::string& files, const std::string& log)
{
    const std::vector<std::string> logLines = programLogLines(files, log);
    lines.insert(lines.end(), logLines.begin(), logLines.end());
}

}  // namespace

void rememberLocations(GLuint program, const std::string& fragmentSource, ProgramLocations& locations)
{
    rememberAttributes(program, locations.attributes);
    for (const std::string& name : identifiers(fragmentSource))
    {
        // The driver sorts outputs from other words: for "out vec4 color;" it is asked about out,
        // vec4 and color, and only color gets a location of 0 or more. This needs a program that
        // has linked.
        const GLint location = glGetFragDataLocation(program, name.c_str());
        if (location >= 0)
            remember(locations.outputs, name, location);
    }
}

std::string attachedShaderSource(GLuint program, GLenum stage)
{
    for (GLuint shader : attachedShaders(program))
    {
        GLint type = 0;
        glGetShaderiv(shader, GL_SHADER_TYPE, &type);
        if (static_cast<GLenum>(type) == stage)
            return getShaderSource(shader);
    }
    return std::string();
}

ShaderRebuild rebuildShaderProgram(const ShaderProgramFiles& files, ProgramLocations& locations)
{
    ShaderRebuild result = {false, {}};
    const std::string fileNames =
        shaderFileName(files.vertexShaderPath) + ", " + shaderFileName(files.fragmentShaderPath);
    const GLuint vertexShader = compiledShader(files.vertexShaderPath, GL_VERTEX_SHADER, result.lines);
    if (vertexShader == 0)
        return result;
    const GLuint fragmentShader = compiledShader(files.fragmentShaderPath, GL_FRAGMENT_SHADER, result.lines);
    if (fragmentShader == 0)
    {
        // compiledShader deletes only the shader that failed, so the vertex shader that did
        // compile is released here.
        glDeleteShader(vertexShader);
        return result;
    }

    std::string trialLog;
    const bool linksAlone = linksOnTrial(vertexShader, fragmentShader, locations, trialLog);
    // The && keeps replaceBuild from running after a failed trial: its first act is to detach the
    // shaders of the build in use.
    result.rebuilt = linksAlone && replaceBuild(files.program, vertexShader, fragmentShader, locations);
    // Taken from the shader and not from the file, which may have been saved again since, so that
    // the names match what was linked. It is read before the deletes, while the shader's name is
    // sure to be valid.
    const std::string fragmentSource = getShaderSource(fragmentShader);
    // Attached to the program, they live on as long as it keeps them.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    if (!linksAlone)
    {
        result.lines.push_back(fileNames + ": do not link" + keptBuildText);
        addProgramLog(result.lines, fileNames, trialLog);
    }
    else if (!result.rebuilt)
    {
        // The same shaders and locations linked on trial: only a driver fault
        // brings this, and nothing can bring the old build back.
        result.lines.push_back(fileNames +
                               ": linked on trial but not in the program, which has no build now");
        addProgramLog(result.lines, fileNames, getProgramInfoLog(files.program));
    }
    else
    {
        // Names new in this build enter with the locations the linker chose for them, so the next
        // rebuild binds them there too.
        rememberLocations(files.program, fragmentSource, locations);
        result.lines.push_back(fileNames + ": rebuilt");
    }
    return result;
}
