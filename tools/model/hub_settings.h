// SPDX-License-Identifier: GPL-3.0-or-later
// Where the hub is and where its files are kept, from the variables the
// hub's own clients read, so that a model one of them fetched is found here
// and one fetched here is found by them.
#pragma once

#include <string>

struct HubSettings {
  std::string endpoint;         // HF_ENDPOINT, without a final "/"; https://huggingface.co
  std::string cacheFolder;      // HF_HUB_CACHE, HF_HOME/hub, $XDG_CACHE_HOME/huggingface/hub, ~/.cache/huggingface/hub
  std::string token;            // HF_TOKEN, sent as a bearer token; empty for none
  bool offline = false;         // HF_HUB_OFFLINE: the cache only, no request at all
  double downloadSeconds = 10;  // HF_HUB_DOWNLOAD_TIMEOUT: a download stalled this long ends
  double metadataSeconds = 10;  // HF_HUB_ETAG_TIMEOUT: a request for what a file is, at most
};

// The settings the environment gives now.
HubSettings ReadHubSettings();
