/*
 * Shows the join column at once from the team context, then fills in what depends on the League
 * status. The first showContent for a team starts a detached status read; readStatus stores the
 * answer and calls showContent again, which builds the column anew. statusTeam_ ties the two
 * together: it tells which team status_ belongs to and keeps the second pass from starting another
 * read.
 */
#include "app/features/league_entry/screens/join_league_screen.h"

#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/league_entry/views/entry_buttons.h"
#include "app/features/league_entry/views/entry_card.h"
#include "app/features/league_entry/views/league_entry_section.h"
#include "app/features/league_entry/views/readiness_lines.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

// Does nothing when there is no router above the widget; the push is started without waiting for
// it.
void open(QWidget* from, const QString& route) {
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(route));
}

}  // namespace

JoinLeagueScreen::JoinLeagueScreen(SupabaseLeagueEntryService service, QWidget* parent)
    : QorDataScreen<JoinLeagueData>(parent), service_(service) {
  setObjectName(QStringLiteral("join-league-screen"));
}

QCoro::Task<JoinLeagueData> JoinLeagueScreen::fetchData(LoadOptions) {
  // Nothing is awaited: the column shows at once.
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // No context and a context without an own team both give an empty id, which showContent treats
  // as a user without a team.
  co_return JoinLeagueData{context ? context->ownTeamId() : std::nullopt};
}

// Static with a QPointer because the screen may be destroyed while the read is pending; after the
// await, members may be reached only through a checked self. The id is taken by value so that it
// lives as long as the coroutine.
QCoro::Task<> JoinLeagueScreen::readStatus(QPointer<JoinLeagueScreen> self, QString teamId) {
  std::optional<QString> status;
  try {
    status = co_await LeagueStatusCache::instance().statusOf(teamId);
  } catch (...) {
    // A failed read is an unknown status.
    co_return;
  }
  // Drops an answer that no longer fits: the screen is gone or hidden, the status is unknown, or
  // the team has changed, as when the answer for "t1" arrives after statusTeam_ became "t2".
  if (!self || !self->isVisible() || self->statusTeam_ != teamId || !status) co_return;
  self->status_ = status;
  self->showContent();
}

QWidget* JoinLeagueScreen::noteCard(const QString& key, const QString& title, const QString& body, QWidget* extra) {
  auto* card = new EntryCard(key);
  card->add(EntryCard::title(title));
  card->add(EntryCard::body(body), 6);
  if (extra) card->add(extra, 12);
  return card;
}

void JoinLeagueScreen::showContent() {
  // Needs loaded data: the pointer is used without a null check.
  const JoinLeagueData& d = *data();
  // Two empty ids compare equal, so a user without a team starts no read. A repeated call for the
  // same team keeps the status it has. The id is stored before the read starts because readStatus
  // compares its answer with it.
  if (d.teamId != statusTeam_) {
    // A team to read the status of: shown unknown until the read answers.
    statusTeam_ = d.teamId;
    // Without this the former team's status would be shown for the new team.
    status_.reset();
    if (d.teamId) startDetached(readStatus(QPointer<JoinLeagueScreen>(this), *d.teamId));
  }
  // While the status is unknown, neither the readiness lines nor the "in the League" card appears,
  // so the column claims nothing it has not read.
  const bool known = d.teamId && status_;
  using namespace ui;
  std::vector<Item> items;
  if (known && !LeagueStatus::inLeague(status_)) {
    auto* readiness = new ReadinessLines(*d.teamId);
    readiness->setObjectName(QStringLiteral("jl-readiness-") + *d.teamId);
    items.push_back(Item(readiness));
  }
  // Present in every case; the empty callback means this screen does not listen for the outside
  // state.
  items.push_back(Item(new LeagueEntrySection(service_, {}, 16)));
  // Without a team the card offers ways to get one, and with a team in the League it says so. A
  // team that is outside, or whose status is unknown, gets no card here.
  if (!d.teamId) {
    QPushButton* find =
        entryButton(QStringLiteral("Find a team"), QStringLiteral("jl-find-team"), QorButtonKind::filled);
    QPushButton* create =
        entryButton(QStringLiteral("Create a team"), QStringLiteral("jl-create-team"), QorButtonKind::outlined);
    connect(find, &QPushButton::clicked, this, [this] { open(this, QStringLiteral("/join")); });
    connect(create, &QPushButton::clicked, this, [this] { open(this, QStringLiteral("/economy/create-team")); });
    items.push_back(Item(noteCard(
        QStringLiteral("jl-no-team"), QStringLiteral("Join the League with a team"),
        QStringLiteral("A team joins the League. Find a team that is recruiting, or create your own: a new team races "
                       "ZRL straight away and can ask to join the League from here."),
        Wrap{gap(8), find, create}.widget())));
    items.push_back(Item(Space{16}));
  } else if (known && LeagueStatus::inLeague(status_)) {
    items.push_back(Item(noteCard(QStringLiteral("jl-in-league"), QStringLiteral("Your team is in the League"),
                                  QStringLiteral("Race your division, sign riders and earn League Credits. A team "
                                                 "leaves the League only between seasons."))));
    items.push_back(Item(Space{16}));
  }
  items.push_back(Item(noteCard(
      QStringLiteral("jl-what-changes"), QStringLiteral("What changes when a team joins"),
      QStringLiteral("• A place in the entry division from the next season (League staff place it at season set-up)\n"
                     "• Every rider who confirms rides under a free 1-season League contract\n"
                     "• The transfer market, scouting, sponsors and League Credits open for the team\n"
                     "• Your ZRL line-ups, calendar and staff stay exactly as they are"))));
  // The stretch takes the spare height, so a short column stays at the top.
  auto* scroll = Scroll{padding(0, 16), items, Stretch{}}.widget();
  setContent(new QorPage(scroll, 1200, true));
}

}  // namespace qor
