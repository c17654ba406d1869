/*
 * Puts every season of the league on hold or lifts that hold, through a dialog that asks for a
 * reason and a card that opens it. The card hands the dialog a callback; once the service has made
 * the change the dialog runs it and closes its layer with true, and the callback reads the league
 * settings again before it tells the card's owner. Lifting has a step in front: a trial run
 * fetches the overdue count, and the confirm button's condition waits for it. The dialog's
 * coroutines hold it by QPointer and test that after a wait, because the widget can be destroyed
 * while a call is under way.
 */
#include "app/features/season_admin/views/season_hold_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/season_admin/services/season_admin_service.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kPauseCircleOutline = 0xe1a2;
constexpr char16_t kPlayCircleOutline = 0xe1c4;

QorStateText* paragraph(const QString& text, const QFont& font, const QString& key = {}) {
  return qorParagraph(text, font, {}, key);
}

// After a change: every listener of the league switches sees the new hold
// before the caller reloads.
QCoro::Task<> reloadSettingsThenTell(std::function<void()> onChanged) {
  co_await LeagueSettingsService::instance().load();
  // The callback is optional in the dialog and may be empty here too; calling an empty
  // std::function would throw.
  if (onChanged) onChanged();
}

}  // namespace

// Keeps "not read yet" apart from "none found": no value gives the checking sentence, zero or less
// the all-clear. The count also picks the grammar: 1 gives "1 stage has ... scores it ... closes
// it", 3 gives "3 stages have ... scores them ... closes them".
QString seasonHoldOverdueText(std::optional<int> overdue) {
  if (!overdue) return QStringLiteral("Checking for stages whose race date has passed\u2026");
  const int n = *overdue;
  if (n <= 0) return QStringLiteral("No stage of a season in play has a passed race date.");
  const QString them = n == 1 ? QStringLiteral("it") : QStringLiteral("them");
  return QString::number(n) + QStringLiteral(" stage") + (n == 1 ? QStringLiteral(" has") : QStringLiteral("s have")) +
         QStringLiteral(" a passed race date: the next stage tick scores ") + them +
         QStringLiteral(" if results are in, and otherwise closes ") + them +
         QStringLiteral(" with no results 72 hours after the race.");
}

// The order matters: the reason field must exist before the confirm button that is built on it,
// and refresh() touches the error line and both buttons, so it runs only after all of them are
// made.
SeasonHoldDialog::SeasonHoldDialog(QorModal& modal, bool pause, SeasonAdminService& service,
                                   std::function<void()> onChanged)
    : modal_(modal), pause_(pause), service_(service), onChanged_(std::move(onChanged)) {
  using namespace ui;
  setObjectName(QStringLiteral("seasons-hold-dialog"));
  // As wide as the text reads well; a narrower window takes it narrower.
  setMinimumWidth(440);
  setMaximumWidth(520);

  auto* title = paragraph(pause_ ? QStringLiteral("Pause every season?") : QStringLiteral("Resume the seasons?"),
                          QorType::headingStyle().font, QStringLiteral("seasons-hold-title"));
  title->setColor(&QorColors::textPrimary);
  auto* text = paragraph(
      pause_ ? QStringLiteral("No season can start, no stage opens its line-up, goes live or is scored, and no Discord "
                              "stage posts are made. Weekday open races still settle. Riders see \"Season paused\". "
                              "Teams, rosters and results stay as they are.")
             : QStringLiteral("Stages open, go live and are scored on their dates again, and a season can start. Check "
                              "the calendar first: move the dates with Restart (shift) if the season was paused for a "
                              "while."),
      QorType::font(14), QStringLiteral("seasons-hold-text"));
  text->setColor(&QorColors::textSecondary);
  // Stays null when pausing, so the layout below and refresh() both test it before use.
  if (!pause_) overdueLine_ = paragraph(QString(), QorType::font(14), QStringLiteral("seasons-hold-overdue"));
  reason_ = new AdminReasonField(/*focusAtOnce=*/true);
  errorLine_ = paragraph(QString(), QorType::captionStyle().font, QStringLiteral("seasons-hold-error"));
  errorLine_->setColor(&QorColors::error);
  errorLine_->hide();

  cancel_ = qorButton(QStringLiteral("Cancel"), QStringLiteral("seasons-hold-cancel"), QorButtonKind::text);
  cancel_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // The click goes through a guarded pointer and not through modal_, which is a plain reference
  // and cannot tell whether the layer still exists.
  QPointer<QorModal> layer(&modal_);
  connect(cancel_, &QPushButton::clicked, this, [layer] {
    if (layer) layer->close(QVariant(false));
  });
  QPointer<SeasonHoldDialog> self(this);
  // The last function decides whether the button may be used: not while a change runs, and for
  // lifting only once the count is in. It asks whether a count is present, not how large it is, so
  // 0 overdue stages allow lifting as well as 5 do.
  confirm_ = new AdminReasonButton(
      reason_, pause_ ? QStringLiteral("Pause seasons") : QStringLiteral("Resume seasons"),
      [self] { startDetached(confirm(self)); },
      pause_ ? std::optional<QorButtonTone>(QorButtonTone::warning) : std::nullopt,
      [self] { return self && !self->busy_ && (self->pause_ || self->overdue_.has_value()); });

  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         title,
         text,
         when(overdueLine_ != nullptr, Item(overdueLine_)),
         reason_,
         errorLine_,
         Space{QorSpace::s4},
         new QorDialogActions({cancel_, confirm_})}
      .into(this);
  // Puts the first state on screen; for lifting that is the checking sentence, which stands until
  // preview() brings the count.
  refresh();
  if (!pause_) startDetached(preview(self));
}

SeasonHoldDialog::~SeasonHoldDialog() = default;

// Brings the widgets in line with overdue_, error_ and busy_. Nothing watches those fields, so
// code that changes one of them has to call this afterwards.
void SeasonHoldDialog::refresh() {
  if (overdueLine_) {
    overdueLine_->setText(seasonHoldOverdueText(overdue_));
    // An unread count is taken as 0 here, so the line turns bold and takes the warning colour from
    // 1 stage on, and stays plain while checking.
    const bool warn = overdue_.value_or(0) >= 1;
    overdueLine_->setTextFont(QorType::font(14, warn ? 700 : 400));
    if (warn)
      overdueLine_->setColor([] { return QorColors::legible(QorColors::warning()); });
    else
      overdueLine_->setColor(&QorColors::textSecondary);
  }
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  cancel_->setEnabled(!busy_);
  // The button's condition reads busy_ and overdue_, which this dialog changes, so the button is
  // refreshed along with the rest.
  confirm_->refresh();
}

// Uses the same service call as confirm(), but as a trial run with a fixed reason, since the admin
// has not typed one yet.
QCoro::Task<> SeasonHoldDialog::preview(QPointer<SeasonHoldDialog> self) {
  if (!self || self->pause_) co_return;
  SeasonAdminService& service = self->service_;
  try {
    const SeasonHoldResult result = co_await service.setSeasonsOnHold(false, QStringLiteral("preview"), true);
    if (!self) co_return;
    // This value is what unlocks the confirm button, through the refresh() at the end.
    self->overdue_ = result.overdueStages;
  } catch (const std::exception& e) {
    if (!self) co_return;
    // overdue_ stays empty after a failure, so the button's condition stays false and lifting is
    // not offered without a count.
    self->error_ = friendlyErrorText(e);
  }
  self->refresh();
}

QCoro::Task<> SeasonHoldDialog::confirm(QPointer<SeasonHoldDialog> self) {
  // A second click while the first change is still waiting ends here, so one dialog sends one
  // change at a time.
  if (!self || self->busy_) co_return;
  // The hold is league-wide: the dialog stays until the backend has answered.
  WriteInFlight write(self, &self->busy_, {self->cancel_, self->confirm_});
  // Clears the message of an earlier attempt, so an old failure does not stand beside the new try.
  self->error_.reset();
  self->refresh();
  SeasonAdminService& service = self->service_;
  // What the call and the steps after it need is copied out before the wait, since the dialog may
  // be gone when the answer comes.
  const bool on = self->pause_;
  const QString reason = self->reason_->text();
  // Kept outside the dialog: the change is told even when the layer has gone.
  std::function<void()> changed = self->onChanged_;
  QPointer<QorModal> layer(&self->modal_);
  try {
    co_await service.setSeasonsOnHold(on, reason);
    write.succeeded();
    // The dialog's own copy is emptied and the local one makes the call below, which keeps it to a
    // single run.
    if (self) self->onChanged_ = {};
    if (changed) changed();
    // A layer that is already on its way out keeps the answer it is closing with.
    if (layer && !layer->isClosing()) layer->close(QVariant(true));
    co_return;
  } catch (const std::exception& e) {
    if (!self) co_return;
    self->error_ = friendlyErrorText(e);
  }
  // Only a failure gets here. The write ends before refresh(), which reads busy_ to decide whether
  // the buttons can be used again.
  write.end();
  self->refresh();
}

QCoro::Task<bool> showSeasonHoldDialog(QWidget* context, bool pause, std::function<void()> onChanged) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [pause, onChanged](QorModal& modal) -> QWidget* {
    return new SeasonHoldDialog(modal, pause, SeasonAdminService::instance(), onChanged);
  };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  const auto answer = co_await std::move(shown);
  // A dialog dismissed without an answer gives no value, which counts as "not changed".
  co_return answer.value_or(false);
}

// Works from three states: unknown, paused and running. The texts test for unknown first, because
// `paused` is false for it too; the icon and its colour are then those of a running league.
SeasonHoldCard::SeasonHoldCard(std::optional<bool> onHold, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), onHold_(onHold), onChanged_(std::move(onChanged)) {
  using namespace ui;
  setObjectName(QStringLiteral("seasons-hold-card"));
  // As tall as its content: the tab's column gives it no more.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  const bool paused = onHold_.value_or(false);
  const QString titleText = !onHold_ ? QStringLiteral("Seasons hold: unknown")
                            : paused ? QStringLiteral("Seasons are paused")
                                     : QStringLiteral("Seasons are running");
  const QString bodyText = !onHold_ ? QStringLiteral("The hold could not be read. Pull to refresh or try again later.")
                           : paused
                               ? QStringLiteral(
                                     "No season can start, stages do not move on and nothing is scored. Riders see "
                                     "\"Season paused\".")
                               : QStringLiteral("Stages open, go live and are scored on their dates.");
  auto* icon = new QorIconGlyph(paused ? kPauseCircleOutline : kPlayCircleOutline, 28,
                                paused ? QorColors::legible(QorColors::warning()) : QorColors::textMuted());
  icon->setObjectName(QStringLiteral("seasons-hold-icon"));
  auto* title = paragraph(titleText, QorType::font(16, 700), QStringLiteral("seasons-hold-state"));
  title->setColor(&QorColors::textPrimary);
  auto* body = paragraph(bodyText, QorType::font(13), QStringLiteral("seasons-hold-text"));
  body->setColor(&QorColors::textSecondary);
  QPushButton* button = nullptr;
  // With an unknown hold there is no telling which way to switch, so the button stays null and the
  // layout leaves it out.
  if (onHold_) {
    button = qorButton(paused ? QStringLiteral("Resume seasons\u2026") : QStringLiteral("Pause seasons\u2026"),
                       QStringLiteral("seasons-hold-toggle"), QorButtonKind::outlined,
                       paused ? QorButtonTone::accent : QorButtonTone::warning);
    button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    // The button asks for the opposite of what the card shows: a paused league gives pause =
    // false, which opens the lifting dialog.
    const bool pause = !paused;
    connect(button, &QPushButton::clicked, this, [this, pause] { startDetached(toggle(pause)); });
  }
  auto* content = new QWidget;
  Row{gap(QorSpace::s12), align(Item(icon), Qt::AlignTop),
      grow(Column{gap(QorSpace::s4), title, body, when(button != nullptr, Space{QorSpace::s8}),
                  when(button != nullptr, align(Item(button), Qt::AlignLeft)), Stretch{}})}
      .into(content);
  auto* card = new QorCard(content);
  card->setObjectName(QStringLiteral("seasons-hold-card-frame"));
  Column{gap(0), card}.into(this);
}

QCoro::Task<> SeasonHoldCard::toggle(bool pause) {
  // Copied out of the card so that the function below captures no `this` and still works when a
  // reload has replaced the card.
  const std::function<void()> onChanged = onChanged_;
  // Run by the dialog once the backend changed the hold: the settings are
  // read again, then the caller reloads, whatever became of the dialog.
  std::function<void()> afterChange = [onChanged] { startDetached(reloadSettingsThenTell(onChanged)); };
  auto shown = showSeasonHoldDialog(this, pause, std::move(afterChange));
  // The dialog's yes or no is not needed, since afterChange already covers a change; nothing of
  // the card is touched after the wait.
  co_await std::move(shown);
}

}  // namespace qor
