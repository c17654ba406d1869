#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qor::routing {

// A full-path route pattern such as "/rider/:id/cv". A segment that starts
// with ":" is a parameter (name of letters, digits and "_") and matches
// exactly one non-empty segment; every other segment matches itself exactly
// (case-sensitive, compared with the decoded segment). A trailing slash in the
// pattern is ignored, as it is in locations.
class RoutePattern {
 public:
  // Nothing when the pattern does not start with "/", has an empty or
  // malformed parameter name, names a parameter twice, or has an empty segment;
  // `error` then says why.
  static std::optional<RoutePattern> compile(QStringView pattern, QString* error = nullptr);

  const QString& text() const { return text_; }
  qsizetype segmentCount() const { return qsizetype(segments_.size()); }
  const QStringList& parameterNames() const { return parameterNames_; }

  // True when the decoded `segments` match; fills `params` (may be null) with the parameter values.
  bool match(const QStringList& segments, QHash<QString, QString>* params) const;

 private:
  struct Segment {
    QString text;  // the literal, or the parameter's name
    bool parameter = false;
  };
  QString text_;
  std::vector<Segment> segments_;
  QStringList parameterNames_;
};

}  // namespace qor::routing
