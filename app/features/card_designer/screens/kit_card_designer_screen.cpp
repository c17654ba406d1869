/*
 * Runs the team card page: it loads the team's identity, shows the designer as soon as that is
 * there, and then fills in standing, ZRL line and roster as they arrive. Edits go to working_,
 * while saved_ holds the last settings that were loaded or saved; the difference between them
 * drives the save bar and the guard against leaving. The loads and the save are coroutines that
 * hold the screen by QPointer and check it after waiting, since the page may close meanwhile.
 * rebuild swaps the whole body between skeleton, message and designer, whereas refreshDesigner
 * only hands new inputs to a designer that is already there.
 */
#include "app/features/card_designer/screens/kit_card_designer_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/league/records/team_roster_entry.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/core/zrl/zrl_league.h"
#include "app/features/card_designer/views/kit_card_designer.h"
#include "app/features/peloton/peloton_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <limits>

namespace qor {

namespace {

// The roles that earn a staff card, matched exactly. The list is wider than runsFromTheCar: coach,
// captain and vice captain get a staff card and still ride.
const QStringList& staffRoles() {
  static const QStringList roles{
      QStringLiteral("manager"),     QStringLiteral("deputy_manager"), QStringLiteral("directeur_sportif"),
      QStringLiteral("ds"),          QStringLiteral("coach"),          QStringLiteral("captain"),
      QStringLiteral("vice_captain")};
  return roles;
}

// Staff who run the team from the car rather than ride in it. The roster
// names a member by the most senior of their team roles, so a captain or a
// coach still rides: only these roles stand for a member without a rider
// card.
bool runsFromTheCar(const QString& role) {
  return role == u"manager" || role == u"deputy_manager" || role == u"directeur_sportif" || role == u"ds";
}

}  // namespace

bool kitCardStaffRole(const QString& role) {
  return staffRoles().contains(role);
}

KitCardZrlLine kitCardZrlLineOf(const TeamZrlLine& line) {
  KitCardZrlLine out;
  if (line.league) out.league = zrlLeagueLabel(*line.league);
  if (line.region) {
    // A region the parser does not know is shown as the text that came in, so a new one still
    // appears on the card.
    const std::optional<ZrlRegion> known = tryParseZrlRegion(QJsonValue(*line.region));
    out.region = known ? zrlRegionLabel(*known) : *line.region;
  }
  out.division = line.divisionLabel();
  return out;
}

// Builds the cards in two passes over the roster, so riders and staff each keep its order. A
// member can be in both lists, and has one staff card for each staff role in roles. With role
// "captain" and roles "captain" and "coach" that makes one rider card and two staff cards; with
// role "manager" and roles "manager" there is a staff card only. Without an entry, place, points
// and tier stay empty.
KitCardPeople kitCardPeopleOf(const TeamIdentity& identity, const QString& teamId, const QList<TeamRosterEntry>& roster,
                              const PelotonExtras& extras, const PelotonStatsMap& stats,
                              const std::optional<PelotonTeamEntry>& entry, const std::optional<KitCardZrlLine>& zrl) {
  KitCardPeople people;
  const std::optional<int> place = entry ? entry->position : std::nullopt;
  const std::optional<qint64> points = entry ? std::optional<qint64>(entry->totalPoints) : std::nullopt;
  const std::optional<int> tier = entry ? entry->tier : std::nullopt;
  for (const TeamRosterEntry& member : roster) {
    // A member without a role counts as a rider.
    const QString role = member.role.value_or(QStringLiteral("rider"));
    const bool holdsStaffRole =
        std::any_of(member.roles.cbegin(), member.roles.cend(), &kitCardStaffRole) || kitCardStaffRole(role);
    if (!(holdsStaffRole && runsFromTheCar(role))) {
      KitCardRiderInputs in;
      in.category = extras.categoryOf(member.riderId);
      if (const std::optional<qint64> velo = extras.veloOf(member.riderId)) in.velo = double(*velo);
      in.specialty = member.specialty;
      in.zrs = member.zrs;
      const PelotonRiderStats& s = stats.at(member.riderId);
      in.stats.attributes = s.attrs;
      in.stats.stageWins = s.stageWins;
      in.stats.gcPosition = s.gcPosition;
      in.stats.age = s.age;
      std::optional<int> number;
      // Any number given for this team shows (held to the card's integer).
      if (const std::optional<qint64> n = extras.numberOf(member.riderId, teamId))
        number = int(std::clamp<qint64>(*n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      people.riders.append({member.displayName, riderCardFacts(member.displayName, number, teamRoleLabel(role), in)});
    }
  }
  for (const TeamRosterEntry& member : roster) {
    for (const QString& role : member.roles) {
      if (!kitCardStaffRole(role)) continue;
      people.staff.append({member.displayName, staffCardFacts(identity, member.displayName, place, points,
                                                              int(roster.size()), teamRoleLabel(role), tier, zrl)});
    }
  }
  return people;
}

KitCardDesignerScreen::KitCardDesignerScreen(QString teamId, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("kit-card-designer-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  saveBar_ = new QorSaveBar(QStringLiteral("Team cards"),
                            {QStringLiteral("kit-card-designer-title"), QStringLiteral("kit-card-designer-save"),
                             QStringLiteral("kit-card-designer-saving")});
  connect(saveBar_->saveButton(), &QPushButton::clicked, this, [this] { save(); });
  outer->addWidget(saveBar_);

  auto* holder = new QWidget;
  stack_ = new QStackedLayout(holder);
  guard_ = new UnsavedChangesGuard(holder);
  outer->addWidget(guard_, 1);
  // The first body is in place before the load starts, because the load ends by replacing it. The
  // generation passed along is what ties a load's result to the latest request.
  rebuild();
  startDetached(load(QPointer<KitCardDesignerScreen>(this), ++generation_));
}

// Reads as clean for as long as a save runs, which keeps the save button off and the guard down.
// Once the save ends the comparison counts again: if A was sent and the user changed it to B
// meanwhile, saved_ is A, working_ is B and the page is dirty.
bool KitCardDesignerScreen::isDirty() const {
  return !saving_ && !(working_ == saved_);
}

KitCardFacts KitCardDesignerScreen::teamFacts() const {
  if (!identity_) return {};
  return teamCardFacts(*identity_, place_, points_, rosterSize_, tier_, zrl_);
}

void KitCardDesignerScreen::setWorkingSettings(KitCardSettings settings) {
  // The designer stays usable while a save runs: the save marks only the
  // settings it sent as saved, so an edit made meanwhile stays unsaved.
  working_ = std::move(settings);
  refreshDesigner();
  refreshBar();
}

// Nothing watches working_, saved_ or saving_, so code that changes one of them has to call this
// afterwards, or the bar and the guard keep showing the old state.
void KitCardDesignerScreen::refreshBar() {
  // No rights check here: the backend's procedure decides, and a refusal
  // comes back as the save's failure.
  saveBar_->setState(true, saving_, identity_ && isDirty());
  guard_->setDirty(isDirty());
}

void KitCardDesignerScreen::refreshDesigner() {
  // There is no designer while the skeleton or the message is shown. Nothing is lost by returning,
  // as rebuild creates the designer from the same members.
  if (!designer_ || !identity_) return;
  designer_->setInputs({*identity_, working_, teamFacts(), people_.riders, people_.staff});
}

void KitCardDesignerScreen::rebuild() {
  if (body_) {
    stack_->removeWidget(body_);
    body_->deleteLater();
    body_ = nullptr;
  }
  // The designer lives inside the body that was just given up for deletion. A pointer kept here
  // would let refreshDesigner reach a widget that is gone.
  designer_ = nullptr;
  QWidget* content = nullptr;
  if (loading_) {
    auto* column = new QWidget;
    column->setMaximumWidth(520);
    auto* blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(24, 24, 24, 24);
    blocks->setSpacing(16);
    for (qreal h : {220.0, 44.0, 120.0}) {
      QorSkeletonBarSpec spec;
      spec.height = h;
      spec.radius = 12;
      blocks->addWidget(qorSkeletonBar(spec));
    }
    blocks->addStretch(1);
    auto* centre = new QWidget;
    auto* line = new QHBoxLayout(centre);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(column, 1);
    line->addStretch(1);
    auto* skeleton = new QorSkeleton(centre, QStringLiteral("Loading the team cards"));
    skeleton->setObjectName(QStringLiteral("kit-card-designer-loading"));
    content = skeleton;
  } else if (!identity_) {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(32, 32, 32, 32);
    QorStateText* text =
        qorParagraph(errorText_.value_or(QStringLiteral("This team was not found.")), QorType::bodyStyle().font,
                     &QorColors::textMuted, QStringLiteral("kit-card-designer-missing"));
    text->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
    content = view;
  } else {
    QPointer<KitCardDesignerScreen> self(this);
    auto* designer = new KitCardDesigner({*identity_, working_, teamFacts(), people_.riders, people_.staff},
                                         [self](KitCardSettings settings) {
                                           if (self) self->setWorkingSettings(std::move(settings));
                                         });
    designer_ = designer;
    content = new QorPage(designer, 1200, false);
  }
  body_ = content;
  stack_->addWidget(content);
  stack_->setCurrentWidget(content);
  refreshBar();
}

// A static coroutine with a guarded pointer, because the screen can be destroyed at the co_await.
// A QCoro task runs at once up to its first suspension, so self is still set when the team id is
// copied.
QCoro::Task<> KitCardDesignerScreen::load(QPointer<KitCardDesignerScreen> self, int generation) {
  const QString teamId = self->teamId_;
  std::optional<TeamIdentity> identity;
  std::exception_ptr failure;
  try {
    identity = co_await TeamIdentityService::instance().fetchIdentity(teamId);
  } catch (...) {
    // The exception is kept for later, so that success and failure both pass the check below
    // before anything of the screen is touched.
    failure = std::current_exception();
  }
  // Drops the result when the page has closed or a newer load has raised the generation.
  if (!self || generation != self->generation_) co_return;
  self->loading_ = false;
  if (failure) {
    log("KitCard", QStringLiteral("could not load the team's cards: ") + qor::errorText(failure));
    self->errorText_ = loadErrorText(failure, QStringLiteral("Could not load the team’s cards."));
  } else if (!identity) {
    self->errorText_ = QStringLiteral("This team was not found.");
  } else {
    // Saved and working settings start out equal, so a freshly loaded page is not dirty.
    const KitCardSettings settings = KitCardSettings::ofIdentity(*identity);
    self->identity_ = identity;
    self->saved_ = settings;
    self->working_ = settings;
  }
  // The designer appears with the identity alone; the slower facts follow in loadFacts and do not
  // hold up the page.
  self->rebuild();
  Q_EMIT self->loaded();
  if (!self->identity_) co_return;
  startDetached(loadFacts(self, generation));
}

// Reads standing, ZRL line and roster one after another, each in its own try, so a failure costs
// only that part of the cards. The order matters: the roster step builds the staff cards from the
// entry and the ZRL line found before it. The screen is checked again after the waits, before its
// members are used.
QCoro::Task<> KitCardDesignerScreen::loadFacts(QPointer<KitCardDesignerScreen> self, int generation) {
  const QString teamId = self->teamId_;
  // self is captured by reference to the coroutine's own parameter, which lives across
  // suspensions, so each call sees whether the screen still exists at that moment.
  auto current = [&self, generation] { return self && generation == self->generation_; };

  std::optional<PelotonTeamEntry> entry;
  try {
    const std::optional<LeagueSeason> season = co_await LeagueCache::instance().leagueSeason();
    if (season) {
      const QList<PelotonTeamEntry> teams = co_await LeagueCache::instance().pelotonTeams(season->id);
      for (const PelotonTeamEntry& team : teams)
        if (team.id == teamId) {
          entry = team;
          break;
        }
    }
  } catch (...) {
    log("KitCard", QStringLiteral("no standing for the cards: ") + qor::errorText(std::current_exception()));
  }
  if (!current()) co_return;
  if (entry) {
    self->place_ = entry->position;
    self->points_ = entry->totalPoints;
    self->rosterSize_ = entry->rosterSize;
    self->tier_ = entry->tier;
    // Refreshing after each part lets the cards fill in step by step.
    self->refreshDesigner();
  }

  try {
    const TeamZrlMap lines = co_await PelotonExtrasService::instance().teamZrl();
    if (!current()) co_return;
    if (const auto it = lines.constFind(teamId); it != lines.constEnd()) {
      self->zrl_ = kitCardZrlLineOf(*it);
      self->refreshDesigner();
    }
  } catch (...) {
    log("KitCard", QStringLiteral("no ZRL line for the cards: ") + qor::errorText(std::current_exception()));
  }
  if (!current()) co_return;

  try {
    const QList<TeamRosterEntry> roster = co_await LeagueDataService::instance().teamRoster(teamId);
    QStringList ids;
    QList<PelotonRiderEntry> entries;
    for (const TeamRosterEntry& member : roster) {
      ids.append(member.riderId);
      // The statistics service takes peloton entries, so each roster member is turned into one.
      // They belong to a team and are thus no free agents; a missing market value becomes 0.
      PelotonRiderEntry e;
      e.id = member.riderId;
      e.displayName = member.displayName;
      e.marketValue = member.marketValue.value_or(0);
      e.isFreeAgent = false;
      e.specialty = member.specialty;
      e.zrs = member.zrs;
      entries.append(std::move(e));
    }
    // Both reads run at once; the figures are only extras of the cards.
    auto extrasRead = PelotonExtrasService::instance().load(ids);
    auto statsRead = PelotonStatsService::instance().statsFor(entries);
    const PelotonExtras extras = co_await std::move(extrasRead);
    PelotonStatsMap stats;
    // The inner try keeps a failure of the statistics from reaching the outer one: the map stays
    // empty and the cards are still built from roster and extras.
    try {
      stats = co_await std::move(statsRead);
    } catch (...) {
      log("KitCard", QStringLiteral("no figures for the cards: ") + qor::errorText(std::current_exception()));
    }
    if (!current()) co_return;
    const PelotonExtras shown = PelotonExtrasService::instance().withLocalNumbers(extras);
    self->people_ = kitCardPeopleOf(*self->identity_, teamId, roster, shown, stats, entry, self->zrl_);
    self->refreshDesigner();
  } catch (...) {
    log("KitCard", QStringLiteral("no roster for the cards: ") + qor::errorText(std::current_exception()));
  }
  // Also sent when a part could not be read, so it means that loading has ended, not that all
  // facts are there.
  if (self && generation == self->generation_) Q_EMIT self->factsLoaded();
}

// Checks the settings before anything is sent and shows only the first fault. saving_ is set
// before the coroutine starts, so a second click returns at the top and two saves cannot overlap.
void KitCardDesignerScreen::save() {
  if (saving_ || !identity_) return;
  hideSnackBar(this);
  const QStringList faults = working_.validate();
  if (!faults.isEmpty()) {
    showSnackBar(this, faults.first());
    return;
  }
  saving_ = true;
  refreshBar();
  startDetached(runSave(QPointer<KitCardDesignerScreen>(this), working_));
}

// Takes the settings by value: working_ may change while the request is under way, and what was
// sent is what must count as saved. The patch is built from the identity before the first wait.
QCoro::Task<> KitCardDesignerScreen::runSave(QPointer<KitCardDesignerScreen> self, KitCardSettings sent) {
  const QString teamId = self->teamId_;
  const QJsonObject patch = kitCardPatch(*self->identity_, sent);
  QJsonObject answer;
  std::exception_ptr failure;
  try {
    answer = co_await TeamIdentityService::instance().set(teamId, patch);
  } catch (...) {
    failure = std::current_exception();
  }
  // Logged before the page is checked, so a failure leaves a trace even when the user has already
  // left.
  if (failure) log("KitCard", QStringLiteral("could not save the card settings: ") + qor::errorText(failure));
  // A page that has gone away meanwhile shows nothing more.
  if (!self) co_return;
  self->saving_ = false;
  if (failure) {
    showSnackBar(self, QStringLiteral("Could not save the card settings. ") + friendlyErrorText(failure));
    // saved_ is untouched after a failure, so with saving_ off again the page is dirty and the
    // save can be repeated.
    self->refreshBar();
    Q_EMIT self->saveEnded();
    co_return;
  }
  const QJsonValue stored = answer.value(QStringLiteral("kit_card"));
  const bool kept = stored.isObject();
  showSnackBar(self, kept ? QStringLiteral("Card settings saved. Every card of the team uses them now.")
                          : QStringLiteral("Saved on this screen. The server keeps card settings once its "
                                           "update is live."));
  // Saved either way: the message above tells whether the server keeps them.
  // What the server stored is the base of the next save, so its unknown keys
  // keep travelling along.
  self->saved_ = sent;
  TeamIdentityChanges changes;
  // When the answer holds no kit_card object, the one from the patch takes its place, so the
  // identity on this screen matches what was sent in both cases.
  changes.kitCard = kept ? stored.toObject() : patch.value(QStringLiteral("kit_card")).toObject();
  self->identity_ = self->identity_->copyWith(changes);
  self->refreshDesigner();
  self->refreshBar();
  Q_EMIT self->saveEnded();
}

}  // namespace qor
