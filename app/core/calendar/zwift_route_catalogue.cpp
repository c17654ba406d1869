/*
 * Holds the built-in table of Zwift routes and the ways to search it. Each row goes through one
 * helper that turns literals into a ZwiftRoute, and the finished list is built once and then
 * shared by every lookup. findRoute looks for one route by world and name and forgives only case
 * and outer blanks, while routesOfWorld compares worlds through normRouteText and so forgives
 * punctuation too. A stage takes its route character and guide link from the entry found here, so
 * a changed name or figure in the table shows up in the stages read afterwards.
 */
#include "app/core/calendar/zwift_route_catalogue.h"

#include <initializer_list>

namespace qor {

namespace {

// A segment as the table writes it, with the length in kilometres and the gradient in percent. It
// holds bare pointers to string literals, which live as long as the program; the QString is made
// only when the row is turned into a ZwiftRoute.
struct Segment {
  const char* name;
  double distanceKm;
  double gradientPct;
};

// One entry: world, name, slug (or none), climbing of a lap in metres,
// finish, lap distance and lead-in in kilometres, and the named segments.
ZwiftRoute route(const char* world, const char* name, const char* slug, int elevationM, FinishType finish,
                 double distanceKm, double leadInKm, std::initializer_list<Segment> segments = {}) {
  // Fields are set by name because the helper takes them in another order than ZwiftRoute declares
  // them: climbing and finish come before the lap distance. Distance and lead-in are neighbouring
  // doubles, so swapping them in a row still compiles but changes the climbing per kilometre, and
  // with it the route's type.
  ZwiftRoute r;
  r.world = QString::fromUtf8(world);
  r.name = QString::fromUtf8(name);
  // A null slug must leave the field unset. Converting it would store an empty text instead of
  // none, and the two differ when routes are compared. "Epic KOM" is such a row: it has no slug,
  // so zwiftInsiderUrl() gives none for it.
  if (slug) r.slug = QString::fromUtf8(slug);
  r.elevationM = elevationM;
  r.finish = finish;
  r.distanceKm = distanceKm;
  r.leadInKm = leadInKm;
  // Extras stay unset for a row without segments. An empty list would read the same through
  // segments(), but the entry would no longer compare equal to one that has no extras.
  if (segments.size() > 0) {
    QList<LeaderboardSegment> list;
    // The braces fill LeaderboardSegment by position, so the order name, distance, gradient has to
    // follow that type's declaration. {"JWB Sprint", 0.36, -0.1} becomes a segment of 360 m that
    // falls very slightly.
    for (const Segment& s : segments) list.append({QString::fromUtf8(s.name), s.distanceKm, s.gradientPct});
    r.extras = ZwiftRouteExtras{std::move(list)};
  }
  return r;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing. A slug does not identify a row: "Knickerbocker" and
// "NYC KOM" share one, as do the two Innsbruck KOM rows. A route's type follows from its figures
// and not from its name: "Flat Route" climbs 56 m in 10.3 km, about 5.4 m/km, and is a rouleur,
// while "Volcano Flat" with 47 m in 14.9 km, about 3.2 m/km, is flat.
const QList<ZwiftRoute>& zwiftRouteCatalogue() {
  // Zwift's published lap figures. The order is part of the table:
  // findRoute returns the first match, and pickers list routes in this order.
  // Every New York route is there twice, under "New York" and under
  // "New York City", as stages name the world either way.
  static const QList<ZwiftRoute> routes = {
      route("Watopia", "Hilly Route", "hilly-route", 109, FinishType::uphill, 9.3, 0, {{"Hilly KOM", 0.9, 5.5}, {"JWB Sprint", 0.36, -0.1}}),
      route("Watopia", "Volcano Flat", "volcano-flat", 47, FinishType::flat, 14.9, 0),
      route("Watopia", "Road to Ruins", "road-to-ruins", 125, FinishType::flat, 17.1, 0.4),
      route("Watopia", "Tempus Fugit", "tempus-fugit", 16, FinishType::flat, 17.3, 1.1),
      route("Watopia", "Road to Sky", "road-to-sky", 1145, FinishType::uphill, 29.5, 0, {{"Alpe du Zwift KOM", 12.2, 8.5}, {"Sprint Reverse", 0.33, 0}}),
      route("Watopia", "Epic KOM", nullptr, 462, FinishType::uphill, 10.6, 3.4),
      route("Watopia", "Flat Route", "flat-route", 56, FinishType::flat, 10.3, 0.7),
      route("Watopia", "Seaside Sprint", "seaside-sprint", 21, FinishType::flat, 4.5, 0.7),
      route("Watopia", "Two Bridges Loop", "two-bridges-loop", 70, FinishType::flat, 11.2, 0.7),
      route("Watopia", "Mountain Route", "mountain-route", 653, FinishType::flat, 29.6, 0.7),
      route("Watopia", "The Pretzel", "the-pretzel", 1360, FinishType::flat, 72.4, 0),
      route("Watopia", "Figure 8", "figure-8", 240, FinishType::flat, 29.7, 0.7),
      route("Watopia", "Figure 8 Reverse", "figure-8-reverse", 240, FinishType::flat, 30.0, 0.6),
      route("Watopia", "Mountain 8", "mountain-8", 690, FinishType::uphill, 29.6, 0.7),
      route("Watopia", "Volcano Circuit", "volcano-circuit", 25, FinishType::flat, 4.1, 0.4),
      route("Watopia", "Volcano Circuit CCW", "volcano-circuit-ccw", 25, FinishType::flat, 4.1, 0.4),
      route("Watopia", "Jungle Circuit", "jungle-circuit", 72, FinishType::flat, 7.8, 1.1),
      route("Watopia", "Sand And Sequoias", "sand-and-sequoias", 254, FinishType::flat, 21.3, 0.7),
      route("Watopia", "Tick Tock", "tick-tock", 49, FinishType::flat, 16.8, 2.4),
      route("Watopia", "Muir And The Mountain", "muir-and-the-mountain", 675, FinishType::uphill, 34.9, 0.4),
      route("Watopia", "Out And Back Again", "out-and-back-again", 989, FinishType::flat, 99.1, 0),
      route("Watopia", "The Mega Pretzel", "the-mega-pretzel", 2407, FinishType::flat, 107.6, 0),
      route("Watopia", "Uber Pretzel", nullptr, 2665, FinishType::flat, 128.2, 0),
      route("Watopia", "Four Horsemen", "four-horsemen", 2232, FinishType::flat, 89.3, 0),
      route("Watopia", "Tour Of Fire And Ice", "tour-of-fire-and-ice", 1220, FinishType::uphill, 25.3, 0),
      route("Watopia", "The London Pretzel", "the-london-pretzel", 750, FinishType::flat, 55.8, 0),
      route("Watopia", "Quatch Quest", "quatch-quest", 200, FinishType::uphill, 21.0, 0.5),
      route("Watopia", "Volcano Climb", "volcano-climb", 282, FinishType::uphill, 23.5, 0.4),
      route("Watopia", "Ocean Lava Cliffside Loop", "ocean-lava-cliffside-loop", 62, FinishType::flat, 9.2, 0.4),
      route("Watopia", "Big Loop", "big-loop", 1582, FinishType::uphill, 88.6, 0),
      route("Watopia", "Coast Crusher", "coast-crusher", 140, FinishType::flat, 26.6, 0.5),
      route("Watopia", "Waistband", nullptr, 75, FinishType::flat, 25.4, 0.4),
      route("Watopia", "Triple Flat Loops", "triple-flat-loops", 210, FinishType::flat, 33.4, 0.6),
      route("Watopia", "Downtown Titans", "downtown-titans", 310, FinishType::uphill, 24.7, 0.6),
      route("Watopia", "Countryside Tour", "countryside-tour", 220, FinishType::flat, 32.2, 0.7),
      route("Watopia", "Beach Island Loop", "beach-island-loop", 66, FinishType::flat, 15.3, 0.7),
      route("Watopia", "Volcano Flat Reverse", "volcano-flat-reverse", 40, FinishType::flat, 12.3, 0.4),
      route("Watopia", "Accelerate to Elevate", "accelerate-to-elevate", 1137, FinishType::uphill, 31.2, 0.4),
      route("London", "London Loop", "london-loop", 136, FinishType::flat, 15.6, 0, {{"Box Hill KOM", 3, 4.4}, {"London Loop", 14.9, 0}}),
      route("London", "Greater London Flat", "greater-london-flat", 50, FinishType::flat, 11.7, 0.6),
      route("London", "London PRL Half", "london-prl-half", 872, FinishType::flat, 68.9, 0, {{"Box Hill KOM", 3, 4.4}, {"The Mall Sprint", 0.2, -1.4}}),
      route("London", "London PRL Full", nullptr, 2154, FinishType::flat, 173.3, 0),
      route("London", "Fox Hill", nullptr, 300, FinishType::flat, 24.0, 0.5),
      route("London", "Classique", nullptr, 34, FinishType::flat, 5.3, 0.5),
      route("London", "Classique Reverse", "classique-reverse", 34, FinishType::flat, 5.3, 0.5),
      route("London", "London 8", "london-8", 140, FinishType::flat, 14.5, 0.5),
      route("London", "Surrey Hills", "surrey-hills", 850, FinishType::uphill, 39.7, 0.5),
      route("London", "Greater London 8", "greater-london-8", 540, FinishType::flat, 35.0, 0.6),
      route("London", "Keith Hill After Party", "keith-hill-after-party", 980, FinishType::uphill, 46.1, 0.5),
      route("London", "Leith Hill After Party", "leith-hill-after-party", 700, FinishType::uphill, 43.9, 0.5),
      route("France", "Petit Boucle", "petit-boucle", 190, FinishType::flat, 16.2, 0.6),
      route("France", "Ven-Top", "ven-top", 1534, FinishType::uphill, 20.9, 0.2, {{"Ventoux Half KOM", 9.5, 8}, {"Ventoux KOM", 19, 7.8}}),
      route("France", "Bon Voyage", "bon-voyage", 1100, FinishType::uphill, 70.8, 0.6),
      route("France", "Casse-Pattes", "casse-pattes", 142, FinishType::flat, 14.1, 0.6),
      route("France", "Croissant", "croissant", 110, FinishType::flat, 13.1, 0.6),
      route("France", "Douce France", "douce-france", 160, FinishType::flat, 22.9, 0.6),
      route("France", "Gentil 8", "gentil-8", 170, FinishType::flat, 24.4, 0.6),
      route("France", "Hell of the North", "hell-of-the-north", 220, FinishType::flat, 29.0, 0.6),
      route("France", "La Reine", "la-reine", 1201, FinishType::uphill, 22.4, 0.4, {{"Ballon Sprint", 0.21, 0}, {"Petit KOM", 2.7, 3.9}, {"Mostly Ventoux", 17.1, 8.1}}),
      route("France", "R.G.V.", "rgv", 230, FinishType::uphill, 24.6, 0.6),
      route("France", "Roule Ma Poule", "roule-ma-poule", 290, FinishType::flat, 33.9, 0.6),
      route("France", "Sacre Bleu", "sacre-bleu", 500, FinishType::flat, 43.9, 0.6),
      route("France", "Three Musketeers", "three-musketeers", 320, FinishType::uphill, 30.0, 0.6),
      route("France", "Tire-Bouchon", "tire-bouchon", 72, FinishType::flat, 10.6, 0.6),
      route("France", "Ven-10", "ven-10", 1007, FinishType::uphill, 18.1, 0.2),
      route("France", "Petite Douleur", "petite-douleur", 194, FinishType::uphill, 13.9, 10.9),
      route("France", "Peaky Pave", "peaky-pave", 180, FinishType::flat, 16.5, 0.6),
      route("France", "Knights of the Roundabout", "knights-of-the-roundabout", 200, FinishType::flat, 19.5, 0.6),
      route("New York", "Knickerbocker", "knickerbocker", 200, FinishType::uphill, 10, 1.3, {{"NY Sprint", 0.15, -4.3}, {"New York KOM", 1.4, 6.3}}),
      route("New York", "NYC KOM", "knickerbocker", 200, FinishType::uphill, 10, 1.3),
      route("New York", "Everything Bagel", "everything-bagel", 436, FinishType::flat, 33.4, 0.5),
      route("New York", "Rising Empire", "rising-empire", 196, FinishType::uphill, 14.4, 0.3),
      route("New York", "Park Perimeter Loop", "park-perimeter-loop", 61, FinishType::flat, 9.6, 0.3),
      route("New York", "Astoria Line 8", "astoria-line-8", 190, FinishType::flat, 16.8, 0.6),
      route("New York", "Grand Central Circuit", "grand-central-circuit", 36, FinishType::flat, 8.6, 0.3),
      route("New York", "The 6 Train", "the-6-train", 284, FinishType::uphill, 23.2, 0.6),
      route("New York City", "Knickerbocker", "knickerbocker", 200, FinishType::uphill, 10, 1.3, {{"NY Sprint", 0.15, -4.3}, {"New York KOM", 1.4, 6.3}}),
      route("New York City", "NYC KOM", "knickerbocker", 200, FinishType::uphill, 10, 1.3),
      route("New York City", "Everything Bagel", "everything-bagel", 436, FinishType::flat, 33.4, 0.5),
      route("New York City", "Rising Empire", "rising-empire", 196, FinishType::uphill, 14.4, 0.3),
      route("New York City", "Park Perimeter Loop", "park-perimeter-loop", 61, FinishType::flat, 9.6, 0.3),
      route("New York City", "Astoria Line 8", "astoria-line-8", 190, FinishType::flat, 16.8, 0.6),
      route("New York City", "Grand Central Circuit", "grand-central-circuit", 36, FinishType::flat, 8.6, 0.3),
      route("New York City", "The 6 Train", "the-6-train", 284, FinishType::uphill, 23.2, 0.6),
      route("Innsbruck", "Innsbruck KOM", "kom-after-party", 418, FinishType::uphill, 7.7, 0, {{"Leg Snapper KOM", 0.43, 6.9}, {"Innsbruck Sprint", 0.3, 0.07}, {"Innsbruck KOM", 7.4, 5.4}}),
      route("Innsbruck", "Innsbruck KOM After Party", "kom-after-party", 418, FinishType::uphill, 7.7, 0),
      route("Innsbruck", "Lutscher", "lutscher", 289, FinishType::uphill, 14.1, 0.6),
      route("Innsbruck", "Lutscher CCW", "lutscher-ccw", 231, FinishType::uphill, 13.4, 0.6),
      route("Innsbruck", "Innsbruckring", "innsbruckring", 77, FinishType::flat, 8.8, 0.5),
      route("Innsbruck", "2019 UCI Worlds Short Lap", nullptr, 140, FinishType::uphill, 13.9, 0.5),
      route("Innsbruck", "2018 UCI Worlds Short Lap", nullptr, 380, FinishType::uphill, 23.6, 0.5),
      route("Yorkshire", "Yorkshire", nullptr, 203, FinishType::flat, 18.1, 0),
      route("Yorkshire", "Tour of Yorkshire", nullptr, 203, FinishType::flat, 18.1, 0),
      route("Yorkshire", "Royal Pump Room 8", "royal-pump-room-8", 112, FinishType::uphill, 11.4, 0.3),
      route("Yorkshire", "Duchy Estate", "duchy-estate", 94, FinishType::uphill, 11.2, 0.4),
      route("Richmond", "Richmond UCI", "2015-uci-worlds-course", 210, FinishType::uphill, 16.1, 0),
      route("Paris", "Champs-Elysees", "champs-elysees", 36, FinishType::flat, 6.6, 0.3),
      route("Paris", "Lutece Express", "lutece-express", 52, FinishType::flat, 11.7, 0.3),
      route("Scotland", "Glasgow Crit Circuit", "glasgow-crit-circuit", 34, FinishType::flat, 3.0, 0),
      route("Scotland", "Sgurr Summit South", nullptr, 410, FinishType::uphill, 15.7, 0.4),
      route("Scotland", "Sgurr Summit North", nullptr, 462, FinishType::uphill, 7.5, 0),
      route("Scotland", "Glasgow Clyde Circuit", nullptr, 184, FinishType::flat, 18.2, 0.4),
      route("Scotland", "The Muckle Brig", nullptr, 250, FinishType::uphill, 22.0, 0.4),
      route("Scotland", "Rolling Highlands", "rolling-highlands", 188, FinishType::flat, 16.8, 0.4),
      route("Scotland", "Two Bridges", nullptr, 160, FinishType::flat, 24.2, 0.4),
      route("Makuri Islands", "Neokyo All-Nighter", "neokyo-all-nighter", 170, FinishType::flat, 38.6, 0.4),
      route("Makuri Islands", "Temple of Fire", nullptr, 250, FinishType::uphill, 20.6, 0.4),
      route("Makuri Islands", "Seaside Jaunt", nullptr, 55, FinishType::flat, 11.6, 0.4),
      route("Makuri Islands", "Chain Chomper", "chain-chomper", 110, FinishType::flat, 23.8, 0.4),
      route("Makuri Islands", "Country to Coastal", "country-to-coastal", 139, FinishType::flat, 32.2, 0.4),
      route("Makuri Islands", "Flatland Loop", "flatland-loop", 10, FinishType::flat, 8.5, 0),
      route("Makuri Islands", "Kappa Quest", "kappa-quest", 153, FinishType::uphill, 21.3, 0.4),
      route("Makuri Islands", "Rooftop Rendezvous", "rooftop-rendezvous", 250, FinishType::flat, 32.9, 0.4),
      route("Makuri Islands", "Spirit of Fire", nullptr, 200, FinishType::uphill, 30.0, 0.4),
      route("Makuri Islands", "Three Village Loop", "three-village-loop", 73, FinishType::flat, 10.7, 0.4),
      route("Makuri Islands", "Turf N Surf", "turf-n-surf", 198, FinishType::flat, 24.6, 0.4),
      route("Makuri Islands", "Castle to Castle", "castle-to-castle", 100, FinishType::flat, 23.9, 0.4),
      route("Makuri Islands", "Two Village Loop", "two-village-loop", 80, FinishType::flat, 19.6, 0.4),
      route("Makuri Islands", "Wandering Flats", "wandering-flats", 28, FinishType::flat, 19.3, 0.4),
      route("Makuri Islands", "Neon Flats", "neon-flats", 34, FinishType::flat, 14.4, 0.4),
      route("Bologna", "Time Trial Lap", "time-trial-lap", 236, FinishType::uphill, 8, 0),
  };
  return routes;
}

// A second name for the same list: it returns a reference to the one table, not a copy. Despite
// the k it is a function and needs the call brackets.
const QList<ZwiftRoute>& kZwiftRoutes() {
  return zwiftRouteCatalogue();
}

// Finds one route by world and name, both of which must match. " watopia " with "HILLY ROUTE"
// finds "Hilly Route", but "Ven Top" does not find "Ven-Top", since inner blanks and punctuation
// have to be the same as in the table. The result is a copy, so a caller can keep or change it
// without touching the table.
std::optional<ZwiftRoute> findRoute(const std::optional<QString>& world, const std::optional<QString>& name) {
  // A name alone is not enough, because the same name can stand under several worlds:
  // "Knickerbocker" is listed under both "New York" and "New York City".
  if (!world || !name) return std::nullopt;
  const QString w = world->trimmed().toLower();
  const QString n = name->trimmed().toLower();
  // Only case is evened out on the table's side. A row typed with a blank at either end would
  // therefore never match, as the wanted text has been trimmed.
  for (const ZwiftRoute& r : zwiftRouteCatalogue())
    if (r.world.toLower() == w && r.name.toLower() == n) return r;
  return std::nullopt;
}

// Reduces a text to a form for comparing: lower-case a to z and digits, with a single space for
// each run of anything else between them. "Champs-Elysees" and "champs  elysees" both become
// "champs elysees". An accented letter counts as a separator and is not turned into its base
// letter, so "Lutèce" becomes "lut ce". A text without any such letter or digit gives an empty
// result.
QString normRouteText(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Remembers that something was skipped since the last kept character. The space is not written
  // at that point, because it is not yet known whether another kept character follows.
  bool gap = false;
  for (const QChar c : text.toLower()) {
    // Capitals need no range of their own, as the loop runs over the lower-cased text. The
    // explicit ranges keep the result to ASCII, which a general test for letters would not do.
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
      // Writing the space just before the next kept character joins a run of separators into one
      // and leaves none at the end; the check for an empty result leaves none at the start.
      // "R.G.V." becomes "r g v": both inner dots turn into a space, and the last one is dropped
      // as no character follows it.
      if (gap && !out.isEmpty()) out += u' ';
      gap = false;
      out += c;
    } else {
      gap = true;
    }
  }
  return out;
}

// Lists a world's routes in table order. The whole normalised world has to match, not just its
// beginning: "new-york" gives the eight rows under "New York" and none of those under "New York
// City".
QList<ZwiftRoute> routesOfWorld(const std::optional<QString>& world) {
  // No world means no filter, so the full table comes back. That differs from an empty text, which
  // is compared like any other and matches no row, since each world in the table contains letters.
  // The returned QList shares its data with the table until one of them is changed, so this copy
  // is cheap.
  if (!world) return zwiftRouteCatalogue();
  const QString w = normRouteText(*world);
  QList<ZwiftRoute> out;
  // Both sides go through the same normalising, so "Makuri-Islands" finds its routes here although
  // findRoute would reject that spelling. A world the table does not know gives an empty list.
  for (const ZwiftRoute& r : zwiftRouteCatalogue())
    if (normRouteText(r.world) == w) out.append(r);
  return out;
}

}  // namespace qor
