#include "framework/FileBytes.h"
#include "framework/GL3Application.h"
#include "framework/ShaderProgram.h"

#include <algorithm>

namespace
{

using GetObjectParameter = void(APIENTRY*)(GLuint object, GLenum name, GLint* value);
using GetObjectInfoLog = void(APIENTRY*)(GLuint object, GLsizei bufferSize, GLsizei* length, GLchar* log);

// GL_INFO_LOG_LENGTH counts the terminating NUL; the text is sized to the
// characters the driver says it wrote, so it ends with the log's last one.
std::string infoLog(GLuint object, GetObjectParameter getParameter, GetObjectInfoLog getLog)
{
    GLint capacity = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &capacity);
    if (capacity <= 0)
        return std::string();

    std::string log(static_cast<std::size_t>(capacity), '\0');
    GLsizei written = 0;
    getLog(object, capacity, &written, &log[0]);
    log.resize(static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, capacity)));
    return log;
}

GLuint compileShaderFromFile(const char* path, GLenum stage)
{
    const GLuint shader = createShaderFromFile(path, stage);
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader)
{
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

bool linked(GLuint program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

std::string compileMessage(const char* stageName, const char* path, const std::string& log)
{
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
    return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string getProgramInfoLog(GLuint program)
{
    return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

// Each failure replaces its own message and leaves the other one alone; a
// success clears neither.
GLuint GL3Application::loadShaderProgram(const char* vertexShaderPath, const char* fragmentShaderPath)
{
    const GLuint vertexShader = compileShaderFromFile(vertexShaderPath, GL_VERTEX_SHADER);
    if (!compiled(vertexShader))
    {
        const std::string log = getShaderInfoLog(vertexShader);
        glDeleteShader(vertexShader);
        compileError = compileMessage("vertex", vertexShaderPath, log);
        return 0;
    }

    const GLuint fragmentShader = compileShaderFromFile(fragmentShaderPath, GL_FRAGMENT_SHADER);
    if (!compiled(fragmentShader))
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
    const bool programLinked = linked(program);
    // The program keeps its attached shaders alive until it goes itself.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (!programLinked)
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
    return program;
}

std::string GL3Application::getCompileError() const
{
    return compileError;
}

std::string GL3Application::getLinkError() const
{
    return linkError;
}
