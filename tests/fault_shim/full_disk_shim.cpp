// SPDX-License-Identifier: GPL-3.0-or-later
// A full disc for tests that cannot mount one: preloaded into a program,
// it fails every write to a file under the folder $QV_FULL_DIR (an absolute
// path without links) with ENOSPC, as a file system without room does,
// whether it writes at the file's position or at an offset. With
// QV_FULL_AT=close the writes go through and the close of such a file fails
// with EIO, as a network file system reports a write it lost.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool FailsAtClose() {
  const char* at = std::getenv("QV_FULL_AT");
  return at && std::strcmp(at, "close") == 0;
}

bool InFullFolder(int fd) {
  const char* folder = std::getenv("QV_FULL_DIR");
  if (!folder || !*folder) return false;
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  size_t folderLength = std::strlen(folder);
  return std::strncmp(target, folder, folderLength) == 0 && target[folderLength] == '/';
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t count) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static Write realWrite = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  if (count > 0 && !FailsAtClose() && InFullFolder(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return realWrite(fd, data, count);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
  using Write = ssize_t (*)(int, const void*, size_t, off_t);
  static Write realWrite = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite"));
  if (count > 0 && !FailsAtClose() && InFullFolder(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return realWrite(fd, data, count, offset);
}

extern "C" int close(int fd) {
  using Close = int (*)(int);
  static Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
  bool lost = FailsAtClose() && InFullFolder(fd);
  int result = realClose(fd);
  if (!lost || result != 0) return result;
  errno = EIO;
  return -1;
}

// SQLite writes its pages through the 64-bit call.
extern "C" ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset) {
  using Write = ssize_t (*)(int, const void*, size_t, off64_t);
  static Write realWrite = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
  if (count > 0 && !FailsAtClose() && InFullFolder(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return realWrite(fd, data, count, offset);
}
