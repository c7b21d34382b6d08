// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub_http.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

#include "curl_library.h"

namespace {

// Performs one HTTP request with libcurl and reports the outcome in an HttpResponse. PerformHttp
// sets up the handle and passes a Transfer to the callbacks: TakeHeaderAndStatus records the
// status and the headers, and TakeBody sends the body to the sink, or to the response when there
// is no sink. The callbacks run inside easyPerform, so the Transfer and what it points to must
// live until that returns. Afterwards the curl code becomes an HttpFailure.
struct Transfer {
  HttpResponse* response;
  const HttpSink* sink;
  bool sinkRefused = false;
};

// curl gives one whole header line to a call, and takes any return other than the full byte count
// as an error that ends the transfer.
size_t TakeHeader(char* bytes, size_t size, size_t count, void* context) {
  HttpResponse& response = *static_cast<Transfer*>(context)->response;
  std::string line(bytes, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Each response of a redirect chain starts with its status line.
  if (line.rfind("HTTP/", 0) == 0) {
    // Drops the headers of the redirect before, so only those of the last response remain.
    response.headers.clear();
    return size * count;
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos) return size * count;
  std::string name = line.substr(0, colon);
  // Header names do not depend on case, so they are stored in lower case and must be looked up
  // that way. A repeated header keeps its last value.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t start = line.find_first_not_of(" \t", colon + 1);
  response.headers[name] = start == std::string::npos ? "" : line.substr(start);
  return size * count;
}

size_t TakeBody(char* bytes, size_t size, size_t count, void* context) {
  Transfer& transfer = *static_cast<Transfer*>(context);
  if (!*transfer.sink) {
    transfer.response->body.append(bytes, size * count);
    return size * count;
  }
  // A response that is not the file (an error page) is not written.
  long status = transfer.response->status;
  // Claims the bytes as taken, so the transfer runs to its end and the caller can judge it by the
  // status.
  if (status < 200 || status >= 300) return size * count;
  if ((*transfer.sink)(bytes, size * count)) return size * count;
  transfer.sinkRefused = true;
  // Fewer bytes than were given makes curl stop with CURLE_WRITE_ERROR.
  return 0;
}

// The status is known before the body comes, from the status line.
size_t TakeHeaderAndStatus(char* bytes, size_t size, size_t count, void* context) {
  std::string_view line(bytes, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    size_t space = line.find(' ');
    // In "HTTP/1.1 206 Partial Content" the space is at 8, and the three characters from 9 are
    // "206".
    if (space != std::string_view::npos)
      static_cast<Transfer*>(context)->response->status = std::atol(std::string(line.substr(space + 1, 3)).c_str());
  }
  return TakeHeader(bytes, size, count, context);
}

// Concerns the transfer only: a 404 that arrives whole is CURLE_OK and so none. Codes not listed,
// a timeout among them, count as cutShort.
HttpFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpFailure::none;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpFailure::unreachable;
    case CURLE_WRITE_ERROR:
      return HttpFailure::sinkFailed;
    default:
      return HttpFailure::cutShort;
  }
}

long Milliseconds(double seconds) {
  // The cap keeps the conversion to long in range. Zero or less gives 0, for which PerformHttp
  // sets no limit.
  return seconds <= 0 ? 0L : static_cast<long>(std::min(seconds * 1000, static_cast<double>(LONG_MAX / 2)));
}

}  // namespace

// Drops anything up to the last @ of the authority, but keeps a port.
std::string UrlHost(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = authority.rfind('@');
  return at == std::string::npos ? authority : authority.substr(at + 1);
}

void PerformHttp(const HttpRequest& request, HttpResponse& response, const HttpSink& sink) {
  response = HttpResponse{};
  response.host = UrlHost(request.url);
  const CurlCalls* curl = OpenCurl(response.problem);
  if (!curl) {
    response.failure = HttpFailure::noLibrary;
    return;
  }
  std::unique_ptr<CURL, decltype(curl->easyCleanup)> handle(curl->easyInit(), curl->easyCleanup);
  if (!handle) {
    response.failure = HttpFailure::noLibrary;
    response.problem = "cannot start a transfer";
    return;
  }
  CURL* easy = handle.get();
  curl_slist* headers = nullptr;
  if (!request.token.empty())
    headers = curl->slistAppend(headers, ("Authorization: Bearer " + request.token).c_str());
  // The digests are of the bytes as stored, so nothing is compressed on the way.
  headers = curl->slistAppend(headers, "Accept-Encoding: identity");
  std::unique_ptr<curl_slist, decltype(curl->slistFreeAll)> headerList(headers, curl->slistFreeAll);
  Transfer transfer{&response, &sink};
  std::string userAgent = std::string("qvtool/") + QV_VERSION;
  // An open range: 100 gives "100-", from byte 100 to the end.
  std::string range = std::to_string(request.rangeFrom) + "-";
  curl->easySetopt(easy, CURLOPT_URL, request.url.c_str());
  curl->easySetopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
  curl->easySetopt(easy, CURLOPT_HTTPHEADER, headers);
  curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->easySetopt(easy, CURLOPT_NOBODY, request.method == HttpMethod::head ? 1L : 0L);
  curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl->easySetopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (request.rangeFrom > 0) curl->easySetopt(easy, CURLOPT_RANGE, range.c_str());
  curl->easySetopt(easy, CURLOPT_HEADERFUNCTION, TakeHeaderAndStatus);
  curl->easySetopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
  curl->easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
  long total = Milliseconds(request.totalSeconds), stall = Milliseconds(request.stallSeconds);
  if (total > 0) curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, total);
  if (stall > 0) {
    curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, stall);
    curl->easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // curl counts this time in whole seconds, and 0 would turn the check off: 2500 ms gives 2, and
    // 500 ms gives 0, raised to 1.
    curl->easySetopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, stall / 1000));
  }
  CURLcode code = curl->easyPerform(easy);
  char* effective = nullptr;
  // After redirects this is the last address asked. The string belongs to the handle, so the host
  // is copied out while the handle lives.
  if (curl->easyGetinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    response.host = UrlHost(effective);
  curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
  // A refusal by the sink is put before whatever code curl ended with.
  response.failure = transfer.sinkRefused ? HttpFailure::sinkFailed : FailureOf(code);
  if (response.failure != HttpFailure::none) response.problem = curl->easyStrerror(code);
}
