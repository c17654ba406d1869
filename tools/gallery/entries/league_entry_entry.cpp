// League entry: the owner's request card in its states, the rider's question,
// the readiness card, and the step row they are made of.
#include "tools/gallery/gallery_registry.h"

#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/step_row.h"
#include "app/features/league_entry/screens/join_league_screen.h"
#include "app/features/league_entry/views/join_league_card_view.h"
#include "app/features/league_entry/views/league_join_ask_card_view.h"
#include "app/features/league_entry/views/leave_manager_team_panel.h"
#include "app/features/league_entry/views/readiness_lines_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor::gallery {
namespace {

// The key and label are read as UTF-8. A check without a detail keeps an empty optional, which is
// not the same as an empty string.
JoinCheck check(const char* key, bool ok, const char* label, std::optional<QString> detail = std::nullopt) {
  JoinCheck c;
  c.key = QString::fromUtf8(key);
  c.ok = ok;
  c.label = QString::fromUtf8(label);
  c.detail = std::move(detail);
  return c;
}

// The base state that the request cards start from: a team outside the League with no request yet.
// Callers copy it and set a request on the copy, so a change here shows in every card of
// requestCards() and requestStates().
LeagueJoinStatus outside(bool owner) {
  LeagueJoinStatus s;
  s.teamId = QStringLiteral("t1");
  s.teamName = QStringLiteral("Kestrel Cycling");
  s.leagueStatus = QStringLiteral("manager");
  s.isOwner = owner;
  s.canRequest = true;
  s.targetSeason = QStringLiteral("Season 9");
  s.entryDivision = QStringLiteral("Division 3");
  s.entryMinimum = 5;
  // Four checks pass and one fails, and one of each kind carries a detail line, so a single card
  // shows passed and failed rows both with and without the second line where the list has them.
  s.checklist = {check("owner_zwift", true, "Your Zwift ID is linked"),
                 check("roster_min", true, "At least 5 riders", QStringLiteral("6 riders on the roster")),
                 check("roster_max", true, "At most 12 riders"),
                 check("no_banned", false, "No banned riders", QStringLiteral("1 rider is banned")),
                 check("season_open", true, "A season is open for entries")};
  return s;
}

// Callers pass a braced list of widget pointers, each of which converts to an Item. The whole list
// is then moved into one Item, which lets a run-time list take a place among the fixed parts of
// the Column.
QWidget* column(std::vector<ui::Item> items) {
  auto* page = new QWidget;
  using namespace ui;
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

// Shows an owner without a request, an owner whose request was turned down with a note, and a
// member who is not the owner. The first card also differs in its second argument, so it is not
// only the status that sets it apart.
QWidget* requestCards() {
  LeagueJoinStatus rejected = outside(true);
  LeagueRequest r;
  r.id = QStringLiteral("r1");
  r.status = QStringLiteral("rejected");
  r.decisionNote = QStringLiteral("Too few verified riders this time.");
  rejected.request = r;
  return column({new JoinLeagueCardView(outside(true), true, false, {}),
                 new JoinLeagueCardView(rejected, false, false, {}),
                 new JoinLeagueCardView(outside(false), false, false, {})});
}

// One LeagueRequest is reused for several cards. Each assignment stores a copy, so the order
// counts: the pending card takes its copy while the status still has its default, and only then is
// the status set to approved.
QWidget* requestStates() {
  LeagueJoinStatus pending = outside(true);
  LeagueRequest r;
  r.id = QStringLiteral("r1");
  pending.request = r;
  LeagueJoinStatus approved = outside(true);
  r.status = QStringLiteral("approved");
  approved.request = r;
  JoinConfirmations c;
  // The numbers have to agree with the names below: 6 riders less 4 confirmed leaves the 2 who are
  // waiting.
  c.riders = 6;
  c.confirmed = 4;
  c.waiting = QStringList{QStringLiteral("Ann Rider"), QStringLiteral("Bo Sprint")};
  approved.confirmations = c;
  // Copied only after the request and the confirmations are set, so the deferred card has both.
  // The next line reaches through the optional request, which must hold a value by then.
  LeagueJoinStatus deferred = approved;
  deferred.request->deferred = true;
  deferred.isOwner = false;
  return column({new JoinLeagueCardView(pending, false, false, {}), new JoinLeagueCardView(approved, false, false, {}),
                 new JoinLeagueCardView(deferred, false, false, {})});
}

// The three cards share one question and differ in the answer: left at its default, confirmed, and
// declined. The declined card also passes true as its second argument.
QWidget* askCards() {
  LeagueJoinAsk ask;
  ask.requestId = QStringLiteral("r1");
  ask.teamName = QStringLiteral("Kestrel Cycling");
  ask.seasonName = QStringLiteral("Season 9");
  LeagueJoinAsk confirmed = ask;
  confirmed.answer = QStringLiteral("confirmed");
  LeagueJoinAsk declined = ask;
  declined.answer = QStringLiteral("declined");
  return column({new LeagueJoinAskCardView(ask, false, {}), new LeagueJoinAskCardView(confirmed, false, {}),
                 new LeagueJoinAskCardView(declined, true, {})});
}

// The counts and the sentences are filled in separately and nothing here derives one from the
// other. Change them together: verified 6 goes with "All 6 riders", discord 4 with "4 of 6" and
// events 2 with "2 events".
QWidget* readiness() {
  LeagueReadiness r;
  r.riders = 6;
  r.verified = 6;
  r.discord = 4;
  r.events = 2;
  r.lines = {QStringLiteral("All 6 riders have a verified Zwift ID"),
             QStringLiteral("4 of 6 riders linked Discord: the League's race calls go out there"),
             QStringLiteral("2 events raced together"), QStringLiteral("League races run on Tuesday and Thursday")};
  return column({new ReadinessLinesCard(r)});
}

QWidget* stepRows() {
  auto row = [](char16_t icon, const char* label, const char* detail, bool done, bool tap) {
    StepRow::Options o;
    o.icon = icon;
    o.label = QString::fromUtf8(label);
    o.detail = QString::fromUtf8(detail);
    o.done = done;
    // The handler does nothing when called; it is there because having one is what sets the
    // tappable row apart from the rest. Without tap, onTap keeps its default.
    if (tap) o.onTap = [] {};
    return new StepRow(std::move(o));
  };
  StepRow::Options trailing;
  trailing.icon = 0xe90e;
  trailing.label = QStringLiteral("With a trailing button");
  trailing.trailing = new QPushButton(QStringLiteral("Read"));
  // The options hold the button as a more general widget pointer, so it is cast back. The cast is
  // valid because the line above stored a QPushButton there.
  qorSetButtonKind(static_cast<QPushButton*>(trailing.trailing), QorButtonKind::text);
  return column({row(0xe7ef, "Done", "The detail line", true, false),
                 row(0xe8e8, "Tappable", "Opens a page", false, true),
                 row(0xe14b, "Not tappable", "Muted and disabled", false, false), new StepRow(std::move(trailing))});
}

// The leave panel of a rider whose team is outside the League, and the
// destructive button of the confirmations (filled on the error colour).
QWidget* leaving() {
  TeamContext context;
  context.riderId = QStringLiteral("rider");
  context.teamId = QStringLiteral("t1");
  // The context and the cached status live in process-wide singletons, not in the panel. They are
  // written before the panel is built, and use the same team id, "t1", that is passed to it.
  TeamContextService::instance().contextNotifier().setValue(context);
  LeagueStatusCache::instance().remember(QStringLiteral("t1"), QStringLiteral("manager"));
  auto* remove = new QPushButton(QStringLiteral("Remove"));
  qorSetButtonKind(remove, QorButtonKind::filled);
  qorSetButtonTone(remove, QorButtonTone::danger);
  // The align() wrapper keeps the button at the left at its own width, where a bare column item
  // could be stretched across the page.
  return column(
      {new LeaveManagerTeamPanel(QStringLiteral("t1"), QStringLiteral("owner"), SupabaseLeagueEntryService{}, {}),
       ui::align(remove, Qt::AlignLeft)});
}

const GalleryRegistration requests{QStringLiteral("league-entry-request-card"), requestCards};
const GalleryRegistration states{QStringLiteral("league-entry-request-states"), requestStates};
const GalleryRegistration asks{QStringLiteral("league-entry-ask-card"), askCards};
const GalleryRegistration ready{QStringLiteral("league-entry-readiness-card"), readiness};
const GalleryRegistration leave{QStringLiteral("league-entry-leave-panel"), leaving};
const GalleryRegistration steps{QStringLiteral("step-row"), stepRows};
// The screen takes no arguments and gets no sample data here, unlike the cards above, so a small
// lambda that constructs it is enough.
const GalleryRegistration screen{QStringLiteral("league-entry-join-league-screen"), [] { return new JoinLeagueScreen; },
                                 900};

}  // namespace
}  // namespace qor::gallery
