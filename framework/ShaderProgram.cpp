#include "framework/FileBytes.h"
#include "framework/GL3Application.h"
#include "framework/ShaderProgram.h"
#include "framework/ShaderReload.h"

#include <algorithm>

namespace
{

using GetObjectParameter = void(APIENTRY*)(GLuint object, GLenum name, GLint* value);
using GetObjectText = void(APIENTRY*)(GLuint object, GLsizei bufferSize, GLsizei* length, GLchar* text);

// A text the driver keeps for an object (an info log, a shader's source),
// whose length lengthName answers. The length counts the terminating NUL;
// the text is sized to the characters the driver says it wrote, so it ends
// with the text's last one.
std::string objectText(GLuint object, GLenum lengthName, GetObjectParameter getParameter,
                       GetObjectText getText)
{
    GLint capacity = 0;
    getParameter(object, lengthName, &capacity);
    if (capacity <= 0)
        return std::string();

    std::string text(static_cast<std::size_t>(capacity), '\0');
    GLsizei written = 0;
    getText(object, capacity, &written, &text[0]);
    text.resize(static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, capacity)));
    return text;
}

}  // namespace

GLuint compileShaderFromFile(const char* path, GLenum stage)
{
    // The shader is returned whether or not it compiled; the caller checks it with compiled() and
    // deletes it.
    const GLuint shader = createShaderFromFile(path, stage);
    glCompileShader(shader);
    return shader;
}

bool shaderCompiled(GLuint shader)
{
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

bool programLinked(GLuint program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

namespace
{

std::string compileMessage(const char* stageName, const char* path, const std::string& log)
{
    // The log goes last, so a text that messageBoxText() shortens from its end loses log lines
    // before it loses the path.
    return std::string("Error compiling GLSL ") + stageName + " shader: '" + path +
           "'\n\nShader info log:\n" + log;
}

std::string linkMessage(const char* vertexShaderPath, const char* fragmentShaderPath, const std::string& log)
{
    return std::string("Error linking GLSL shaders into a shader program.\nGLSL vertex shader: '") +
           vertexShaderPath + "'\nGLSL fragment shader: '" + fragmentShaderPath + "'\n\nProgram info log:\n" +
           log;
}
}  // namespace

GLuint createShaderFromFile(const char* path, GLenum stage)
{
    const std::string source = fileBytes(path);

    // No length array: the driver reads up to the first NUL.
    const GLuint shader = glCreateShader(stage);
    labelGLObject(GL_SHADER, shader, path);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    return shader;
}

std::string getShaderInfoLog(GLuint shader)
{
    return objectText(shader, GL_INFO_LOG_LENGTH, glGetShaderiv, glGetShaderInfoLog);
}

std::string getProgramInfoLog(GLuint program)
{
    return objectText(program, GL_INFO_LOG_LENGTH, glGetProgramiv, glGetProgramInfoLog);
}

std::string getShaderSource(GLuint shader)
{
    return objectText(shader, GL_SHADER_SOURCE_LENGTH, glGetShaderiv, glGetShaderSource);
}

// Each failure replaces its own message and leaves the other one alone; a
// success clears neither.
GLuint GL3Application::loadShaderProgram(const char* vertexShaderPath, const char* fragmentShaderPath)
{
    // Taken before the files are read: a save made during the build is then a change.
    const ShaderFileStamps stamps =
        shaderReload ? shaderFileStamps(vertexShaderPath, fragmentShaderPath) : ShaderFileStamps();
    const GLuint vertexShader = compileShaderFromFile(vertexShaderPath, GL_VERTEX_SHADER);
    if (!shaderCompiled(vertexShader))
    {
        const std::string log = getShaderInfoLog(vertexShader);
        glDeleteShader(vertexShader);
        compileError = compileMessage("vertex", vertexShaderPath, log);
        return 0;
    }

    const GLuint fragmentShader = compileShaderFromFile(fragmentShaderPath, GL_FRAGMENT_SHADER);
    if (!shaderCompiled(fragmentShader))
    {
        const std::string log = getShaderInfoLog(fragmentShader);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        compileError = compileMessage("fragment", fragmentShaderPath, log);
        return 0;
    }

    const GLuint program = glCreateProgram();
    labelGLObject(GL_PROGRAM, program, std::string(vertexShaderPath) + " + " + fragmentShaderPath);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    const bool linked = programLinked(program);
    // The program keeps its attached shaders alive until it goes itself.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (!linked)
    {
        const std::string log = getProgramInfoLog(program);
        glDeleteProgram(program);
        linkError = linkMessage(vertexShaderPath, fragmentShaderPath, log);
        return 0;
    }
    // A name the driver hands out again belongs to the new program only.
    shaderPrograms.erase(
        std::remove_if(shaderPrograms.begin(), shaderPrograms.end(),
                       [program](const ShaderProgramFiles& files) { return files.program == program; }),
        shaderPrograms.end());
    shaderPrograms.push_back({program, vertexShaderPath, fragmentShaderPath});
    if (shaderReload)
        shaderReload->watch(shaderPrograms.back(), stamps);
    return program;
}

std::string GL3Application::getCompileError() const
{
    // The text can stem from an earlier load, so a return value of 0, not a text here, tells that
    // the latest load failed.
    return compileError;
}

std::string GL3Application::getLinkError() const
{
    return linkError;
}
