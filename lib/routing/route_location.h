#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor::routing {

// Query parameters of a location, decoded, in the order they were written.
using QueryItems = QList<QPair<QString, QString>>;

// An app location ("/rider/42/cv?tab=2") read once into its parts.
//
// Parsing is defensive because locations also arrive from outside (deep
// links): the text must start with a single "/", may not contain control
// characters, and every percent escape must be well formed and decode to
// valid UTF-8. A "." or ".." segment is refused rather than resolved. The
// fragment ("#...") is ignored. One trailing slash is dropped, so "/mail/" is
// the location "/mail"; an empty segment elsewhere ("/a//b") is kept and
// matches no route.
//
// Path segments are percent-decoded one by one, so "a%2Fb" stays one segment
// "a/b". In the query, "+" means a space (the form convention) and a key
// without "=" has the empty value.
class RouteLocation {
 public:
  // The root location "/".
  RouteLocation() = default;

  static std::optional<RouteLocation> parse(QStringView text);

  // Locations longer than this are refused.
  static constexpr qsizetype kMaxLength = 32 * 1024;

  // Decoded path segments; empty for "/".
  const QStringList& segments() const { return segments_; }
  // The canonical path: segments percent-encoded where needed, no trailing
  // slash (an empty last segment is written with the slash that reading drops).
  const QString& path() const { return path_; }
  // The path for people to read: decoded segments joined with "/".
  QString readablePath() const;
  const QueryItems& query() const { return query_; }
  // The value of `key`; the last one when the key occurs more than once.
  std::optional<QString> queryValue(QStringView key) const;
  // The canonical text: path, then "?" and the encoded query when there is one.
  QString toString() const;

  // `path` followed by `query` encoded as query parameters (no "?" when empty).
  static QString withQuery(QStringView path, const QueryItems& query);
  static QString encodeQuery(const QueryItems& query);
  static QString encodePathSegment(QStringView segment);

  friend bool operator==(const RouteLocation& a, const RouteLocation& b) {
    return a.segments_ == b.segments_ && a.query_ == b.query_;
  }

 private:
  QStringList segments_;
  QString path_ = QStringLiteral("/");
  QueryItems query_;
};

}  // namespace qor::routing
