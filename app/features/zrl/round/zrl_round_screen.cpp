/*
 * Runs the page of one ZRL round, from the rider's own answer to line-up editing, publishing and
 * the result. runLoad reads the board, then the stored result for a started round or the editing
 * context for staff before the start, puts all of it into members and lets rebuild lay out the
 * page from them. Line-up edits live in a model over a draft; comparing the draft's fingerprint
 * with the saved one drives the leave guard, the hints and the buttons through applyDirty. Saving,
 * publishing and the WTRL tick go through run, which lets one action through at a time and reloads
 * after success. A generation number drops answers of overtaken loads, and widgets that hold the
 * user's work are parked while the page around them is replaced.
 */
#include "app/features/zrl/round/zrl_round_screen.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/config/app_flags.h"
#include "app/core/discord/discord_availability.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/zrl/availability_color.h"
#include "app/core/zrl/wtrl_handoff.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/features/zrl/views/wtrl_handoff_sheet.h"
#include "app/features/zrl/views/zrl_availability_buttons.h"
#include "app/features/zrl/views/zrl_result_form.h"
#include "app/features/zrl/views/zrl_rider_results_section.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// One line of text cut with an ellipsis: rows never widen past the card.
QorTextLine* oneLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* label = new QorTextLine(text);
  label->setTextFont(font);
  label->setColor(std::move(color));
  // Without a key the label keeps an empty object name, for texts that nobody looks up.
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

// Upper limit of rider ids sent in one request for Zwift categories; riders past it are shown
// without a newly read one.
constexpr int kZwiftCatRiders = 60;
constexpr char16_t kBackIcon = 0xe5c4;     // arrow_back
constexpr char16_t kCopyIcon = 0xe14d;     // content_copy
constexpr char16_t kMoreIcon = 0xe5d3;     // more_horiz
constexpr char16_t kBusIcon = 0xe530;      // directions_bus
constexpr char16_t kOpenIcon = 0xe89e;     // open_in_new
constexpr char16_t kLockIcon = 0xe897;     // lock
constexpr char16_t kWarningIcon = 0xe002;  // warning

QorStateText* line(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(text, font, std::move(color), key);
}

// Functions and not constants, so they can be passed as colour callbacks and work the colour out
// at each call.
QColor legibleWarning() { return QorColors::legible(QorColors::warning()); }
QColor legibleSuccess() { return QorColors::legible(QorColors::success()); }

// An exception_ptr can only be examined by throwing it again. Null and errors of other types give
// false; P0002 is PostgreSQL's code for "no data found", here a round that no longer exists.
bool removedError(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const backend::RestError& e) {
    return e.code() == u"P0002";
  } catch (...) {
  }
  return false;
}

// A missing number counts as 99 and so goes last: slots 2, none, 1 become 1, 2, none. The sort is
// stable, so picks without a number keep the order they came in.
QList<ZrlPick> sortedBy(QList<ZrlPick> picks, bool byRank) {
  std::stable_sort(picks.begin(), picks.end(), [byRank](const ZrlPick& a, const ZrlPick& b) {
    return (byRank ? a.rank : a.slot).value_or(99) < (byRank ? b.rank : b.slot).value_or(99);
  });
  return picks;
}

QWidget* wrapRow(QList<QWidget*> items) {
  using namespace ui;
  std::vector<Item> children;
  // Null entries are skipped, so callers can list a button that exists only for some users.
  for (QWidget* w : items)
    if (w) children.emplace_back(w);
  auto* row = new QWidget;
  Wrap{gap(QorSpace::s8, QorSpace::s8), Item(std::move(children))}.into(row);
  return row;
}

// The warnings a line-up is published with, and what its riders are sent.
QWidget* warningsList(const QStringList& warnings, bool discord) {
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  for (const QString& w : warnings)
    column->addWidget(line(QStringLiteral("• ") + w, QorType::font(14), &QorColors::textSecondary,
                           QStringLiteral("zrl-publish-warning")));
  column->addWidget(line(QStringLiteral("Every picked rider gets their slot, role and instruction by Mail") +
                             (discord ? QStringLiteral(" (and a Discord DM when linked)") : QString()) +
                             QStringLiteral("."),
                         QorType::font(13), &QorColors::textMuted));
  return list;
}

QCoro::Task<bool> confirmWarnings(QWidget* context, QStringList warnings, bool discord) {
  ConfirmDialogOptions options;
  // The list is built when the dialog asks for it, from copies of the warnings, so it does not
  // depend on the caller's variables.
  options.extra = [warnings, discord] { return warningsList(warnings, discord); };
  return confirmInDialog(context,
                         {.dialogKey = QStringLiteral("zrl-publish-warnings"),
                          .heading = QStringLiteral("Publish with these warnings?"),
                          .yes = QStringLiteral("Publish anyway"),
                          .yesKey = QStringLiteral("zrl-publish-anyway"),
                          .no = QStringLiteral("Back"),
                          .noKey = QStringLiteral("zrl-publish-back")},
                         std::move(options));
}

}  // namespace

// Static with a weak pointer because the refresh button keeps the callback. Awaiting the load lets
// the button know when reading has ended.
QCoro::Task<> ZrlRoundScreen::reloadPage(QPointer<ZrlRoundScreen> self) {
  if (self) co_await self->load();
}

// No stored answer and an explicit "unknown" read the same.
QString zrlAvailabilityLabel(std::optional<StageAvailability> answer) {
  switch (answer.value_or(StageAvailability::unknown)) {
    case StageAvailability::yes: return QStringLiteral("In");
    case StageAvailability::maybe: return QStringLiteral("Maybe");
    case StageAvailability::no: return QStringLiteral("Out");
    case StageAvailability::injured: return QStringLiteral("Injured");
    case StageAvailability::unavailable: return QStringLiteral("Unavailable");
    default: return QStringLiteral("No answer");
  }
}

// 6 and 2 give "Line-up published · 6 riders + 2 reserves"; 1 and 0 give "Line-up published · 1
// rider", as zero reserves are left out.
QString zrlPublishedLine(qint64 starters, qint64 reserves) {
  QString text = QStringLiteral("Line-up published · %1 rider").arg(starters);
  if (starters != 1) text += QLatin1Char('s');
  if (reserves != 0) {
    text += QStringLiteral(" + %1 reserve").arg(reserves);
    if (reserves != 1) text += QLatin1Char('s');
  }
  return text;
}

// The scroll area and the guard must exist before the first rebuild, which replaces the content of
// one and reports the dirty state to the other.
ZrlRoundScreen::ZrlRoundScreen(QString eventId, QWidget* parent) : QWidget(parent), eventId_(std::move(eventId)) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-round-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  QPointer<ZrlRoundScreen> self(this);
  auto* bar = new QWidget;
  QPushButton* back = qorButton(QString(), QStringLiteral("zrl-round-back"), QorButtonKind::text,
                                QorButtonTone::accent, kBackIcon, 22);
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [self] {
    if (self) self->leave();
  });
  QFont titleFont = QorType::font(18, 700);
  auto* title = line(QStringLiteral("ZRL round"), titleFont, &QorColors::textPrimary, QStringLiteral("zrl-round-title"));
  QorRefreshButton* refresh = addRefreshAction(
      this,
      QorRefreshButton::AsyncRefresh([self] { return reloadPage(self); }),
      QStringLiteral("zrl-round-refresh"));
  Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), back, grow(title), refresh}.into(bar);
  outer->addWidget(new QorAppBar(bar));

  scroll_ = new QorKeptScrollArea;
  guard_ = new UnsavedChangesGuard(scroll_);
  outer->addWidget(guard_, 1);
  rebuild();
  reload();
}

ZrlRoundScreen::~ZrlRoundScreen() {
  // The board view paints the model this screen owns: it goes first.
  delete boardView_.data();
}

std::optional<ZrlRound> ZrlRoundScreen::round() const { return board_ ? board_->next() : std::nullopt; }

// The start moment itself already counts as started. Editing ends there, since canEdit asks this
// method each time.
bool ZrlRoundScreen::started() const {
  const std::optional<ZrlRound> r = round();
  return r && r->startsAt <= clock().nowDateTime();
}

bool ZrlRoundScreen::lineupStaff() const { return board_ && board_->caps.lineupStaff(); }
bool ZrlRoundScreen::canEdit() const { return lineupStaff() && round() && !started(); }

// Without a model there is nothing to lose, so the page is clean. Since contents are compared and
// not edits counted, a change taken back by hand makes the page clean again.
bool ZrlRoundScreen::dirty() const { return model_ && model_->draft().fingerprint() != savedFingerprint_; }

void ZrlRoundScreen::reload() { startDetached(runLoad(this)); }

QCoro::Task<> ZrlRoundScreen::load() { co_await runLoad(this); }

QCoro::Task<> ZrlRoundScreen::runLoad(QPointer<ZrlRoundScreen> self) {
  // Each load takes the next number and compares it after a suspension. If load 4 starts while
  // load 3 is waiting, load 3 finds 4 in generation_ and returns without touching the page or
  // emitting settled.
  const int generation = ++self->generation_;
  // The skeleton is for a page without a board. A reload leaves the old content in view until the
  // answer is there.
  self->loading_ = !self->board_;
  self->loadError_ = nullptr;
  if (self->loading_) self->rebuild();
  // Copied into the coroutine frame, because the second request needs the id after a suspension.
  const QString eventId = self->eventId_;
  try {
    ZrlBoard board = co_await ZrlApi::instance().board(eventId);
    if (!self || generation != self->generation_) co_return;
    const std::optional<ZrlRound> round = board.next();
    // Judged once for the whole load, so the two branches below exclude each other: a started
    // round reads its result, one still to come reads the editing context.
    const bool roundStarted = round && round->startsAt <= clock().nowDateTime();

    // A failed result read is shown as such: "No result noted yet" over a
    // stored result would invite staff to note it a second time.
    std::optional<ZrlResult> result;
    std::exception_ptr resultError;
    if (round && roundStarted) {
      // settle turns a failure into a value, so a result that can't be read costs the page its
      // result card text and not the whole load.
      Settled<std::optional<ZrlResult>> read = co_await settle(ZrlSeasonApi::instance().result(eventId));
      if (!self || generation != self->generation_) co_return;
      if (read.failure) {
        log("ZrlRoundScreen", QStringLiteral("result could not be read"));
        resultError = read.failure;
      } else {
        result = read.value ? std::move(*read.value) : std::nullopt;
      }
    }

    std::optional<LineupBoardContext> context;
    std::exception_ptr contextError;
    // Only staff who can still edit need the context. If the server answers without an object,
    // both context and error stay empty and the line-up is shown as plain rows.
    if (round && board.caps.lineupStaff() && !roundStarted) {
      Settled<std::optional<QJsonObject>> read = co_await settle(ZrlApi::instance().lineupContext(eventId));
      if (!self || generation != self->generation_) co_return;
      if (read.failure)
        contextError = read.failure;
      else if (read.value && *read.value)
        context = LineupBoardContext::fromJson(**read.value);
    }

    // From here to the rebuild nothing suspends, so no other code sees a new board next to an old
    // context or result.
    self->board_ = std::move(board);
    self->result_ = std::move(result);
    self->resultError_ = resultError;
    self->loading_ = false;
    self->context_ = std::move(context);
    self->contextError_ = contextError;
    // A reload while the line-up has unsaved edits keeps those edits.
    if (!self->dirty()) self->rebuildModel();
    self->rebuild();
    if (self->context_) {
      QStringList ids;
      for (const LineupRider& r : self->context_->riders) {
        if (ids.size() >= kZwiftCatRiders) break;
        ids << r.riderId;
      }
      // Started on its own after the page is up, so a slow Zwift answer does not hold back the
      // line-up.
      if (!ids.isEmpty()) startDetached(readZwiftCats(self, ids, generation));
    }
  } catch (...) {
    if (!self || generation != self->generation_) co_return;
    // The error takes the place of the page even when an older board is present, because rebuild
    // looks at loadError_ first. The model is not touched: unsaved edits are still there once a
    // retry succeeds.
    self->loadError_ = std::current_exception();
    self->loading_ = false;
    self->rebuild();
  }
  // Emitted after success and failure alike, by the load that was still the newest.
  if (self) Q_EMIT self->settled();
}

QCoro::Task<> ZrlRoundScreen::readZwiftCats(QPointer<ZrlRoundScreen> self, QStringList riderIds, int generation) {
  Settled<QHash<QString, std::optional<RiderZwiftData>>> read =
      co_await settle(ZwiftDataService::instance().riderZwiftMany(riderIds));
  // A failed read is dropped without a message; the board goes on with the categories it had.
  if (!self || generation != self->generation_ || read.failure) co_return;
  QHash<QString, QString> cats;
  for (auto it = read.value->cbegin(); it != read.value->cend(); ++it)
    if (it.value() && it.value()->zpCategory) cats.insert(it.key(), *it.value()->zpCategory);
  self->zwiftCats_ = cats;
  // Only the board shows them: a new board view in place of the old one over
  // the same model, so the line-up and the page stay as they are.
  const std::optional<ZrlRound> r = self->round();
  // With no board on the page there is nothing to swap. The stored categories are used when
  // makeBoardView next runs.
  if (!self->boardView_ || !self->model_ || !r) co_return;
  LineupBoardView* old = self->boardView_;
  LineupBoardView* fresh = self->makeBoardView(*r);
  fresh->setEditable(!self->busy_);
  QWidget* host = old->parentWidget();
  // The layout hands back the old view's item: it is ours to delete.
  QLayoutItem* replaced =
      host && host != self.data() && host->layout() ? host->layout()->replaceWidget(old, fresh) : nullptr;
  if (replaced) {
    delete replaced;
    fresh->show();
  } else {
    self->park(fresh);
  }
  // The pointer moves to the new view before the old one is given up, so later calls reach the one
  // on the page. The old view is hidden at once and deleted from the event loop.
  self->boardView_ = fresh;
  old->hide();
  old->deleteLater();
}

void ZrlRoundScreen::rebuildModel() {
  // A model needs both the round and its editing context. Riders who may not edit, and rounds that
  // have started, therefore have none.
  const std::optional<ZrlRound> r = round();
  if (!r || !context_) {
    // The view paints the model about to go: it goes with it.
    delete boardView_.data();
    model_.reset();
    draft_.reset();
    savedFingerprint_.clear();
    return;
  }
  QHash<QString, LineupRider> riders;
  for (const LineupRider& rider : context_->riders) riders.insert(rider.riderId, rider);
  // Joins a stored pick with the rider's data from the context; role and instructions come from
  // the pick itself.
  const auto pickOf = [&](const ZrlPick& pick) {
    LineupRider rider;
    if (const auto it = riders.constFind(pick.riderId); it != riders.constEnd()) {
      rider = *it;
    } else {
      // The rider left the board since: still shown under the stored name.
      rider.riderId = pick.riderId;
      rider.name = pick.name;
    }
    LineupPick out;
    out.rider = rider;
    out.role = pick.raceRole;
    out.instructions = pick.instructions;
    return out;
  };
  auto draft = std::make_shared<LineupDraft>();
  draft->starterPlaces = r->startersWanted;
  draft->reservePlaces = r->reservesMax;
  if (r->lineup) {
    // Starters are ordered by slot and reserves by rank, because the draft holds them as plain
    // lists and their order there has to match the stored one.
    for (const ZrlPick& p : sortedBy(r->lineup->starters, false)) draft->starters.append(pickOf(p));
    for (const ZrlPick& p : sortedBy(r->lineup->reserves, true)) draft->reserves.append(pickOf(p));
  }
  // The view holds a raw pointer to the model, so it goes before model_ is replaced. boardView_
  // turns null with it, and lineupCard then builds a view over the new model.
  delete boardView_.data();
  draft_ = draft;
  model_ = std::make_unique<LineupBoardModel>(draft_, context_->riders);
  // A draft just built from the stored line-up is by definition unchanged, so its fingerprint
  // becomes the point of comparison.
  savedFingerprint_ = draft_->fingerprint();
}

// Runs at each change on the board, so it adjusts the widgets in place and does not rebuild. The
// pointers are null for parts that the current page does not have.
void ZrlRoundScreen::applyDirty() {
  const bool isDirty = dirty();
  guard_->setDirty(isDirty);
  const std::optional<ZrlRound> r = round();
  if (unsavedNote_) unsavedNote_->setVisible(isDirty);
  if (saveHint_) saveHint_->setVisible(isDirty);
  if (publishedRow_) publishedRow_->setVisible(!isDirty);
  // A published round with unsaved edits reads "Draft", since what is on screen is no longer what
  // the riders were told.
  if (stateCaption_ && r)
    stateCaption_->setText(r->confirmedLine() + QStringLiteral(" · ") +
                           (r->published && !isDirty ? QStringLiteral("Published")
                                                     : QStringLiteral("Draft — publish to tell the riders")));
  // Save and publish exclude each other: saving needs unsaved edits, publishing needs none.
  if (saveButton_) saveButton_->setEnabled(!busy_ && isDirty && model_);
  if (saveWrap_) saveWrap_->setCounter(saveCount_);
  // The publish request carries the event id alone, so what goes out is the stored line-up. Edits
  // have to be saved first, or riders would get something other than what is shown.
  if (publishButton_)
    publishButton_->setEnabled(!busy_ && !isDirty && r && r->lineup && !r->lineup->starters.isEmpty() &&
                               !r->published);
  if (handoffButton_) handoffButton_->setEnabled(!isDirty);
}

// Makes the widget a hidden child of the screen, so it is no longer part of the page content when
// that is replaced. Whoever puts it back into a layout must show it again.
void ZrlRoundScreen::park(QWidget* kept) {
  if (!kept) return;
  kept->hide();
  kept->setParent(this);
}

// Changes the page for a running action without rebuilding it. It ends in applyDirty because save
// and publish depend on both busy_ and the dirty state and are not in busyGated_.
void ZrlRoundScreen::applyBusy() {
  for (const QPointer<QWidget>& w : busyGated_)
    if (w) w->setEnabled(!busy_);
  if (boardView_) boardView_->setEditable(!busy_);
  if (actionErrorLine_) actionErrorLine_->setVisible(actionError_.has_value());
  applyDirty();
}

LineupBoardView* ZrlRoundScreen::makeBoardView(const ZrlRound& r) {
  QPointer<ZrlRoundScreen> self(this);
  LineupBoardView::Options options;
  options.kind = BoardKind::zrl;
  options.editable = true;
  // The context's league wins over the round's. runPublish picks the league the same way, so board
  // and warnings judge by the same rules.
  options.rule = context_ ? context_->rule : std::nullopt;
  options.league = context_ && context_->league ? context_->league : r.league;
  // The categories are given at creation, which is why readZwiftCats makes a new view when they
  // arrive.
  options.zwiftCats = zwiftCats_;
  options.onChanged = [self] {
    if (self) self->applyDirty();
  };
  // The model is handed over as a raw pointer: the screen keeps owning it and must delete the view
  // first. Callers set the editable state from busy_ afterwards.
  auto* view = new LineupBoardView(model_.get(), options);
  view->setObjectName(QStringLiteral("zrl-lineup-board"));
  return view;
}

void ZrlRoundScreen::rebuild() {
  using namespace ui;
  // These point into the content about to be replaced. Cleared first, they let applyDirty at the
  // end touch only what this rebuild has made.
  unsavedNote_ = nullptr;
  saveHint_ = nullptr;
  publishedRow_ = nullptr;
  stateCaption_ = nullptr;
  publishButton_ = nullptr;
  handoffButton_ = nullptr;
  // The board and the riders' results live across rebuilds: they hold what
  // the user is doing (a held rider) and what they read.
  park(boardView_);
  park(results_);
  // The squad view and the save button are kept as well: one so that it is not built anew for the
  // same squad, the other so that its "Saved" feedback can run on across the reload.
  park(squadView_);
  park(saveWrap_);
  busyGated_.clear();
  actionErrorLine_ = nullptr;

  QPointer<ZrlRoundScreen> self(this);
  QWidget* body = nullptr;
  const std::optional<ZrlRound> r = round();
  if (loading_ && !board_) {
    auto* shapes = new QWidget;
    Column{gap(QorSpace::s12), qorSkeletonBar({.widthFactor = 0.4, .height = 14}),
           qorSkeletonBar({.widthFactor = 0.7, .height = 22}), qorSkeletonBar({.widthFactor = 0.5, .height = 14}),
           qorSkeletonBar({.height = 160, .radius = 12}), qorSkeletonBar({.height = 220, .radius = 12})}
        .into(shapes);
    auto* skeleton = new QorSkeleton(shapes, QStringLiteral("Loading"));
    skeleton->setObjectName(QStringLiteral("zrl-round-loading"));
    body = skeleton;
  } else if (loadError_ || !r) {
    // A load that succeeded without a round and the server's "not found" mean the same. Trying
    // again can't help there, so the button leads back; for other errors it loads again.
    const bool removed = (!loadError_ && !r) || removedError(loadError_);
    auto* failure = new QWidget;
    failure->setObjectName(QStringLiteral("zrl-round-failure"));
    auto* text = line(removed ? QStringLiteral("This round was removed") : teamEventErrorText(loadError_),
                      QorType::font(15), &QorColors::textSecondary, QStringLiteral("zrl-round-failure-text"));
    text->setAlignment(Qt::AlignCenter);
    QPushButton* button = qorButton(removed ? QStringLiteral("Back") : QStringLiteral("Retry"),
                                    removed ? QStringLiteral("zrl-round-failure-back")
                                            : QStringLiteral("zrl-round-failure-retry"),
                                    QorButtonKind::outlined);
    connect(button, &QPushButton::clicked, this, [self, removed] {
      if (!self) return;
      if (removed)
        self->leave();
      else
        self->reload();
    });
    Column{padding(QorSpace::s24), gap(QorSpace::s16), Space{QorSpace::s48}, text, align(button, Qt::AlignHCenter),
           Stretch{}}
        .into(failure);
    body = failure;
  } else {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s24);
    layout->setSpacing(QorSpace::section);
    layout->addWidget(header(*r));
    // The card appears for riders who can answer or who have a slot line. Others would see an
    // empty frame.
    if (r->canAnswer || r->mySlotLine()) layout->addWidget(answerCard(*r));
    layout->addWidget(lineupCard(*r));
    if (started()) layout->addWidget(resultCard());
    ZrlRiderResultsSection::Args args{eventId_, started(), r->title, board_->teamId, board_->teamName};
    // One section serves the page's whole life and only gets new arguments, so what it has read
    // survives a rebuild.
    if (!results_)
      results_ = new ZrlRiderResultsSection(args);
    else
      results_->setArgs(args);
    layout->addWidget(results_);
    // Parking hid the section, so its visibility is set anew each time, and an empty one takes no
    // room.
    results_->setVisible(results_->hasCard());
    if (QWidget* squad = squadSection(*r)) layout->addWidget(squad);
    if (board_->caps.viewAvailability && r->availability) layout->addWidget(availabilityCard(*r));
    layout->addStretch(1);
    body = column;
  }
  auto* page = new QorPage(body, QorPage::kDefaultMaxWidth);
  scroll_->replaceContent(page);
  // New widgets start out visible and enabled; this last step hides the hints and locks the
  // buttons that don't fit the draft's state.
  applyDirty();
}

QWidget* ZrlRoundScreen::header(const ZrlRound& r) {
  using namespace ui;
  QPointer<ZrlRoundScreen> self(this);
  // Read once, so the start, the WTRL urgency and the race-day window are judged at the same
  // moment.
  const QDateTime now = clock().nowDateTime();
  const bool hasStarted = r.startsAt <= now;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("zrl-round-header"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);

  QString caption = QStringLiteral("ZRL · ") + r.season;
  if (r.squad && !r.squad->isEmpty()) caption += QStringLiteral(" · squad ") + *r.squad;
  column->addWidget(line(caption, QorType::font(12, 800), &QorColors::textMuted, QStringLiteral("zrl-round-caption")));
  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  column->addWidget(line(r.title, headingFont, &QorColors::textPrimary, QStringLiteral("zrl-round-heading")));
  if (r.startsAtLeague)
    column->addWidget(line(*r.startsAtLeague + QLatin1Char(' ') + leagueZoneLabel(board_->timezone), QorType::font(14),
                           &QorColors::textSecondary, QStringLiteral("zrl-round-start")));
  if (const QString category = r.categoryLine(); !category.isEmpty())
    column->addWidget(line(category, QorType::font(14), &QorColors::textSecondary, QStringLiteral("zrl-round-category")));
  QStringList place;
  if (r.world) place << *r.world;
  if (r.route) place << *r.route;
  if (!place.isEmpty())
    column->addWidget(line(place.join(QStringLiteral(" · ")), QorType::font(14), &QorColors::textSecondary,
                           QStringLiteral("zrl-round-place")));
  if (r.answerByLeague)
    column->addWidget(line(QStringLiteral("Answer by ") + *r.answerByLeague, QorType::font(14),
                           &QorColors::textSecondary, QStringLiteral("zrl-round-answer-by")));

  // The registration matters until the start. Staff see the open state too, other riders only the
  // finished one.
  if ((lineupStaff() || r.wtrlRegistered) && !hasStarted)
    if (const std::optional<QString> wtrl = r.wtrlLine(now)) {
      std::function<QColor()> color = &QorColors::textSecondary;
      if (r.wtrlRegistered)
        color = &legibleSuccess;
      else if (r.wtrlUrgent(now))
        color = &QorColors::error;
      auto* text = line(*wtrl, QorType::font(14, 700), color, QStringLiteral("zrl-round-wtrl"));
      QPushButton* mark = nullptr;
      if (lineupStaff()) {
        // The tick reloads around unsaved line-up edits: they stay.
        mark = qorTextButton(r.wtrlRegistered ? QStringLiteral("Untick") : QStringLiteral("Mark as registered"),
                             QStringLiteral("zrl-round-mark-registered"));
        mark->setEnabled(!busy_);
        // Listed so that applyBusy can lock it during an action without a rebuild; setEnabled
        // covers a page built while one is running.
        busyGated_ << mark;
        // Fixed when the button is made, so a click asks for the opposite of the state its label
        // was built from.
        const bool next = !r.wtrlRegistered;
        connect(mark, &QPushButton::clicked, this, [self, next] {
          if (self) self->tick(next);
        });
      }
      column->addWidget(Row{gap(QorSpace::s8), grow(text), mark}.widget());
    }

  QList<QWidget*> buttons;
  // The button exists when the page is built inside the window; a page left open gets it at its
  // next rebuild.
  if (inRaceDayWindow(r.startsAt, now)) {
    QPushButton* raceDay =
        qorButton(QStringLiteral("Race day →"), QStringLiteral("zrl-round-race-day"), QorButtonKind::filled);
    const QString route = raceDayRoute(RaceDayKind::zrl, eventId_);
    connect(raceDay, &QPushButton::clicked, this, [self, route] {
      if (auto* router = self ? routing::Router::of(self) : nullptr) startDetached(router->push(route));
    });
    buttons << raceDay;
  }
  if (AppFlags::instance().isOn(AppFlag::briefingRoom)) {
    QPushButton* room = qorButton(QStringLiteral("Briefing room"), QStringLiteral("zrl-round-briefing"),
                                  QorButtonKind::outlined, QorButtonTone::accent, kBusIcon, 18);
    const QString route = briefingRoute(RaceDayKind::zrl, eventId_);
    connect(room, &QPushButton::clicked, this, [self, route] {
      if (auto* router = self ? routing::Router::of(self) : nullptr) startDetached(router->push(route));
    });
    buttons << room;
  }
  // Copying is for published line-ups with at least one starter, so a draft can't be passed around
  // from here.
  if (r.published && r.lineup && !r.lineup->starters.isEmpty()) {
    QPushButton* copy = qorButton(QStringLiteral("Copy line-up"), QStringLiteral("zrl-round-copy"),
                                  QorButtonKind::outlined, QorButtonTone::accent, kCopyIcon, 18);
    connect(copy, &QPushButton::clicked, this, [self] {
      if (self) self->copyLineup();
    });
    buttons << copy;
  }
  if (board_->caps.manage) {
    QPushButton* menuButton = qorButton(QStringLiteral("Round"), QStringLiteral("zrl-round-menu"),
                                        QorButtonKind::outlined, QorButtonTone::accent, kMoreIcon, 18);
    menuButton->setToolTip(QStringLiteral("Edit or duplicate the round"));
    menuButton->setEnabled(!busy_);
    busyGated_ << menuButton;
    // The menu is a child of its button, so both go when the page content does.
    auto* menu = new QMenu(menuButton);
    QAction* edit = menu->addAction(QStringLiteral("Edit round"));
    edit->setObjectName(QStringLiteral("zrl-round-edit"));
    QAction* dup = menu->addAction(QStringLiteral("Duplicate round"));
    dup->setObjectName(QStringLiteral("zrl-round-duplicate"));
    connect(edit, &QAction::triggered, this, [self] {
      if (self) self->editRound();
    });
    connect(dup, &QAction::triggered, this, [self] {
      if (self) self->duplicate();
    });
    menuButton->setMenu(menu);
    buttons << menuButton;
  }
  if (lineupStaff() && !hasStarted) {
    QPushButton* handoff =
        qorButton(QStringLiteral("Finish on WTRL →"), QStringLiteral("zrl-round-finish-wtrl"), QorButtonKind::filled);
    connect(handoff, &QPushButton::clicked, this, [self] {
      if (self) self->finishOnWtrl();
    });
    // Remembered so that applyDirty can lock it while there are unsaved edits; finishOnWtrl checks
    // the same again.
    handoffButton_ = handoff;
    buttons << handoff;
  }
  if (!buttons.isEmpty()) column->addWidget(wrapRow(buttons));
  if (lineupStaff()) {
    auto* hint =
        line(QStringLiteral("Save the line-up first"), QorType::font(13), &QorColors::textMuted,
             QStringLiteral("zrl-round-save-first"));
    // Added for staff in any case; applyDirty then shows it only while the line-up has unsaved
    // edits.
    saveHint_ = hint;
    column->addWidget(hint);
  }
  return box;
}

QWidget* ZrlRoundScreen::answerCard(const ZrlRound& r) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  if (const std::optional<QString> setBy = r.mySetByLine())
    column->addWidget(line(*setBy, QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-round-set-by")));
  if (r.canAnswer) {
    QPointer<ZrlRoundScreen> self(this);
    // After an answer the whole page loads again, as counts, slot rows and availability may change
    // with it. Unsaved line-up edits stay.
    auto* buttons = new ZrlAvailabilityButtons(eventId_, r.myAvailability, false, false, [self] {
      if (self) self->reload();
    });
    buttons->setObjectName(QStringLiteral("zrl-round-answer-buttons"));
    column->addWidget(buttons);
  }
  const ZrlCaps& caps = board_->caps;
  if (const std::optional<QString> slot = r.mySlotLine();
      slot && (r.published || caps.lineupEdit || caps.viewAvailability || caps.zrlLineup)) {
    column->addWidget(line(*slot, QorType::font(14, 700), &QorColors::textPrimary, QStringLiteral("zrl-round-my-slot")));
    // Instructions of blanks alone count as none.
    if (r.myInstructions && !r.myInstructions->trimmed().isEmpty())
      column->addWidget(line(QStringLiteral("Your instructions: ") + *r.myInstructions, QorType::font(14),
                             &QorColors::textSecondary, QStringLiteral("zrl-round-my-instructions")));
  }
  auto* card = new QorCard(content, QStringLiteral("YOUR ANSWER"));
  card->setObjectName(QStringLiteral("zrl-round-answer"));
  return card;
}

QWidget* ZrlRoundScreen::slotRow(const ZrlPick& pick, const QString& label) {
  using namespace ui;
  auto* lead = oneLine(label, QorType::font(14, 700), &QorColors::textPrimary);
  // A fixed width for the label keeps the names in one column, whether the label is "4" or "R2".
  lead->setFixedWidth(32);
  auto* title = oneLine(pick.nameWithRole(), QorType::font(14), &QorColors::textPrimary, QStringLiteral("zrl-slot-name"));
  // Ignored lets the name shrink below its full text width, so a long one is cut and does not push
  // the answer out of the card.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QWidget* subtitle = nullptr;
  if (pick.instructions && !pick.instructions->trimmed().isEmpty()) {
    auto* text = line(*pick.instructions, QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-slot-note"));
    // Leaves room for two lines of the note: with a line spacing of 15 the height ends at 30, so a
    // long note can't stretch the row.
    text->setMaximumHeight(QFontMetrics(QorType::font(12)).lineSpacing() * 2);
    subtitle = text;
  }
  QList<QWidget*> trailing;
  const ZrlCaps& caps = board_->caps;
  // Answers are shown to those with line-up or availability rights; other riders see just the
  // name, the role and the note.
  if ((caps.lineupEdit || caps.viewAvailability || caps.zrlLineup) && pick.effective) {
    const StageAvailability a = *pick.effective;
    if (cannotRace(a)) {
      // If the icon font is missing the warning sign is dropped, and the coloured answer text
      // still carries the message.
      if (const std::optional<QFont> font = materialIconFont(18)) {
        auto* icon = new QorStateText;
        icon->setTextFont(*font);
        icon->setText(QString(kWarningIcon));
        icon->setColor(&QorColors::error);
        icon->setWordWrap(false);
        icon->setAccessibleName(QStringLiteral("Not available"));
        trailing << icon;
      }
    }
    const QColor colour = availabilityColor(a);
    trailing << oneLine(zrlAvailabilityLabel(a), QorType::font(13, 600), [colour] { return colour; },
                        QStringLiteral("zrl-slot-answer"));
  }
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("zrl-slot-") + label);
  row->setMinimumHeight(48);
  std::vector<Item> ends;
  for (QWidget* w : trailing) ends.emplace_back(w);
  Row{gap(QorSpace::s12), lead, grow(Column{gap(QorSpace::s2), title, subtitle}.widget()), Item(std::move(ends))}
      .into(row);
  return row;
}

QWidget* ZrlRoundScreen::lineupCard(const ZrlRound& r) {
  QPointer<ZrlRoundScreen> self(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  const ZrlCaps& caps = board_->caps;
  // Any of these rights opens the draft. Without one, the card of an unpublished round is a single
  // sentence.
  const bool sees = caps.lineupEdit || caps.viewAvailability || caps.zrlLineup;
  if (!r.published && !sees) {
    column->addWidget(line(QStringLiteral("The line-up is not published yet"), QorType::font(14), &QorColors::textMuted,
                           QStringLiteral("zrl-lineup-unpublished")));
  } else {
    if (caps.publisher() && r.published) {
      const qint64 starters = r.lineup ? r.lineup->starters.size() : 0;
      const qint64 reserves = r.lineup ? r.lineup->reserves.size() : 0;
      QorStateText* icon = nullptr;
      if (const std::optional<QFont> font = materialIconFont(18)) {
        icon = new QorStateText;
        icon->setTextFont(*font);
        icon->setText(QString(kLockIcon));
        icon->setColor(&legibleSuccess);
        icon->setWordWrap(false);
      }
      auto* text = line(zrlPublishedLine(starters, reserves), QorType::font(14, 700), &QorColors::textPrimary,
                        QStringLiteral("zrl-lineup-published"));
      QWidget* row = ui::Row{ui::gap(QorSpace::s8), icon, ui::grow(text)}.widget();
      auto* rise = new QorMomentRise(row, 0.25, 0.65);
      // applyDirty hides this row while there are unsaved edits, because the shown line-up is then
      // not the published one.
      publishedRow_ = rise;
      column->addWidget(rise);
    }
    // Left empty here; applyDirty fills it at the end of the rebuild and again when the dirty
    // state changes.
    auto* caption = line(QString(), QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-lineup-state"));
    stateCaption_ = caption;
    column->addWidget(caption);
    if (lineupStaff() && started())
      column->addWidget(line(QStringLiteral("Round started — line-up final"), QorType::font(13), &QorColors::textMuted,
                             QStringLiteral("zrl-lineup-final")));
    // The editable board needs the right to edit and a model. Without the model, as after a failed
    // context read, staff get the read-only rows below with a retry.
    if (canEdit() && model_) {
      if (!boardView_) boardView_ = makeBoardView(r);
      boardView_->setEditable(!busy_);
      column->addWidget(boardView_);
      // Parking hid the view explicitly, and adding it to a layout does not undo that.
      boardView_->show();
    } else {
      if (canEdit() && contextError_) {
        auto* error = line(QStringLiteral("The line-up board could not be loaded: ") + teamEventErrorText(contextError_),
                           QorType::font(13), &QorColors::textMuted, QStringLiteral("zrl-lineup-board-error"));
        QPushButton* retry = qorTextButton(QStringLiteral("Retry"), QStringLiteral("zrl-lineup-board-retry"));
        connect(retry, &QPushButton::clicked, this, [self] {
          if (self) self->reload();
        });
        column->addWidget(ui::Row{ui::gap(QorSpace::s8), ui::grow(error), retry}.widget());
      }
      const QList<ZrlPick> starters = r.lineup ? sortedBy(r.lineup->starters, false) : QList<ZrlPick>{};
      const QList<ZrlPick> reserves = r.lineup ? sortedBy(r.lineup->reserves, true) : QList<ZrlPick>{};
      for (const ZrlPick& p : starters)
        column->addWidget(slotRow(p, p.slot ? QString::number(*p.slot) : QStringLiteral("–")));
      // Starters without a slot number get a dash, and a reserve without a rank reads "R–". The
      // heading is left out when there are no reserves.
      if (!reserves.isEmpty()) {
        column->addWidget(line(QStringLiteral("Reserves"), QorType::font(12, 700), &QorColors::textMuted));
        for (const ZrlPick& p : reserves)
          column->addWidget(slotRow(p, QStringLiteral("R") + (p.rank ? QString::number(*p.rank) : QStringLiteral("–"))));
      }
      if (starters.isEmpty() && !canEdit())
        column->addWidget(line(QStringLiteral("Nobody is in the line-up yet."), QorType::font(14), &QorColors::textMuted,
                               QStringLiteral("zrl-lineup-empty")));
    }
  }
  // The text of the last failed action. applyBusy hides the line as soon as the next action clears
  // actionError_.
  if (actionError_) {
    auto* error = line(*actionError_, QorType::font(13), &QorColors::error, QStringLiteral("zrl-round-action-error"));
    actionErrorLine_ = error;
    column->addWidget(error);
  }
  // Once editing has ended, for instance because the round started between two loads, the kept
  // save button would remain parked for good, so it is dropped here.
  if (!canEdit() && saveWrap_) {
    saveWrap_->hide();
    saveWrap_->deleteLater();
    saveWrap_ = nullptr;
    saveButton_ = nullptr;
  }
  if (canEdit()) {
    auto* note = line(QStringLiteral("Unsaved changes"), QorType::font(13, 600), &legibleWarning,
                      QStringLiteral("zrl-lineup-unsaved"));
    unsavedNote_ = note;
    // Made once and reused over rebuilds. A second one would begin again at the current count and
    // lose feedback that is still running.
    if (!saveWrap_) {
      QPushButton* saveButton =
          qorButton(QStringLiteral("Save line-up"), QStringLiteral("zrl-lineup-save"), QorButtonKind::filled);
      connect(saveButton, &QPushButton::clicked, this, [self] {
        if (self) self->save();
      });
      saveButton_ = saveButton;
      saveWrap_ = QorMicro::saved(saveButton, saveCount_, QStringLiteral("Saved"));
      saveWrap_->setObjectName(QStringLiteral("zrl-lineup-saved"));
    }
    saveWrap_->show();
    QPushButton* publishButton = nullptr;
    if (caps.publisher()) {
      publishButton =
          qorButton(QStringLiteral("Publish line-up"), QStringLiteral("zrl-lineup-publish"), QorButtonKind::outlined);
      connect(publishButton, &QPushButton::clicked, this, [self] {
        if (self) self->publish();
      });
      // Staff who may edit but not publish have no publish button; wrapRow and applyDirty both
      // cope with the null.
      publishButton_ = publishButton;
    }
    column->addWidget(note);
    column->addWidget(wrapRow({saveWrap_.data(), publishButton}));
  }
  auto* card = new QorCard(content, QStringLiteral("LINE-UP"));
  card->setObjectName(QStringLiteral("zrl-round-lineup"));
  const qint64 starters = r.lineup ? r.lineup->starters.size() : 0;
  auto* celebration = new QorSmallMoment(
      card, QorSmallMoment::Options{.spec = moment::lineupPublished,
                                    .active = justPublished_ == eventId_ && r.published,
                                    .announce = QStringLiteral("Line-up published. %1 riders.").arg(starters),
                                    .onceKey = moment::lineupPublished.onceKey(eventId_),
                                    .ribbonRadius = 12});
  celebration->setObjectName(QStringLiteral("zrl-lineup-moment"));
  return celebration;
}

QWidget* ZrlRoundScreen::squadSection(const ZrlRound& r) {
  // The section comes from a function that may not be installed; without it, or without the
  // rights, the page simply has no squad part.
  if (!(lineupStaff() || board_->caps.viewAvailability) || !zrlRoundSquadView()) return nullptr;
  const QString teamId = board_->teamId.value_or(QString());
  // Team and squad name the view, with a line break between them so that "ab" + "c" and "a" + "bc"
  // stay different keys. The same key keeps the view, another one replaces it.
  const QString key = teamId + QLatin1Char('\n') + r.squad.value_or(QString());
  if (!squadView_ || key != squadViewKey_) {
    delete squadView_;
    squadView_ = zrlRoundSquadView()(ZrlRoundSquadArgs{eventId_, teamId, r.squad});
    squadViewKey_ = key;
    // The factory may decline. The pointer then stays null, so the next rebuild asks again.
    if (!squadView_) return nullptr;
    QPointer<ZrlRoundScreen> self(this);
    connect(squadView_, &ZrlRoundSquadView::cardChanged, this, [self] {
      // A parked view stays hidden until the page takes it back.
      if (self && self->squadView_ && self->squadView_->parentWidget() != self)
        self->squadView_->setVisible(self->squadView_->hasCard());
    });
  }
  squadView_->setVisible(squadView_->hasCard());
  return squadView_;
}

QWidget* ZrlRoundScreen::resultCard() {
  using namespace ui;
  QPointer<ZrlRoundScreen> self(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  // The failure is tested before the missing result, since result_ is empty in both cases and only
  // one of them means that nothing was noted.
  if (resultError_) {
    // The page's Refresh reads it again.
    column->addWidget(line(QStringLiteral("The result could not be loaded: ") + teamEventErrorText(resultError_),
                           QorType::font(13), &QorColors::textMuted, QStringLiteral("zrl-round-result-error")));
  } else if (!result_) {
    column->addWidget(
        line(QStringLiteral("No result noted yet"), QorType::font(14), &QorColors::textMuted, QStringLiteral("zrl-result-none")));
  } else {
    QFont headingFont = QorType::headingStyle().font;
    headingFont.setWeight(QFont::Bold);
    column->addWidget(line(result_->line(), headingFont, &QorColors::textPrimary, QStringLiteral("zrl-round-result-line")));
    if (result_->enteredByName)
      column->addWidget(line(QStringLiteral("noted by ") + *result_->enteredByName +
                                 (result_->source == u"fetch" ? QStringLiteral(" · from WTRL") : QString()),
                             QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-result-by")));
    // Only WTRL's own https pages leave the app from here.
    if (result_->wtrlResultUrl && isWtrlUrl(*result_->wtrlResultUrl)) {
      QPushButton* open = qorButton(QStringLiteral("WTRL result page"), QStringLiteral("zrl-result-wtrl"),
                                    QorButtonKind::text, QorButtonTone::accent, kOpenIcon, 18);
      // The address is trimmed and turned into a QUrl now, so the click uses exactly what passed
      // the check when the card was built.
      const QUrl url(result_->wtrlResultUrl->trimmed());
      connect(open, &QPushButton::clicked, this, [this, url] { openOutsideLink(this, url, QStringLiteral("the WTRL result page")); });
      column->addWidget(open, 0, Qt::AlignLeft);
    }
  }
  // Noting a result over one that could not be read would overwrite it unseen.
  if (lineupStaff() && !resultError_) {
    // The label follows what is stored; both cases open the same form, which gets the present
    // result to start from.
    QPushButton* note = qorButton(result_ ? QStringLiteral("Change the result") : QStringLiteral("Note the result"),
                                  QStringLiteral("zrl-result-note"), QorButtonKind::outlined);
    note->setEnabled(!busy_);
    busyGated_ << note;
    connect(note, &QPushButton::clicked, this, [self] {
      if (self) self->noteResult();
    });
    column->addWidget(note, 0, Qt::AlignLeft);
  }
  auto* card = new QorCard(content, QStringLiteral("RESULT"));
  card->setObjectName(QStringLiteral("zrl-round-result"));
  return card;
}

QWidget* ZrlRoundScreen::availabilityCard(const ZrlRound& r) {
  using namespace ui;
  const ZrlAvailabilitySummary& summary = *r.availability;
  // An answer missing from the summary counts as 0.
  const auto count = [&](const char* key) { return summary.counts.value(QString::fromLatin1(key), 0); };
  // With 4 yes, 1 maybe and 2 unknown this reads "In 4 · Maybe 1 · Out 0 · No answer 2". Injured
  // and unavailable join in only when above zero.
  QStringList parts{QStringLiteral("In %1").arg(count("yes")), QStringLiteral("Maybe %1").arg(count("maybe")),
                    QStringLiteral("Out %1").arg(count("no"))};
  if (count("injured") > 0) parts << QStringLiteral("Injured %1").arg(count("injured"));
  if (count("unavailable") > 0) parts << QStringLiteral("Unavailable %1").arg(count("unavailable"));
  parts << QStringLiteral("No answer %1").arg(count("unknown"));
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);
  column->addWidget(line(parts.join(QStringLiteral(" · ")), QorType::font(12), &QorColors::textMuted,
                         QStringLiteral("zrl-availability-counts")));
  const auto memberRow = [](const ZrlMember& m) {
    auto* name = oneLine(m.name, QorType::font(14), &QorColors::textPrimary, QStringLiteral("zrl-availability-name"));
    // As in the line-up rows, the name gives way and the answer stays fully readable.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QColor colour = availabilityColor(m.effective);
    auto* answer = oneLine(zrlAvailabilityLabel(m.effective), QorType::font(13, 600), [colour] { return colour; },
                           QStringLiteral("zrl-availability-answer"));
    return Row{gap(QorSpace::s8), grow(name), answer}.widget();
  };
  // Members who still owe an answer come first, since they are the ones to chase.
  const QList<ZrlMember> unanswered = r.unanswered();
  if (!unanswered.isEmpty()) {
    column->addWidget(line(QStringLiteral("Not answered"), QorType::font(12, 700), &QorColors::textSecondary));
    for (const ZrlMember& m : unanswered) column->addWidget(memberRow(m));
  }
  QList<ZrlMember> answered;
  for (const ZrlMember& m : summary.members)
    if (m.effective != StageAvailability::unknown) answered << m;
  if (!answered.isEmpty()) {
    column->addWidget(line(QStringLiteral("Answered"), QorType::font(12, 700), &QorColors::textSecondary));
    for (const ZrlMember& m : answered) column->addWidget(memberRow(m));
  }
  auto* card = new QorCard(content, QStringLiteral("AVAILABILITY"));
  card->setObjectName(QStringLiteral("zrl-round-availability"));
  return card;
}

// ---- actions ----

QCoro::Task<> ZrlRoundScreen::run(QPointer<ZrlRoundScreen> self, Action action, std::optional<QString> done,
                                  Writes writes) {
  // Callers test busy_ too, but a dialog may have been open since their test, as in runPublish.
  // Nothing is sent before this line, because action is a function that starts the request when
  // called.
  if (self->busy_) co_return;
  self->busy_ = true;
  self->actionError_.reset();
  // Locks the present page and hides the old error without a rebuild, so the board keeps its place
  // while the request runs.
  self->applyBusy();
  const Settled<void> outcome = co_await settle(action());
  if (!self) co_return;
  if (!outcome.failure) {
    // Only a write of the line-up makes the shown draft the saved one; any
    // other action reloads around unsaved edits, which stay.
    if (writes != Writes::other) self->savedFingerprint_ = self->model_ ? self->model_->draft().fingerprint() : QString();
    if (writes == Writes::lineup) ++self->saveCount_;
    if (writes == Writes::publish) self->justPublished_ = self->eventId_;
    // Shown before the reload, so the confirmation of a stored change does not wait for the next
    // read.
    if (done) showSnackBar(self->window(), *done);
    // busy_ stays set during the reload, so controls made by its rebuild come up locked and no
    // second action can slip in between.
    co_await self->load();
    if (!self) co_return;
    // The reload rebuilt the page (and may have started the publish moment):
    // only the buttons come back.
    self->busy_ = false;
    self->applyBusy();
  } else {
    // Nothing is reloaded after a failure. The draft and the saved fingerprint are as before, so
    // the edits still count as unsaved and can be sent again.
    self->actionError_ = teamEventErrorText(outcome.failure);
    self->busy_ = false;
    self->rebuild();
  }
  Q_EMIT self->actionSettled();
}

void ZrlRoundScreen::save() {
  if (busy_ || !model_ || !dirty()) return;
  const QString eventId = eventId_;
  // Taken before run locks the board. No edit can come in during the request, so the draft whose
  // fingerprint run stores afterwards is the one that was sent.
  const QJsonArray riders = model_->draft().entriesJson();
  startDetached(run(
      this, [eventId, riders] { return ZrlApi::instance().setLineupV2(eventId, riders); }, std::nullopt,
      Writes::lineup));
}

void ZrlRoundScreen::publish() {
  if (busy_) return;
  startDetached(runPublish(this));
}

QCoro::Task<> ZrlRoundScreen::runPublish(QPointer<ZrlRoundScreen> self) {
  const std::optional<ZrlRound> r = self->round();
  if (!r) co_return;
  // Warnings need the draft. Without a model the checks are skipped and the publish goes straight
  // out.
  if (self->model_) {
    const std::optional<ZrlLeague> league = self->context_ && self->context_->league ? self->context_->league : r->league;
    const QList<LineupWarning> warnings =
        LineupChecks::run(self->model_->draft(), BoardKind::zrl, self->context_ ? self->context_->rule : std::nullopt,
                          r->startersWanted, league);
    // The raw pointer is used before the next suspension only; a reload during the dialog may
    // replace the model.
    LineupBoardModel* model = self->model_.get();
    const QStringList texts = LineupChecks::describe(warnings, [model](const QString& id) {
      const std::optional<LineupRider> rider = model->rider(id);
      return rider ? rider->name : QStringLiteral("Rider");
    });
    // Without warnings there is no dialog. The Discord state is asked for only here because just
    // the dialog's text depends on it.
    if (!texts.isEmpty()) {
      const bool discord = co_await DiscordAvailability::instance().refresh();
      if (!self) co_return;
      const bool sure = co_await confirmWarnings(self, texts, discord);
      if (!self || !sure) co_return;
    }
  }
  const QString eventId = self->eventId_;
  auto publish = [eventId] { return ZrlApi::instance().publishLineup(eventId); };
  co_await run(self, publish, std::nullopt, Writes::publish);
}

void ZrlRoundScreen::tick(bool registered) {
  if (busy_) return;
  const QString eventId = eventId_;
  startDetached(run(
      this, [eventId, registered]() { return ZrlSeasonApi::instance().markRegistered(eventId, registered); },
      registered ? QStringLiteral("Marked as registered on WTRL") : QStringLiteral("WTRL registration unticked"),
      Writes::other));
}

void ZrlRoundScreen::editRound() {
  if (busy_) return;
  startDetached(runEdit(this));
}

QCoro::Task<> ZrlRoundScreen::runEdit(QPointer<ZrlRoundScreen> self) {
  // The form has three outcomes: no value when nothing was saved, an id after a save, and an empty
  // string after a delete.
  const std::optional<QString> saved = co_await showZrlRoundForm(self, self->board_, self->round());
  if (!self || !saved) co_return;
  if (!saved->isEmpty()) {
    co_await self->load();
    co_return;
  }
  // The round was deleted: nothing is left to keep unsaved.
  self->savedFingerprint_ = self->model_ ? self->model_->draft().fingerprint() : QString();
  // Clears the guard before leaving; otherwise it could ask about edits to a round that no longer
  // exists.
  self->applyDirty();
  self->leave();
}

void ZrlRoundScreen::duplicate() {
  if (busy_) return;
  startDetached(runDuplicate(this));
}

QCoro::Task<> ZrlRoundScreen::runDuplicate(QPointer<ZrlRoundScreen> self) {
  const std::optional<ZrlRound> r = self->round();
  if (!r) co_return;
  // The proposal is one week on at the same local time: Tuesday 19:30 becomes the next Tuesday
  // 19:30. Counting days in local time keeps the hour when the clocks change in between.
  const QDateTime proposal = r->startsAt.toLocalTime().addDays(7);
  const QDate today = clock().nowDateTime().toLocalTime().date();
  const std::optional<QDate> day = co_await pickQorDate(self, QStringLiteral("The new round starts on"),
                                                        today.addDays(-30), today.addDays(400), proposal.date());
  if (!self || !day) co_return;
  // Only hour and minute are proposed and taken over, so the new start falls on a full minute.
  const std::optional<QTime> time =
      co_await pickQorTime(self, QString(), QTime(proposal.time().hour(), proposal.time().minute()));
  if (!self || !time) co_return;
  const QDateTime start(*day, QTime(time->hour(), time->minute()));
  // Sets busy_ itself and does not use run: this action needs the new round's id and moves on to
  // its page, where run would reload this one.
  self->busy_ = true;
  self->actionError_.reset();
  self->rebuild();
  const QString eventId = self->eventId_;
  Settled<QString> made = co_await settle(ZrlSeasonApi::instance().duplicateRound(eventId, start));
  if (!self) co_return;
  self->busy_ = false;
  if (made.failure) {
    self->actionError_ = teamEventErrorText(made.failure);
    self->rebuild();
    co_return;
  }
  // Unlocks this page before the new one opens, so it is usable again when the user comes back.
  self->rebuild();
  if (auto* router = routing::Router::of(self))
    startDetached(router->push(QStringLiteral("/zrl/") + routing::RouteLocation::encodePathSegment(made.value.value_or(QString()))));
}

void ZrlRoundScreen::noteResult() {
  if (busy_) return;
  startDetached(runNoteResult(this));
}

QCoro::Task<> ZrlRoundScreen::runNoteResult(QPointer<ZrlRoundScreen> self) {
  const std::optional<ZrlResultFormState::Saved> saved = co_await showZrlResultForm(self, self->eventId_, self->result_);
  if (!self || !saved) co_return;
  // The form returned the stored row, so the card can show it without another request.
  if (saved->result) {
    self->result_ = saved->result;
    self->rebuild();
  } else {
    // Stored, but the row did not read back: read it again.
    co_await self->load();
  }
}

void ZrlRoundScreen::finishOnWtrl() {
  // The sheet works from the stored board, so unsaved edits would be missing from what is carried
  // over to WTRL.
  if (dirty() || !board_ || !round()) return;
  startDetached(runHandoff(this));
}

QCoro::Task<> ZrlRoundScreen::runHandoff(QPointer<ZrlRoundScreen> self) {
  // finishOnWtrl has checked both values. They are copied because a reload may replace board_
  // while the sheet is open.
  const ZrlBoard board = *self->board_;
  const ZrlRound r = *self->round();
  const std::optional<bool> marked = co_await showWtrlHandoffSheet(self, r, board);
  if (self && marked.value_or(false)) co_await self->load();
}

void ZrlRoundScreen::copyLineup() {
  const std::optional<ZrlRound> r = round();
  if (!r || !board_) return;
  // The text comes from the board as loaded, so edits not yet saved are not part of the copy.
  clipboard().setText(zrlLineupText(*r, leagueZoneLabel(board_->timezone)));
  showSnackBar(window(), QStringLiteral("Line-up copied"));
}

void ZrlRoundScreen::leave() { startDetached(runLeave(this)); }

QCoro::Task<> ZrlRoundScreen::runLeave(QPointer<ZrlRoundScreen> self) {
  routing::Router* router = routing::Router::of(self);
  if (!router) co_return;
  // With a page beneath, leaving is a pop. A page opened directly has none, so the guard is asked
  // here and the user then goes to the calendar.
  if (router->canPop()) {
    co_await router->pop();
    co_return;
  }
  const bool may = co_await UnsavedChangesGuard::confirmLeave(QPointer<QWidget>(self.data()));
  if (!self || !may) co_return;
  router->go(QStringLiteral("/calendar"));
}

}  // namespace qor
