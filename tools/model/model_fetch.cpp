// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_fetch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "hub_http.h"
#include "model_cache.h"
#include "platform/files.h"
#include "file_digest.h"

namespace {

// What a translation model is made of: of each row the first file the
// model has; a required row that the model has none of refuses the model.
struct ModelPart {
  std::vector<const char*> names;
  bool required;
};
const ModelPart translationParts[] = {
    {{"config.json"}, true},
    {{"model.safetensors", "pytorch_model.bin"}, true},
    {{"source.spm"}, false},
    {{"target.spm"}, false},
    {{"vocab.json"}, false},
    {{"tokenizer_config.json"}, false},
    {{"generation_config.json"}, false},
};

// The place in the cache of one model being fetched.
struct ModelPlace {
  const HubSettings& settings;
  const std::string& name;
  std::string repo;
  std::string commit;
};

bool IsHex(const std::string& text, size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

int64_t RegularFileSize(const std::string& path, bool followLinks) {
  struct stat status;
  int result = followLinks ? stat(path.c_str(), &status) : lstat(path.c_str(), &status);
  return result == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
}

// A file's path in a URL: each byte that is not plain escaped, "/" kept.
std::string UrlPath(const std::string& file) {
  static const char digits[] = "0123456789ABCDEF";
  std::string path;
  for (unsigned char c : file) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      path += static_cast<char>(c);
    } else {
      path += '%';
      path += digits[c >> 4];
      path += digits[c & 15];
    }
  }
  return path;
}

// The message for a request that got no answer, or an answer that is not
// one of the statuses expected.
std::string RequestProblem(const HttpResponse& response, const std::string& what) {
  switch (response.failure) {
    case HttpFailure::none:
      break;
    case HttpFailure::noLibrary:
      return response.problem;
    case HttpFailure::unreachable:
      return "cannot reach " + response.host + ": " + response.problem;
    default:
      // Nothing came back at all: as good as no connection.
      if (response.status == 0) return "cannot reach " + response.host + ": " + response.problem;
      return response.host + ": " + response.problem + " (" + what + ")";
  }
  // The hub answers 401 for a gated or private model asked for without a token.
  if (response.status == 401)
    return response.host + " serves " + what + " only with a token that may read it (HTTP 401): set HF_TOKEN";
  if (response.status == 403 || response.status == 404)
    return response.host + " does not serve " + what + " (HTTP " + std::to_string(response.status) + ")";
  return response.host + " answered HTTP " + std::to_string(response.status) + " for " + what;
}

// The commit main stands at and the model's files, from the hub's API.
bool ReadRevision(const HubSettings& settings, const std::string& name, std::string& commit,
                  std::vector<std::string>& files, std::string& problem) {
  HttpRequest request;
  request.url = settings.endpoint + "/api/models/" + name + "/revision/main";
  request.token = settings.token;
  request.totalSeconds = settings.metadataSeconds;
  request.stallSeconds = settings.downloadSeconds;
  HttpResponse response;
  PerformHttp(request, response);
  if (response.failure != HttpFailure::none || response.status != 200) {
    problem = RequestProblem(response, "the model " + name);
    return false;
  }
  nlohmann::json revision = nlohmann::json::parse(response.body, nullptr, false);
  if (revision.is_object() && revision["sha"].is_string()) commit = revision["sha"];
  if (!IsHex(commit, 40) || !revision["siblings"].is_array()) {
    problem = response.host + " described the model " + name + " in a way qvtool cannot read";
    return false;
  }
  for (const nlohmann::json& sibling : revision["siblings"])
    if (sibling.is_object() && sibling["rfilename"].is_string()) files.push_back(sibling["rfilename"]);
  return true;
}

bool ChooseFiles(const FetchRequest& request, const std::vector<std::string>& present,
                 std::vector<std::string>& chosen, std::string& problem) {
  auto has = [&present](const std::string& file) {
    return std::find(present.begin(), present.end(), file) != present.end();
  };
  if (!request.files.empty()) {
    for (const std::string& file : request.files) {
      if (!has(file)) {
        problem = "the model " + request.name + " has no file " + file;
        return false;
      }
      chosen.push_back(file);
    }
    return true;
  }
  for (const ModelPart& part : translationParts) {
    auto found = std::find_if(part.names.begin(), part.names.end(), has);
    if (found != part.names.end()) {
      chosen.push_back(*found);
    } else if (part.required) {
      std::string names;
      for (const char* name : part.names) names += (names.empty() ? "" : " or ") + std::string(name);
      problem = "the model " + request.name + " has no " + names + ": it is not a translation model qvtool reads";
      return false;
    }
  }
  return true;
}

// What the hub says a file is: its digest (an LFS file's SHA-256, another's
// git blob id), size and where its bytes come from. A relative redirect (a
// renamed model) is followed; an absolute one leads to the bytes, and its
// own response describes the file.
struct FileFacts {
  std::string etag;
  int64_t size = -1;
  std::string downloadUrl;
};

std::string Unquoted(std::string etag) {
  if (etag.rfind("W/", 0) == 0) etag.erase(0, 2);
  if (etag.size() >= 2 && etag.front() == '"' && etag.back() == '"') etag = etag.substr(1, etag.size() - 2);
  return etag;
}

bool ReadFileFacts(const ModelPlace& place, const std::string& file, FileFacts& facts, std::string& problem) {
  HttpRequest request;
  request.url = place.settings.endpoint + "/" + place.name + "/resolve/" + place.commit + "/" + UrlPath(file);
  request.method = HttpMethod::head;
  request.token = place.settings.token;
  request.followRedirects = false;
  request.totalSeconds = place.settings.metadataSeconds;
  request.stallSeconds = place.settings.downloadSeconds;
  HttpResponse response;
  for (int redirects = 0;; ++redirects) {
    PerformHttp(request, response);
    std::string location = response.headers["location"];
    bool relative = response.status >= 300 && response.status < 400 && location.rfind("/", 0) == 0;
    if (response.failure != HttpFailure::none || !relative || redirects == 10) break;
    size_t host = request.url.find("://");
    request.url = request.url.substr(0, request.url.find('/', host == std::string::npos ? 0 : host + 3)) + location;
  }
  bool redirected = response.status >= 300 && response.status < 400;
  if (response.failure != HttpFailure::none || (response.status != 200 && !redirected)) {
    problem = RequestProblem(response, file + " of " + place.name);
    return false;
  }
  std::string linkedEtag = response.headers["x-linked-etag"];
  facts.etag = Unquoted(linkedEtag.empty() ? response.headers["etag"] : linkedEtag);
  std::string size = response.headers["x-linked-size"];
  if (size.empty()) size = response.headers["content-length"];
  char* end = nullptr;
  long long bytes = std::strtoll(size.c_str(), &end, 10);
  facts.size = !size.empty() && *end == '\0' && bytes >= 0 ? bytes : -1;
  facts.downloadUrl = redirected ? response.headers["location"] : request.url;
  // The digest becomes a file's name, so it is only ever plain letters and digits.
  bool plain = !facts.etag.empty() && facts.etag.size() <= 128 &&
               std::all_of(facts.etag.begin(), facts.etag.end(), [](unsigned char c) { return std::isalnum(c); });
  if (plain && !facts.downloadUrl.empty()) return true;
  problem = response.host + " gave no digest for " + file + " of " + place.name;
  return false;
}

// The bytes of a file into its .incomplete blob, from where an earlier
// download stopped. False with the reason; what came stays for the next run
// unless it cannot belong to the file.
bool Download(const ModelPlace& place, const std::string& file, const FileFacts& facts, const std::string& partial,
              const FetchProgress& progress, std::string& problem) {
  for (int attempt = 0;; ++attempt) {
    int64_t have = std::max<int64_t>(RegularFileSize(partial, false), 0);
    if (facts.size >= 0 && have > facts.size) {
      unlink(partial.c_str());
      have = 0;
    }
    if (facts.size >= 0 && have == facts.size) return true;
    int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      problem = "cannot write " + partial + ": " + std::strerror(errno);
      return false;
    }
    HttpRequest request;
    request.url = facts.downloadUrl;
    // The token is the hub's: a host the bytes are sent from never sees it.
    if (UrlHost(facts.downloadUrl) == UrlHost(place.settings.endpoint)) request.token = place.settings.token;
    request.rangeFrom = have;
    request.stallSeconds = place.settings.downloadSeconds;
    HttpResponse response;
    int64_t written = have;
    bool started = false;
    int writeError = 0;
    // A range the server does not give is answered with the whole file.
    auto sink = [&](const char* bytes, size_t count) {
      if (!started) {
        started = true;
        written = response.status == 206 ? have : 0;
        if (lseek(fd, written, SEEK_SET) < 0 || ftruncate(fd, written) != 0) return writeError = errno, false;
      }
      if ((writeError = WriteAll(fd, bytes, count)) != 0) return false;
      written += static_cast<int64_t>(count);
      if (progress) progress(file, written, facts.size);
      return true;
    };
    PerformHttp(request, response, sink);
    if (response.failure == HttpFailure::none && response.status == 206 &&
        response.headers["content-range"].rfind("bytes " + std::to_string(have) + "-", 0) != 0) {
      problem = response.host + " sent " + file + " from another place than asked";
      close(fd);
      unlink(partial.c_str());
      return false;
    }
    if (response.failure == HttpFailure::none && response.status == 200 && !started &&
        ftruncate(fd, 0) != 0)  // an empty file
      writeError = errno;
    int synced = fsync(fd) == 0 && writeError == 0 ? 0 : (writeError ? writeError : errno);
    close(fd);
    // The part kept is beyond the file's end: the hub's size was wrong or
    // the file changed. Once more from the start.
    if (response.failure == HttpFailure::none && response.status == 416 && have > 0 && attempt == 0) {
      unlink(partial.c_str());
      continue;
    }
    if (response.failure == HttpFailure::sinkFailed || synced != 0) {
      problem = "cannot write " + partial + ": " + std::strerror(synced ? synced : writeError);
      return false;
    }
    if (response.failure == HttpFailure::cutShort && response.status >= 200 && response.status < 300) {
      problem = "the download of " + file + " stopped at " + std::to_string(written) + " of " +
                (facts.size >= 0 ? std::to_string(facts.size) : std::string("?")) + " bytes (" + response.host + ": " +
                response.problem + "); the same command goes on from there";
      return false;
    }
    if (response.failure != HttpFailure::none || (response.status != 200 && response.status != 206)) {
      problem = RequestProblem(response, file + " of " + place.name);
      return false;
    }
    return true;
  }
}

// The whole file checked against the size and digest the hub gave, and
// removed when it fails: its bytes cannot be the file's.
bool CheckDownload(const std::string& file, const FileFacts& facts, const std::string& partial,
                   std::string& problem) {
  int64_t size = RegularFileSize(partial, false);
  if (facts.size >= 0 && size != facts.size) {
    problem = file + " came with " + std::to_string(size) + " bytes where the hub gave " +
              std::to_string(facts.size) + "; it was removed";
    unlink(partial.c_str());
    return false;
  }
  // A large file's ETag is its SHA-256, a small one's its git blob id.
  bool large = IsHex(facts.etag, 64);
  if (!large && !IsHex(facts.etag, 40)) return true;
  std::string digest;
  if (!(large ? FileSha256(partial, digest) : FileGitBlobId(partial, digest))) {
    problem = "cannot read " + partial + ": " + std::strerror(errno);
    return false;
  }
  std::string expected = facts.etag;
  std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return std::tolower(c); });
  if (digest == expected) return true;
  problem = file + " does not match its " + (large ? "SHA-256 digest" : "git blob id") + " (" + expected +
            " given, " + digest + " received); the download was removed";
  unlink(partial.c_str());
  return false;
}

// Holds the clients' lock of one blob while it is written, so that two
// fetches of the same file, by qvtool or by another client, take turns.
struct BlobLock {
  int fd = -1;
  ~BlobLock() {
    if (fd >= 0) close(fd);
  }
};

bool LockBlob(const ModelPlace& place, const std::string& etag, BlobLock& lock, std::string& problem) {
  std::string path = BlobLockPath(place.settings.cacheFolder, place.name, etag);
  if (!MakeFolders(path.substr(0, path.rfind('/')), problem)) return false;
  lock.fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  int result = lock.fd < 0 ? -1 : 0;
  while (lock.fd >= 0 && (result = flock(lock.fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (result == 0) return true;
  problem = "cannot lock " + path + ": " + std::strerror(errno);
  return false;
}

bool FetchFile(const ModelPlace& place, const std::string& file, const FetchProgress& progress,
               FetchedModel& fetched, std::string& problem) {
  std::string link = SnapshotFolder(place.repo, place.commit) + "/" + file;
  int64_t linked = RegularFileSize(link, true);
  if (linked < 0) {
    FileFacts facts;
    if (!ReadFileFacts(place, file, facts, problem)) return false;
    std::string blob = BlobPath(place.repo, facts.etag);
    if (!MakeFolders(place.repo + "/blobs", problem)) return false;
    BlobLock lock;
    if (!LockBlob(place, facts.etag, lock, problem)) return false;
    if (RegularFileSize(blob, false) < 0) {
      std::string partial = IncompleteBlobPath(place.repo, facts.etag);
      if (!Download(place, file, facts, partial, progress, problem)) return false;
      if (!CheckDownload(file, facts, partial, problem)) return false;
      if (rename(partial.c_str(), blob.c_str()) != 0) {
        problem = "cannot rename " + partial + ": " + std::strerror(errno);
        return false;
      }
      ++fetched.downloaded;
    }
    if (!LinkSnapshotFile(place.repo, place.commit, file, facts.etag, problem)) return false;
    linked = RegularFileSize(link, true);
  }
  if (progress) progress(file, -1, linked);
  ++fetched.files;
  fetched.bytes += linked;
  return true;
}

// Without the network: the snapshot refs/main names, if it holds the files.
bool FindOffline(const HubSettings& settings, const FetchRequest& request, FetchedModel& fetched,
                 std::string& problem) {
  std::string repo = ModelRepoFolder(settings.cacheFolder, request.name);
  std::string commit = MainCommit(repo);
  std::string folder = SnapshotFolder(repo, commit);
  std::vector<std::string> candidates = request.files, present, chosen;
  if (candidates.empty())
    for (const ModelPart& part : translationParts) candidates.insert(candidates.end(), part.names.begin(), part.names.end());
  for (const std::string& file : candidates)
    if (!commit.empty() && RegularFileSize(folder + "/" + file, true) >= 0) present.push_back(file);
  if (commit.empty() || !ChooseFiles(request, present, chosen, problem)) {
    problem = "HF_HUB_OFFLINE is set and the model " + request.name + " is not whole in " + settings.cacheFolder;
    return false;
  }
  fetched.folder = folder;
  for (const std::string& file : chosen) {
    ++fetched.files;
    fetched.bytes += RegularFileSize(folder + "/" + file, true);
  }
  return true;
}

}  // namespace

bool FetchModel(const HubSettings& settings, const FetchRequest& request, const FetchProgress& progress,
                FetchedModel& fetched, std::string& problem) {
  fetched = FetchedModel{};
  if (settings.offline) return FindOffline(settings, request, fetched, problem);
  ModelPlace place{settings, request.name, ModelRepoFolder(settings.cacheFolder, request.name), ""};
  std::vector<std::string> present, chosen;
  if (!ReadRevision(settings, request.name, place.commit, present, problem)) return false;
  if (!ChooseFiles(request, present, chosen, problem)) return false;
  for (const std::string& file : chosen)
    if (!FetchFile(place, file, progress, fetched, problem)) return false;
  if (!WriteMainCommit(place.repo, place.commit, problem)) return false;
  fetched.folder = SnapshotFolder(place.repo, place.commit);
  return true;
}
