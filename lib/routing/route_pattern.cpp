/*
 * Compiles a route pattern into literal and parameter segments, then compares them one by one with
 * a location's decoded segments. compile() reports a bad pattern through its optional error text,
 * and match() hands out parameter values only on success.
 */
#include "lib/routing/route_pattern.h"

#include <algorithm>

namespace qor::routing {

namespace {

bool isNameChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

std::optional<RoutePattern> fail(QString* error, QString why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<RoutePattern> RoutePattern::compile(QStringView pattern, QString* error) {
  if (!pattern.startsWith(u'/')) return fail(error, QStringLiteral("does not start with \"/\""));
  RoutePattern p;
  p.text_ = pattern.toString();
  QStringView body = pattern.mid(1);
  // Just one slash is removed: "/a//" still ends in an empty segment and is refused below.
  if (body.endsWith(u'/')) body.chop(1);
  if (body.isEmpty()) return p;  // "/"
  for (QStringView seg : body.split(u'/')) {
    if (seg.isEmpty()) return fail(error, QStringLiteral("has an empty segment"));
    if (seg.startsWith(u':')) {
      const QStringView name = seg.mid(1);
      if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isNameChar))
        return fail(error, QStringLiteral("has a malformed parameter name"));
      // Values are stored by name, so a repeated name would let one value overwrite the other.
      if (p.parameterNames_.contains(name))
        return fail(error, QStringLiteral("names the parameter \"") + name + QStringLiteral("\" twice"));
      p.parameterNames_.append(name.toString());
      p.segments_.push_back({name.toString(), true});
    } else {
      // Kept as written and compared with decoded text, so a pattern spells a space as a space and
      // not as "%20".
      p.segments_.push_back({seg.toString(), false});
    }
  }
  return p;
}

bool RoutePattern::match(const QStringList& segments, QHash<QString, QString>* params) const {
  // Equal counts also keep the indexing below in range.
  if (segments.size() != qsizetype(segments_.size())) return false;
  for (size_t i = 0; i < segments_.size(); ++i) {
    const Segment& s = segments_[i];
    const QString& actual = segments[qsizetype(i)];
    if (s.parameter ? actual.isEmpty() : actual != s.text) return false;
  }
  // Filled only after every segment matched, so a failed match leaves `params` untouched.
  // "/rider/:id/cv" against "rider", "42", "cv" gives id = "42".
  if (params) {
    params->clear();
    for (size_t i = 0; i < segments_.size(); ++i)
      if (segments_[i].parameter) params->insert(segments_[i].text, segments[qsizetype(i)]);
  }
  return true;
}

}  // namespace qor::routing
