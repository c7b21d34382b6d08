// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// A variable set to an empty text counts as not set, as the clients take it.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, and a std::string must not be built from null, so
  // that case becomes the empty text.
  return value ? value : "";
}

// Works on its own copy, so "yes" and "True" count too; any other text, the empty one included, is
// false.
bool IsTrue(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::toupper(c); });
  return value == "1" || value == "ON" || value == "YES" || value == "TRUE";
}

// The whole text must be a number above zero: "2.5" is taken, while "10s", "0" and "-1" give the
// fallback.
double Seconds(const char* name, double otherwise) {
  std::string value = Variable(name);
  char* end = nullptr;
  double seconds = std::strtod(value.c_str(), &end);
  return !value.empty() && *end == '\0' && seconds > 0 ? seconds : otherwise;
}

std::string CacheFolder() {
  // The first variable set wins, so with HF_HOME=/data alone the folder is /data/hub.
  if (std::string hubCache = Variable("HF_HUB_CACHE"); !hubCache.empty()) return hubCache;
  if (std::string home = Variable("HF_HOME"); !home.empty()) return home + "/hub";
  if (std::string cache = Variable("XDG_CACHE_HOME"); !cache.empty()) return cache + "/huggingface/hub";
  return Variable("HOME") + "/.cache/huggingface/hub";
}

}  // namespace

HubSettings ReadHubSettings() {
  HubSettings settings;
  settings.endpoint = Variable("HF_ENDPOINT");
  if (settings.endpoint.empty()) settings.endpoint = "https://huggingface.co";
  while (settings.endpoint.size() > 1 && settings.endpoint.back() == '/') settings.endpoint.pop_back();
  settings.cacheFolder = CacheFolder();
  settings.token = Variable("HF_TOKEN");
  settings.offline = IsTrue(Variable("HF_HUB_OFFLINE"));
  // The field's own default goes in as the fallback, so an unusable value leaves it unchanged.
  settings.downloadSeconds = Seconds("HF_HUB_DOWNLOAD_TIMEOUT", settings.downloadSeconds);
  settings.metadataSeconds = Seconds("HF_HUB_ETAG_TIMEOUT", settings.metadataSeconds);
  return settings;
}
