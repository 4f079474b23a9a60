#include "framework/ShaderLog.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace
{

// A message that begins with a place in source string 0: sscanf's format,
// whose %u is the line, and what stands before the rest of the message.
struct PlaceForm
{
    const char* format;
    const char* kind;
};

// %n records how much of the line the place took; a line that does not
// match leaves it unset.
const PlaceForm placeForms[] = {
    {"%*u:%u(%*u): %n", ""},           // Mesa: 0:10(2): error: ...
    {"%*u(%u) : %n", ""},              // 0(10) : error C0000: ...
    {"ERROR: %*u:%u: %n", "error: "},  // ERROR: 0:10: ...
    {"WARNING: %*u:%u: %n", "warning: "},
};

std::string placedLine(const std::string& file, const std::string& message)
{
    for (const PlaceForm& form : placeForms)
    {
        unsigned line = 0;
        int placeLength = -1;
        if (std::sscanf(message.c_str(), form.format, &line, &placeLength) == 1 && placeLength > 0)
            return file + ":" + std::to_string(line) + ": " + form.kind + message.substr(placeLength);
    }
    return file + ": " + message;
}

// The log's lines without their line ends, empty ones left out.
std::vector<std::string> messages(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream stream(log);
    std::string line;
    while (std::getline(stream, line))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string shaderFileName(const std::string& path)
{
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<std::string> shaderLogLines(const std::string& file, const std::string& log)
{
    std::vector<std::string> lines = messages(log);
    for (std::string& line : lines)
        line = placedLine(file, line);
    return lines;
}

std::vector<std::string> programLogLines(const std::string& files, const std::string& log)
{
    std::vector<std::string> lines = messages(log);
    for (std::string& line : lines)
        line.insert(0, files + ": ");
    return lines;
}
