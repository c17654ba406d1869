/*
 * Builds the recruiting page for one team scope and carries out what its candidate rows ask for.
 * The loader calls loadRecruiting and hands the answer to build, which makes a fresh widget tree;
 * what must outlast a tree, such as open sections and busy riders, stays in the body's sets.
 * Shortlist, mail and squad move run as detached coroutines that hold the body by QPointer and
 * test it after each wait, since the page can be closed meanwhile. A stored shortlist and a sent
 * move end in a reload, an opened conversation in a route change.
 */
#include "app/features/team_stats/recruiting/recruiting_body.h"

#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/recruiting/recruit_idea_card.h"
#include "app/features/team_stats/recruiting/recruiting_texts.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kFilter = 0xef4f;  // filter_alt
constexpr char16_t kClock = 0xe8b5;   // schedule
// Kept in the same set of open sections as the role keys, so it must differ from every key
// squadRoleKey returns.
const QString kWtrlSection = QStringLiteral("wtrl");

QWidget* pill(const QString& text, std::optional<char16_t> icon, const char* key) {
  auto* p = new TaPill(text, TaPill::ColorSource{}, icon);
  p->setObjectName(QString::fromLatin1(key));
  return p;
}

// The pills over the ideas: category, race time, Open or Womens, open places.
QWidget* pills(const std::optional<Squad>& squad, const RecruitIdeas& ideas, bool asked) {
  using namespace ui;
  std::vector<Item> items;
  if (squad && squad->category && !squad->category->isEmpty())
    items.push_back(pill(QStringLiteral("Cat ") + *squad->category, kFilter, "recruiting-pill-category"));
  if (ideas.leagueTime)
    items.push_back(pill(leagueTimePillText(squad, *ideas.leagueTime), kClock, "recruiting-pill-time"));
  else if (squad && asked)  // unasked, the race time is unknown rather than missing
    items.push_back(pill(QStringLiteral("Race time: not entered yet"), kClock, "recruiting-pill-time"));
  if (squad)
    items.push_back(pill(squad->isOpen() ? QStringLiteral("Open") : QStringLiteral("Womens"), std::nullopt,
                         "recruiting-pill-gender"));
  if (ideas.openPlaces) items.push_back(pill(openPlacesText(*ideas.openPlaces), std::nullopt, "recruiting-pill-places"));
  // With the whole team chosen and neither a race time nor open places in the answer there is no
  // pill. Null tells build to leave the row out, where an empty widget would still take up a gap
  // in the column.
  if (items.empty()) return nullptr;
  QWidget* row = Wrap{gap(QorSpace::s8, QorSpace::s8), items}.widget(nullptr);
  row->setObjectName(QStringLiteral("recruiting-pills"));
  return row;
}

// The card is named by the key and its text by the key plus "-text", as in "recruiting-no-gap" and
// "recruiting-no-gap-text".
QWidget* noteCard(const QString& text, const QString& key) {
  return new TaCard(taSmall(text, {}, std::nullopt, key + QStringLiteral("-text")), false, QMargins(16, 16, 16, 16), key);
}

}  // namespace

QString recruitThreadLocation(const QString& conversationId) {
  return QStringLiteral("/mail?") + routing::RouteLocation::encodeQuery({{QStringLiteral("thread"), conversationId}});
}

RecruitingBody::RecruitingBody(TeamStatsScope scope, QWidget* parent) : QWidget(parent), scope_(std::move(scope)) {
  setObjectName(QStringLiteral("recruiting-body"));
  // Read from scope_, because the scope parameter has been moved from by now. The load closure
  // below gets these copies and so never touches the body; only the build closure needs it, and
  // checks the pointer first. The api pointer is not owned and has to outlive the loads.
  TeamStatsApi* api = scope_.api;
  const QString teamId = scope_.teamId;
  const std::optional<QString> squadId = scope_.squad ? std::optional<QString>(scope_.squad->id) : std::nullopt;
  QPointer<RecruitingBody> self(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loader_ = new TaLoader<RecruitingData>(
      [api, teamId, squadId] { return loadRecruiting(api, teamId, squadId); },
      [self](QWidget*, const RecruitingData& data, std::function<void()>) -> QWidget* {
        return self ? self->build(data) : nullptr;
      },
      QStringLiteral("the recruiting ideas"), QStringLiteral("recruiting-loader"), this);
  layout->addWidget(loader_);
}

RecruitingBody::~RecruitingBody() = default;

void RecruitingBody::reload() {
  if (loader_) loader_->reload();
}

void RecruitingBody::setSectionOpen(const QString& key, bool open) {
  if (open) openSections_.insert(key);
  else openSections_.remove(key);
}

// Makes the whole page anew from one answer. loader_ is tested before use because it is still null
// while the loader's own constructor runs.
QWidget* RecruitingBody::build(const RecruitingData& data) {
  using namespace ui;
  // An answer that arrived after a shortlist shows it: its button may come back.
  if (loader_ && !loader_->loadRunning() && !landed_.isEmpty()) {
    // While another load is running, the answer at hand may be older than the shortlist, so the
    // ids wait for a later build. They are released before any card is made below, so the new rows
    // find the sets up to date.
    for (const QString& id : std::as_const(landed_)) shortlisting_.remove(id);
    landed_.clear();
  }
  // No ideas and an empty list are different answers: none means the user is not staff and ends
  // here, while an empty list goes on to the "recruiting-no-gap" card.
  if (!data.ideas)
    return noteCard(QStringLiteral("Recruiting ideas are for the team's owner, managers, DS and coach."),
                    QStringLiteral("recruiting-staff-only"));

  const RecruitIdeas& ideas = *data.ideas;
  // The answer's record of the chosen squad is the fresher one.
  std::optional<Squad> squad = scope_.squad;
  // Swapped only when the ids agree. With the whole team chosen, squad stays unset whatever the
  // answer carries.
  if (squad && ideas.squad && ideas.squad->id == squad->id) squad = ideas.squad;

  std::vector<Item> column;
  if (QWidget* row = pills(squad, ideas, data.ideasAsked)) column.push_back(row);
  if (ideas.ideas.isEmpty()) {
    column.push_back(noteCard(QStringLiteral("No gap to fill: every role has a first choice or a back-up."),
                              QStringLiteral("recruiting-no-gap")));
  } else {
    RecruitIdeaContext context;
    context.squad = squad;
    context.leagueTime = ideas.leagueTime;
    context.rules.canOffer = ideas.canOffer;
    // proposeMove needs a squad to move the rider into, so the right to manage squads is not
    // enough while the whole team is chosen.
    context.rules.canPropose = scope_.squads.canManage && scope_.squad.has_value();
    // The hero counts too: with three ideas the hero is number 1 and the sections below are
    // numbers 2 and 3.
    context.count = int(ideas.ideas.size());
    column.push_back(new RecruitIdeaCard(this, ideas.ideas.first(), 1, true, context));
    QPointer<RecruitingBody> self(this);
    for (qsizetype i = 1; i < ideas.ideas.size(); ++i) {
      const RecruitIdea idea = ideas.ideas[i];
      // The open state is stored by role, not by position: a climber section opened as idea 2 is
      // still open if the next answer puts it third.
      const QString key = squadRoleKey(idea.role);
      const int index = int(i) + 1;
      QorCollapsibleOptions o;
      o.title = recruitIdeaTitle(idea.role);
      o.subtitle = recruitIdeaSummary(idea);
      o.leadingIcon = squadRoleIcon(idea.role).codePoint;
      o.card = true;
      o.subtitleWhenOpen = true;
      o.initiallyOpen = isSectionOpen(key);
      // The closure can run after build has returned, when data may be gone, so it holds its own
      // copies of the idea and the context.
      o.body = [self, idea, index, context]() -> QWidget* {
        return new RecruitIdeaCard(self, idea, index, false, context);
      };
      auto* section = new QorCollapsibleSection(std::move(o));
      section->setObjectName(QStringLiteral("recruiting-idea-") + key);
      rememberOpen(section, key);
      column.push_back(section);
    }
  }

  // Added after both branches, so staff see this section with or without a gap. Its text is fixed
  // and takes nothing from the answer.
  QorCollapsibleOptions wtrl;
  wtrl.title = QStringLiteral("WTRL Rider for Hire");
  wtrl.subtitle = QStringLiteral("Off · appears only once WTRL allows it");
  wtrl.leadingIcon = taLockIcon;
  wtrl.card = true;
  wtrl.subtitleWhenOpen = true;
  wtrl.initiallyOpen = isSectionOpen(kWtrlSection);
  wtrl.body = [] {
    return taSmall(QStringLiteral("WTRL's Rider for Hire list is WTRL data. It becomes a pool here only when WTRL says "
                                  "yes in writing, and then only riders who agree to be shown."),
                   {}, std::nullopt, QStringLiteral("recruiting-wtrl-hire-text"));
  };
  auto* hire = new QorCollapsibleSection(std::move(wtrl));
  hire->setObjectName(QStringLiteral("recruiting-wtrl-hire"));
  rememberOpen(hire, kWtrlSection);
  column.push_back(hire);

  auto* source = new SourceTag(StatsSource::ours);
  source->setObjectName(QStringLiteral("recruiting-source"));
  column.push_back(source);

  QWidget* content = Column{gap(QorSpace::s16), column}.widget(nullptr);
  content->setObjectName(QStringLiteral("recruiting-content"));
  return content;
}

void RecruitingBody::rememberOpen(QorCollapsibleSection* section, const QString& key) {
  // The sections a user opened stay open when a reload builds them again.
  QPointer<QorCollapsibleSection> s(section);
  // The click handler stores isOpen as it finds it, so it relies on the section having toggled
  // already. Qt runs slots in the order they were connected, and this connection is made after the
  // section was constructed.
  connect(section->header(), &QAbstractButton::clicked, this, [this, s, key] {
    if (s) setSectionOpen(key, s->isOpen());
  });
}

void RecruitingBody::shortlist(const RecruitCandidate& candidate) {
  const QString id = candidate.riderId;
  if (id.isEmpty() || shortlisting_.contains(id)) return;
  // Marked before the coroutine starts, so a second tap is turned away by the check above. The id
  // and name are passed on as copies, because a reload can remove the row that owns the candidate
  // while the write is under way.
  shortlisting_.insert(id);
  Q_EMIT busyChanged();
  startDetached(runShortlist(QPointer<RecruitingBody>(this), scope_.teamId, id, candidate.name));
}

QCoro::Task<> RecruitingBody::runShortlist(QPointer<RecruitingBody> self, QString teamId, QString riderId,
                                           QString name) {
  // Insert-or-ignore: a rider someone watched meanwhile keeps his row and note.
  const Settled<void> done = co_await settle(watchlistServiceProvider().add(riderId, teamId));
  if (!self) co_return;
  if (done.failure) {
    log(u"Recruiting", QStringLiteral("shortlist failed: ") + errorText(done.failure));
    // A failure frees the rider at once, so the button can be tried again. Nothing was stored, so
    // there is no reload to wait for.
    self->shortlisting_.remove(riderId);
    Q_EMIT self->busyChanged();
    showSnackBar(self, QStringLiteral("Could not add to the watchlist."));
    co_return;
  }
  showSnackBar(self, name + QStringLiteral(" is on your watchlist."));
  // The button stays off until the reload shows the rider as watched.
  self->landed_.insert(riderId);
  // The id has to be in landed_ before this call, as build frees only the ids it finds there. A
  // rider "r1" is thus in shortlisting_ from the tap, in both sets from here, and in neither once
  // the new answer is built.
  self->reload();
}

// Mail has its own set, so a rider can be shortlisted and mailed at the same time. It needs no
// second stage like landed_: the rider is free again as soon as the attempt ends.
void RecruitingBody::mail(const RecruitCandidate& candidate) {
  const QString id = candidate.riderId;
  if (id.isEmpty() || mailing_.contains(id)) return;
  mailing_.insert(id);
  Q_EMIT busyChanged();
  startDetached(runMail(QPointer<RecruitingBody>(this), id, candidate.name));
}

QCoro::Task<> RecruitingBody::runMail(QPointer<RecruitingBody> self, QString riderId, QString name) {
  // The window's router is taken before anything is awaited.
  QPointer<routing::Router> router(routing::Router::of(self));
  const Settled<QString> opened = co_await settle(DmService::instance().openOrCreate(riderId));
  if (!self) co_return;
  // An empty id counts as a failure as well, since it would lead to a mail route without a thread.
  const bool ok = !opened.failure && opened.value && !opened.value->isEmpty();
  if (!ok) log(u"Recruiting", QStringLiteral("no conversation opened: ") +
                                  (opened.failure ? errorText(opened.failure) : QStringLiteral("empty id")));
  if (ok && router) router->go(recruitThreadLocation(*opened.value));
  // Going to the mail route can take this page down, so the body is tested a second time before
  // its set is touched.
  if (!self) co_return;
  self->mailing_.remove(riderId);
  Q_EMIT self->busyChanged();
  if (!ok) showSnackBar(self, QStringLiteral("Could not open a conversation with ") + name + QStringLiteral("."));
}

void RecruitingBody::offer(const RecruitCandidate& candidate) {
  MakeOfferSheet::Rider rider;
  rider.riderId = candidate.riderId;
  rider.displayName = candidate.name;
  rider.specialtyLabel = recruitSpecialtyLabel(candidate);
  // The sheet tells its own outcome; this page has nothing to change after it.
  startDetached(MakeOfferSheet::show(this, std::move(rider)));
}

// Without a chosen squad there is no target, so nothing opens; this is the same condition that
// canPropose sets for the rows.
void RecruitingBody::proposeMove(const RecruitCandidate& candidate) {
  if (!scope_.squad) return;
  SquadMoveSheetInputs inputs;
  inputs.teamId = scope_.teamId;
  inputs.squads = scope_.squads;
  inputs.riderId = candidate.riderId;
  inputs.riderName = candidate.name;
  inputs.toSquad = scope_.squad;
  startDetached(runMoveSheet(QPointer<RecruitingBody>(this), showSquadMoveSheet(this, std::move(inputs), scope_.api)));
}

// Takes the sheet's task by value, so the coroutine frame owns it until the sheet closes.
QCoro::Task<> RecruitingBody::runMoveSheet(QPointer<RecruitingBody> self, QCoro::Task<std::optional<bool>> sheet) {
  // The result has three states: unset and false both leave the page as it is, and only true
  // reloads.
  const std::optional<bool> sent = co_await std::move(sheet);
  // Only a sent proposal can change what the ideas say; a dismissal changes nothing.
  if (self && sent == true) self->reload();
}

}  // namespace qor
