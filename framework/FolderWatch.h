#pragma once

#include <string>
#include <vector>

#include <windows.h>

// What a file's folder entry says of its bytes: a save changes its time of
// last write, its size, or both.
struct FileStamp
{
    bool exists = false;
    FILETIME lastWrite = {};
    unsigned long long size = 0;
};

bool operator==(const FileStamp& a, const FileStamp& b);
bool operator!=(const FileStamp& a, const FileStamp& b);

// The file's stamp now; one that does not exist, or is a folder, has
// exists false.
FileStamp fileStamp(const std::string& path);

// The folder that holds path: the part before its last separator (\ or /),
// the working directory "." for a bare file name.
std::string folderOf(const std::string& path);

// The system's change notifications of a set of folders: a file of one
// written, created, deleted or renamed (a save that writes a new file and
// renames it over the old one) signals that folder's notification, which
// changed() asks about without waiting.
class FolderWatch
{
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the folder (once, however often it is asked for). 0 when it is
    // watched, else the system's error code: a folder that does not exist,
    // or that the system cannot watch.
    DWORD watch(const std::string& folder);

    // True when a watched folder has changed since the last call that said
    // so. Each signalled notification is armed again before it answers, so a
    // change made while the caller looks at the files signals anew.
    bool changed();

private:
    std::vector<std::string> folders;
    std::vector<HANDLE> notifications;
};
