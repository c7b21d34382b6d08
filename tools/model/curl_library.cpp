// SPDX-License-Identifier: GPL-3.0-or-later
#include "curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// Opens libcurl once for the whole process and hands out a table of its functions. OpenCurl runs
// Open under call_once; a failure is remembered and reported again by later calls, not retried.
// The opened pointer stays null until every function is found and the library is set up.
CurlCalls calls;
const CurlCalls* opened = nullptr;
std::string openFailure;
std::once_flag openOnce;

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) openFailure = std::string("no ") + name + " in " + QV_LIBCURL_SONAME;
  return function != nullptr;
}

void Open() {
  void* handle = dlopen(QV_LIBCURL_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    openFailure = std::string("cannot open ") + QV_LIBCURL_SONAME + ": " + (why ? why : "unknown error") +
                  " (the Debian package libcurl4 holds it)";
    return;
  }
  if (!Resolve(handle, "curl_global_init", calls.globalInit) || !Resolve(handle, "curl_easy_init", calls.easyInit) ||
      !Resolve(handle, "curl_easy_setopt", calls.easySetopt) ||
      !Resolve(handle, "curl_easy_perform", calls.easyPerform) ||
      !Resolve(handle, "curl_easy_getinfo", calls.easyGetinfo) ||
      !Resolve(handle, "curl_easy_cleanup", calls.easyCleanup) ||
      !Resolve(handle, "curl_easy_strerror", calls.easyStrerror) ||
      !Resolve(handle, "curl_slist_append", calls.slistAppend) ||
      !Resolve(handle, "curl_slist_free_all", calls.slistFreeAll))
    return;
  if (calls.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    openFailure = std::string("cannot set up ") + QV_LIBCURL_SONAME;
    return;
  }
  // Set last, so a table filled only in part is not handed out. The library stays loaded, as the
  // table points into it.
  opened = &calls;
}

}  // namespace

const CurlCalls* OpenCurl(std::string& problem) {
  std::call_once(openOnce, Open);
  if (!opened) problem = openFailure;
  return opened;
}
