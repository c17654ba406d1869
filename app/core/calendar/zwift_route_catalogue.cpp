#include "app/core/calendar/zwift_route_catalogue.h"

namespace qor {

namespace {

ZwiftRoute route(const char* world, const char* name, double lapKm, double elevationM, double leadInKm,
                 const char* slug) {
  ZwiftRoute r;
  r.world = QString::fromUtf8(world);
  r.name = QString::fromUtf8(name);
  r.lapKm = lapKm;
  r.elevationPerLapM = elevationM;
  r.leadInKm = leadInKm;
  if (slug) r.slug = QString::fromUtf8(slug);
  return r;
}

}  // namespace

const QList<ZwiftRoute>& zwiftRouteCatalogue() {
  // Lap figures as the route guide lists them (km, m), with the lead-in to the first lap.
  static const QList<ZwiftRoute> routes = {
      route("Watopia", "Volcano Flat", 12.3, 46, 0.4, "volcano-flat"),
      route("Watopia", "Volcano Circuit", 4.1, 25, 0.4, "volcano-circuit"),
      route("Watopia", "Tempus Fugit", 17.3, 16, 1.1, "tempus-fugit"),
      route("Watopia", "Tick Tock", 16.8, 49, 2.4, "tick-tock"),
      route("Watopia", "Hilly Route", 9.1, 140, 0.7, "hilly-route"),
      route("Watopia", "Mountain Route", 29.6, 653, 0.7, "mountain-route"),
      route("Watopia", "Road to Sky", 17.5, 1035, 0.7, "road-to-sky"),
      route("Watopia", "Triple Flat Loops", 10.3, 47, 2.0, "triple-flat-loops"),
      route("London", "Greater London Flat", 11.7, 50, 0.6, "greater-london-flat"),
      route("London", "London Loop", 14.9, 245, 0.5, "london-loop"),
      route("London", "Classique", 5.3, 34, 0.5, "classique"),
      route("Richmond", "Richmond UCI Worlds", 16.2, 152, 0.2, "2015-uci-world-championship-course"),
      route("Innsbruck", "Innsbruckring", 8.8, 77, 0.5, "innsbruckring"),
      route("Innsbruck", "Lutscher", 14.1, 289, 0.6, "lutscher"),
      route("New York", "Park Perimeter Loop", 9.6, 61, 0.3, "park-perimeter-loop"),
      route("New York", "Astoria Line 8", 16.8, 190, 0.6, "astoria-line-8"),
      route("Yorkshire", "Royal Pump Room 8", 11.4, 112, 0.3, "royal-pump-room-8"),
      route("Yorkshire", "Duchy Estate", 11.2, 94, 0.4, "duchy-estate"),
      route("France", "Casse-Pattes", 14.1, 142, 0.6, "casse-pattes"),
      route("Makuri Islands", "Sea to Tree", 17.0, 88, 0.9, "sea-to-tree"),
      route("Scotland", "Glasgow Crit Circuit", 3.0, 34, 0.0, "glasgow-crit-circuit"),
      route("Crit City", "Downtown Dolphin", 1.9, 15, 0.0, "downtown-dolphin"),
  };
  return routes;
}

std::optional<ZwiftRoute> findRoute(const std::optional<QString>& world, const std::optional<QString>& name) {
  if (!world || !name) return std::nullopt;
  const QString w = world->trimmed().toLower();
  const QString n = name->trimmed().toLower();
  for (const ZwiftRoute& r : zwiftRouteCatalogue())
    if (r.world.toLower() == w && r.name.toLower() == n) return r;
  return std::nullopt;
}

}  // namespace qor
