// SPDX-License-Identifier: GPL-3.0-or-later
// Files, directories, program location and the cache budget on Linux.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/module_reset.h"

// The stream keeps one window of the file in memory and reads with pread,
// so moving the position costs nothing and a read in the window none.
struct FileStream {
  int descriptor;
  int64_t size;  // as last seen; looked at again when a read goes past it
  int64_t position;
  int64_t windowStart;  // the file offset of window[0]
  // The bytes read, not cleared first: they are read over at once.
  std::unique_ptr<uint8_t[]> window;
  size_t windowRoom = 0;
  size_t windowLength = 0;
  bool failed = false;
};

namespace {

// A load reads the blocks in file order: a read of this much takes a
// hundred blocks at once, where a read of a few blocks is a system call
// and a move of the window's tail every few blocks. It stays below the
// size the C library maps afresh for each allocation: a short process
// would fault in every page of a larger window.
constexpr size_t smallestRead = 120 * 1024;

// Makes the window hold up to count bytes from the position, fewer only
// where the file ends; returns how many it holds from there.
size_t Fill(FileStream* file, size_t count) {
  int64_t inWindow = file->position - file->windowStart;
  int64_t held = static_cast<int64_t>(file->windowLength) - inWindow;
  if (inWindow >= 0 && held >= static_cast<int64_t>(count)) return count;
  if (count > static_cast<uint64_t>(std::max<int64_t>(file->size - file->position, 0))) {
    struct stat info;
    if (fstat(file->descriptor, &info) == 0) file->size = info.st_size;
  }
  int64_t rest = std::max<int64_t>(file->size - file->position, 0);
  size_t wanted = static_cast<size_t>(std::min<int64_t>(rest, static_cast<int64_t>(std::max(count, smallestRead))));
  // Keep what is already read from the position on, at the window's start.
  size_t have = inWindow < 0 || held <= 0 ? 0 : static_cast<size_t>(held);
  if (have > 0 && inWindow > 0) std::memmove(file->window.get(), file->window.get() + inWindow, have);
  file->windowStart = file->position;
  file->windowLength = have;
  if (wanted > have) {
    if (wanted > file->windowRoom) {
      std::unique_ptr<uint8_t[]> larger(new uint8_t[wanted]);
      if (have > 0) std::memcpy(larger.get(), file->window.get(), have);
      file->window = std::move(larger);
      file->windowRoom = wanted;
    }
    while (have < wanted) {
      ssize_t n = pread(file->descriptor, file->window.get() + have, wanted - have,
                        static_cast<off_t>(file->windowStart + static_cast<int64_t>(have)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) file->failed = true;
      if (n <= 0) break;
      have += static_cast<size_t>(n);
    }
    file->windowLength = have;
  }
  return std::min(count, have);
}

}  // namespace

FileStream* OpenFileRead(const std::string& path) {
  struct stat info;
  // Only a regular file is opened: opening a FIFO would wait for a writer.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  return new FileStream{descriptor, info.st_size, 0, 0, {}};
}

int OpenReadError(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return ENODEV;
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return errno;
  close(descriptor);
  return 0;
}

void CloseFile(FileStream* file) {
  if (!file) return;
  close(file->descriptor);
  delete file;
}

size_t ViewBytes(FileStream* file, size_t count, const uint8_t** data) {
  size_t held = Fill(file, count);
  *data = file->window.get() + (file->position - file->windowStart);
  return held;
}

size_t ReadBytes(FileStream* file, void* buffer, size_t count) {
  const uint8_t* data = nullptr;
  size_t n = ViewBytes(file, count, &data);
  if (n > 0) std::memcpy(buffer, data, n);
  file->position += static_cast<int64_t>(n);
  return n;
}

int ReadByte(FileStream* file) {
  uint8_t byte;
  return ReadBytes(file, &byte, 1) == 1 ? byte : -1;
}

bool SeekAbsolute(FileStream* file, int64_t offset) {
  if (offset < 0) return false;
  file->position = offset;
  return true;
}

bool SeekRelative(FileStream* file, int64_t offset) { return SeekAbsolute(file, file->position + offset); }

int64_t FilePosition(FileStream* file) { return file->position; }

int64_t FileSize(FileStream* file) {
  struct stat info;
  if (fstat(file->descriptor, &info) != 0) return -1;
  return info.st_size;
}

FileStamp StampOf(FileStream* file) {
  struct stat info;
  if (fstat(file->descriptor, &info) != 0) return {};
  return {info.st_size, static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

int WriteAll(int fd, const void* data, size_t count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

int WriteStandardOutput(std::string_view text) {
  int error = WriteAll(STDOUT_FILENO, text.data(), text.size());
  // A file system may report a lost write only when the file is closed.
  if (close(STDOUT_FILENO) != 0 && error == 0) error = errno;
  return error;
}

void GuardStandardDescriptors() {
  // A descriptor of 0 to 2 that is closed would go to the next file opened,
  // and output meant for the terminal would land in it. Opened read-only,
  // the stand-in makes every write fail with EBADF, as the closed one would.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int standIn = open("/dev/null", O_RDONLY);
    if (standIn >= 0 && standIn != fd) {
      dup2(standIn, fd);
      close(standIn);
    }
  }
}

namespace {

size_t writeAtPieceLimit = 0;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

WriteAtResult WriteOpened(int fd, const struct stat& reading, int64_t offset, const void* bytes, size_t count) {
  struct stat opened;
  if (fstat(fd, &opened) != 0) return WriteAtResult::failed;
  if (!SameFile(reading, opened)) return WriteAtResult::otherFile;
  if (offset < 0 || offset + static_cast<int64_t>(count) > opened.st_size) return WriteAtResult::beyondEnd;
  // A short write is carried on from where it stopped; one that writes
  // nothing at all is a failure.
  const char* rest = static_cast<const char*>(bytes);
  while (count > 0) {
    size_t piece = writeAtPieceLimit > 0 ? std::min(count, writeAtPieceLimit) : count;
    ssize_t n = pwrite(fd, rest, piece, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WriteAtResult::failed;
    rest += n;
    offset += n;
    count -= static_cast<size_t>(n);
  }
  return WriteAtResult::written;
}

}  // namespace

WriteAtResult WriteBytesAt(FileStream* stream, const std::string& path, int64_t offset, const void* bytes,
                           size_t count) {
  struct stat reading, named;
  if (!stream || fstat(stream->descriptor, &reading) != 0) return WriteAtResult::notOpened;
  // Looked at before the open as well, so that no other kind of file (a
  // device, a pipe) is ever opened for writing in the Title's place.
  if (stat(path.c_str(), &named) != 0) return WriteAtResult::notOpened;
  if (!S_ISREG(named.st_mode) || !SameFile(reading, named)) return WriteAtResult::otherFile;
  int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return WriteAtResult::notOpened;
  WriteAtResult result = WriteOpened(fd, reading, offset, bytes, count);
  if (close(fd) != 0 && result == WriteAtResult::written) result = WriteAtResult::failed;
  return result;
}

void SetWriteAtPieceLimit(size_t bytes) { writeAtPieceLimit = bytes; }

bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && SameFile(first, second);
}

bool IsNonRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

namespace {

constexpr int temporarySuffixLength = 6;  // the XXXXXX of mkstemp
constexpr int64_t staleAfterSeconds = 60;
constexpr int linkLimit = 40;  // as the kernel's own limit on following links

// The file that path leads to through any symbolic links, which need not
// exist yet; path itself when it is no link. Empty for a loop of links.
std::string FollowLinks(std::string path) {
  for (int step = 0; step < linkLimit; ++step) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[4096];
    ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    std::string next(target, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
  return "";
}

bool IsTemporaryName(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 1 + temporarySuffixLength || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.')
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void RemoveStaleTemporaries(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!IsTemporaryName(name, base)) continue;
    std::string temporary = JoinPath(folder, name);
    struct stat info;
    if (lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        now - info.st_mtime > staleAfterSeconds)
      unlink(temporary.c_str());
  }
  closedir(dir);
}

}  // namespace

namespace {

// The file a whole-file write replaces at named: the target of any links,
// which the rename must land on so that the links stay. False with the
// error number for a loop of links or something other than a regular file.
bool WriteTarget(const std::string& named, std::string& path, int& error) {
  path = FollowLinks(named);
  error = path.empty() ? ELOOP : IsNonRegularFile(path) ? EEXIST : 0;
  return error == 0;
}

// Writes data to a new temporary file beside path (path.XXXXXX), named in
// temporary; the error number, 0 when it is written and synced. A failed
// temporary is removed.
int WriteTemporary(const std::string& path, const std::vector<uint8_t>& data, std::string& temporary) {
  // mkstemp creates a new file of our own (O_EXCL), so no link is followed
  // and nobody else's file is truncated.
  temporary = path + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return errno;
  // mkstemp makes the file private; give it the mode of the file it
  // replaces, or what the umask allows for a new one. A mode that would not
  // let its owner read it back would lose every later write.
  struct stat old;
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, stat(path.c_str(), &old) == 0 ? ((old.st_mode & 07777) | S_IRUSR | S_IWUSR) : (0666 & ~mask));
  int error = WriteAll(fd, data.data(), data.size());
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

}  // namespace

bool WriteFileAtomically(const std::string& named, const std::vector<uint8_t>& data, int* errorNumber,
                         StaleTemporaries stale) {
  std::string path, temporary;
  int error = 0;
  if (WriteTarget(named, path, error)) {
    if (stale == StaleTemporaries::remove) RemoveStaleTemporaries(path);
    error = WriteTemporary(path, data, temporary);
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
      error = errno;
      unlink(temporary.c_str());
    }
  }
  if (errorNumber) *errorNumber = error;
  return error == 0;
}

bool WriteFilesAtomically(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                          std::string& failedPath, int& errorNumber) {
  std::vector<std::string> targets, temporaries;
  auto fail = [&](size_t file, int error) {
    for (const std::string& temporary : temporaries) unlink(temporary.c_str());
    failedPath = files[file].first;
    errorNumber = error;
    return false;
  };
  for (size_t i = 0; i < files.size(); ++i) {
    std::string path, temporary;
    int error = 0;
    if (!WriteTarget(files[i].first, path, error) || (error = WriteTemporary(path, files[i].second, temporary)) != 0)
      return fail(i, error);
    targets.push_back(path);
    temporaries.push_back(temporary);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temporaries[i].c_str(), targets[i].c_str()) != 0) {
      int error = errno;
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      return fail(i, error);
    }
  }
  return true;
}

namespace {

std::string unreadablePath;

}  // namespace

void SetUnreadablePath(const std::string& path) { unreadablePath = path; }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
  if (!unreadablePath.empty() && path == unreadablePath) return false;
  FileStream* file = OpenFileRead(path);
  if (!file) return false;
  data.clear();
  uint8_t chunk[4096];
  size_t n;
  while ((n = ReadBytes(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  bool ok = !file->failed;
  CloseFile(file);
  return ok;
}

int LockBeside(const std::string& path, int& errorNumber) {
  std::string lockPath = path + ".lock";
  // No link is followed: the lock file is the program's own.
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    errorNumber = errno;
    return -1;
  }
  // A signal met while waiting is acted on later, by the caller's loop.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    errorNumber = errno;
    close(fd);
    return -1;
  }
  return fd;
}

void Unlock(int lock) {
  if (lock >= 0) close(lock);
}

namespace {

ScratchFault scratchFault = ScratchFault::None;

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder == '/' ? folder : "/tmp";
}

}  // namespace

int OpenScratchFile() {
  if (scratchFault == ScratchFault::Create) return -1;
  // mkostemp creates the file exclusively: it follows no link and takes no
  // file that is already there.
  std::string path = JoinPath(TemporaryFolder(), "QV.SXX.XXXXXX");
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  unlink(path.c_str());
  return fd;
}

bool WriteScratch(int file, const void* data, size_t count) {
  if (scratchFault == ScratchFault::Write) return false;
  return WriteAll(file, data, count) == 0;
}

bool ReadScratch(int file, int64_t offset, void* data, size_t count) {
  if (scratchFault == ScratchFault::Read) return false;
  char* bytes = static_cast<char*>(data);
  while (count > 0) {
    ssize_t n = pread(file, bytes, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    offset += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

void CloseScratch(int file) { close(file); }

void SetScratchFault(ScratchFault fault) { scratchFault = fault; }

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int MakeDirectories(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return 0;
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    int error = MakeDirectories(path.substr(0, slash));
    if (error != 0) return error;
  }
  if (mkdir(path.c_str(), 0777) == 0) return 0;
  // Something that is not a folder in the way is named as such.
  if (errno == EEXIST) return IsDirectory(path) ? 0 : ENOTDIR;
  return errno;
}

bool IsReadableDirectory(const std::string& path) {
  if (!IsDirectory(path)) return false;
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  closedir(dir);
  return true;
}

namespace {

bool EndsWithAnyCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

bool ListFiles(const std::string& folder, const std::string& suffix, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!EndsWithAnyCase(name, suffix)) continue;
    struct stat info;
    if (stat(JoinPath(folder, name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string CurrentDirectory() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) return ".";
  return buffer;
}

bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

namespace {

// HOME, else the password database's entry of the user; empty when neither
// knows one.
std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string result = path;
  if (result == "~" || result.rfind("~/", 0) == 0) {
    std::string home = HomeDirectory();
    result = (home.empty() ? "/" : home) + result.substr(1);
  }
  if (result.empty() || result[0] != '/') result = JoinPath(CurrentDirectory(), result);
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string ExecutableDirectory() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CurrentDirectory();
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// $variable/zuz when it holds an absolute path, else ~/fallback/zuz.
std::string UserDirectory(const char* variable, const char* fallback) {
  const char* folder = std::getenv(variable);
  if (folder && *folder == '/') return JoinPath(folder, "zuz");
  std::string home = HomeDirectory();
  if (home.empty()) return "";
  return JoinPath(JoinPath(home, fallback), "zuz");
}

}  // namespace

std::string ConfigDirectory() { return UserDirectory("XDG_CONFIG_HOME", ".config"); }

std::string StateDirectory() { return UserDirectory("XDG_STATE_HOME", ".local/state"); }

std::string DataDirectory() { return UserDirectory("XDG_DATA_HOME", ".local/share"); }

namespace {
constexpr int64_t defaultMemoryBudget = 64LL * 1024 * 1024;
int64_t memoryBudget = defaultMemoryBudget;
}  // namespace

int64_t MemoryBudget() { return memoryBudget; }
void SetMemoryBudget(int64_t bytes) { memoryBudget = bytes; }

void ResetFilesState() {
  memoryBudget = defaultMemoryBudget;
  scratchFault = ScratchFault::None;
  unreadablePath.clear();
  writeAtPieceLimit = 0;
}
QV_RESET_ENTRY constexpr ModuleReset filesReset{0, ResetFilesState};
