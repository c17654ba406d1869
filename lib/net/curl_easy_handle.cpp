/*
 * Wraps one libcurl easy handle and skips setting a URL or header list that it already holds. Each
 * setter compares its argument with the remembered value, passes a changed one to libcurl and
 * remembers it only on success. A reset clears both sides together, since a stale memory would
 * make a setter skip an option libcurl no longer has.
 */
#include "lib/net/curl_easy_handle.h"
#include "lib/net/curl_api.h"

#include <cstring>

namespace qor::net::detail {

namespace {

struct DefaultField {
  unsigned bit;
  const char* line;
};
constexpr DefaultField kDefaults[] = {
    {CurlEasyHandle::Expect, "Expect:"},
    {CurlEasyHandle::Accept, "Accept:"},
    {CurlEasyHandle::ContentType, "Content-Type:"},
};

}  // namespace

CurlEasyHandle::CurlEasyHandle() : easy_(curlApi().easy_init()) {}

CurlEasyHandle::~CurlEasyHandle() {
  // Runs before the members are destroyed, so the header blocks outlive the handle that points
  // into them.
  if (easy_) curlApi().easy_cleanup(easy_);
}

void CurlEasyHandle::reset() {
  if (easy_) curlApi().easy_reset(easy_);
  clearRemembered();
}

void CurlEasyHandle::clearRemembered() {
  shape_.reset();
  url_ = QUrl();
  hasUrl_ = false;
  headerFields_.clear();
  headerSuppressed_ = 0;
  hasHeaders_ = false;
}

CURLcode CurlEasyHandle::setUrl(const QUrl& url) {
  if (hasUrl_ && url_ == url) return CURLE_OK;
  // Forgotten first, so after a failure even the previous URL is set again.
  hasUrl_ = false;
  const QByteArray target = url.toEncoded(QUrl::RemoveFragment);
  // libcurl keeps its own copy.
  const CURLcode rc = curlApi().easy_setopt(easy_, CURLOPT_URL, target.constData());
  if (rc != CURLE_OK) return rc;
  url_ = url;
  hasUrl_ = true;
  return CURLE_OK;
}

CURLcode CurlEasyHandle::setHeaders(const QList<QPair<QByteArray, QByteArray>>& fields, unsigned suppressed) {
  // Order counts: the same fields in another order are built again.
  if (hasHeaders_ && headerSuppressed_ == suppressed && headerFields_ == fields) return CURLE_OK;
  hasHeaders_ = false;

  size_t lines = 0;
  size_t bytes = 0;
  for (const auto& [name, value] : fields) {
    ++lines;
    // Name, ": ", value and a terminating zero: "Accept" with "a/b" takes 6 + 2 + 3 + 1 = 12
    // bytes.
    bytes += static_cast<size_t>(name.size() + 2 + value.size() + 1);
  }
  for (const DefaultField& d : kDefaults) {
    if (!(suppressed & d.bit)) continue;
    ++lines;
    bytes += std::strlen(d.line) + 1;
  }
  // Both blocks keep their capacity: the next list of the same size or
  // smaller costs no allocation. libcurl only reads the list.
  headerNodes_.resize(lines);
  // Both blocks get their final size before any pointer into them is taken, as growing later could
  // move them. This overwrites the list libcurl may still point to, so no transfer may be running
  // on the handle.
  headerText_.resize(bytes);
  char* out = headerText_.data();
  size_t i = 0;
  auto addLine = [&](char* start) {
    headerNodes_[i].data = start;
    headerNodes_[i].next = i + 1 < lines ? &headerNodes_[i + 1] : nullptr;
    ++i;
  };
  for (const auto& [name, value] : fields) {
    char* start = out;
    std::memcpy(out, name.constData(), static_cast<size_t>(name.size()));
    out += name.size();
    if (value.isEmpty()) {
      *out++ = ';';
      *out++ = '\0';
      // The two bytes counted for ": " hold ";" and the end; the one for the end is spare.
      *out++ = '\0';
    } else {
      *out++ = ':';
      *out++ = ' ';
      std::memcpy(out, value.constData(), static_cast<size_t>(value.size()));
      out += value.size();
      *out++ = '\0';
    }
    addLine(start);
  }
  for (const DefaultField& d : kDefaults) {
    if (!(suppressed & d.bit)) continue;
    const size_t n = std::strlen(d.line) + 1;
    std::memcpy(out, d.line, n);
    addLine(out);
    out += n;
  }
  // With no lines, null takes the previous list off the handle.
  const CURLcode rc = curlApi().easy_setopt(easy_, CURLOPT_HTTPHEADER, lines ? headerNodes_.data() : nullptr);
  if (rc != CURLE_OK) return rc;
  headerFields_ = fields;
  headerSuppressed_ = suppressed;
  hasHeaders_ = true;
  return CURLE_OK;
}

}  // namespace qor::net::detail
