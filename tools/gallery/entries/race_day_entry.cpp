// Race day's cards (the header before and after the start, the own race,
// the line-up, the plan, team radio and the quick calls) and the race
// review's panel, as the race-day page and the stage page show them.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/features/race_day/views/race_day_cards.h"
#include "app/features/race_review/views/race_review_panel.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qor::gallery {
namespace {

// Builds the race-day cards and the race review panel from fixed sample data. sample() describes
// one race, with its riders made by rider(), and the cards that need a race take it; framed() then
// adds the padding and the background. The review panel is parsed from JSON instead, and the card
// kit is put together by hand. The start time is counted from the clock's present time, so the
// sample has to be made when a page is built, not earlier. A rider without a note keeps the
// field's default.
RaceDayRider rider(const char* name, std::optional<qint64> slot, std::optional<RaceRole> role,
                   const char* note = nullptr, bool me = false) {
  RaceDayRider r;
  r.name = QString::fromUtf8(name);
  r.slot = slot;
  r.role = role;
  if (note) r.note = QString::fromUtf8(note);
  r.isMe = me;
  return r;
}

// secsToStart may be negative: 2700 puts the start 45 minutes ahead and -300 five minutes back,
// which is how one function serves the header before and after the start.
RaceDayData sample(qint64 secsToStart) {
  RaceDayData d;
  d.id = QStringLiteral("s4");
  d.kicker = QStringLiteral("LEAGUE · STAGE 4");
  d.title = QStringLiteral("Stage 4 · Royal Pump Room 8");
  d.startsAt = clock().nowDateTime().addSecs(secsToStart);
  d.startLabel = QStringLiteral("Wed 25 Mar 20:00 Copenhagen");
  d.detailLine = QStringLiteral("Team time trial · 3 laps");
  d.placeLine = QStringLiteral("Yorkshire · Royal Pump Room 8");
  d.teamId = QStringLiteral("t1");
  d.teamName = QStringLiteral("Harbour Flyers");
  d.staffView = true;
  d.lineupPublished = true;
  d.starters = {rider("Ben Ivanova", 1, RaceRole::leader, "Sit in until the last climb, then go."),
                rider("Tomas Reyes", 2, RaceRole::roadCaptain, "Call the echelons.", true),
                rider("Cleo Petit", 3, RaceRole::climber), rider("Dario Gallo", 4, RaceRole::domestique)};
  // A reserve has neither slot nor role here; it carries a reserveRank instead.
  RaceDayRider reserve = rider("Felix Eriksen", std::nullopt, std::nullopt);
  reserve.reserveRank = 1;
  d.reserves = {reserve};
  // Repeats the slot, role and note of the starter marked as me above, so that the line-up and the
  // own-race card agree. Change both together.
  d.myEntry = rider("You", 2, RaceRole::roadCaptain, "Call the echelons.", true);
  d.links = {{QStringLiteral("Briefing & plan"), QStringLiteral("/stage/s4?tab=briefing"), std::nullopt}};
  d.copyText = QStringLiteral("Stage 4");
  return d;
}

QWidget* framed(QWidget* card) {
  auto* host = ui::Column{ui::padding(QorSpace::s16), card}.widget();
  host->setAutoFillBackground(true);
  return host;
}

// Answers true for every link and opens nothing, so a click leaves the gallery page as it is.
RaceDayLinkOpener noLinks() {
  return [](const QString&) { return true; };
}

QWidget* radio() {
  RaceDayRadioPanel panel;
  panel.linked = true;
  panel.voiceUrl = QStringLiteral("https://discord.com/channels/1/2");
  panel.oneToOneUrl = QStringLiteral("https://discord.com/channels/1/3");
  panel.onRadio = {{QStringLiteral("Ben Ivanova")}, {QStringLiteral("Tomas Reyes"), false, true}};
  return framed(teamRadioCard(sample(2700), panel, true, noLinks()));
}

QWidget* reviewPanel() {
  // The totals are written by hand and must match the rows: two of the three starters have a
  // result, so starters_finished is 2; their places are 2 and 6, so best_position is 2, which
  // beats the wanted 3 and goes with the hint met.
  const QByteArray json = R"({"team_id": "t1", "team_name": "Harbour Flyers",
    "stage": {"stage_id": "s3", "stage_number": 3, "name": "Innsbruckring", "stage_type": "road_race",
              "race_date": "2026-03-18T19:00:00Z", "division_name": "Pro Division", "results_in": true},
    "lineup": {"starters": [
      {"rider_id": "a", "name": "Ben Ivanova", "slot": 1, "race_role": "leader", "result": {"division_position": 2, "stage_points": 45}},
      {"rider_id": "b", "name": "Tomas Reyes", "slot": 2, "race_role": "road_captain", "result": {"division_position": 6, "stage_points": 22, "counted": null}},
      {"rider_id": "c", "name": "Elin Novak", "slot": 3}],
      "reserves": [{"rider_id": "d", "name": "Felix Eriksen", "auto": true}]},
    "summary": {"starters_finished": 2, "best_position": 2}, "standings": {"position": 2, "change": 1},
    "objective": {"objective": "Podium on the stage", "target": "top 3", "wanted_position": 3, "best_position": 2, "hint": "met"},
    "plan": {"status": "published", "source": "published", "strategy": "Ride for Ben on the final climb.", "phases": 3},
    "debrief": {"note": "Good control on the climb; the lead-out came one turn too early.", "objective_met": "yes", "written_by_name": "Mara Lind"},
    "caps": {"debrief_edit": true}})";
  // The result is dereferenced at once, so the JSON above has to stay one that fromResponse
  // accepts.
  const auto review = RaceReview::fromResponse(QJsonDocument::fromJson(json).object());
  return framed(new RaceReviewPanel(*review, RaceReviewPanel::Actions{[] {}, [] {}, [] {}}, true));
}

// The card every race-day card stands on, plain and with the accent border.
QWidget* cardKit() {
  using namespace ui;
  // A widget can have only one parent, so each card needs its own title, text and trailing line;
  // the lambda builds a fresh set on each call.
  const auto card = [](bool accent) {
    QorTextLine* trailing = raceDayLine(QStringLiteral("ROAD CAPTAIN"), raceDayCaption(800), &QorColors::primary);
    // Preferred keeps the trailing line near its natural width without claiming spare room, and
    // Fixed holds its height.
    trailing->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* content = Column{gap(QorSpace::s8), raceDayCardTitle(QStringLiteral("Calls"), trailing),
                           raceDayText(QStringLiteral("A title row, then the card's own content."),
                                       QorType::bodyStyle().font, &QorColors::textSecondary)}
                        .widget();
    return new RaceDayCard(content, QStringLiteral("race-day-card"), accent);
  };
  return framed(Column{gap(QorSpace::s16), card(false), card(true)}.widget());
}

const GalleryRegistration cardKitEntry{QStringLiteral("race-day-card"), cardKit};
// A function is registered and not a ready widget, because Qt allows no widget before the
// application object exists and this object is built during static initialisation. It also makes
// sample() read the clock when the page is built.
const GalleryRegistration before{QStringLiteral("race-day-header"), [] { return framed(raceDayHeader(sample(2700))); }};
const GalleryRegistration after{QStringLiteral("race-day-header-started"),
                                [] { return framed(raceDayHeader(sample(-300))); }};
const GalleryRegistration mine{QStringLiteral("race-day-my-race"), [] { return framed(myRaceCard(sample(2700))); }};
const GalleryRegistration lineup{QStringLiteral("race-day-lineup"),
                                 [] { return framed(raceDayLineupCard(sample(2700))); }};
const GalleryRegistration plan{QStringLiteral("race-day-plan"),
                               [] { return framed(planCard(sample(2700), noLinks())); }};
const GalleryRegistration radioCard{QStringLiteral("race-day-radio"), radio};
const GalleryRegistration calls{QStringLiteral("race-day-calls"), [] { return framed(quickCallsCard(true)); }};
const GalleryRegistration review{QStringLiteral("race-review-panel"), reviewPanel};

}  // namespace
}  // namespace qor::gallery
