// SPDX-License-Identifier: GPL-3.0-or-later
// The hub's cache as its clients lay it out: a folder a model,
// "models--ORG--NAME", holding each file's bytes once under its digest in
// blobs/, the files of each commit as links into blobs/ in
// snapshots/COMMIT/, and in refs/main the commit that main stood at when it
// was last fetched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "ORG/NAME" of letters, digits, ".", "_" and "-", neither part "." or "..".
bool IsModelName(const std::string& name);
// A path inside a model's snapshot: relative, no part empty, "." or "..".
bool IsModelFilePath(const std::string& file);
// The model's folder in the cache folder.
std::string ModelRepoFolder(const std::string& cacheFolder, const std::string& name);
// The commit refs/main names; empty when there is none.
std::string MainCommit(const std::string& repoFolder);
// Writes refs/main whole, through a temporary file.
bool WriteMainCommit(const std::string& repoFolder, const std::string& commit, std::string& problem);
std::string SnapshotFolder(const std::string& repoFolder, const std::string& commit);
std::string BlobPath(const std::string& repoFolder, const std::string& etag);
// Where a blob is written until it is whole and checked.
std::string IncompleteBlobPath(const std::string& repoFolder, const std::string& etag);
// The lock file the clients take while one of them writes a blob.
std::string BlobLockPath(const std::string& cacheFolder, const std::string& name, const std::string& etag);
// Links snapshots/COMMIT/FILE to blobs/ETAG by a relative link, put in place
// by a rename so that the name is never missing or half made.
bool LinkSnapshotFile(const std::string& repoFolder, const std::string& commit, const std::string& file,
                      const std::string& etag, std::string& problem);
// Makes a folder and those above it.
bool MakeFolders(const std::string& path, std::string& problem);

struct CachedModel {
  std::string name;     // ORG/NAME
  std::string commit;   // of refs/main; empty when there is none
  std::string folder;   // the snapshot of that commit; empty when it is missing
  int64_t bytes = 0;    // every blob, a download under way included
  bool partial = false;  // a download was left unfinished
};
// The models of the cache folder, by name.
std::vector<CachedModel> CachedModels(const std::string& cacheFolder);
