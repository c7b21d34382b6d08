// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP request to the hub, over libcurl: its status, the headers of the
// last response, and the body, whole or handed on as it comes.
#pragma once

#include <functional>
#include <map>
#include <string>

enum class HttpMethod { head, get };

// Why a request gave no response.
enum class HttpFailure {
  none,
  noLibrary,    // libcurl is not installed
  unreachable,  // no connection to the host: no network, no name, refused, TLS refused
  cutShort,     // the body stopped before its end, or stalled
  sinkFailed,   // the sink refused the bytes (a full disc)
};

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::get;
  std::string token;        // sent as a bearer token where not empty
  long long rangeFrom = 0;  // above 0: only the bytes from there on
  bool followRedirects = true;
  double totalSeconds = 0;  // the whole request at most, 0 for no limit
  double stallSeconds = 0;  // no byte for this long ends the request, 0 for no limit
};

struct HttpResponse {
  long status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;                            // when no sink took it
  std::string host;                            // the host of the last request, as "name[:port]"
  HttpFailure failure = HttpFailure::none;
  std::string problem;  // libcurl's reason, where failure is not none
};

// Takes the body's bytes as they come; false stops the transfer.
using HttpSink = std::function<bool(const char* bytes, size_t count)>;

// Performs the request; response.failure says whether it was answered at
// all. With a sink the body goes there, for a successful status only.
void PerformHttp(const HttpRequest& request, HttpResponse& response, const HttpSink& sink = {});
// The "name[:port]" of a URL.
std::string UrlHost(const std::string& url);
