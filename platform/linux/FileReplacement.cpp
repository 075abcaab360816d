#include "platform/linux/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AppError.h"

namespace dudi {
namespace {

constexpr std::string_view kSavingMark = ".saving-";
constexpr std::size_t kRandomLength = 6;

[[noreturn]] void fail(const std::string& path, const char* what, int error) {
    throw StoreError("Cannot " + std::string(what) + " " + path + ": " + std::strerror(error));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save of <name> writes into ".<name>.saving-XXXXXX": hidden, and never a name the user
// gave a file.
std::string temporaryPrefix(const std::string& name) {
    return "." + name + std::string(kSavingMark);
}

bool isRandomPart(std::string_view text) {
    if (text.size() != kRandomLength)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The temporary file of a save of <name> or of a copy beside it (<name>.bad).
bool isTemporaryOf(std::string_view entry, const std::string& name) {
    const std::size_t tail = kSavingMark.size() + kRandomLength;
    return entry.size() >= 1 + name.size() + tail && entry.front() == '.' &&
           entry.substr(1, name.size()) == name &&
           entry.substr(entry.size() - tail, kSavingMark.size()) == kSavingMark &&
           isRandomPart(entry.substr(entry.size() - kRandomLength));
}

// Opens a new temporary file beside target; the umask applies to a new file's mode.
int openTemporary(const std::string& target, std::string& tempPath) {
    static constexpr char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    const std::string prefix = folderOf(target) + "/" + temporaryPrefix(nameOf(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix;
        for (std::size_t i = 0; i < kRandomLength; ++i)
            tempPath += kAlphabet[pick(random)];
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Fills the temporary file; 0 when every byte is on disk, else the system's error number.
int writeContent(int fd, std::string_view bytes, std::optional<mode_t> mode) {
    if (mode && ::fchmod(fd, *mode) != 0)
        return errno;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Without this a full disk may show only when the data is flushed, after the rename.
    return ::fsync(fd) == 0 ? 0 : errno;
}

// A symbolic link at path is kept: its target's content is replaced.
std::string resolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

} // namespace

void replaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode) {
    const std::string target = resolvedTarget(path);
    struct stat old {};
    if (!mode && ::stat(target.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    std::string tempPath;
    const int fd = openTemporary(target, tempPath);
    if (fd < 0)
        fail(path, "write", errno);
    int error = writeContent(fd, bytes, mode);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        fail(path, "write", error);
    }
    // The rename itself is durable once the folder is; a failure here loses nothing.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void createFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            fail(part, "create the folder", errno);
        if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            fail(part, "create the folder", ENOTDIR);
    }
}

std::vector<std::string> removeUnfinishedSaves(const std::string& path) {
    std::vector<std::string> removed;
    const std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return removed;
    const std::string name = nameOf(path);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, name))
            continue;
        const std::string full = folder + "/" + entry->d_name;
        if (::unlink(full.c_str()) == 0)
            removed.push_back(full);
    }
    ::closedir(dir);
    return removed;
}

} // namespace dudi
