// What the room hands the bus scene: the tablets' contents, the plate
// frame, the light of the kit and the prints, and the names on the seats.

#include "app/core/rider/rider_specialty.h"
#include "app/features/briefing_room/live/briefing_controls.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_state.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "lib/ui/quad_transform.h"

#include <cmath>

namespace qor {

// Turns the room's state into what the bus scene draws: tablet lines, the rider card, the plate
// frame, light levels and seat names. The methods are const and read the board, deck, extras and
// live session afresh on each call, so a caller must ask again after a change. Missing parts give
// an empty result or a default, such as noon for an unknown start.
QList<PlanTabletPhase> BriefingRoomScreenState::tabletPhases() const {
  QList<PlanTabletPhase> phases;
  const std::optional<BriefingSlide> current = deck_.currentSlide();
  // A note slide with text takes the tablet over from the race plan, which returns on the next
  // slide without a note. Runs of a line are joined without a separator, empty lines are skipped
  // and four lines at most are kept.
  if (current && current->kind == SlideKind::note && current->note && !current->note->trimmed().isEmpty()) {
    for (const NoteLine& line : parseNote(*current->note)) {
      if (line.runs.isEmpty()) continue;
      QString text;
      for (const NoteRun& run : line.runs) text += run.text;
      phases.append(PlanTabletPhase{QString(), text, QString()});
      if (phases.size() == 4) break;
    }
    return phases;
  }
  if (!extras_.plan) return phases;
  for (const PlanPhase& phase : extras_.plan->phases) {
    phases.append(PlanTabletPhase{phase.trigger.label(), phase.name, phase.note.value_or(QString())});
  }
  return phases;
}

// Looks for the rider among the starters first, then the reserves, and stops at the first match; a
// rider in neither is on the bench. Gives nothing when no card is chosen, the board is absent or
// its model does not know the rider.
std::optional<RiderCardData> BriefingRoomScreenState::cardData() const {
  const std::optional<QString> id = cardRider();
  if (!id || !board_) return std::nullopt;
  const std::optional<LineupRider> rider = board_->model().rider(*id);
  if (!rider) return std::nullopt;
  const LineupDraft& draft = board_->model().draft();
  std::optional<LineupPick> pick;
  QString place;
  QString placeShort;
  for (qsizetype i = 0; i < draft.starters.size() && !pick; ++i) {
    if (draft.starters[i].riderId() == *id) {
      pick = draft.starters[i];
      // Places count from one: the pick at index 0 is "Starter 1".
      place = QStringLiteral("Starter ") + QString::number(i + 1);
      placeShort = QStringLiteral("Starter");
    }
  }
  for (qsizetype i = 0; i < draft.reserves.size() && !pick; ++i) {
    if (draft.reserves[i].riderId() == *id) {
      pick = draft.reserves[i];
      place = QStringLiteral("Reserve ") + QString::number(i + 1);
      placeShort = QStringLiteral("Reserve");
    }
  }
  // place stays empty for a bench rider, so the uses below test pick before reading it.
  if (!pick) placeShort = QStringLiteral("Bench");
  const QStringList points = board_->pointsOf(*id);
  QString specialty = rider->specialty ? specialtyLabelFromSql(*rider->specialty) : QString();
  // A lone dash stands for no specialty; clearing it lets the detail line fall back to the place.
  if (specialty == QStringLiteral("\u2014")) specialty.clear();

  RiderCardData card;
  card.name = rider->name;
  card.roleLabel = pick && pick->role ? raceRoleLabel(*pick->role) : placeShort;
  card.detail = !specialty.isEmpty() ? specialty : (pick ? place : QStringLiteral("On the bench"));
  if (rider->zrs) card.facts.append({QStringLiteral("ZRS"), QString::number(std::llround(*rider->zrs))});
  const QString job = pick && pick->instructions ? pick->instructions->trimmed() : QString();
  // The job takes the slot of the rider's value; with no job and a value of 0 neither is shown.
  if (!job.isEmpty()) {
    card.facts.append({QStringLiteral("Job"), job});
  } else if (rider->riderValue > 0) {
    card.facts.append({QStringLiteral("Value"), QString::number(rider->riderValue)});
  }
  card.facts.append({QStringLiteral("Place"), pick ? place : QStringLiteral("Bench")});
  QStringList tags;
  for (const QString& point : points) {
    const std::optional<BoardKeyPoint> found = board_->route().point(point);
    // A point the route does not know is shown by its own id instead of being dropped.
    tags << (found ? found->tag : point);
  }
  card.facts.append({QStringLiteral("Route"), tags.isEmpty() ? QStringLiteral("\u2014") : tags.join(QLatin1Char(' '))});
  // On a board that cannot be edited, availability is shown only if it is known; an editor gets a
  // label for the unknown case too.
  if ((data_ && data_->editable) || rider->availability) {
    card.availability = boardAvailabilityLabel(rider->availability ? std::optional(rider->availability->effective)
                                                                   : std::nullopt);
  }
  if (live_ && live_->context()) card.photoUrl = live_->context()->avatarOf(rider->name);
  return card;
}

PlateFrame BriefingRoomScreenState::frame(const BusPalette& palette, LinearRgb screenTint) const {
  const LightState lit = lights();
  const std::optional<QDateTime> start = data_ ? (data_->day.startsAt ? data_->day.startsAt : data_->startsAt)
                                               : std::nullopt;
  // The start is turned into local time first, so the daylight matches the viewer's clock.
  const QString raceDaylight = timeOfDayFor(start ? start->toLocalTime().time() : QTime(12, 0));
  const QString daylight = lit.timeOfDay(raceDaylight);
  // The user's own brightness dims the plate only without a session or while following someone;
  // otherwise the factor is 1.
  const double factor = (!live_ || live_->followingSomeone()) ? brightness_ : 1.0;
  PlateFrame out;
  out.weather = weatherFor(data_ ? data_->route : std::nullopt);
  out.lights = lightsForTimeOfDay(lit.plate(factor), daylight);
  out.ledTint = linearTint(ledSwatch(lit.led(), palette));
  out.paletteTint = linearTint(palette.team(), 0.42);
  out.screenTint = screenTint;
  out.timeOfDay = daylight;
  out.focus = QPointF(0.5, 0.36);
  return out;
}

double BriefingRoomScreenState::kitLight() const {
  const LightState lit = lights();
  // Cinema light is a fixed level; otherwise a house light from 0 to 1 gives 0.35 to 1. With house
  // 0.5 and brightness 0.2 the result is 0.675 * 0.4 = 0.27, as the brightness is held at 0.4 or
  // more.
  const double level = lit.cinema() ? 0.28 : 0.35 + 0.65 * lit.house();
  return level * std::clamp(brightness_, 0.4, 1.0);
}

// Unlike the kit, the prints ignore the user's brightness: house 0.5 gives 0.7 at any setting.
double BriefingRoomScreenState::printLight() const {
  const LightState lit = lights();
  return lit.cinema() ? 0.32 : 0.4 + 0.6 * lit.house();
}

QStringList BriefingRoomScreenState::plateNames() const {
  QStringList names;
  if (!board_) return names;
  const QList<LineupPick>& starters = board_->model().draft().starters;
  for (qsizetype i = 0; i < starters.size() && i < 3; ++i) {
    // Splitting an empty name still yields one empty part, so first() has something to return.
    // With fewer than three starters the list is shorter, not padded.
    names << magnetName(starters[i].rider.name).split(QLatin1Char(' ')).first();
  }
  return names;
}

}  // namespace qor
