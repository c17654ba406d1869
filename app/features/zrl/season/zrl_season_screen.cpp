/*
 * Shows a team's ZRL season and lets riders, staff and managers act on it. Control runs in a
 * circle: an action changes the chosen season or opens a sheet or a round, a load then reads the
 * board and the places, and the widgets are rebuilt from what was stored. The longer actions are
 * static coroutines that hold a QPointer to the body instead of `this`, because the body can be
 * destroyed while they wait; after a wait they test the pointer before they touch a member.
 */
#include "app/features/zrl/season/zrl_season_screen.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/features/zrl/season/schedule_paste_sheet.h"
#include "app/features/zrl/season/season_availability_card.h"
#include "app/features/zrl/season/season_grid.h"
#include "app/features/zrl/season/staff_set_sheet.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kPaste = 0xe14f;
constexpr char16_t kBack = 0xe5c4;

QorStateText* line(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(text, font, std::move(color), key);
}

QCoro::Task<ZrlSeasonRiderResults> readPlaces(std::optional<QString> label) {
  // Places only decorate the grid: a failed read shows the grid without them.
  const Settled<ZrlSeasonRiderResults> read =
      co_await settle(ZwiftDataService::instance().seasonRiderResults(std::move(label)));
  co_return read.value.value_or(ZrlSeasonRiderResults{});
}

// Parameters are copied into a coroutine's frame, while a lambda's captures stay in the lambda
// object. Keeping the coroutine out here means the pointer lasts as long as the wait, whatever
// becomes of the lambda that called it.
QCoro::Task<> refreshBody(QPointer<ZrlSeasonBody> body) {
  if (body) co_await body->load();
}

}  // namespace

ZrlSeasonPasteStart zrlSeasonPasteStart(const ZrlSeasonBoard& board) {
  ZrlSeasonPasteStart start;
  start.teamId = board.teamId;
  start.timezone = board.timezone;
  // last() needs a non-empty list, so a board without races returns here with just its team and
  // zone, the other fields at their defaults.
  if (board.races.isEmpty()) return start;
  const ZrlSeasonRace& last = board.races.last();
  start.season = last.season;
  start.squad = last.squad;
  start.wtrlUrl = last.wtrlUrl;
  start.league.league = last.league;
  start.league.region = last.region;
  start.league.category = last.category;
  start.league.divisionNo = last.divisionNo;
  return start;
}

ZrlSeasonBody::ZrlSeasonBody(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("zrl-season-body"));
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  // rebuild() needs root_ and, with board_ and error_ still empty, puts up the loading
  // placeholder. It goes first so that there is something to see while reload() reads the backend.
  rebuild();
  reload();
}

ZrlSeasonBody::~ZrlSeasonBody() = default;

SeasonGrid* ZrlSeasonBody::grid() const {
  return grid_;
}

// For callers that do not wait, such as button handlers. Code that has to know when the load is
// over awaits load() instead.
void ZrlSeasonBody::reload() {
  startDetached(load());
}

QCoro::Task<> ZrlSeasonBody::load() {
  return runLoad(QPointer<ZrlSeasonBody>(this));
}

QCoro::Task<> ZrlSeasonBody::runLoad(QPointer<ZrlSeasonBody> self) {
  if (!self) co_return;
  // Example: load 1 is waiting when a chip starts load 2, so generation_ is 2. When load 1 comes
  // back it still holds 1, the numbers differ and its answer is not stored. Load 2 matches and is.
  const int generation = ++self->generation_;
  // One copy serves both reads, so a board and the places stored with it belong to the same season
  // even if label_ changes during the wait.
  const std::optional<QString> label = self->label_;
  // A count and not a flag, because loads can overlap: isLoading() stays true until the last of
  // them has ended.
  ++self->inFlight_;
  // Both reads run at once; the places never fail the load.
  auto places = readPlaces(label);
  // A QCoro task starts when it is called, not when it is awaited. Both requests are therefore on
  // their way before the first co_await, and the order of the two waits costs no time.
  auto read = settle(ZrlSeasonApi::instance().seasonBoard(std::nullopt, label));
  Settled<ZrlSeasonBoard> board = co_await std::move(read);
  ZrlSeasonRiderResults got = co_await std::move(places);
  // The body may be gone after the waits, so nothing of it is touched before this check, the
  // counter included.
  if (!self) co_return;
  --self->inFlight_;
  // An overtaken load is dropped: its label may no longer be the chosen one.
  if (generation == self->generation_) {
    // A failure leaves board_ and places_ alone. rebuild() looks at error_ only while there is no
    // board, so a later failure draws the last good board again.
    if (board.failure) {
      self->error_ = board.failure;
    } else {
      self->board_ = std::move(board.value);
      self->places_ = std::move(got);
      self->error_ = nullptr;
    }
    self->rebuild();
  }
  // Sent after inFlight_ has dropped and the view is rebuilt, so a listener that reads isLoading()
  // or the board finds the state this load left behind.
  Q_EMIT self->loadEnded();
}

// Asks for a team as well as the right to manage, since a paste needs a team id and runPaste()
// stops without one.
bool ZrlSeasonBody::manager() const {
  return board_ && board_->teamId && board_->caps.manage;
}

// Draws the view from the stored state alone and reads nothing itself. Until the first board, each
// call puts up a new placeholder or error view; from then on one scroll area stays and only its
// content changes. shown_ holds whichever of these is in the root layout, so that the next one can
// replace it.
void ZrlSeasonBody::rebuild() {
  using namespace ui;
  if (!board_) {
    // Before the first board: the placeholder, or the error with "Retry".
    QWidget* view = nullptr;
    if (!error_) {
      QorSkeletonBarSpec title;
      title.widthFactor = 0.4;
      title.fontSize = 18;
      QorSkeletonBarSpec caption;
      caption.widthFactor = 0.25;
      caption.fontSize = 12;
      QorSkeletonBarSpec block;
      block.height = 220;
      auto* shapes = Column{padding(0, QorSpace::s16), gap(QorSpace::s8), qorSkeletonBar(title),
                            qorSkeletonBar(caption), Space{QorSpace::s8}, qorSkeletonBar(block), Stretch{}}
                         .widget();
      view = new QorSkeleton(shapes, QStringLiteral("Loading the ZRL season"));
      view->setObjectName(QStringLiteral("zrl-season-loading"));
    } else {
      auto* text = line(teamEventErrorText(error_), QorType::font(14), &QorColors::textMuted,
                        QStringLiteral("zrl-season-error"));
      text->setAlignment(Qt::AlignHCenter);
      auto* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("zrl-season-retry"), QorButtonKind::outlined);
      connect(retry, &QPushButton::clicked, this, [this] { reload(); });
      view = Column{padding(QorSpace::s24), gap(QorSpace::s12), Stretch{}, text, align(retry, Qt::AlignHCenter),
                    Stretch{}}
                 .widget();
    }
    // deleteLater() keeps the old view alive until control is back in the event loop, so a rebuild
    // reached from its own "Retry" click does not destroy the button during its signal.
    if (shown_) shown_->deleteLater();
    scroll_ = nullptr;
    shown_ = view;
    root_->addWidget(view);
    return;
  }
  // Runs with the first board only: the placeholder or error view makes way for the scroll area,
  // which later rebuilds reuse.
  if (!scroll_) {
    if (shown_) shown_->deleteLater();
    scroll_ = new QorKeptScrollArea;
    scroll_->setObjectName(QStringLiteral("zrl-season"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown_ = scroll_;
    root_->addWidget(scroll_);
  }
  scroll_->replaceContent(buildContent());
}

QWidget* ZrlSeasonBody::buildHeader(const ZrlSeasonBoard& board) {
  using namespace ui;
  auto* left = new QWidget;
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);
  column->addWidget(line(board.teamName.value_or(QStringLiteral("Your team")), QorType::headingStyle().font,
                         &QorColors::textPrimary, QStringLiteral("zrl-season-team")));
  // A chosen season is named. With none chosen, a board with exactly one season shows that
  // season's name, and one with two or more, or with none, reads "All seasons".
  QString season = QStringLiteral("All seasons");
  if (label_)
    season = *label_;
  else if (board.seasons.size() == 1)
    season = board.seasons.first();
  column->addWidget(line(season, QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-season-label")));
  const QMap<QString, QString> lines = board.leagueLines();
  // The squad is named only where it tells something apart. One line on a board with a single
  // squad shows the league alone; two lines, or one line on a board with two squads, read like
  // "Squad A · " followed by the league. An empty key becomes "No squad".
  const bool named = lines.size() > 1 || board.squads.size() > 1;
  for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
    const QString squad = it.key().isEmpty() ? QStringLiteral("No squad") : QStringLiteral("Squad ") + it.key();
    column->addWidget(line(named ? squad + QStringLiteral(" · ") + it.value() : it.value(), QorType::font(13, 700),
                           &QorColors::textSecondary, QStringLiteral("zrl-season-league-") + it.key()));
  }
  // Stays null for anyone who is not a manager, and the row takes the button only when it is set.
  QPushButton* pasteButton = nullptr;
  if (manager()) {
    pasteButton = qorButton(QStringLiteral("Paste season"), QStringLiteral("zrl-season-paste"), QorButtonKind::filled,
                            QorButtonTone::accent, kPaste);
    connect(pasteButton, &QPushButton::clicked, this, [this] { paste(); });
  }
  return Row{gap(QorSpace::s12), grow(left), when(pasteButton != nullptr, align(pasteButton, Qt::AlignTop))}.widget();
}

// Needs board_ to be set, which rebuild() checks before it calls. Everything is built anew from
// the board except the grid, which is carried over from the old content when there is one.
QWidget* ZrlSeasonBody::buildContent() {
  using namespace ui;
  const ZrlSeasonBoard& board = *board_;
  const QDateTime now = clock().nowDateTime();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s24);
  column->setSpacing(QorSpace::s16);
  column->addWidget(buildHeader(board));

  // With one season or none there is nothing to choose, so the chips are left out.
  if (board.seasons.size() > 1) {
    auto* all = new QorChoiceChip(QStringLiteral("All"), QStringLiteral("zrl-season-all"));
    all->setSelected(!label_);
    connect(all, &QorChoiceChip::clicked, this, [this] { setLabel(std::nullopt); });
    Wrap chips{gap(QorSpace::s8), all};
    auto* wrap = chips.widget();
    for (const QString& season : board.seasons) {
      auto* chip = new QorChoiceChip(qorButtonLabel(season), QStringLiteral("zrl-season-label-") + season);
      // label_ is an optional, and an empty one equals no season name. Without a choice "All" is
      // therefore the only selected chip.
      chip->setSelected(label_ == season);
      connect(chip, &QorChoiceChip::clicked, this, [this, season] { setLabel(season); });
      wrap->layout()->addWidget(chip);
    }
    column->addWidget(wrap);
  }

  if (board.races.isEmpty()) {
    // Cleared by hand because the old grid may still exist for a while; a later board with races
    // must make a new one and not pick up a grid that is about to be deleted.
    grid_ = nullptr;  // goes with the old content
    auto* empty = line(manager() ? QStringLiteral("No ZRL races planned yet — paste the season to ask everyone in one go.")
                                 : QStringLiteral("No ZRL races planned yet."),
                       QorType::font(14), &QorColors::textSecondary);
    auto* card = new QorCard(empty);
    card->setObjectName(QStringLiteral("zrl-season-empty"));
    column->addWidget(card);
  } else {
    QPointer<ZrlSeasonBody> self(this);
    SeasonGrid::Inputs inputs;
    inputs.board = board;
    inputs.now = now;
    inputs.places = places_;
    inputs.myRiderId = zwiftSignedInRiderId();
    inputs.onCell = [self](const ZrlSeasonRace& race, const std::optional<QString>& riderId) {
      if (self) self->onCell(race, riderId);
    };
    inputs.onOpen = [self](const ZrlSeasonRace& race) {
      if (self) self->openRound(race.eventId);
    };
    // The grid moves into the new content with its new inputs, so the races
    // stay scrolled where the reader left them.
    if (grid_) {
      // A Qt parent deletes its children, so the grid has to leave the old content before that is
      // thrown away. The new card takes it in below.
      grid_->setParent(nullptr);
      grid_->setInputs(std::move(inputs));
    } else {
      grid_ = new SeasonGrid(std::move(inputs));
    }
    column->addWidget(new QorCard(grid_));
    if (board.caps.viewAvailability)
      column->addWidget(
          line(QStringLiteral("Tap a cell to answer for that rider (with a reason — they get a quiet Mail and can change it)."),
               QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-season-staff-hint")));
  }
  QPointer<ZrlSeasonBody> self(this);
  // Added with or without races. The callback leads to a rebuild that puts a new card in this
  // one's place, and the pointer check covers a body that is gone by then.
  column->addWidget(new SeasonAvailabilityCard(board, now, [self] { if (self) self->reload(); }, label_));
  column->addStretch(1);
  return content;
}

// Choosing the current season again does nothing and saves a read. Otherwise label_ has to change
// before reload(), because runLoad() takes its copy at the start. The old board stays on screen
// until the new one has arrived.
void ZrlSeasonBody::setLabel(std::optional<QString> label) {
  if (label == label_) return;
  label_ = std::move(label);
  reload();
}

void ZrlSeasonBody::openRound(QString eventId) {
  startDetached(runOpenRound(QPointer<ZrlSeasonBody>(this), std::move(eventId)));
}

QCoro::Task<> ZrlSeasonBody::runOpenRound(QPointer<ZrlSeasonBody> self, QString eventId) {
  routing::Router* router = self ? routing::Router::of(self) : nullptr;
  if (!router) co_return;
  // The id comes from the backend: encoded, it stays one path segment.
  co_await router->push(QStringLiteral("/zrl/") + routing::RouteLocation::encodePathSegment(eventId));
  // Read again once push() has completed, since answers may have changed on the round's page in
  // the meantime.
  if (self) co_await self->load();
}

void ZrlSeasonBody::paste() {
  startDetached(runPaste(QPointer<ZrlSeasonBody>(this)));
}

QCoro::Task<> ZrlSeasonBody::runPaste(QPointer<ZrlSeasonBody> self) {
  // Besides a missing body or board this rules out a missing team, which makes `*start.teamId`
  // below valid: the start copies its team id from this same board.
  if (!self || !self->board_ || !self->board_->teamId) co_return;
  const ZrlSeasonPasteStart start = zrlSeasonPasteStart(*self->board_);
  SchedulePasteSheetArgs args = SchedulePasteSheetArgs::from(start);
  const std::optional<int> created = co_await showSchedulePasteSheet(self, *start.teamId, std::move(args));
  // No count means that the sheet was dismissed, so there is nothing to announce and no reason to
  // load.
  if (!self || !created) co_return;
  showSnackBar(self, QString::number(*created) + (*created == 1 ? QStringLiteral(" race") : QStringLiteral(" races")) +
                         QStringLiteral(" planned — every rider got one Mail"));
  co_await self->load();
}

// Sorts a tap in the grid by row. No rider id stands for the signed-in rider's own row and opens
// the answer sheet, provided the race can be answered; an id opens the staff sheet for that rider.
// Races that have started ignore taps.
void ZrlSeasonBody::onCell(const ZrlSeasonRace& race, const std::optional<QString>& riderId) {
  if (race.started || !board_) return;
  if (!riderId) {
    if (race.canAnswer) answerMine(race);
    return;
  }
  // Any rider's row opens the staff sheet, the signed-in rider's own row in
  // the staff list included; the backend refuses whoever may not set it, and
  // the sheet says so.
  ZrlSeasonRider rider;
  // Set before the search so that a rider missing from the board's list still has an id. For such
  // a rider the name comes from the race's own members, if it is found there.
  rider.riderId = *riderId;
  bool found = false;
  for (const ZrlSeasonRider& r : board_->riders)
    if (r.riderId == *riderId) {
      rider = r;
      found = true;
      break;
    }
  if (!found)
    if (const std::optional<ZrlSeasonMember> member = race.member(*riderId)) rider.name = member->name;
  startDetached(runStaffSet(QPointer<ZrlSeasonBody>(this), race, std::move(rider)));
}

// Race and rider are taken by value, as the board they come from can be replaced by a load while
// the sheet is open.
QCoro::Task<> ZrlSeasonBody::runStaffSet(QPointer<ZrlSeasonBody> self, ZrlSeasonRace race, ZrlSeasonRider rider) {
  co_await showStaffSetSheet(self, std::move(race), std::move(rider));
  // Saved or dismissed, the grid shows what the backend holds now.
  if (self) co_await self->load();
}

void ZrlSeasonBody::answerMine(const ZrlSeasonRace& race) {
  startDetached(runAnswerMine(QPointer<ZrlSeasonBody>(this), race));
}

// Lets the signed-in rider pick an answer for one race, sends it and loads the board again. A
// failed send shows its message and still loads, so the grid returns to what the backend holds.
QCoro::Task<> ZrlSeasonBody::runAnswerMine(QPointer<ZrlSeasonBody> self, ZrlSeasonRace race) {
  if (!self) co_return;
  const QString title = race.roundLabel() + QStringLiteral(" · ") + race.whenShort();
  auto sheet = showQorSheet<QString>(self, [title](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("my-answer-sheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24);
    column->setSpacing(QorSpace::s4);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    column->addWidget(line(title, QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("my-answer-title")));
    // Pairs of button text and the status to send: "Out" sends "no". The empty status of the last
    // entry gives its button the key "my-answer-clear".
    const std::pair<QString, QString> entries[] = {{QStringLiteral("In"), QStringLiteral("yes")},
                                                   {QStringLiteral("Maybe"), QStringLiteral("maybe")},
                                                   {QStringLiteral("Out"), QStringLiteral("no")},
                                                   {QStringLiteral("Clear my answer"), QString()}};
    for (const auto& [text, value] : entries) {
      const QString key = QStringLiteral("my-answer-") + (value.isEmpty() ? QStringLiteral("clear") : value);
      QPushButton* entry = qorButton(text, key, QorButtonKind::text);
      entry->setMinimumHeight(48);
      entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // The value is copied because the array is gone by the time of a click. The modal is also
      // the connection's context, so the connection ends with it and the reference is not used
      // afterwards.
      QObject::connect(entry, &QPushButton::clicked, &modal, [&modal, value = value] { modal.close(QVariant(value)); });
      column->addWidget(entry);
    }
    return content;
  });
  const std::optional<QString> picked = co_await std::move(sheet);
  // A dismissed sheet gives no value and ends here with nothing sent. "Clear my answer" gives an
  // empty string, which is a value and goes on.
  if (!self || !picked) co_return;
  // "" clears the answer: sent as no status.
  const std::optional<QString> status = picked->isEmpty() ? std::nullopt : std::optional<QString>(*picked);
  const Settled<ZrlAnswer> done = co_await settle(ZrlApi::instance().setAvailability(race.eventId, status));
  if (!self) co_return;
  if (done.failure) showSnackBar(self, teamEventErrorText(done.failure));
  co_await self->load();
}

ZrlSeasonScreen::ZrlSeasonScreen(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-season-screen"));
  QPushButton* back = qorButton(QString(), QStringLiteral("zrl-season-back"), QorButtonKind::text,
                                QorButtonTone::accent, kBack, 22);
  setPlainToolTip(back, QStringLiteral("Back"));
  // The button has an icon and no text, so assistive tools need a name from here.
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  auto* title = line(QStringLiteral("ZRL season"), QorType::titleStyle().font, &QorColors::textPrimary,
                     QStringLiteral("zrl-season-title"));
  // The constructor already starts the first load, before the body has its place in the page
  // below.
  body_ = new ZrlSeasonBody;
  // Lists are not pulled down on the desktop: the header's Refresh.
  QPointer<ZrlSeasonBody> body(body_);
  QorRefreshButton* refresh = addRefreshAction(
      this,
      QorRefreshButton::AsyncRefresh([body]() -> QCoro::Task<> { return refreshBody(body); }),
      QStringLiteral("zrl-season-refresh"));
  auto* bar = new QorAppBar(Row{gap(QorSpace::s8), back, grow(title), refresh}.widget());
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(bar);
  root->addWidget(new QorPage(body_, 1200), 1);
}

void ZrlSeasonScreen::leave() {
  // The calendar is the fallback for when there is no earlier page to go back to.
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/calendar"));
}

}  // namespace qor
