#pragma once

#include "lib/routing/route_state.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qor {

// What a route hands to its screen: which screen, the gate around it, and
// the arguments the route reads from the navigation. Screens are built from
// this through the screen registry; a screen that must see the whole
// location (the mail screens) reads `state`.
//
// Argument names and types, by route: "id", "teamId", "code", "squad",
// "rider", "team", ... are texts (QString) and are absent when the query or
// extra value is absent; "initialTab" is an int; "date" a QDate; "kind" a
// RaceDayKind; "view" a RaceDeskView; "preview" a TeamLookPreview.
struct ScreenRequest {
  QString route;   // the route's pattern ("/stage/:id")
  QString screen;  // the screen's registry name ("StageDetailScreen")
  QString gate;    // the gate's registry name ("LeagueTeamGate"), empty when none
  QVariantMap arguments;
  routing::RouteState state;

  // An argument as text; nothing when absent.
  std::optional<QString> text(const QString& name) const {
    const auto it = arguments.constFind(name);
    if (it == arguments.constEnd()) return std::nullopt;
    return it->toString();
  }
  template <class T>
  std::optional<T> value(const QString& name) const {
    const auto it = arguments.constFind(name);
    if (it == arguments.constEnd() || !it->canConvert<T>()) return std::nullopt;
    return it->value<T>();
  }
};

}  // namespace qor
