/*
 * Builds the sheet that shows one team: a header with the kit hero, chips and tab bar, and below
 * it the content of the chosen tab. The constructor fills both from the team entry it is given,
 * then detached coroutines fetch league lines, starters, the roster and rider extras. Each
 * coroutine holds the sheet through a QPointer, tests it after its awaits, stores the answer in
 * members and rebuilds the header or the tab from them. Widgets are therefore not updated piece by
 * piece but replaced. The roster is read when a tab that needs it is first built, and a generation
 * number keeps an older answer from overwriting a retry. The rule functions ahead of the class
 * take their inputs as arguments and touch no sheet.
 */
#include "app/features/peloton/v2/peloton_team_sheet.h"

#include "app/core/utils/formatters.h"
#include "app/core/widgets/rider_blocks/team_attribute_radar_loader.h"
#include "app/core/widgets/rider_blocks/team_history_loader.h"
#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/core/errors/error_texts.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/league/league_data_service.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/moderation/report_route.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_card/team_card.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/rounding.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/person_menu.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/peloton/services/peloton_stats_service.h"
#include "app/features/peloton/utils/team_rating.h"
#include "app/features/peloton/v2/apply_to_join_sheet.h"
#include "app/features/peloton/v2/kit_card_panels.h"
#include "app/features/peloton/v2/team_form_strip.h"
#include "app/features/peloton/v2/team_palmares_strip.h"
#include "app/features/qualification/qualification_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// Places on a roster: the second number of the "Riders" fact ("7/10") and the number of places
// handed to RosterPlaces.
constexpr int kCapacity = 10;
// Icon code points for setMaterialButtonIcon: the apply button, the team card button and the more
// button of a roster tile.
constexpr char16_t kSend = 0xe163;
constexpr char16_t kBadge = 0xea67;
constexpr char16_t kMore = 0xe5d4;

// One source for the whole process, shared by all sheets and empty until setStartersSource assigns
// through this reference. While it is empty, loadStarters returns without a request.
PelotonTeamSheet::StartersSource& startersSource() {
  static PelotonTeamSheet::StartersSource source;
  return source;
}

// Shared by all sheets in the same way as the starters source.
PelotonTeamSheet::LanguageFlag& languageFlagSource() {
  static PelotonTeamSheet::LanguageFlag flag;
  return flag;
}

// Without a source the flag is an empty string, and an empty flag leaves out both the "Language"
// fact and the "Country" chip.
QString flagOf(const std::optional<QString>& language) {
  return languageFlagSource() ? languageFlagSource()(language) : QString();
}

// The context as it stands at the moment of the call. It may be absent, and the callers treat that
// as a normal case.
std::optional<TeamContext> currentContext() { return TeamContextService::instance().contextNotifier().value(); }

// An absent context counts as "not the own team", so starters are not requested and the card gets
// no edit action.
bool isOwnTeam(const QString& teamId) {
  const std::optional<TeamContext> context = currentContext();
  return context && context->ownTeamId() == teamId;
}

// A missing figure gives a dash, while a real zero still gives "0". Halves round away from zero,
// so 412.5 reads "413".
QString zrsText(const std::optional<double>& zrs) {
  return zrs ? QString::number(roundHalfAwayFromZeroToInt(*zrs)) : QStringLiteral("\u2014");
}

// One rider of the roster: avatar, name, number, specialty and figures; a
// click opens the rider, the more button the person menu.
class RiderTile : public QAbstractButton {
 public:
  // The labels and the more button become children through the layout at the end of the
  // constructor. Everything shown is read from the arguments once, so a change in the data needs a
  // new tile.
  RiderTile(const PelotonRiderView& view, const PersonRef& person, std::optional<QString> starterText,
            std::function<void()> onMore) {
    setObjectName(QStringLiteral("team-roster-") + view.entry.id);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(view.name());
    using namespace ui;
    auto* avatar = new AvatarCircle(person.avatarUrl, view.name(), view.entry.id, 40);
    QLabel* name = qorPlainLabel(view.name(), QorType::bodyStyle(QorColors::textPrimary(), 700),
                                 QStringLiteral("team-roster-name"));
    // With the Ignored policy the text's own width does not count as a minimum, so a long name
    // cannot push the tile wider than its grid column. The two lines below use the same policy.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Parts that are absent are left out together with their separator: number 7 and category B
    // without a specialty give "#7 · Cat B".
    QStringList facts;
    if (view.jerseyNumber) facts << QStringLiteral("#") + QString::number(*view.jerseyNumber);
    if (view.entry.specialty && !view.entry.specialty->isEmpty()) facts << *view.entry.specialty;
    if (view.category) facts << QStringLiteral("Cat ") + *view.category;
    QLabel* sub = qorPlainLabel(facts.join(QStringLiteral(" \u00b7 ")), QorType::captionStyle(QorColors::textSecondary()));
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The ZRS part is always there, with a dash when unknown, so this line is never empty. The
    // other figures join once they are known.
    QStringList figures{QStringLiteral("ZRS ") + zrsText(view.entry.zrs)};
    if (view.velo) figures << QStringLiteral("vELO ") + QString::number(*view.velo);
    if (view.stats.age) figures << QStringLiteral("Age ") + QString::number(*view.stats.age);
    QLabel* figureLine = qorPlainLabel(figures.join(QStringLiteral(" \u00b7 ")),
                                       QorType::captionStyle(QorColors::textMuted()), QStringLiteral("team-roster-figures"));
    figureLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* more = new QPushButton;
    more->setObjectName(QStringLiteral("team-roster-more-") + view.entry.id);
    more->setFlat(true);
    more->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    more->setAccessibleName(QStringLiteral("More"));
    setMaterialButtonIcon(more, kMore, 20, QorColors::textSecondary());
    // The button is a child that takes its own mouse press, so a click on it opens the menu
    // without also clicking the tile behind it.
    connect(more, &QPushButton::clicked, this, [onMore] { onMore(); });
    QWidget* starter = nullptr;
    if (starterText) starter = makeSolidPill(*starterText, QorColors::primary(), QStringLiteral("team-starter-") + view.entry.id);
    Row{padding(10, 8, 4, 8), gap(10), align(avatar, Qt::AlignTop),
        grow(Column{gap(2), name, sub, figureLine, when(starter != nullptr, Item(align(starter, Qt::AlignLeft)))}),
        align(more, Qt::AlignTop)}
        .into(this);
  }

 protected:
  // QAbstractButton leaves paintEvent pure virtual, so the tile has to draw its own card. The
  // child labels paint on top of it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(underMouse() ? QorColors::accentBorder() : QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    // The half pixel inset puts the centre of the 1 px pen on pixel centres and keeps the whole
    // border inside the widget, where it would otherwise be cut at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  }
};

// Tiles in columns of about 236 px (two to four), 8 apart.
class RosterGrid : public QWidget {
 public:
  // The grid becomes the parent and so the owner of the tiles. It has no layout: resizeEvent
  // places them, and tiles_ holds plain pointers in display order.
  explicit RosterGrid(QList<QWidget*> tiles) : tiles_(std::move(tiles)) {
    for (QWidget* t : tiles_) t->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  // Integer division, then the limits: 928 px gives 3 columns, 300 px gives 1 and is raised to 2,
  // and 1500 px gives 6 and is lowered to 4.
  static int columnsFor(int width) { return std::clamp(width / 236, 2, 4); }
  bool hasHeightForWidth() const override { return true; }
  // Must use the same arithmetic as resizeEvent, or the height the parent reserves will not fit
  // the tiles. At 500 px there are 2 columns of (500 - 8) / 2 = 246 px, so five tiles make three
  // rows and two gaps of 8. No tiles give a height of 0.
  int heightForWidth(int width) const override {
    const int columns = columnsFor(width);
    const int tileWidth = (width - 8 * (columns - 1)) / columns;
    int height = 0;
    for (int row = 0; row * columns < tiles_.size(); ++row) {
      int rowHeight = 0;
      for (int c = 0; c < columns && row * columns + c < tiles_.size(); ++c)
        rowHeight = std::max(rowHeight, tileHeight(tiles_[row * columns + c], tileWidth));
      // The gap is added ahead of each row but the first, so nothing is left over below the last
      // one.
      height += rowHeight + (row > 0 ? 8 : 0);
    }
    return height;
  }
  // 480 px is the width at which two columns come out at 236 px each: (480 - 8) / 2.
  QSize sizeHint() const override { return {480, heightForWidth(480)}; }
  // A zero minimum keeps the grid from forcing a width on the scrolled content, whose horizontal
  // bar is switched off.
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int columns = columnsFor(width());
    const int tileWidth = (width() - 8 * (columns - 1)) / columns;
    int y = 0;
    for (int row = 0; row * columns < tiles_.size(); ++row) {
      int rowHeight = 0;
      // The row is measured in full before any tile is placed, because all its tiles get the
      // height of the tallest. The second bound on the index covers a last row that is not full.
      for (int c = 0; c < columns && row * columns + c < tiles_.size(); ++c)
        rowHeight = std::max(rowHeight, tileHeight(tiles_[row * columns + c], tileWidth));
      for (int c = 0; c < columns && row * columns + c < tiles_.size(); ++c)
        tiles_[row * columns + c]->setGeometry(c * (tileWidth + 8), y, tileWidth, rowHeight);
      y += rowHeight + 8;
    }
    // Tells the parent layout to ask for the size again.
    updateGeometry();
  }

 private:
  // A tile with wrapping content answers for the given width; one whose height does not depend on
  // width falls back to its size hint.
  static int tileHeight(QWidget* tile, int width) {
    return tile->hasHeightForWidth() ? tile->heightForWidth(width) : tile->sizeHint().height();
  }
  QList<QWidget*> tiles_;
};

// The frame has no shape and draws nothing itself. The line is its background, which is filled
// with the palette's Window colour because auto fill is on.
QWidget* divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, QorColors::borderSubtle());
  line->setPalette(p);
  return line;
}

// Opens the sheet; `done` runs once it has gone (kept out of the coroutine
// below so that the builder's captures live in no coroutine frame).
void openTeamSheet(QWidget* parent, const PelotonTeamEntry& team, PelotonTeamSheet::OpenRider onOpenRider,
                   std::function<void()> done) {
  AdaptiveSheetOptions options;
  options.maxWidth = 960;
  // The team sheet brings its own scroll area, so the surrounding layer must not scroll as well.
  options.scrollable = false;
  // Team and callback are captured by value, so the builder does not depend on how long the
  // caller's references live.
  AdaptiveSheet::Builder builder = [team, onOpenRider](AdaptiveSheet* sheet) -> QWidget* {
    return new PelotonTeamSheet(team, onOpenRider, QPointer<AdaptiveSheet>(sheet));
  };
  // The result of the sheet is ignored: done runs in the same way whatever value it closed with.
  AdaptiveSheet::show(parent, std::move(builder), options,
                      [done = std::move(done)](std::optional<QVariant>) { done(); });
}

}  // namespace

// ---- rules ----

// Pictures of people load only over https (the image loader holds to it too).
QString httpsPictureUrl(const std::optional<QString>& url) {
  if (!url) return {};
  const QUrl parsed(*url, QUrl::StrictMode);
  return parsed.isValid() && parsed.scheme() == u"https" && !parsed.host().isEmpty() ? *url : QString();
}

// An unknown context allows applying. With a context, the viewer's own team is refused, and so is
// any team at all once the viewer holds the assign manager capability on some team, not just on
// this one.
bool mayApplyToTeam(const std::optional<TeamContext>& context, const QString& teamId) {
  if (!context) return true;
  if (context->ownTeamId() == teamId) return false;
  for (const QString& id : context->capabilitiesByTeam.teamIds())
    if (context->capabilitiesByTeam.value(id).contains(QStringLiteral("roles.assign_manager"))) return false;
  return true;
}

// Exact, case-sensitive match on role keys, not on the labels shown. The set is built on the first
// call and kept.
bool isTeamStaffRole(const QString& role) {
  static const QSet<QString> keys = {QStringLiteral("manager"),  QStringLiteral("deputy_manager"),
                                     QStringLiteral("directeur_sportif"), QStringLiteral("ds"),
                                     QStringLiteral("coach"),    QStringLiteral("captain"),
                                     QStringLiteral("vice_captain")};
  return keys.contains(role);
}

// Gives one pair per staff role, not per rider: a rider who is both "captain" and "coach" appears
// twice, in role order. Roster order is kept.
QList<QPair<TeamRosterEntry, QString>> teamStaffOf(const QList<TeamRosterEntry>& roster) {
  QList<QPair<TeamRosterEntry, QString>> out;
  for (const TeamRosterEntry& entry : roster) {
    QStringList roles = entry.roles;
    // The single role is a fallback for entries without a role list. When the list has content,
    // the single role is not looked at, so it cannot produce a duplicate.
    if (roles.isEmpty() && entry.role) roles << *entry.role;
    for (const QString& role : roles)
      if (isTeamStaffRole(role)) out.append({entry, teamRoleLabel(role)});
  }
  return out;
}

// The riders fact is always present and comes first; the others are appended only when there is
// something to show, so the list holds one to four facts.
QList<TeamHeroFact> teamSheetFacts(const PelotonTeamEntry& team, const std::optional<TeamZrlLine>& zrlLine,
                                   const QString& flag) {
  QList<TeamHeroFact> facts;
  facts.append({QStringLiteral("%1/%2").arg(team.rosterSize).arg(kCapacity), QStringLiteral("Riders")});
  const double avg = teamAverageZrs(team.zrsTotal, team.rosterSize);
  // An average of zero counts as unknown and is left out rather than shown as "0".
  if (avg > 0) facts.append({QString::number(roundHalfAwayFromZeroToInt(avg)), QStringLiteral("Avg ZRS")});
  if (zrlLine) {
    if (const auto label = zrlLine->divisionLabel()) facts.append({*label, QStringLiteral("ZRL division")});
  }
  if (!flag.isEmpty()) facts.append({flag, QStringLiteral("Language")});
  return facts;
}

// The division's name wins, an empty name counts as missing, then the tier is used (tier 2 gives
// "D2"), and last a dash.
QString teamDivisionText(const PelotonTeamEntry& team) {
  if (team.divisionName && !team.divisionName->isEmpty()) return *team.divisionName;
  if (team.tier) return QStringLiteral("D") + QString::number(*team.tier);
  return QStringLiteral("\u2014");
}

// ---- the sheet ----

void PelotonTeamSheet::setStartersSource(StartersSource source) { startersSource() = std::move(source); }
// The source is asked during a header rebuild, so a sheet that is already open keeps its flag
// until its next one.
void PelotonTeamSheet::setLanguageFlag(LanguageFlag flag) { languageFlagSource() = std::move(flag); }

// Finishes when the sheet has gone, or at once without a parent. The team reference is used only
// before the first suspension, in openTeamSheet, which copies it.
QCoro::Task<> PelotonTeamSheet::show(QWidget* parent, const PelotonTeamEntry& team, OpenRider onOpenRider) {
  if (!parent) co_return;
  Completer<void> closed;
  openTeamSheet(parent, team, std::move(onOpenRider), [closed]() mutable { closed.complete(); });
  co_await closed.future();
}

// identity_ is built from team_, since the parameter has been moved from by then; this relies on
// team_ being declared ahead of identity_ in the class. The fallback goes into identity_ alone:
// team_.identity stays empty, and other methods use that to tell a real identity from a made-up
// one.
PelotonTeamSheet::PelotonTeamSheet(PelotonTeamEntry team, OpenRider onOpenRider, QPointer<AdaptiveSheet> layer,
                                   QWidget* parent)
    : QWidget(parent),
      team_(std::move(team)),
      onOpenRider_(std::move(onOpenRider)),
      layer_(std::move(layer)),
      identity_(team_.identity.value_or(TeamIdentity::fallback(team_.name, team_.tag))) {
  setObjectName(QStringLiteral("peloton-team-sheet"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("team-sheet-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A reserved bar: the width the content sees never changes with its height.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("team-sheet-content"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Header and tab each have a slot of their own, so either can be replaced without disturbing the
  // other or their order.
  headerSlot_ = new QVBoxLayout;
  headerSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(headerSlot_);
  tabSlot_ = new QVBoxLayout;
  tabSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(tabSlot_);
  column->addSpacing(24);
  // The stretch takes up spare height, so a short tab stays at the top of the scroll area.
  column->addStretch(1);
  scroll->setWidget(content);

  // Both parts are built before the loads start, because a load that finishes replaces them. The
  // first view is made from the team entry alone.
  rebuildHeader();
  rebuildTab();
  const QPointer<PelotonTeamSheet> self(this);
  startDetached(loadZrl(self));
  startDetached(loadStarters(self));
}

PelotonTeamSheet::~PelotonTeamSheet() = default;

// The layer is held weakly. If it has gone already, or none was given, this does nothing.
void PelotonTeamSheet::closeSheet() {
  if (layer_) layer_->close();
}

// Called by the tab bar and by the "Team card" button; setCurrent brings the bar along in the
// second case. tab_ is assigned first because rebuildTab switches on it, and because a callback
// from the bar would then end at the equality test.
void PelotonTeamSheet::selectTab(TeamViewTab tab) {
  if (tab == tab_) return;
  tab_ = tab;
  if (tabBar_) tabBar_->setCurrent(tab);
  rebuildTab();
}

QCoro::Task<> PelotonTeamSheet::loadZrl(QPointer<PelotonTeamSheet> self) {
  // The counter goes up ahead of the wait and comes down once the answer is in, before any early
  // return for a failure. If the sheet has gone there is no counter left to touch.
  ++self->pendingLoads_;
  const Settled<TeamZrlMap> lines = co_await settle(PelotonExtrasService::instance().teamZrl());
  if (!self) co_return;
  --self->pendingLoads_;
  // A failed read changes nothing: the sheet stays as it is, without an error message.
  if (lines.failure || !lines.value) co_return;
  const auto it = lines.value->constFind(self->team_.id);
  // A successful answer that lacks this team clears the line.
  self->zrlLine_ = it == lines.value->constEnd() ? std::nullopt : std::optional<TeamZrlLine>(*it);
  // The line feeds the hero and its facts as well as the rider views, so both parts are rebuilt.
  self->rebuildHeader();
  self->rebuildTab();
}

// The test for the own team and for a source comes before the counter is raised, so leaving here
// needs no matching decrement.
QCoro::Task<> PelotonTeamSheet::loadStarters(QPointer<PelotonTeamSheet> self) {
  if (!isOwnTeam(self->team_.id) || !startersSource()) co_return;
  ++self->pendingLoads_;
  const Settled<std::optional<TeamNextStarters>> starters = co_await settle(startersSource()(self->team_.id));
  if (!self) co_return;
  --self->pendingLoads_;
  // Three different cases end here: the read failed, it gave no value, or it answered that there
  // are no next starters.
  if (starters.failure || !starters.value || !*starters.value) co_return;
  self->starters_ = (*starters.value)->riderIds;
  self->startersRound_ = (*starters.value)->round;
  self->rebuildTab();
}

// The generation is the value of rosterGeneration_ when this read was requested. Failure and
// success both end in a tab rebuild, where rosterFuture picks the view that fits.
QCoro::Task<> PelotonTeamSheet::readRoster(QPointer<PelotonTeamSheet> self, int generation) {
  ++self->pendingLoads_;
  const QString teamId = self->team_.id;
  const Settled<QList<TeamRosterEntry>> read = co_await settle(LeagueDataService::instance().teamRoster(teamId));
  if (!self) co_return;
  // Comes before the generation test, so that a read whose answer is dropped is still counted as
  // finished. With read 0 under way and a retry starting read 1, a late answer to 0 lowers the
  // counter and changes nothing else.
  --self->pendingLoads_;
  // A retry started since: only the newest read applies.
  if (generation != self->rosterGeneration_) co_return;
  if (read.failure) {
    self->rosterError_ = read.failure;
    self->rebuildTab();
    co_return;
  }
  self->roster_ = *read.value;
  self->rosterError_ = nullptr;
  self->rebuildTab();
  // The roster is shown first and the extras follow, so slow or failing extras do not hold back
  // the list.
  startDetached(loadRosterExtras(self, self->entries(*self->roster_)));
}

// The new generation makes the answer of any earlier read stale. Roster and error are both cleared
// so that the rebuild shows the spinner, and rosterRequested_ is set before that rebuild so that
// rosterFuture does not queue a second read.
void PelotonTeamSheet::retryRoster() {
  ++rosterGeneration_;
  roster_.reset();
  rosterError_ = nullptr;
  rosterRequested_ = true;
  rebuildTab();
  startDetached(readRoster(QPointer<PelotonTeamSheet>(this), rosterGeneration_));
}

QCoro::Task<> PelotonTeamSheet::loadRosterExtras(QPointer<PelotonTeamSheet> self, QList<PelotonRiderEntry> entries) {
  ++self->pendingLoads_;
  QStringList ids;
  for (const PelotonRiderEntry& e : entries) ids << e.id;
  // Both tasks are created before either is awaited, so the second request does not wait for the
  // first to finish.
  auto extrasTask = settle(PelotonExtrasService::instance().load(ids));
  auto statsTask = settle(PelotonStatsService::instance().statsFor(entries));
  const Settled<PelotonExtras> extras = co_await std::move(extrasTask);
  const Settled<PelotonStatsMap> stats = co_await std::move(statsTask);
  if (!self) co_return;
  --self->pendingLoads_;
  // Each part falls back to an empty one by itself: if the stats fail, numbers and categories are
  // still applied, and the other way round. One rebuild covers both.
  self->extras_ = extras.value.value_or(PelotonExtras());
  self->stats_ = stats.value.value_or(PelotonStatsMap());
  self->rebuildTab();
}

// Keeps the order and length of the roster, which rosterTab relies on when it pairs the two lists
// by index. Team fields come from the sheet's own team, and a missing market value becomes 0.
QList<PelotonRiderEntry> PelotonTeamSheet::entries(const QList<TeamRosterEntry>& roster) const {
  QList<PelotonRiderEntry> out;
  for (const TeamRosterEntry& r : roster) {
    PelotonRiderEntry e;
    e.id = r.riderId;
    e.displayName = r.displayName;
    e.avatarUrl = r.avatarUrl;
    e.specialty = r.specialty;
    e.zrs = r.zrs;
    e.marketValue = r.marketValue.value_or(0);
    e.isFreeAgent = false;
    e.teamId = team_.id;
    e.teamName = team_.name;
    e.teamTag = team_.tag;
    e.divisionName = team_.divisionName;
    out.append(e);
  }
  return out;
}

// Works before the extras have arrived: stats_ and extras_ then hold nothing for the rider, and
// the tile shows fewer figures.
PelotonRiderView PelotonTeamSheet::viewOf(const PelotonRiderEntry& entry) const {
  PelotonRiderView view;
  view.entry = entry;
  view.stats = stats_.value(entry.id);
  // Without an identity on the team entry the badge cache is asked, not the sheet's own fallback
  // in identity_.
  view.identity = team_.identity ? *team_.identity
                                 : TeamBadgeCache::instance().identityOf(team_.id, team_.name, team_.tag);
  view.category = extras_.categoryOf(entry.id);
  // Limited to 0 to 1048576 before the 64-bit value is narrowed to int, so the conversion cannot
  // overflow; -5 becomes 0.
  if (const auto velo = extras_.veloOf(entry.id)) view.velo = int(std::clamp<qint64>(*velo, 0, 1 << 20));
  if (const auto number = extras_.numberOf(entry.id, team_.id)) view.jerseyNumber = int(*number);
  view.followed = false;
  view.zrlLine = zrlLine_;
  return view;
}

PersonRef PelotonTeamSheet::personOf(const TeamRosterEntry& entry) const {
  PersonRef person;
  person.riderId = entry.riderId;
  person.name = entry.displayName;
  // The filter is applied here so that the avatar and the person menu get the same address, or
  // none.
  person.avatarUrl = httpsPictureUrl(entry.avatarUrl);
  person.teamName = team_.name;
  return person;
}

// Makes the whole header anew from the members; it can run at any time after the slots exist.
void PelotonTeamSheet::rebuildHeader() {
  // deleteLater waits for the event loop, so the old header is taken out of the layout and hidden
  // at once. Otherwise it could be seen next to the new one.
  if (header_) {
    headerSlot_->removeWidget(header_);
    header_->deleteLater();
    header_->hide();
  }
  // The bar was a child of the old header. The pointer stays null until a new bar exists, which
  // selectTab checks.
  tabBar_ = nullptr;
  using namespace ui;
  const double avg = teamAverageZrs(team_.zrsTotal, team_.rosterSize);
  const QString flag = flagOf(team_.language);
  const bool own = isOwnTeam(team_.id);

  // The headline names the division by its tier ("DIVISION 2"); the chips below give its name.
  const std::optional<QString> tier = team_.tier ? std::optional(QString::number(*team_.tier)) : std::nullopt;
  auto* hero = new TeamKitHero(identity_, tier, team_.position, team_.totalPoints, zrlLine_,
                               team_.isRecruiting, teamSheetFacts(team_, zrlLine_, flag), [this] { closeSheet(); });

  // A missing or empty commitment drops out with its separator, leaving for example "7 riders".
  QStringList summary;
  if (team_.commitment && !team_.commitment->isEmpty()) summary << *team_.commitment;
  summary << QString::number(team_.rosterSize) + QStringLiteral(" riders");
  QLabel* summaryLabel = qorPlainLabel(summary.join(QStringLiteral(" \u00b7 ")),
                                       QorType::bodyStyle(QorColors::textMuted(), 600), QStringLiteral("team-sheet-summary"));

  std::vector<Item> chips;
  chips.push_back(Item(new TeamStatChip(QStringLiteral("Points"), QString::number(team_.totalPoints))));
  chips.push_back(Item(new TeamStatChip(QStringLiteral("Roster"), QString::number(team_.rosterSize))));
  chips.push_back(Item(new TeamStatChip(QStringLiteral("Division"), teamDivisionText(team_))));
  chips.push_back(Item(new TeamStatChip(QStringLiteral("Commitment"),
                                        team_.commitment && !team_.commitment->isEmpty() ? *team_.commitment
                                                                                         : QStringLiteral("\u2014"))));
  if (!flag.isEmpty()) chips.push_back(Item(new TeamStatChip(QStringLiteral("Country"), flag)));
  chips.push_back(Item(new TeamStatChip(
      QStringLiteral("Status"), team_.isRecruiting ? QStringLiteral("Recruiting") : QStringLiteral("Not recruiting"))));
  chips.push_back(Item(new ReportButton(ReportKind::team, team_.id, team_.name, 18)));

  QPushButton* apply = nullptr;
  // Applying needs both a recruiting team and a viewer allowed by mayApplyToTeam. Otherwise apply
  // stays null and the button is left out of the row below.
  if (team_.isRecruiting && mayApplyToTeam(currentContext(), team_.id)) {
    apply = new QPushButton(QStringLiteral("Apply to join"));
    apply->setObjectName(QStringLiteral("team-apply-btn"));
    qorSetButtonKind(apply, QorButtonKind::filled);
    apply->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    setMaterialButtonIcon(apply, kSend, 18, QorColors::onPrimary());
    const PelotonTeamEntry team = team_;
    connect(apply, &QPushButton::clicked, this, [this, team] { startDetached(ApplyToJoinSheet::show(this, team)); });
  }
  auto* cardButton = new QPushButton(QStringLiteral("Team card"));
  cardButton->setObjectName(QStringLiteral("team-view-card-btn"));
  qorSetButtonKind(cardButton, QorButtonKind::outlined);
  cardButton->setMinimumHeight(QorSize::tapTarget);
  setMaterialButtonIcon(cardButton, kBadge, 18, QorColors::accent());
  connect(cardButton, &QPushButton::clicked, this, [this] { selectTab(TeamViewTab::card); });

  // The new bar starts on tab_, so a rebuild caused by a finished load does not change the chosen
  // tab.
  tabBar_ = new TeamViewTabBar(tab_, [this](TeamViewTab tab) { selectTab(tab); });
  (void)own;

  header_ = Column{hero,
                   Space{16},
                   Row{padding(16, 0), gap(8), grow(new TeamStars(teamStars(avg))), Stretch{}, summaryLabel},
                   Space{8},
                   Wrap{padding(16, 0), gap(8, 8), Item(std::move(chips))},
                   Wrap{padding(16, 12, 16, 0), gap(8, 8), when(apply != nullptr, Item(apply)), cardButton},
                   Space{8},
                   Row{padding(16, 0), grow(tabBar_)},
                   divider(),
                   Space{8}}
                .widget();
  headerSlot_->addWidget(header_);
}

void PelotonTeamSheet::rebuildTab() {
  // Deletion is deferred because the call can come from inside the old content, as when the retry
  // of the error view runs: deleting at once would destroy the widget whose handler is still on
  // the stack.
  if (tabContent_) {
    tabSlot_->removeWidget(tabContent_);
    tabContent_->hide();
    tabContent_->deleteLater();
  }
  QWidget* content = nullptr;
  using namespace ui;
  // Each case must set content, which is used without a null test after the switch. A new tab
  // needs a case here.
  switch (tab_) {
    case TeamViewTab::roster: content = rosterTab(); break;
    case TeamViewTab::staff: content = staffTab(); break;
    case TeamViewTab::results: {
      QualificationCard::Options q;
      q.teamId = team_.id;
      q.compact = true;
      q.outerPadding = QMargins(16, 0, 16, 8);
      SeasonObjectivesLoaderArgs objectives;
      objectives.teamId = team_.id;
      objectives.dense = true;
      objectives.padding = QMargins(16, 14, 16, 0);
      content = Column{new TeamFormStrip(team_.id), new QualificationCard(q), new TeamAttributeRadarLoader(team_.id, 180),
                       new SeasonObjectivesLoader(std::move(objectives)),
                       new TeamHistoryLoader(team_.id, QMargins(16, 14, 16, 0))}
                    .widget();
      break;
    }
    case TeamViewTab::trophies:
      // The plinth colour is passed on only for a real identity, not for the fallback made from
      // name and tag.
      content = new TeamPalmaresStrip(team_.id, team_.identity ? std::optional(trophyPlinthColor(team_.identity))
                                                               : std::nullopt);
      break;
    case TeamViewTab::card: content = cardTab(); break;
  }
  // A name the content already has is kept; the property carries the tab's name in either case.
  content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("team-tab-content-") + teamViewTabName(tab_)
                                                         : content->objectName());
  content->setProperty("qorTeamTab", teamViewTabName(tab_));
  tabContent_ = content;
  tabSlot_->addWidget(content);
}

// The common frame of the roster and staff tabs. They share one read: the first to be built asks
// for it, and the other finds it under way or done. The builder runs only with a roster that has
// at least one rider.
QWidget* PelotonTeamSheet::rosterFuture(const std::function<QWidget*(const QList<TeamRosterEntry>&)>& builder) {
  using namespace ui;
  if (!rosterRequested_) {
    rosterRequested_ = true;
    // Started from the event loop: an answer that came at once must not
    // rebuild the tab while it is being built.
    const QPointer<PelotonTeamSheet> self(this);
    const int generation = rosterGeneration_;
    // Counted from the moment of queuing, so the wait for the event loop also shows as pending.
    // The queued call gives this count back just before readRoster raises its own.
    ++pendingLoads_;
    QMetaObject::invokeMethod(
        this,
        [self, generation] {
          if (!self) return;
          --self->pendingLoads_;
          startDetached(readRoster(self, generation));
        },
        Qt::QueuedConnection);
  }
  // Tested before the missing roster, because a failed read leaves roster_ empty too and would
  // otherwise show the spinner for good.
  if (rosterError_) {
    return new LoadErrorView(rosterError_, QStringLiteral("the roster"), [this] { retryRoster(); });
  }
  if (!roster_) {
    auto* spinner = new QorSpinner(46);
    spinner->setObjectName(QStringLiteral("team-sheet-roster-spinner"));
    return Column{padding(0, 24), align(spinner, Qt::AlignHCenter)}.widget();
  }
  if (roster_->isEmpty()) {
    QLabel* empty = qorPlainLabel(QStringLiteral("No riders on this team yet."),
                                  QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("team-sheet-empty"));
    return Column{padding(16, 24), align(empty, Qt::AlignHCenter)}.widget();
  }
  return builder(*roster_);
}

// Gives null, not an empty widget, when nobody has a staff role: the staff tab then shows a text
// and the roster tab leaves out the row and its spacing.
QWidget* PelotonTeamSheet::staffChips(const QList<TeamRosterEntry>& roster) {
  using namespace ui;
  std::vector<Item> chips;
  for (const auto& [entry, label] : teamStaffOf(roster)) {
    // A copy of its own for the click handler, which outlives the list that teamStaffOf returned.
    const TeamRosterEntry rider = entry;
    chips.push_back(Item(new StaffChip(entry.riderId, entry.displayName, label, httpsPictureUrl(entry.avatarUrl), [this, rider] {
      if (onOpenRider_) onOpenRider_(rider);
    })));
  }
  if (chips.empty()) return nullptr;
  return Wrap{gap(8, 8), Item(std::move(chips))}.widget();
}

QWidget* PelotonTeamSheet::staffTab() {
  return rosterFuture([this](const QList<TeamRosterEntry>& roster) -> QWidget* {
    using namespace ui;
    QWidget* chips = staffChips(roster);
    if (!chips)
      chips = qorPlainLabel(QStringLiteral("No staff roles on this team yet."),
                            QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("team-sheet-no-staff"));
    return Column{padding(16, 8), chips}.widget();
  });
}

QWidget* PelotonTeamSheet::rosterTab() {
  return rosterFuture([this](const QList<TeamRosterEntry>& roster) -> QWidget* {
    using namespace ui;
    const QList<PelotonRiderEntry> riderEntries = entries(roster);
    QList<QWidget*> tiles;
    for (qsizetype i = 0; i < roster.size(); ++i) {
      // Copied for the click handler, since a retry resets roster_ while the old tile may still
      // exist.
      const TeamRosterEntry rider = roster.at(i);
      std::optional<QString> starter;
      // Riders in the starters list get a pill: "Starter R3" when the round is 3, plain "Starter"
      // when the round is unknown.
      if (starters_.contains(rider.riderId))
        starter = startersRound_ ? QStringLiteral("Starter R") + QString::number(*startersRound_) : QStringLiteral("Starter");
      const PersonRef person = personOf(rider);
      const QPointer<PelotonTeamSheet> self(this);
      // The menu action goes through a weak pointer and does nothing once the sheet has gone.
      auto* tile = new RiderTile(viewOf(riderEntries.at(i)), person, starter, [self, person] {
        if (self) startDetached(showPersonMenu(self, person, true));
      });
      connect(tile, &QAbstractButton::clicked, this, [this, rider] {
        if (onOpenRider_) onOpenRider_(rider);
      });
      tiles << tile;
    }
    QWidget* chips = staffChips(roster);
    // The colour that edges the team's card.
    const QColor trim = KitCardColors::of(cardKitOf(identity_)).trim;
    // The places are counted from the loaded roster, not from the size on the team entry, so here
    // the number matches the tiles below.
    return Column{padding(16, 8),
                  new RosterPlaces(int(roster.size()), kCapacity, trim),
                  when(chips != nullptr, Item(Space{8})),
                  when(chips != nullptr, Item(chips)),
                  Space{16},
                  new RosterGrid(tiles)}
        .widget();
  });
}

// onEdit stays an empty function for any team but the viewer's own, and the panel receives it in
// that state.
QWidget* PelotonTeamSheet::cardTab() {
  std::function<void()> onEdit;
  if (isOwnTeam(team_.id)) {
    // Percent-encoding keeps the id within one path segment: "a/b" becomes "a%2Fb".
    const QString route = QStringLiteral("/my-team/cards/") + QString::fromUtf8(QUrl::toPercentEncoding(team_.id));
    const QPointer<QWidget> window(this->window());
    const QPointer<PelotonTeamSheet> self(this);
    // The order matters: the router is looked up through the window while the sheet is still
    // there, then the sheet closes, and the route is pushed last. The window is held apart from
    // the sheet, so the push does not depend on the sheet surviving its close.
    onEdit = [self, route, window] {
      routing::Router* router = window ? routing::Router::of(window) : nullptr;
      if (self) self->closeSheet();
      if (router) startDetached(router->push(route));
    };
  }
  // The team's live card, in the style its card settings give.
  const KitCardSettings settings = KitCardSettings::ofIdentity(identity_);
  // The loaded roster gives the count once it is there; until then the size on the team entry
  // stands in.
  const std::optional<int> roster = roster_ ? std::optional<int>(int(roster_->size())) : std::optional<int>(team_.rosterSize);
  KitCardFacts facts = teamCardFacts(identity_, team_.position, team_.totalPoints, roster, team_.tier, std::nullopt);
  return new TeamCardPanel(identity_, team_.name, std::move(facts), settings.designFor(KitCardVariant::team),
                           std::move(onEdit));
}

}  // namespace qor
