// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl, opened when a model command first needs it: no other command of
// qvtool pays for binding it (and the TLS library behind it) at start-up.
#pragma once

// The checking macros would wrap the calls by their names, which are the
// table's fields here.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

// The calls the hub client makes, each the library's own function.
struct CurlCalls {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_perform) easyPerform;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
};

// The calls, the library opened and set up once; null, with the reason,
// when it is not installed.
const CurlCalls* OpenCurl(std::string& problem);
