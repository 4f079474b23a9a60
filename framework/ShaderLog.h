#pragma once

#include <string>
#include <vector>

// A shader path as the lines below write it: with forward slashes, as the
// project's own folders are written and as editors and terminals take a
// "file:line:" place; Windows opens the path either way.
std::string shaderFileName(const std::string& path);

// A shader's info log as lines that each begin with the file the shader was
// built from (the driver knows it only as source string 0) and, where the
// message gives one, the line in it: Mesa's "0:10(2): error: ..." becomes
// "<file>:10: error: ...", as do "0(10) : error ..." and "ERROR: 0:10: ...",
// the forms of other drivers. A message in another form keeps its text after
// "<file>: ". Empty lines are left out.
std::vector<std::string> shaderLogLines(const std::string& file, const std::string& log);

// A program's info log as lines that each begin with "<files>: ".
std::vector<std::string> programLogLines(const std::string& files, const std::string& log);
