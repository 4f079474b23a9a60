#include "framework/FolderWatch.h"

#include <algorithm>

bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.exists == b.exists && a.size == b.size && CompareFileTime(&a.lastWrite, &b.lastWrite) == 0;
}

bool operator!=(const FileStamp& a, const FileStamp& b)
{
    return !(a == b);
}

FileStamp fileStamp(const std::string& path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    {
        stamp.exists = true;
        stamp.lastWrite = data.ftLastWriteTime;
        stamp.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return stamp;
}

// A root keeps its separator: "\" and "C:\" are folders, "C:" is not one.
std::string folderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos)
        return ".";
    const bool root = separator == 0 || path[separator - 1] == ':';
    return path.substr(0, root ? separator + 1 : separator);
}

// Closing a notification cannot fail in a way that matters here.
FolderWatch::~FolderWatch()
{
    for (HANDLE notification : notifications)
        FindCloseChangeNotification(notification);
}

DWORD FolderWatch::watch(const std::string& folder)
{
    if (std::find(folders.begin(), folders.end(), folder) != folders.end())
        return 0;
    const DWORD changes =
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
    const HANDLE notification = FindFirstChangeNotificationA(folder.c_str(), FALSE, changes);
    if (notification == INVALID_HANDLE_VALUE)
        return GetLastError();
    folders.push_back(folder);
    notifications.push_back(notification);
    return 0;
}

// One wait without a timeout per MAXIMUM_WAIT_OBJECTS folders; only a signal
// costs more. A wait that fails counts as no change. A notification that
// cannot be armed again stays signalled, so its folder's files are looked at
// every frame from then on rather than never again.
bool FolderWatch::changed()
{
    bool signalled = false;
    for (std::size_t first = 0; first < notifications.size(); first += MAXIMUM_WAIT_OBJECTS)
    {
        const DWORD count =
            static_cast<DWORD>(std::min<std::size_t>(MAXIMUM_WAIT_OBJECTS, notifications.size() - first));
        const DWORD result = WaitForMultipleObjects(count, &notifications[first], FALSE, 0);
        if (result >= WAIT_OBJECT_0 + count)
            continue;
        for (std::size_t i = first; i < first + count; ++i)
        {
            if (WaitForSingleObject(notifications[i], 0) == WAIT_OBJECT_0)
            {
                FindNextChangeNotification(notifications[i]);
                signalled = true;
            }
        }
    }
    return signalled;
}
