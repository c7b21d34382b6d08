// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {

// ModelRepoFolder writes this prefix and CachedModels looks for it, so both must use the same
// text.
constexpr const char* repoPrefix = "models--";
constexpr const char* incompleteSuffix = ".incomplete";

// Each part ends up in a folder's name, so a slash, a space or a name that means another folder is
// refused here.
bool IsNamePart(const std::string& part) {
  if (part.empty() || part == "." || part == ".." || part.size() > 96) return false;
  return std::all_of(part.begin(), part.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

// A folder that cannot be opened gives an empty list, just as an empty one does, so a cache not
// made yet simply holds no models. readdir promises no order, hence the sort.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Splits at the first slash only; in "a/b/c" the second part is "b/c", which IsNamePart refuses
// for its slash.
bool IsModelName(const std::string& name) {
  size_t slash = name.find('/');
  return slash != std::string::npos && IsNamePart(name.substr(0, slash)) && IsNamePart(name.substr(slash + 1));
}

// Checks the text between slashes piece by piece. A slash at the start or the end leaves an empty
// piece, so "/etc/x" and "dir/" are refused, as is "a/../b".
bool IsModelFilePath(const std::string& file) {
  for (size_t start = 0;;) {
    size_t slash = file.find('/', start);
    std::string part = file.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::string ModelRepoFolder(const std::string& cacheFolder, const std::string& name) {
  std::string folder = cacheFolder + "/" + repoPrefix;
  // The slash becomes two dashes: "org/name" gives "models--org--name".
  for (char c : name) folder += c == '/' ? std::string("--") : std::string(1, c);
  return folder;
}

std::string MainCommit(const std::string& repoFolder) {
  std::vector<uint8_t> bytes;
  // A file that cannot be read and one whose content is refused below give the same empty result,
  // so callers have one case to test.
  if (!ReadWholeFile(repoFolder + "/refs/main", bytes)) return "";
  std::string commit(bytes.begin(), bytes.end());
  while (!commit.empty() && std::isspace(static_cast<unsigned char>(commit.back()))) commit.pop_back();
  // A commit names a folder: nothing else is taken from the file.
  bool plain = !commit.empty() && commit.size() <= 64 &&
               std::all_of(commit.begin(), commit.end(), [](unsigned char c) { return std::isalnum(c); });
  return plain ? commit : "";
}

bool MakeFolders(const std::string& path, std::string& problem) {
  int error = MakeDirectories(path);
  // The result is an errno value, zero for success, which is why strerror can turn it into the
  // message.
  if (error != 0) problem = "cannot make " + path + ": " + std::strerror(error);
  return error == 0;
}

// FetchModel calls this after its chosen files are linked, so a fetch that fails earlier leaves
// refs/main at the commit it named before.
bool WriteMainCommit(const std::string& repoFolder, const std::string& commit, std::string& problem) {
  if (!MakeFolders(repoFolder + "/refs", problem)) return false;
  int error = 0;
  // The clients write the commit alone, with no end of line.
  if (WriteFileAtomically(repoFolder + "/refs/main", std::vector<uint8_t>(commit.begin(), commit.end()), &error))
    return true;
  problem = "cannot write " + repoFolder + "/refs/main: " + std::strerror(error);
  return false;
}

std::string SnapshotFolder(const std::string& repoFolder, const std::string& commit) {
  return repoFolder + "/snapshots/" + commit;
}

std::string BlobPath(const std::string& repoFolder, const std::string& etag) { return repoFolder + "/blobs/" + etag; }

std::string IncompleteBlobPath(const std::string& repoFolder, const std::string& etag) {
  return BlobPath(repoFolder, etag) + incompleteSuffix;
}

std::string BlobLockPath(const std::string& cacheFolder, const std::string& name, const std::string& etag) {
  std::string repo = ModelRepoFolder(cacheFolder, name);
  // Cuts the cache folder and its slash off the model's folder: with "/c" and "org/name" the lock
  // is /c/.locks/models--org--name/ETAG.lock.
  return cacheFolder + "/.locks/" + repo.substr(cacheFolder.size() + 1) + "/" + etag + ".lock";
}

bool LinkSnapshotFile(const std::string& repoFolder, const std::string& commit, const std::string& file,
                      const std::string& etag, std::string& problem) {
  std::string link = SnapshotFolder(repoFolder, commit) + "/" + file;
  if (!MakeFolders(link.substr(0, link.rfind('/')), problem)) return false;
  // Up from the file's folder to the model's: snapshots/COMMIT and one a
  // folder of the file's name.
  std::string target = "../../";
  // Each slash in the file's name puts the link one folder deeper: "config.json" needs
  // "../../blobs/ETAG", "onnx/a.bin" needs "../../../blobs/ETAG".
  for (char c : file)
    if (c == '/') target += "../";
  target += "blobs/" + etag;
  // The process id keeps two processes from using the same temporary name. One left behind under
  // this name would make symlink fail, so it is removed first.
  std::string temporary = link + ".link" + std::to_string(getpid());
  unlink(temporary.c_str());
  // rename replaces a link that is already there, which symlink alone would refuse to do.
  if (symlink(target.c_str(), temporary.c_str()) != 0 || rename(temporary.c_str(), link.c_str()) != 0) {
    // The message is built before the unlink below, which could change errno.
    problem = "cannot link " + link + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::vector<CachedModel> CachedModels(const std::string& cacheFolder) {
  std::vector<CachedModel> models;
  for (const std::string& entry : FolderEntries(cacheFolder)) {
    if (entry.rfind(repoPrefix, 0) != 0) continue;
    std::string rest = entry.substr(std::strlen(repoPrefix));
    // The first pair of dashes stands for the slash and later ones stay in the name:
    // "models--a--b--c" is read as "a/b--c".
    size_t dashes = rest.find("--");
    if (dashes == std::string::npos) continue;
    CachedModel model;
    model.name = rest.substr(0, dashes) + "/" + rest.substr(dashes + 2);
    std::string repo = cacheFolder + "/" + entry;
    if (!IsDirectory(repo)) continue;
    model.commit = MainCommit(repo);
    // The commit is tested first because an empty one would make the path "snapshots/" itself,
    // which can exist without any snapshot of main.
    if (!model.commit.empty() && IsDirectory(SnapshotFolder(repo, model.commit)))
      model.folder = SnapshotFolder(repo, model.commit);
    for (const std::string& blob : FolderEntries(repo + "/blobs")) {
      struct stat status;
      // lstat does not follow links, so just the regular files stored in blobs/ are counted.
      if (lstat((repo + "/blobs/" + blob).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
      model.bytes += status.st_size;
      model.partial = model.partial || EndsWith(blob, incompleteSuffix);
    }
    models.push_back(model);
  }
  return models;
}
