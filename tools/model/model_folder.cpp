// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_folder.h"

#include "hub_settings.h"
#include "model_cache.h"
#include "platform/files.h"

// Resolves a hub name to a snapshot directory by reading the cache on disk: the name is checked
// first, then the commit of main is looked up, and folder is set only on success.
bool FindModelFolder(const std::string& name, std::string& folder, std::string& problem) {
  if (!IsModelName(name)) {
    problem = "\"" + name + "\" is not a model's name (ORG/NAME)";
    return false;
  }
  std::string cache = ReadHubSettings().cacheFolder;
  std::string repo = ModelRepoFolder(cache, name);
  std::string commit = MainCommit(repo);
  // A known commit is not enough, since its snapshot directory may be gone.
  if (!commit.empty() && IsDirectory(SnapshotFolder(repo, commit))) {
    folder = SnapshotFolder(repo, commit);
    return true;
  }
  problem = "the model " + name + " is not in " + cache + "; \"qvtool model fetch " + name + "\" fetches it";
  return false;
}
