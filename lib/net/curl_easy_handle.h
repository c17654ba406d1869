#pragma once

// Private to lib/net: a libcurl easy handle kept for reuse.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <vector>

namespace qor::net::detail {

// What a plain request's options depend on besides its URL, header fields
// and body bytes. Two plain requests of one shape leave the same options on
// a handle, so the second need not reset and set them again.
struct CurlRequestShape {
  QByteArray method;
  bool https = false;
  bool hasBody = false;
  bool followRedirects = true;
  int maxRedirects = 5;
  bool persistentConnection = true;
  std::chrono::milliseconds connectTimeout{0};
  std::chrono::milliseconds idleTimeout{0};

  bool operator==(const CurlRequestShape&) const = default;
};

// An easy handle with what it was last set up for: the shape of its options
// (none after a reset), the URL it was given and its request header list.
// The header list lives in two blocks of this handle's own (nodes and text)
// and is built again only when the fields change.
class CurlEasyHandle {
 public:
  CurlEasyHandle();
  ~CurlEasyHandle();
  CurlEasyHandle(const CurlEasyHandle&) = delete;
  CurlEasyHandle& operator=(const CurlEasyHandle&) = delete;

  CURL* easy() const { return easy_; }
  explicit operator bool() const { return easy_ != nullptr; }

  // Back to libcurl's defaults; nothing is remembered.
  void reset();
  // The shape the options were last set for (none: set them all).
  const std::optional<CurlRequestShape>& shape() const { return shape_; }
  void setShape(std::optional<CurlRequestShape> shape) { shape_ = std::move(shape); }

  // Gives libcurl `url` unless it already has it.
  CURLcode setUrl(const QUrl& url);
  // libcurl's default header fields a request may leave out.
  enum Default : unsigned { Expect = 1, Accept = 2, ContentType = 4 };
  // The request's header lines: `fields` as given ("Name;" for an empty
  // value, which "Name:" would drop), then an empty "Name:" for each of
  // `suppressed` (a set of Default), which makes libcurl leave its own out.
  // Set on the handle unless the handle already has that very list.
  CURLcode setHeaders(const QList<QPair<QByteArray, QByteArray>>& fields, unsigned suppressed);

 private:
  void clearRemembered();

  CURL* easy_ = nullptr;
  std::optional<CurlRequestShape> shape_;
  QUrl url_;
  bool hasUrl_ = false;
  QList<QPair<QByteArray, QByteArray>> headerFields_;
  unsigned headerSuppressed_ = 0;
  bool hasHeaders_ = false;
  std::vector<curl_slist> headerNodes_;
  std::vector<char> headerText_;
};

}  // namespace qor::net::detail
