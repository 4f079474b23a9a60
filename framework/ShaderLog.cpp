#include "framework/ShaderLog.h"

#include <algorithm>
#include <sstream>

namespace
{

// A message that begins with a place in source string 0, and what stands
// before the rest of the message. In the place, '#' is a number, '@' the
// number of the line, ' ' any run of spaces (none too), and every other
// character itself.
struct PlaceForm
{
    const char* place;
    const char* kind;
};

const PlaceForm placeForms[] = {
    {"#:@(#): ", ""},             // Mesa: 0:10(2): error: ...
    {"#(@) : ", ""},              // 0(10) : error C0000: ...
    {"ERROR: #:@: ", "error: "},  // ERROR: 0:10: ...
    {"WARNING: #:@: ", "warning: "},
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the place at the start of message, with the line's number
// in line; 0 when message does not begin with such a place.
std::size_t placeLength(const std::string& message, const char* place, std::string& line)
{
    std::size_t at = 0;
    for (const char* p = place; *p != '\0'; ++p)
    {
        const std::size_t start = at;
        if (*p == '#' || *p == '@')
        {
            while (at < message.size() && isDigit(message[at]))
                ++at;
            if (at == start)
                return 0;
            if (*p == '@')
                line = message.substr(start, at - start);
        }
        else if (*p == ' ')
        {
            while (at < message.size() && message[at] == ' ')
                ++at;
        }
        else if (at < message.size() && message[at] == *p)
        {
            ++at;
        }
        else
        {
            return 0;
        }
    }
    return at;
}

std::string placedLine(const std::string& file, const std::string& message)
{
    for (const PlaceForm& form : placeForms)
    {
        std::string line;
        const std::size_t length = placeLength(message, form.place, line);
        if (length > 0 && length < message.size())
        {
            std::string placed = file + ":";
            placed += line;
            placed += ": ";
            placed += form.kind;
            return placed.append(message, length, std::string::npos);
        }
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
