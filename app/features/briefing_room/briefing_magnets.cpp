/*
 * Turns a magnet dropped on a whiteboard zone into changes of the shared line-up model, and reads
 * the board's state back out of it. Route points have no storage of their own: composeInstruction
 * writes them in front of a rider's note, and parseInstruction recovers them whenever points or
 * notes are asked for. The two must therefore agree on one text format. A drop goes through the
 * zone's own rules first, which may place a bench rider as a starter, strip points from reserves
 * or refuse with a message.
 */
#include "app/features/briefing_room/briefing_magnets.h"

#include <QHashFunctions>

#include <algorithm>
#include <type_traits>

namespace qor {

namespace {

// Shared by the writer and the parser: with other words here, texts saved earlier would read as
// plain notes and lose their points.
const QString kPrefix = QStringLiteral("Route: ");

std::optional<QString> noneIfEmpty(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

qsizetype indexOf(const QList<LineupPick>& picks, const QString& riderId) {
  for (qsizetype i = 0; i < picks.size(); ++i)
    if (picks[i].riderId() == riderId) return i;
  return -1;
}

// Every place number from 1 to `places`, cut into rows of `perRow`.
QList<QList<qint64>> rowsOf(qint64 places, int perRow) {
  // A perRow of zero or less counts as 1, which keeps the modulo below from dividing by zero.
  const qint64 width = std::max(perRow, 1);
  QList<QList<qint64>> rows;
  for (qint64 place = 1; place <= places; ++place) {
    // With 5 places and 3 per row, places 1 and 4 open a row, giving 1 2 3 and 4 5. Place 1 opens
    // the first row, so last() has a row to append to.
    if ((place - 1) % width == 0) rows.append(QList<qint64>{});
    rows.last().append(place);
  }
  return rows;
}

}  // namespace

// The final else serves the bench, and would also catch a kind added to MagnetZone without a
// branch of its own, here and in qHash.
QString toString(const MagnetZone& zone) {
  return std::visit(
      [](const auto& z) -> QString {
        using Z = std::decay_t<decltype(z)>;
        if constexpr (std::is_same_v<Z, StarterZone>) return QStringLiteral("starter ") + QString::number(z.place);
        else if constexpr (std::is_same_v<Z, ReserveZone>) return QStringLiteral("reserve ") + QString::number(z.place);
        else if constexpr (std::is_same_v<Z, RoleZone>) return QStringLiteral("role ") + raceRoleKey(z.role);
        else if constexpr (std::is_same_v<Z, PointZone>) return QStringLiteral("point ") + z.pointId;
        else return QStringLiteral("bench");
      },
      zone);
}

// Hashes the same values that equality compares, so equal zones hash alike. The marker per kind
// keeps starter 1 and reserve 1 from sharing a hash by design.
size_t qHash(const MagnetZone& zone, size_t seed) {
  return std::visit(
      [seed](const auto& z) -> size_t {
        using Z = std::decay_t<decltype(z)>;
        if constexpr (std::is_same_v<Z, StarterZone>) return qHashMulti(seed, u's', z.place);
        else if constexpr (std::is_same_v<Z, ReserveZone>) return qHashMulti(seed, u'r', z.place);
        else if constexpr (std::is_same_v<Z, RoleZone>)
          return qHashMulti(seed, QStringLiteral("role"), static_cast<int>(z.role));
        else if constexpr (std::is_same_v<Z, PointZone>) return qHashMulti(seed, u'p', z.pointId);
        else return qHash(QStringLiteral("bench"), seed);
      },
      zone);
}

// "Route: KOM 1 (km 12.4), Finish (km 38.0). Stay calm" gives the ids of those two points and the
// note "Stay calm". The points are matched by label alone, so the text still parses when a
// distance has changed.
ParsedInstruction parseInstruction(const std::optional<QString>& text, const WhiteboardRoute& route) {
  const QString trimmed = text.value_or(QString()).trimmed();
  const ParsedInstruction wholeNote{noneIfEmpty(trimmed), {}};
  if (!trimmed.startsWith(kPrefix)) return wholeNote;
  // The list ends at the first full stop that follows a closing parenthesis.
  const qsizetype close = trimmed.indexOf(QStringLiteral(")."), kPrefix.size() - 1);
  if (close < 0) return wholeNote;
  // The full stop itself belongs to neither part: the list ends with the parenthesis before it and
  // the note begins after it. The stop inside "12.4" does not count, as no parenthesis precedes
  // it.
  const qsizetype stop = close + 1;
  const QStringList items = trimmed.mid(kPrefix.size(), stop - kPrefix.size()).split(QStringLiteral(", "));
  QStringList ids;
  for (const QString& item : items) {
    const qsizetype km = item.indexOf(QStringLiteral(" (km"));
    const QString label = (km < 0 ? item : item.left(km)).trimmed().toLower();
    const auto it = std::find_if(route.keyPoints.cbegin(), route.keyPoints.cend(),
                                 [&label](const BoardKeyPoint& k) { return k.label.toLower() == label; });
    // A point this route does not have: the text is somebody's own words.
    if (it == route.keyPoints.cend()) return wholeNote;
    if (!ids.contains(it->id)) ids.append(it->id);
  }
  return {noneIfEmpty(trimmed.mid(stop + 1).trimmed()), ids};
}

std::optional<QString> composeInstruction(QList<BoardKeyPoint> points, const std::optional<QString>& note) {
  const QString trimmed = note.value_or(QString()).trimmed();
  if (points.isEmpty()) return noneIfEmpty(trimmed);
  // Sorting by distance makes the text independent of the order in which points were given; points
  // at the same distance keep their incoming order.
  std::stable_sort(points.begin(), points.end(),
                   [](const BoardKeyPoint& a, const BoardKeyPoint& b) { return a.km < b.km; });
  QStringList items;
  items.reserve(points.size());
  for (const BoardKeyPoint& p : points) items.append(p.label + QStringLiteral(" (km ") + kmText(p.km) + u')');
  QString text = kPrefix + items.join(QStringLiteral(", ")) + u'.';
  if (!trimmed.isEmpty()) text += u' ' + trimmed;
  return text;
}

// A null model is replaced by one over a fresh draft without riders, so model_ is set from here on
// and the other methods use it unchecked.
MagnetBoard::MagnetBoard(std::shared_ptr<LineupBoardModel> model, WhiteboardRoute route)
    : model_(model ? std::move(model)
                   : std::make_shared<LineupBoardModel>(std::make_shared<LineupDraft>(), QList<LineupRider>{})),
      route_(std::move(route)) {}

QList<MagnetZone> MagnetBoard::zones() const {
  const LineupDraft& draft = model_->draft();
  QList<MagnetZone> out;
  for (qint64 place = 1; place <= draft.starterPlaces; ++place) out.append(StarterZone{place});
  for (qint64 place = 1; place <= draft.reservePlaces; ++place) out.append(ReserveZone{place});
  for (const RaceRole role : allRaceRoles()) out.append(RoleZone{role});
  QList<BoardKeyPoint> points = route_.keyPoints;
  std::stable_sort(points.begin(), points.end(),
                   [](const BoardKeyPoint& a, const BoardKeyPoint& b) { return a.x < b.x; });
  for (const BoardKeyPoint& p : points) out.append(PointZone{p.id});
  out.append(BenchZone{});
  return out;
}

BoardOutcome MagnetBoard::drop(const QString& riderId, const MagnetZone& zone) {
  if (const auto* z = std::get_if<StarterZone>(&zone)) return model_->dropOnStarter(riderId, z->place);
  if (const auto* z = std::get_if<ReserveZone>(&zone)) {
    const BoardOutcome outcome = model_->dropOnReserve(riderId, z->place);
    if (outcome.ok) stripPoints(riderId);
    // A swap can bring a starter into the reserves too: reserves never keep points.
    const QList<LineupPick> reserves = model_->draft().reserves;
    // Walks a copy of the list, because stripPoints writes to the model during the loop.
    for (const LineupPick& pick : reserves) stripPoints(pick.riderId());
    return outcome;
  }
  if (std::holds_alternative<BenchZone>(zone)) return model_->remove(riderId);
  if (const auto* z = std::get_if<RoleZone>(&zone)) {
    // Somebody already picked, starter or reserve, only changes role; a bench rider has to become
    // a starter first.
    if (pickOf(riderId)) return model_->setRole(riderId, z->role);
    const BoardOutcome placed = ensureStarter(riderId);
    if (placed.message) return placed;
    // A rider the board does not know stays unplaced and gets no role.
    if (!placed.ok) return BoardOutcome::ignored();
    // The placement has already changed the board, so the drop counts as accepted whatever setRole
    // answers.
    model_->setRole(riderId, z->role);
    return BoardOutcome::accepted();
  }
  // The four other kinds have returned by now, so the zone must hold a PointZone and std::get
  // cannot throw.
  return assignPoint(riderId, std::get<PointZone>(zone).pointId);
}

// Callers read three results: ignored when the rider already starts, refused with a message when
// the places are full, otherwise the model's answer to the drop. With 6 of 8 places filled, the
// rider is dropped on place 7. Both callers deal with reserves beforehand.
BoardOutcome MagnetBoard::ensureStarter(const QString& riderId) {
  if (isStarter(riderId)) return BoardOutcome::ignored();
  const LineupDraft& draft = model_->draft();
  if (draft.starters.size() >= draft.starterPlaces)
    return BoardOutcome::refused(QStringLiteral("All ") + QString::number(draft.starterPlaces) +
                                 QStringLiteral(" starting places are taken."));
  return model_->dropOnStarter(riderId, draft.starters.size() + 1);
}

BoardOutcome MagnetBoard::assignPoint(const QString& riderId, const QString& pointId) {
  if (!route_.point(pointId)) return BoardOutcome::ignored();
  if (isReserve(riderId))
    return BoardOutcome::refused(QStringLiteral("Reserves do not start — move them into a starting place first."));
  const BoardOutcome placed = ensureStarter(riderId);
  if (placed.message) return placed;
  // Not a starter now means the board does not know the rider.
  if (!isStarter(riderId)) return BoardOutcome::ignored();
  // A refusal leaves the board as it was: a bench rider made a starter only
  // for this point goes back to the bench.
  const auto refuse = [&](const QString& message) {
    // placed.ok is true only if this call made the rider a starter; one who started before keeps
    // the place.
    if (placed.ok) model_->remove(riderId);
    return BoardOutcome::refused(message);
  };
  const QStringList current = pointsOf(riderId);
  // Already there: nothing to do, unless the rider has just been placed.
  if (current.contains(pointId)) return placed.ok ? BoardOutcome::accepted() : BoardOutcome::ignored();
  // Checked after the test above, so a rider with four points dropped on one of them is ignored,
  // not refused.
  if (current.size() >= kMaxPoints) return refuse(QStringLiteral("At most 4 route points per rider."));
  QList<BoardKeyPoint> points;
  for (const QString& id : current + QStringList{pointId})
    if (const std::optional<BoardKeyPoint> p = route_.point(id)) points.append(*p);
  // The whole text is rebuilt from the route's current labels and distances, with the old note put
  // back behind the points.
  const std::optional<QString> text = composeInstruction(points, freeTextOf(riderId));
  // The limit covers the points as well as the note: 500 characters pass, 501 are refused.
  if (text && text->size() > kMaxInstruction)
    return refuse(QStringLiteral("Their instruction is full — shorten the note first."));
  model_->setInstructions(riderId, text);
  return BoardOutcome::accepted();
}

void MagnetBoard::stripPoints(const QString& riderId) {
  const std::optional<LineupPick> pick = pickOf(riderId);
  if (!pick) return;
  const ParsedInstruction parsed = parseInstruction(pick->instructions, route_);
  // Without points there is nothing to strip, and the stored text stays exactly as written, spaces
  // included.
  if (parsed.pointIds.isEmpty()) return;
  model_->setInstructions(riderId, parsed.note);
}

QStringList MagnetBoard::pointsOf(const QString& riderId) const {
  const QList<LineupPick>& starters = model_->draft().starters;
  const qsizetype i = indexOf(starters, riderId);
  if (i < 0) return {};
  return parseInstruction(starters[i].instructions, route_).pointIds;
}

QStringList MagnetBoard::ridersAt(const QString& pointId) const {
  QStringList out;
  for (const LineupPick& pick : model_->draft().starters)
    if (!out.contains(pick.riderId()) && parseInstruction(pick.instructions, route_).pointIds.contains(pointId))
      out.append(pick.riderId());
  return out;
}

std::optional<QString> MagnetBoard::freeTextOf(const QString& riderId) const {
  const std::optional<LineupPick> pick = pickOf(riderId);
  if (!pick) return std::nullopt;
  return parseInstruction(pick->instructions, route_).note;
}

// Returns a copy, so the pick stays usable after the model changes, but does not follow those
// changes.
std::optional<LineupPick> MagnetBoard::pickOf(const QString& riderId) const {
  const LineupDraft& draft = model_->draft();
  if (const qsizetype i = indexOf(draft.starters, riderId); i >= 0) return draft.starters[i];
  if (const qsizetype i = indexOf(draft.reserves, riderId); i >= 0) return draft.reserves[i];
  return std::nullopt;
}

bool MagnetBoard::isStarter(const QString& riderId) const { return indexOf(model_->draft().starters, riderId) >= 0; }

bool MagnetBoard::isReserve(const QString& riderId) const { return indexOf(model_->draft().reserves, riderId) >= 0; }

QList<QList<qint64>> MagnetBoard::starterRows(int perRow) const { return rowsOf(model_->draft().starterPlaces, perRow); }

QList<QList<qint64>> MagnetBoard::reserveRows(int perRow) const { return rowsOf(model_->draft().reservePlaces, perRow); }

QStringList MagnetBoard::benchRiders() const {
  QStringList out;
  for (const LineupRider& r : model_->unpicked()) out.append(r.riderId);
  return out;
}

std::optional<QString> MagnetBoard::benchRiderAfter(const std::optional<QString>& riderId) const {
  const QStringList bench = benchRiders();
  if (bench.isEmpty()) return std::nullopt;
  // A rider who is not on the bench gives -1, which the step below turns into index 0. With three
  // riders, the last at index 2 leads to 3 % 3 = 0, the first again; the empty bench has returned
  // before the modulo.
  const qsizetype at = riderId ? bench.indexOf(*riderId) : -1;
  return bench[(at + 1) % bench.size()];
}

}  // namespace qor
