// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching a model from the hub into its cache, file by file, as the hub's
// own clients do: what main stands at from the hub's API, each file's digest
// and size from a HEAD of its resolve address, the bytes into
// blobs/DIGEST.incomplete (continued with a range where an earlier run
// stopped), checked, then renamed and linked from the snapshot. refs/main
// moves to the commit only when every file is there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hub_settings.h"

struct FetchRequest {
  std::string name;                // ORG/NAME
  std::vector<std::string> files;  // only these; empty for what a translation model needs
};

struct FetchedModel {
  std::string folder;      // the snapshot
  size_t files = 0;        // in the snapshot, of those asked for
  int64_t bytes = 0;       // their sizes
  size_t downloaded = 0;   // of them, those that came over the network this time
};

// Told of a file's bytes as they come: how many are there, of how many (-1
// when the hub does not say); once more with done at -1 when it is whole.
using FetchProgress = std::function<void(const std::string& file, int64_t done, int64_t total)>;

// False with one line that says why: the host that could not be reached,
// the model or file the hub does not serve, a download cut short (run again
// to go on) or refused by its digest (removed).
bool FetchModel(const HubSettings& settings, const FetchRequest& request, const FetchProgress& progress,
                FetchedModel& fetched, std::string& problem);
