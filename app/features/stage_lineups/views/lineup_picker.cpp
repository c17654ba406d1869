/*
 * Edits one line-up as a working draft that the picker shares with its board model, and sends it
 * to the backend as a draft, a submission or a withdrawal. Every board edit calls back into
 * sync(), which derives counts, texts and button states from the draft, saved_, busy_ and error_.
 * Unsaved changes are found by comparing fingerprints. Saving and withdrawing run as static
 * coroutines that hold the picker through a QPointer, because it may be destroyed while a dialog
 * or request is pending. The board itself is not updated after a success: onReload_ asks the owner
 * for fresh data.
 */
#include "app/features/stage_lineups/views/lineup_picker.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/lineups/lineup_rule_texts.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/stage_lineups/views/lineup_chips.h"
#include "app/features/stage_lineups/views/lineup_texts.h"
#include "app/features/stage_lineups/views/override_dialog.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

// The locale is fixed to English so that day and month names match the English sentences around
// them, whatever the system language is; the time itself is shown in the user's time zone.
QString timeText(const QDateTime& t) {
  return QLocale(QLocale::English).toString(t.toLocalTime(), QStringLiteral("ddd d MMM HH:mm"));
}

QCoro::Task<bool> confirmDialog(QPointer<QWidget> context, QStringList texts) {
  QStringList lines;
  for (const QString& t : texts) lines << QStringLiteral("• ") + t;
  ConfirmDialogTexts question{.dialogKey = QStringLiteral("picker-submit-confirm"),
                              .heading = QStringLiteral("Submit with these warnings?"),
                              .text = lines.join(QLatin1Char('\n')),
                              .yes = QStringLiteral("Submit anyway"),
                              .yesKey = QStringLiteral("picker-submit-anyway"),
                              .no = QStringLiteral("Back"),
                              .noKey = QStringLiteral("picker-submit-back")};
  // A long list of warnings scrolls under its heading, the buttons in view.
  ConfirmDialogOptions options{.scrollingText = true};
  co_return co_await confirmInDialog(context, std::move(question), std::move(options));
}

}  // namespace

// Whole minutes, rounded down, with at most two units shown. 183,900 seconds are 3065 minutes: 2
// days, then 51 h % 24 = 3 hours, so "in 2 d 3 h"; the remaining 5 minutes are dropped.
QString countdownLabel(const QDateTime& target, const QDateTime& now) {
  const qint64 minutes = now.secsTo(target) / 60;
  // Also catches a target in the past, where secsTo() is negative, so the branches below work on
  // positive numbers.
  if (minutes < 1) return QStringLiteral("now");
  const qint64 days = minutes / (24 * 60), hours = (minutes / 60) % 24, mins = minutes % 60;
  // A zero second unit is left out: 1445 minutes give "in 1 d", and in the next branch 120 minutes
  // give "in 2 h" where 125 give "in 2 h 5 min".
  if (days > 0)
    return QStringLiteral("in ") + QString::number(days) + QStringLiteral(" d") +
           (hours ? QStringLiteral(" ") + QString::number(hours) + QStringLiteral(" h") : QString());
  if (minutes >= 60)
    return QStringLiteral("in ") + QString::number(minutes / 60) + QStringLiteral(" h") +
           (mins ? QStringLiteral(" ") + QString::number(mins) + QStringLiteral(" min") : QString());
  return QStringLiteral("in ") + QString::number(minutes) + QStringLiteral(" min");
}

// Members initialise in the order the header declares them: board_ has to come before draft_, and
// draft_ before model_ and saved_. The initialisers read board_, since the parameter has been
// moved from. Taking saved_ from the fresh draft makes a new picker start without unsaved changes.
// api_ is kept as a reference, so the API object must outlive the picker and its running requests.
LineupPicker::LineupPicker(LineupBoard board, QHash<QString, RaceRole> defaultRoles, QString stageLabel,
                           StageLineupApi& api, std::function<void()> onReload, QWidget* parent)
    : QWidget(parent),
      board_(std::move(board)),
      stageLabel_(std::move(stageLabel)),
      api_(api),
      onReload_(std::move(onReload)),
      draft_(std::make_shared<LineupDraft>(LineupDraft::fromBoard(board_))),
      model_(std::make_unique<LineupBoardModel>(draft_, board_.riders, std::move(defaultRoles))),
      saved_(draft_->fingerprint()) {
  setObjectName(QStringLiteral("lineup-picker"));
  confirm_ = [this](QStringList texts) { return confirmDialog(this, texts); };
  askOverride_ = [this](LineupRider rider, std::optional<QString> initial) {
    return showOverrideDialog(this, rider, initial);
  };
  // build() has to come first: sync() dereferences the chips, labels and guard that it creates.
  build();
  sync();
}

// The answer depends on the clock, so it can change while the picker is open. With board_
// unchanged, passing time can only turn it from true to false; sync() relies on that, because the
// buttons exist only if this was true in build().
bool LineupPicker::editable() const {
  // A locked line-up, or one whose deadline has passed without the league
  // re-opening it, is shown as it stands: no "+", no moves, nothing to save.
  if (board_.lineup.state == LineupState::locked) return false;
  const QDateTime now = clock().nowDateTime();
  // With a deadline of 18:00 and a re-opening until 20:00, the line-up is editable at 19:00 and
  // read-only again from 20:00 sharp; without the re-opening it closes at 18:00 sharp.
  const bool reopened = board_.lineup.unlockedUntil && *board_.lineup.unlockedUntil > now;
  if (board_.deadline && *board_.deadline <= now && !reopened) return false;
  return board_.canEdit && !board_.closed && board_.races;
}

// Compares content instead of keeping a flag, so edits have nothing to mark and a save only has to
// replace saved_.
bool LineupPicker::dirty() const {
  return draft_->fingerprint() != saved_;
}

// The roles are fixed when a model is built, so a new model is made over the same shared draft,
// and the held rider is carried across by id.
void LineupPicker::setDefaultRoles(QHash<QString, RaceRole> roles) {
  const std::optional<QString> held = model_->heldId();
  auto next = std::make_unique<LineupBoardModel>(draft_, board_.riders, std::move(roles));
  next->setHeldId(held);
  // The view uses the model through a raw pointer. It must be switched before the assignment below
  // destroys the old model, or it would be left pointing at freed memory.
  if (boardView_) boardView_->setModel(next.get());
  model_ = std::move(next);
}

void LineupPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()).adjusted(1, 1, -1, -1), qorCardDecoration());
}

// Runs once. What is created depends on the board at this moment: a read-only picker gets no
// buttons, and submit_ stays null for staff who cannot submit. Counts, deadline and error start
// empty and are filled by sync().
void LineupPicker::build() {
  using namespace ui;
  auto* title = lineupText(QStringLiteral("LINE-UP · ") + stageLabel_.toUpper(), QorType::font(12, 700),
                           &QorColors::textSecondary, {}, false);
  starters_ = new CountChip(QStringLiteral("Starters"), 0, 0);
  starters_->setObjectName(QStringLiteral("picker-starters-count"));
  reserves_ = new CountChip(QStringLiteral("Reserves"), 0, 0);
  reserves_->setObjectName(QStringLiteral("picker-reserves-count"));
  deadline_ = lineupText({}, QorType::font(13), &QorColors::textSecondary, QStringLiteral("picker-deadline"));
  std::vector<Item> items{Item(Row{gap(QorSpace::s8), title, Stretch{}, new LineupStateChip(board_.lineup)}),
                          Item(Row{gap(QorSpace::s8), starters_, reserves_, Stretch{}}), Item(deadline_)};
  if (const std::optional<QString> rule = lockedRuleText(board_.lineup, board_.canViewAvailability))
    items.push_back(
        Item(lineupText(*rule, QorType::font(13), &QorColors::textSecondary, QStringLiteral("picker-lock-rule"))));
  if (board_.onHold && editable())
    items.push_back(
        Item(lineupText(QStringLiteral("Dizuro is on hold: you can prepare the line-up, but the deadline may move."),
                        QorType::font(12), &QorColors::textSecondary)));
  // These picks are named so that staff know who will be missing; the ending differs because only
  // an editable line-up can still be saved without them.
  if (!board_.offRoster.isEmpty()) {
    QStringList names;
    for (const OffRosterPick& p : board_.offRoster) names << p.name;
    items.push_back(Item(lineupText(
        QStringLiteral("No longer on the racing roster: ") + names.join(QStringLiteral(", ")) + QStringLiteral(" — ") +
            (editable() ? QStringLiteral("save the line-up again without them.")
                        : QStringLiteral("they stay in the locked line-up.")),
        QorType::font(13), [] { return QorColors::legible(QorColors::warning()); },
        QStringLiteral("picker-off-roster"))));
  }
  LineupBoardView::Options options;
  options.kind = BoardKind::stage;
  options.editable = editable();
  options.rolesEditable = board_.canSetRoles;
  // The board view changes the shared draft through the model, and this callback is how the picker
  // learns of it and refreshes counts and buttons.
  options.onChanged = [this] { sync(); };
  options.needsOverride = [this](LineupRider rider) { return needsOverride(rider); };
  boardView_ = new LineupBoardView(model_.get(), options);
  items.push_back(Item(boardView_.data()));
  error_line_ = lineupText({}, QorType::font(13), &QorColors::error, QStringLiteral("picker-error"));
  items.push_back(Item(error_line_));
  if (editable()) {
    dirtyMark_ = lineupText(
        QStringLiteral("Unsaved changes"), QorType::font(12), [] { return QorColors::legible(QorColors::warning()); },
        QStringLiteral("picker-dirty"), false);
    withdraw_ = new QPushButton(QStringLiteral("Withdraw submission"));
    withdraw_->setObjectName(QStringLiteral("picker-withdraw"));
    qorSetButtonKind(withdraw_, QorButtonKind::text);
    save_ = new QPushButton(QStringLiteral("Save draft"));
    save_->setObjectName(QStringLiteral("picker-save"));
    qorSetButtonKind(save_, QorButtonKind::outlined);
    connect(withdraw_, &QPushButton::clicked, this, [this] { startDetached(withdraw()); });
    connect(save_, &QPushButton::clicked, this, [this] { startDetached(save(false)); });
    std::vector<Item> buttons{Item(dirtyMark_), Item(Stretch{}), Item(withdraw_),
                              Item(QorMicro::saved(save_, savedTicks_, QStringLiteral("Saved")))};
    if (board_.canSubmit) {
      submit_ = new QPushButton;
      submit_->setObjectName(QStringLiteral("picker-submit"));
      qorSetButtonKind(submit_, QorButtonKind::filled);
      setMaterialButtonIcon(submit_, 0xe163, 18, QorColors::onPrimary());
      connect(submit_, &QPushButton::clicked, this, [this] { startDetached(save(true)); });
      buttons.push_back(Item(submit_));
    }
    items.push_back(Item(Row{gap(QorSpace::s8), std::move(buttons)}));
  }
  auto* content = Column{padding(QorSpace::s16), gap(QorSpace::s12), std::move(items)}.widget();
  guard_ = new UnsavedChangesGuard(content);
  Column{guard_}.into(this);
}

// The one place that turns state into widgets: call it after changing the draft, busy_ or error_.
// The first half also serves read-only pickers, and the early return keeps them away from buttons
// that were never created.
void LineupPicker::sync() {
  const LineupDraft& d = *draft_;
  starters_->set(d.starters.size(), d.starterPlaces);
  reserves_->set(d.reserves.size(), d.reservePlaces);
  deadline_->setText(deadlineText(board_, clock().nowDateTime()));
  error_line_->setText(error_.value_or(QString()));
  error_line_->setVisible(error_.has_value());
  // While a save runs the board takes no edits (they would be marked saved and
  // then wiped by the reload that follows it); it keeps its editable look.
  if (boardView_) boardView_->setBusy(busy_);
  const bool isDirty = dirty();
  // A draft that can no longer be saved, for example because the deadline passed while it was
  // open, does not count as unsaved work for the guard.
  guard_->setDirty(editable() && isDirty);
  if (!editable()) return;
  const bool submitted = board_.lineup.state == LineupState::submitted;
  dirtyMark_->setVisible(isDirty);
  // Withdrawing is offered only while the draft matches what was submitted; with unsaved edits the
  // button gives way to "Submit changes".
  withdraw_->setVisible(submitted && board_.canSubmit && !isDirty);
  withdraw_->setEnabled(!busy_);
  save_->setEnabled(!busy_ && isDirty);
  if (submit_) {
    submit_->setText(submitted ? QStringLiteral("Submit changes") : QStringLiteral("Submit line-up"));
    // Submitting needs at least one starter. A clean draft that was never submitted can still be
    // sent, but an already submitted one must have changes first.
    submit_->setEnabled(!busy_ && !d.starters.isEmpty() && !(submitted && !isDirty));
  }
}

// The order of the checks matters: locked wins over closed, closed over a missing deadline, and
// only after that check may the deadline be dereferenced. The time is passed in, so the countdown
// and the re-opened test use the same instant.
QString LineupPicker::deadlineText(const LineupBoard& board, const QDateTime& now) {
  const LineupSummary& s = board.lineup;
  if (s.state == LineupState::locked) {
    const std::optional<QDateTime> at = s.lockedAt ? s.lockedAt : board.deadline;
    return QStringLiteral("Locked") + (at ? QStringLiteral(" ") + timeText(*at) : QString()) +
           QStringLiteral(" — the startlist is public now.");
  }
  if (board.closed) return QStringLiteral("Closed: ") + *board.closed + QStringLiteral(".");
  if (!board.deadline) return QStringLiteral("No line-up deadline yet.");
  if (s.unlockedUntil && *s.unlockedUntil > now)
    return QStringLiteral("Re-opened by the league until ") + timeText(*s.unlockedUntil) + QStringLiteral(" (") +
           countdownLabel(*s.unlockedUntil, now) + QStringLiteral(").");
  const QString closes = QStringLiteral("Closes ") + timeText(*board.deadline) + QStringLiteral(" (") +
                         countdownLabel(*board.deadline, now) + QStringLiteral("). ");
  if (s.state == LineupState::submitted)
    return closes + QStringLiteral("Submitted — you can still change it until then.");
  // Counts what the backend's summary holds, not the draft on screen, so unsaved picks do not
  // change this sentence.
  const bool saved = s.starters + s.reserves > 0;
  return closes + (saved ? QStringLiteral("Not submitted yet") : QStringLiteral("Nothing saved yet")) +
         QStringLiteral(": ") + unsubmittedRule(board.autoLineup, saved) + QStringLiteral(".");
}

// Returns the reason to store with the pick, or nothing to leave the rider out. Staff who may
// submit are asked, with an earlier reason filled in; others get a message and no question.
QCoro::Task<std::optional<QString>> LineupPicker::needsOverride(LineupRider rider) {
  if (board_.canSubmit) return askOverride_(rider, rider.overrideReason);
  showSnackBar(this, rider.name + QStringLiteral(" is ") + boardAvailabilityLabel(rider.effective()).toLower() +
                         QStringLiteral(": only staff who can submit the line-up can pick them anyway."));
  // This function is not a coroutine itself, so a small one is called on the spot to supply a
  // finished empty answer. It captures nothing and so does not depend on the temporary lambda
  // staying alive.
  return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
}

QCoro::Task<bool> LineupPicker::confirmWarnings(QStringList texts) {
  return confirm_(std::move(texts));
}

QCoro::Task<> LineupPicker::save(bool thenSubmit) {
  return run(this, thenSubmit);
}

QCoro::Task<> LineupPicker::withdraw() {
  return runWithdraw(this);
}

// Saves the draft if needed, then submits it if asked. After each co_await, self has to be tested
// before it is used again, as the picker may be gone by then.
QCoro::Task<> LineupPicker::run(QPointer<LineupPicker> self, bool thenSubmit) {
  if (!self || self->busy_) co_return;
  // A missing reason stops a plain draft save as well as a submission, before any request is sent.
  const QList<LineupPick> missing = self->draft_->missingOverrides();
  if (!missing.isEmpty()) {
    QStringList names;
    for (const LineupPick& p : missing) names << p.rider.name;
    self->error_ = QStringLiteral("Give a reason for ") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(" (said no / injured / unavailable).");
    self->sync();
    co_return;
  }
  if (thenSubmit) {
    // Warnings are checked for a submission only and can be overruled; a draft is saved without a
    // question.
    const QList<LineupWarning> warnings = LineupChecks::run(*self->draft_, BoardKind::stage);
    LineupBoardModel* model = self->model_.get();
    const QStringList texts = LineupChecks::describe(warnings, [model](const QString& id) {
      const std::optional<LineupRider> r = model->rider(id);
      return r ? r->name : QStringLiteral("Rider");
    });
    if (!texts.isEmpty()) {
      const bool go = co_await self->confirmWarnings(texts);
      if (!self || !go) co_return;
    }
  }
  self->busy_ = true;
  self->error_.reset();
  self->sync();
  // Copied out of the picker because the requests below may outlast it.
  const QString stageId = self->board_.stageId, teamId = self->board_.teamId;
  StageLineupApi& api = self->api_;
  std::optional<QString> savedPrint;
  std::exception_ptr failure;
  // An unchanged draft is not sent again: submitting a clean, saved one goes straight to submit().
  // With no line-up on the backend yet, it is saved even if unchanged, so that a submission has
  // something to refer to.
  if (self->dirty() || self->board_.lineup.state == LineupState::none) {
    // Taken before the request, so it describes exactly the entries that were sent.
    const QString print = self->draft_->fingerprint();
    const QJsonArray entries = self->draft_->entriesJson();
    const bool override = self->draft_->hasOverrides();
    failure = (co_await settle(api.save(stageId, teamId, entries, override))).failure;
    if (!failure) savedPrint = print;
  }
  if (!failure && thenSubmit && self) failure = (co_await settle(api.submit(stageId, teamId))).failure;
  if (!self) co_return;
  self->busy_ = false;
  if (failure) {
    // The save succeeded and the submission failed. Moving saved_ forward clears the unsaved mark,
    // and the message tells staff that their picks were kept.
    if (savedPrint) {
      self->saved_ = *savedPrint;
      self->error_ =
          QStringLiteral("The draft was saved, but the line-up was not submitted: ") + friendlyErrorText(failure);
    } else {
      self->error_ = friendlyErrorText(failure);
    }
    log("LineupPicker", QStringLiteral("save failed: ") + friendlyErrorText(failure));
    self->sync();
    co_return;
  }
  // The draft still equals what was sent, because the board took no edits while busy_ was set.
  self->saved_ = self->draft_->fingerprint();
  if (thenSubmit) {
    QorMomentLine::show(self, moment::lineupPublished, QStringLiteral("Line-up submitted."));
  } else {
    ++self->savedTicks_;
    if (auto* saved = self->findChild<QorSaved*>()) saved->setCounter(self->savedTicks_);
  }
  self->sync();
  // Kept as the last step, so nothing here touches the picker after the owner has reacted to the
  // reload.
  if (self->onReload_) self->onReload_();
}

// Follows the same busy, request and recheck pattern as run(), but leaves the draft and saved_
// alone. The state shown stays "submitted" until the reload brings a new board.
QCoro::Task<> LineupPicker::runWithdraw(QPointer<LineupPicker> self) {
  if (!self || self->busy_) co_return;
  self->busy_ = true;
  self->error_.reset();
  self->sync();
  const QString stageId = self->board_.stageId, teamId = self->board_.teamId;
  StageLineupApi& api = self->api_;
  std::exception_ptr failure = (co_await settle(api.unsubmit(stageId, teamId))).failure;
  if (!self) co_return;
  self->busy_ = false;
  if (failure) {
    self->error_ = friendlyErrorText(failure);
    self->sync();
    co_return;
  }
  showSnackBar(self, QStringLiteral("Submission withdrawn: the line-up is a draft again."));
  self->sync();
  if (self->onReload_) self->onReload_();
}

}  // namespace qor
