#pragma once

#include "lib/routing/route_location.h"

#include <QHash>
#include <QString>

#include <any>
#include <optional>

namespace qor::routing {

// What a navigation hands to builders, redirects and observers.
struct RouteState {
  // The canonical location: path plus encoded query ("/mail?thread=7").
  QString location;
  // The canonical path without query ("/mail").
  QString path;
  // The matched route's pattern ("/rider/:id/cv"); empty when no route matched.
  QString pattern;
  // Decoded path parameters of the matched route; every parameter of the pattern is present.
  QHash<QString, QString> pathParameters;
  // Decoded query parameters in written order.
  QueryItems query;
  // The navigation's typed extra value; empty when none was given.
  std::any extra;

  // A query parameter (the last one when repeated); nothing when absent.
  std::optional<QString> queryParameter(QStringView key) const;
  // The query as a map (the last value wins on repeated keys).
  QHash<QString, QString> queryParameters() const;
  // A path parameter; the empty text when the pattern has no such parameter.
  QString pathParameter(const QString& name) const { return pathParameters.value(name); }

  // The extra value when it holds a T, else nullptr.
  template <class T>
  const T* extraAs() const {
    return std::any_cast<T>(&extra);
  }

  static RouteState fromLocation(const RouteLocation& location, std::any extra = {});
};

}  // namespace qor::routing
