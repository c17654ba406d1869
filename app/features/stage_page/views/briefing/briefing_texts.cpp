/*
 * Turns stage data that has already been loaded into finished English sentences, and into the
 * choices a card has to make: which plan is shown, which chip it gets and which buttons are
 * offered. The functions hold no state and load nothing, so they can be called in any order and
 * run again on each redraw. They share one habit: an optional value that is missing drops its
 * piece of the text or falls back to another source. dsBriefingLook settles the draft-or-published
 * question once for a whole plan view, while publishMessage words the answer that
 * StageBriefingView::runPublish gets back from a publish.
 */
#include "app/features/stage_page/views/briefing/briefing_texts.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/time_labels.h"
#include "app/features/stage_page/views/stage_section_card.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

// The words bring their own leading space, and only exactly 1 takes the singular, so 0 reads as
// plural.
QString counted(qsizetype n, const QString& one, const QString& many) {
  return QString::number(n) + (n == 1 ? one : many);
}

// Fixed notation keeps the decimal even on whole numbers: 5 becomes "5.0".
QString oneDecimal(double v) {
  return QString::number(v, 'f', 1);
}

}  // namespace

// Counts markers, not distinct segments, so a climb with a marker on each of two laps counts as 2
// climbs. The sentence has two shapes: without climbs it names only the sprints, otherwise it
// singles out the longest climb.
QString routeOneLine(const StageProfile& profile, const std::optional<QString>& name) {
  QList<ProfileMarker> climbs;
  qsizetype sprints = 0;
  for (const ProfileMarker& m : profile.markers) {
    if (m.kind == ProfileMarkerKind::kom) climbs.append(m);
    if (m.kind == ProfileMarkerKind::sprint) ++sprints;
  }
  const QString who = name.value_or(QStringLiteral("The route"));
  // Starts with a space because it is appended after the full stop of either sentence; for any
  // other finish type it is empty and leaves no trailing blank.
  const QString finish =
      profile.finishType == u"uphill" ? QStringLiteral(" The finish is uphill.") : QString();
  if (climbs.isEmpty()) {
    const QString rest = sprints > 0 ? QStringLiteral("no scored climbs, ") + counted(sprints, QStringLiteral(" sprint"),
                                                                                      QStringLiteral(" sprints"))
                                     : QStringLiteral("no scored climbs or sprints");
    return who + QStringLiteral(", ") + rest + QStringLiteral(".") + finish;
  }
  // Points into climbs, so that list must not be changed while the pointer is in use. It is only
  // set past the empty check above, since first() needs an element.
  const ProfileMarker* longest = &climbs.first();
  // The strict comparison keeps the earlier marker on a tie: with 3.0, 9.4 and 9.4 km the second
  // climb is named, not the third.
  for (const ProfileMarker& c : climbs)
    if (c.lengthKm > longest->lengthKm) longest = &c;
  QString counts = counted(climbs.size(), QStringLiteral(" climb"), QStringLiteral(" climbs"));
  if (sprints > 0) counts += QStringLiteral(" and ") + counted(sprints, QStringLiteral(" sprint"), QStringLiteral(" sprints"));
  QStringList details;
  // A length of 0 or a missing incline is left out on its own. Both present give "9.4 km at 5.9
  // %", an incline alone gives "at 5.9 %", and with neither the comma is dropped too.
  if (longest->lengthKm > 0) details << km(longest->lengthKm) + QStringLiteral(" km");
  if (longest->avgIncline) details << QStringLiteral("at ") + oneDecimal(*longest->avgIncline) + QStringLiteral(" %");
  QString text = who + QStringLiteral(", ") + counts + QStringLiteral(": ") + longest->name + QStringLiteral(" at km ") +
                 km(longest->atKm) + QStringLiteral(" ") +
                 (climbs.size() == 1 ? QStringLiteral("is the climb") : QStringLiteral("is the longest"));
  if (!details.isEmpty()) text += QStringLiteral(", ") + details.join(QLatin1Char(' '));
  return text + QStringLiteral(".") + finish;
}

std::optional<QString> pointsSummary(const StageProfile& profile) {
  qsizetype koms = 0, sprints = 0;
  // An optional rather than a 0 start, so that a marker at km 0 still counts as the first.
  std::optional<double> first;
  for (const ProfileMarker& m : profile.markers) {
    if (m.kind == ProfileMarkerKind::finish) continue;
    if (m.kind == ProfileMarkerKind::kom) ++koms;
    if (m.kind == ProfileMarkerKind::sprint) ++sprints;
    // Takes the minimum instead of trusting the order of the markers: 12.5 followed by 3 yields 3.
    if (!first || m.atKm < *first) first = m.atKm;
  }
  if (!first) return std::nullopt;
  QStringList items;
  if (koms > 0) items << counted(koms, QStringLiteral(" KOM"), QStringLiteral(" KOMs"));
  if (sprints > 0) items << counted(sprints, QStringLiteral(" sprint"), QStringLiteral(" sprints"));
  return items.join(QStringLiteral(" + ")) + QStringLiteral(" \u00B7 the first at km ") + km(*first);
}

DsBriefingLook dsBriefingLook(const StagePlanView& view) {
  DsBriefingLook look;
  const bool draftReadable = view.canReadDraft && view.draft.has_value();
  // A readable draft is preferred even when it has no unpublished changes; showsDraft below then
  // stays false and the card presents it as the published plan.
  look.shownPlan = draftReadable ? view.draft : view.published;
  const bool published = view.status == PlanStatus::published;
  look.showsDraft = draftReadable && (!published || view.dirty);
  look.hasBriefing = look.shownPlan && look.shownPlan->hasBriefing();
  // A published plan with unpublished changes gets the draft chip, but only for someone who can
  // read that draft; a reader without that right keeps the published chip. Without any plan the
  // chip stays unset.
  if (view.status != PlanStatus::none)
    look.chipStatus = look.showsDraft ? (published ? PlanStatus::draft : view.status) : view.status;
  look.emptyText = view.writers.isEmpty() ? QStringLiteral("No briefing yet.")
                                          : QStringLiteral("No briefing yet \u2014 ") + planWriterNames(view.writers) +
                                                QStringLiteral(" can write one.");
  if (look.shownPlan) {
    QStringList items;
    const RacePlan& plan = *look.shownPlan;
    if (!plan.phases.isEmpty()) items << counted(plan.phases.size(), QStringLiteral(" phase"), QStringLiteral(" phases"));
    if (!plan.keyMoments.isEmpty())
      items << counted(plan.keyMoments.size(), QStringLiteral(" key moment"), QStringLiteral(" key moments"));
    if (!plan.dials.empty()) items << QString::number(plan.dials.size()) + QStringLiteral(" team dials");
    if (!items.isEmpty())
      look.planLine = QStringLiteral("The plan: ") + items.join(kDot) + QStringLiteral(" \u2014 on the Race plan tab.");
  }
  // Needs showsDraft, while the published line below needs its opposite, so the two never appear
  // together. A missing publication time reads "earlier" here, but leaves out the published line
  // altogether.
  if (look.showsDraft && published)
    look.draftLine = QStringLiteral("This is the staff's draft; the riders read the version published ") +
                     (view.publishedAt ? planTimeLabel(*view.publishedAt) : QStringLiteral("earlier")) +
                     QStringLiteral(".");
  if (!look.showsDraft && published && view.publishedAt) {
    QString line = QStringLiteral("Published ") + planTimeLabel(*view.publishedAt);
    if (view.publishedBy) line += QStringLiteral(" by ") + *view.publishedBy;
    look.publishedLine = line + QStringLiteral(".");
  }
  // Shared condition of both buttons: a closed plan view, or one where races is false, offers
  // neither, whatever rights the user has.
  const bool buttons = !view.closed && view.races && (view.canEdit || view.canPublish);
  if (buttons && view.canEdit)
    look.editLabel = look.hasBriefing ? QStringLiteral("Edit briefing") : QStringLiteral("Write the briefing");
  // An unknown value counts as announced, so "Publish again" is offered only on an explicit false.
  const bool announced = view.announced.value_or(true);
  // With nothing new to publish the button disappears: published, not dirty and announced gives no
  // label. The label is picked in order, so a dirty plan that was also not announced reads
  // "Publish the changes".
  if (buttons && view.canPublish && view.status != PlanStatus::none && (!published || view.dirty || !announced))
    look.publishLabel = !published ? QStringLiteral("Publish to the riders")
                        : view.dirty ? QStringLiteral("Publish the changes")
                                     : QStringLiteral("Publish again");
  return look;
}

// These gates are tested before the count, so under them the text speaks only of reading in the
// app, whatever notified holds. A missing count is treated as 0 and ends in the last sentence.
QString publishMessage(const StagePlanView& answer) {
  const QString gate = answer.gate.value_or(QString());
  if (gate == u"seasons_on_hold" || gate == u"season_not_open" || gate == u"not_announced")
    return QStringLiteral("Published \u2014 the riders can read it in the app.");
  const qint64 notified = answer.notified.value_or(0);
  if (notified > 0)
    return QStringLiteral("Published \u2014 ") + QString::number(notified) +
           (notified == 1 ? QStringLiteral(" person was") : QStringLiteral(" people were")) + QStringLiteral(" told.");
  return QStringLiteral("Published \u2014 everyone had already been told about this plan.");
}

QString startLocalText(const QDateTime& raceDate) {
  // The time is converted to the device's time zone, while the fixed English locale keeps day and
  // month names in the language of the surrounding text.
  return QStringLiteral("Starts ") + QLocale(QLocale::English).toString(raceDate.toLocalTime(), QStringLiteral("ddd d MMM, HH:mm")) +
         QStringLiteral(" your time");
}

QString divisionLine(const FactsDivision& division) {
  QString line = QStringLiteral("Your division: ") + division.name;
  if (division.zpCategory) line += QStringLiteral(" (category ") + *division.zpCategory + QStringLiteral(")");
  return line;
}

QStringList routeFactItems(const Stage& stage, const std::optional<BriefingFacts>& facts,
                           const std::optional<RouteFacts>& routeFacts, const std::optional<StageProfile>& profile) {
  QStringList items;
  std::optional<double> distance;
  // The profile's total wins when it is above 0, then the facts, then the stage row.
  if (profile && profile->totalKm > 0) distance = profile->totalKm;
  else if (facts && facts->distanceKm) distance = facts->distanceKm;
  else distance = stage.distanceKm;
  if (distance) items << oneDecimal(*distance) + QStringLiteral(" km");
  // Here the stage row comes first, unlike for the distance. The route's elevation is per lap and
  // the lead-in is ridden once: 120 m over 3 laps with 10 m of lead-in gives 370 m. A lap count
  // below 1 is taken as 1.
  std::optional<double> climbing = stage.elevationM;
  if (!climbing && routeFacts && routeFacts->elevationM)
    climbing = *routeFacts->elevationM * double(std::max<qint64>(stage.laps, 1)) + routeFacts->leadInM.value_or(0);
  if (!climbing && facts && facts->elevationM) climbing = double(*facts->elevationM);
  if (climbing) items << QString::number(std::llround(*climbing)) + QStringLiteral(" m");
  if (profile && profile->laps > 1) items << QString::number(profile->laps) + QStringLiteral(" laps");
  if (profile && profile->leadInKm > 0) items << QStringLiteral("lead-in ") + oneDecimal(profile->leadInKm) + QStringLiteral(" km");
  if (routeFacts) {
    const QString cls = routeClassName(routeClassOf(*routeFacts));
    items << cls.left(1).toUpper() + cls.mid(1);
  }
  // With a profile there is a finish item in every case: any type other than "uphill" reads as
  // flat.
  if (profile) items << (profile->finishType == u"uphill" ? QStringLiteral("uphill finish") : QStringLiteral("flat finish"));
  return items;
}

QStringList keySegmentLines(const StageProfile& profile) {
  QStringList lines;
  for (const ProfileMarker& m : profile.markers) {
    if (m.kind == ProfileMarkerKind::finish) continue;
    QString line = m.label() + QStringLiteral(" \u2014 ") + m.name + QStringLiteral(", km ") + oneDecimal(m.atKm);
    // The lap is named only where it tells repeats apart, on two or more laps, and a marker whose
    // lap is below 1 goes without it.
    if (profile.laps >= 2 && m.lap >= 1) line += QStringLiteral(" (lap ") + QString::number(m.lap) + QStringLiteral(")");
    lines << line;
  }
  return lines;
}

QString standingLine(const std::optional<TeamStanding>& standing, const std::optional<QString>& divisionName) {
  if (!standing) return QStringLiteral("No standings yet this season.");
  QStringList items;
  QString place = ordinal(standing->position) + QStringLiteral(" of ") + QString::number(standing->teams);
  if (divisionName) place += QStringLiteral(" in ") + *divisionName;
  items << place;
  items << QString::number(standing->points) + QStringLiteral(" pts");
  if (standing->position >= 2 && standing->gapToLeader)
    items << QString::number(*standing->gapToLeader) + QStringLiteral(" behind the leader");
  // Starts at third place, because for the second team the one above is the leader and the same
  // gap would be printed twice.
  if (standing->position >= 3 && standing->gapToAbove)
    items << QString::number(*standing->gapToAbove) + QStringLiteral(" to the team above");
  if (standing->afterStageNumber) items << QStringLiteral("after stage ") + QString::number(*standing->afterStageNumber);
  return items.join(kDot);
}

std::optional<QString> objectiveLine(const TeamFacts& team) {
  if (!team.objective) return std::nullopt;
  QString line = QStringLiteral("Objective: ") + *team.objective;
  if (team.target) line += QStringLiteral(" (") + *team.target + QStringLiteral(")");
  return line;
}

QString factRiderLine(const FactRider& rider) {
  QString line = rider.name;
  if (rider.me) line += QStringLiteral(" (you)");
  if (rider.raceRole) line += kDot + raceRoleLabel(*rider.raceRole);
  return line;
}

// Two passes put the rider's division in front and keep the others in their given order; without a
// division id the first pass adds nothing and the second adds them all.
QList<DivisionJerseys> shownJerseys(const QList<DivisionJerseys>& jerseys, const std::optional<QString>& myDivisionId) {
  QList<DivisionJerseys> ordered;
  for (const DivisionJerseys& d : jerseys)
    if (myDivisionId && d.divisionId == *myDivisionId) ordered.append(d);
  for (const DivisionJerseys& d : jerseys)
    if (!myDivisionId || d.divisionId != *myDivisionId) ordered.append(d);
  QList<DivisionJerseys> shown;
  // The limit counts only divisions with leaders, so an empty one takes no slot: given A (empty),
  // B, C, D and E with D as the rider's own, the result is D, B, C.
  for (const DivisionJerseys& d : ordered)
    if (!d.leaders.isEmpty() && shown.size() < 3) shown.append(d);
  return shown;
}

QString jerseysHeader(const DivisionJerseys& division) {
  QString text = division.divisionName;
  if (division.afterStageNumber) text += QStringLiteral(" \u00B7 after stage ") + QString::number(*division.afterStageNumber);
  return text;
}

QString leaderLine(const JerseyLeader& leader) {
  return leader.teamName ? leader.riderName + kDot + *leader.teamName : leader.riderName;
}

QString historyHeader(const RouteHistoryStage& stage) {
  QString text = stage.seasonName + QStringLiteral(" \u00B7 stage ") + QString::number(stage.stageNumber);
  if (stage.raceDate) text += kDot + formatDate(*stage.raceDate);
  return text;
}

QString winnerLine(const RouteHistoryWinner& winner) {
  QString line = winner.divisionName + QStringLiteral(": ") + winner.riderName;
  if (winner.teamName) line += QStringLiteral(" (") + *winner.teamName + QStringLiteral(")");
  // Tests whether a time is present, not its value, so a missing time simply ends the line after
  // the name or team.
  if (winner.finishTimeMs) line += kDot + raceTimeLabel(*winner.finishTimeMs);
  return line;
}

}  // namespace qor
