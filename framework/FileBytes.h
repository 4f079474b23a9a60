#pragma once

#include <cstddef>
#include <string>

// The most a single ReadFile of fileBytes asks for.
constexpr std::size_t fileReadPiece = std::size_t(1) << 30;

// The file's bytes as they lie, line ends included, read in pieces of at most
// piece bytes. Others may hold the file open meanwhile, for writing too (an
// editor that is saving it). A file that cannot be opened gives nothing, and
// so does one this process cannot hold: a length beyond what a text of its
// memory can have, or one it finds no memory for.
std::string fileBytes(const char* path, std::size_t piece = fileReadPiece);
