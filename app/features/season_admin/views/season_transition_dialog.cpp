/*
 * Tells an admin what a season status change will do, asks for confirmation and runs it.
 * seasonTransitionEffects chooses the texts from the current and the target status; the dialog
 * lays them out and, when forcing, adds the unfinished stages and a reason field. Confirming
 * starts run, which holds the dialog, awaits the caller's Run and then either closes the layer
 * with the answer or shows the error and lets the admin try again. show opens the dialog and
 * passes that answer back to its caller. transitionResultSummary turns such an answer into one
 * line of text. The change itself is made by the Run the caller supplies.
 */
#include "app/features/season_admin/views/season_transition_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace qor {

namespace {

// Shared on purpose: seasonTransitionEffects adds this line and bullet recognises it by comparing
// the text. Writing the sentence out separately in either place could lose its error colour.
const QString kCannotBeUndone = QStringLiteral("This cannot be undone.");

// Takes a copy because replace edits in place: "transfer_window" becomes "transfer window", and
// the caller's text stays as it was.
QString spaced(QString status) {
  return status.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QorStateText* paragraph(const QString& text, const QFont& font, std::function<QColor()> color,
                        const QString& key = {}) {
  return qorParagraph(text, font, std::move(color), key);
}

QorStateText* heading(const QString& text) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  return paragraph(text, font, &QorColors::textMuted);
}

QWidget* bullet(const QString& line) {
  using namespace ui;
  const bool alarm = line == kCannotBeUndone;
  // The dot is given a colour worked out now, while the text below is given a function that yields
  // the colour.
  auto* dot = new QorDot(alarm ? QorColors::error() : QorColors::textMuted(), 6, 6);
  auto* text = paragraph(
      line, QorType::font(14),
      alarm ? std::function<QColor()>(&QorColors::error) : std::function<QColor()>(&QorColors::textSecondary));
  auto* row = new QWidget;
  // The dot sits on the first line of its text.
  Row{gap(QorSpace::s8), align(Column{padding(0, 7, 0, 0), dot}, Qt::AlignTop), grow(text)}.into(row);
  return row;
}

// The warning-tinted box around the stages a forced completion leaves unraced.
class WarningBox : public QWidget {
 public:
  WarningBox() { setAttribute(Qt::WA_StyledBackground, false); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colours are read at each paint, so a repaint after a theme change picks up the new
    // warning tone.
    QColor fill = QorColors::warning();
    fill.setAlphaF(0.12);
    QColor border = QorColors::warning();
    border.setAlphaF(0.40);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // A 1 px pen is centred on its path, so half of it would fall outside the widget. Moved in by
    // 0.5, the border of a 100 px wide box runs from 0.5 to 99.5 and covers whole pixels from 0 to
    // 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

}  // namespace

// Mostly decided by `target`; `current` matters only for the targets "active" and "paused". The
// order of the branches counts: the two special ways into "active" are tested before the general
// one, which would otherwise catch them.
SeasonTransitionEffects seasonTransitionEffects(const QString& current, const QString& name, const QString& target) {
  SeasonTransitionEffects e;
  const QString announce = QStringLiteral("One post in #league-announcements.");
  const QString nobody = QStringLiteral("Nobody is notified.");
  if (target == u"pre_season") {
    e.title = QStringLiteral("Open pre-season for %1?").arg(name);
    e.confirmLabel = QStringLiteral("Open pre-season");
    e.effectLines = {QStringLiteral("The season must be ready: divisions, Set up season, every placed team enrolled, "
                                    "and a published calendar where every stage is ready (the season builder's "
                                    "readiness panel)."),
                     QStringLiteral("The season becomes \"pre-season\". Line-ups, results and standings start only "
                                    "when you activate it.")};
    e.ridersNote = announce + QStringLiteral(
                                  " Within about 10 minutes the riders of the teams that race each "
                                  "published stage get one Mail per stage (no Discord DM, no push).");
  } else if (target == u"active" && current == u"paused") {
    // Resuming has its own text and makes no announcement, unlike the other two ways into
    // "active".
    e.title = QStringLiteral("Resume %1?").arg(name);
    e.confirmLabel = QStringLiteral("Resume");
    e.effectLines = {QStringLiteral("The stage clock runs again (every 10 minutes): line-ups open 48 h before each "
                                    "deadline, stages go live on race day and results are scored."),
                     QStringLiteral("Team points are recomputed from the standings.")};
    e.ridersNote = QStringLiteral(
        "Race Mail and Discord stage posts (reminders, race-day threads) start again as each "
        "stage comes up.");
  } else if (target == u"active" && current == u"transfer_window") {
    e.title = QStringLiteral("Close the transfer window of %1?").arg(name);
    e.confirmLabel = QStringLiteral("Close the window");
    e.effectLines = {QStringLiteral("New transfer offers wait for the next window. The stage clock keeps running.")};
    e.ridersNote = announce + QStringLiteral(
                                  " Every rider who can receive Mail gets one Mail: \"The transfer window "
                                  "has closed\".");
  } else if (target == u"active") {
    // Reached from every current status except "paused" and "transfer_window", which were handled
    // above.
    e.title = QStringLiteral("Start %1?").arg(name);
    e.confirmLabel = QStringLiteral("Start the season");
    // The readiness line comes first and only from registration, so that start lists three
    // effects, while a start from "pre_season" lists two.
    if (current == u"registration")
      e.effectLines << QStringLiteral(
          "The season must be ready (the same checks as opening pre-season); only one "
          "season can be in play.");
    e.effectLines << QStringLiteral(
                         "The season is in play: the stage clock runs every 10 minutes \u2014 line-ups "
                         "open 48 h before each deadline, stages go live on race day, results are scored "
                         "and the standings update.")
                  << QStringLiteral("Team points are recomputed for the season.");
    e.ridersNote = announce + QStringLiteral(
                                  " Then riders of the teams in each stage's divisions get the race Mail "
                                  "and Discord posts as each stage comes up (line-up open, reminder, "
                                  "race-day thread, results).");
  } else if (target == u"transfer_window") {
    e.title = QStringLiteral("Open the transfer window of %1?").arg(name);
    e.confirmLabel = QStringLiteral("Open the window");
    e.effectLines = {QStringLiteral("Clubs can make transfer offers. The stage clock keeps running.")};
    e.ridersNote = announce + QStringLiteral(
                                  " Every rider who can receive Mail gets one Mail: \"The transfer window "
                                  "is open\".");
  } else if (target == u"paused") {
    e.title = QStringLiteral("Pause %1?").arg(name);
    e.confirmLabel = QStringLiteral("Pause");
    e.effectLines = {QStringLiteral("The stage clock stands still for this season: no line-up opens, no stage goes "
                                    "live, nothing is scored, and Discord stage reminders stop."),
                     QStringLiteral("Rosters, results and standings stay. Resume it any time.")};
    // Pausing during a transfer window also closes it, so that case gets a third effect line and a
    // note about the post and the Mail; from any other status nobody is notified.
    if (current == u"transfer_window") {
      e.effectLines << QStringLiteral("The transfer window closes.");
      e.ridersNote = announce + QStringLiteral(
                                    " Every rider who can receive Mail gets one Mail: \"The transfer "
                                    "window has closed\". Nothing else is sent.");
    } else {
      e.ridersNote = nobody;
    }
  } else if (target == u"registration") {
    e.title = QStringLiteral("Move %1 back to registration?").arg(name);
    e.confirmLabel = QStringLiteral("Back to registration");
    e.effectLines = {
        QStringLiteral("Pre-season closes and the season is being built again. Refused once any stage "
                       "has results.")};
    e.ridersNote = nobody;
  } else if (target == u"completed") {
    e.title = QStringLiteral("Complete %1?").arg(name);
    e.confirmLabel = QStringLiteral("Complete the season");
    // Gives the ordinary confirm button the danger tone. Only this branch sets it.
    e.destructive = true;
    e.effectLines = {QStringLiteral("Sponsors and season objectives are settled and paid out."),
                     QStringLiteral("Every contract of an enrolled club loses one season (unless the season skips the "
                                    "countdown); a contract that reaches 0 ends and the rider leaves the team."),
                     QStringLiteral("The promotion / relegation proposal is saved: apply or skip it before you "
                                    "archive the season."),
                     kCannotBeUndone};
    e.ridersNote = QStringLiteral(
        "The owner and riders of every enrolled team get one Mail: \"your season report is "
        "ready\".");
  } else {
    // Fallback for a status without a text of its own, with no effect lines added. Both values go
    // into one arg call, which fills them in a single pass, so a season name that itself contains
    // "%2" is left as it is.
    e.title = QStringLiteral("Move %1 to %2?").arg(name, spaced(target));
    e.confirmLabel = QStringLiteral("Move");
    e.ridersNote = nobody;
  }
  return e;
}

// Reads the answer leniently: a "season" that is not a string becomes "Season", and missing counts
// read 0. For the season "S1" going from "transfer_window" to "active" the result is "S1: transfer
// window → active".
QString transitionResultSummary(const QJsonObject& answer) {
  const QString season =
      answer.value("season").isString() ? answer.value("season").toString() : QStringLiteral("Season");
  const QString start = season + QStringLiteral(": ") + spaced(answer.value("old_status").toString()) +
                        QStringLiteral(" \u2192 ") + spaced(answer.value("new_status").toString());
  // Tested before the completion parts, so an answer that changed nothing does not report forced
  // stages or a saved proposal.
  if (answer.value("note").toString() == u"no change") return start + QStringLiteral(" (no change)");
  if (answer.value("new_status").toString() != u"completed") return start;
  QStringList parts{start};
  if (answer.value("forced").toBool()) {
    const int n = answer.value("unfinished_stages").toInt(0);
    // A count of 1 gives "forced: 1 unfinished stage left unraced (logged)"; 3 gives "3 unfinished
    // stages", and 0 takes the plural as well.
    parts << QStringLiteral("forced: %1 unfinished stage%2 left unraced (logged)")
                 .arg(n)
                 .arg(n == 1 ? QString() : QStringLiteral("s"));
  }
  const int moved = answer.value("movement_proposed").toInt(0);
  // A count of 0 or a missing one adds no part, so the admin is not told to settle a proposal that
  // was not reported.
  if (moved > 0)
    parts << QStringLiteral("promotion / relegation proposal saved (%1 teams) \u2014 apply or skip it before archiving")
                 .arg(moved);
  return parts.join(QStringLiteral(" \u2014 "));
}

// Builds all the widgets once; later changes go through refresh. The order matters in two places:
// the reason field is made before the button that is handed it, and refresh runs last because it
// touches the error line, the progress bar and both buttons.
SeasonTransitionDialog::SeasonTransitionDialog(QorModal& modal, SeasonTransitionEffects effects, Run onRun,
                                               QList<UnfinishedStage> unfinished, Applied onApplied)
    : modal_(modal),
      effects_(std::move(effects)),
      onRun_(std::move(onRun)),
      unfinished_(std::move(unfinished)),
      onApplied_(std::move(onApplied)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-transition-dialog"));
  // As wide as the text reads well; a narrower window takes it narrower.
  setMinimumWidth(440);
  setMaximumWidth(480);

  std::vector<Item> lines;
  for (const QString& line : effects_.effectLines) lines.push_back(Item(bullet(line)));

  QWidget* box = nullptr;
  if (forcing()) {
    const int n = int(unfinished_.size());
    std::vector<Item> stages;
    // Lists at most ten stages so the dialog stays a reasonable height. With 13 unfinished stages
    // it shows keys 0 to 9 and then "… and 3 more"; with exactly 10 the extra line is left out.
    for (int i = 0; i < std::min(n, 10); ++i)
      stages.push_back(Item(paragraph(unfinished_[i].label(), QorType::font(12), &QorColors::textSecondary,
                                      QStringLiteral("season-transition-stage-%1").arg(i))));
    if (n > 10)
      stages.push_back(Item(paragraph(QStringLiteral("\u2026 and %1 more").arg(n - 10), QorType::font(12),
                                      &QorColors::textMuted, QStringLiteral("season-transition-more"))));
    // Made only when forcing, so other code may use `reason_` only under the same condition, as
    // run does.
    reason_ = new AdminReasonField(/*focusAtOnce=*/false);
    box = new WarningBox;
    box->setObjectName(QStringLiteral("season-transition-unfinished"));
    Column{padding(QorSpace::s8),
           gap(QorSpace::s4),
           paragraph(QStringLiteral("%1 unfinished stage%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s")),
                     QorType::font(14, 800), &QorColors::textPrimary, QStringLiteral("season-transition-count")),
           Item(std::move(stages)),
           paragraph(QStringLiteral("A season completes when every stage is finished, cancelled or marked \"no "
                                    "results\". To tell riders a stage is off, cancel it in the race console first. "
                                    "Forcing leaves these stages unraced \u2014 nothing races, scores or posts for "
                                    "them \u2014 and logs your reason."),
                     QorType::font(12), &QorColors::textPrimary),
           Space{QorSpace::s4},
           reason_}
        .into(box);
  }
  errorLine_ = paragraph(QString(), QorType::font(12), &QorColors::error, QStringLiteral("season-transition-error"));
  errorLine_->hide();
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("season-transition-progress"));
  // A range of 0 to 0 makes QProgressBar show a busy animation, since the length of the run is not
  // known.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(4);
  progress_->hide();

  cancel_ = qorButton(QStringLiteral("Cancel"), QStringLiteral("season-transition-cancel"), QorButtonKind::text);
  cancel_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // A guarded pointer, so a click that arrives once the layer is gone does nothing.
  QPointer<QorModal> layer(&modal_);
  connect(cancel_, &QPushButton::clicked, this, [layer] {
    if (layer) layer->close();
  });
  // The handlers below capture this guarded pointer instead of `this`; run and the enable check
  // both test it before using the dialog.
  QPointer<SeasonTransitionDialog> self(this);
  if (forcing()) {
    // The last argument is the button's extra condition: it answers false while a run is on its
    // way or once the dialog is gone.
    confirm_ = new AdminReasonButton(
        reason_, QStringLiteral("Force complete"), [self] { startDetached(run(self)); }, QorButtonTone::danger,
        [self] { return self && !self->busy_; });
  } else {
    confirm_ = qorButton(qorButtonLabel(effects_.confirmLabel), QStringLiteral("season-transition-confirm"),
                         QorButtonKind::filled, effects_.destructive ? QorButtonTone::danger : QorButtonTone::accent);
    confirm_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(confirm_, &QPushButton::clicked, this, [self] { startDetached(run(self)); });
  }

  Column{padding(QorSpace::s24),
         gap(QorSpace::s8),
         paragraph(effects_.title, QorType::headingStyle().font, &QorColors::textPrimary,
                   QStringLiteral("season-transition-title")),
         Space{QorSpace::s4},
         heading(QStringLiteral("WHAT HAPPENS")),
         Item(std::move(lines)),
         Space{QorSpace::s4},
         heading(QStringLiteral("RIDERS")),
         paragraph(effects_.ridersNote, QorType::font(14), &QorColors::textSecondary,
                   QStringLiteral("season-transition-riders")),
         when(box != nullptr, Item(box)),
         errorLine_,
         progress_,
         Space{QorSpace::s4},
         new QorDialogActions({cancel_, confirm_})}
      .into(this);
  refresh();
}

SeasonTransitionDialog::~SeasonTransitionDialog() = default;

// Brings the widgets in line with `errorText_` and `busy_`. Call it after changing either one;
// nothing else here updates them.
void SeasonTransitionDialog::refresh() {
  errorLine_->setText(errorText_.value_or(QString()));
  errorLine_->setVisible(errorText_.has_value());
  progress_->setVisible(busy_);
  cancel_->setEnabled(!busy_);
  // The reason button works out its own enabled state, so it is only asked to do so again. Setting
  // it from `busy_` alone would enable it without regard to the reason. The cast gives null for
  // the plain button.
  if (auto* reasoned = qobject_cast<AdminReasonButton*>(confirm_))
    reasoned->refresh();
  else
    confirm_->setEnabled(!busy_);
}

// Static and started detached, so it may outlive the dialog. After the wait, the dialog may be
// touched only where `self` has been tested.
QCoro::Task<> SeasonTransitionDialog::run(QPointer<SeasonTransitionDialog> self) {
  // A second click that gets through while a run is on its way ends here, so the move is not sent
  // twice.
  if (!self || self->busy_) co_return;
  const bool force = self->forcing();
  std::optional<QString> reason;
  if (force) {
    // Trimmed first, so a reason made only of spaces counts as empty and nothing is sent. Without
    // forcing, `reason` stays nullopt and is passed on like that.
    reason = self->reason_->trimmed();
    if (reason->isEmpty()) co_return;  // a forced move always carries its reason
  }
  // A season move cannot be taken back: the dialog stays until it is answered.
  WriteInFlight write(self, &self->busy_, {self->cancel_, self->confirm_});
  // The text of an earlier failure is removed before the new attempt, so the old error does not
  // stand beside the running progress bar.
  self->errorText_.reset();
  self->refresh();
  // Both callbacks are copied into the coroutine. If the dialog is destroyed during the wait, its
  // members go with it, yet the running Run still needs its captures and the outcome still has to
  // be reported.
  const Run onRun = self->onRun_;
  const Applied applied = self->onApplied_;
  QPointer<QorModal> layer(&self->modal_);
  try {
    QJsonObject answer = co_await onRun(force, reason);
    write.succeeded();
    // Emptied in the dialog once the move has succeeded; the local copy is the one called next,
    // whether or not the dialog still exists.
    if (self) self->onApplied_ = {};
    // Called before the layer closes, so the caller's reaction to the move comes ahead of the
    // result that show returns.
    if (applied) applied(answer);
    // The layer may be gone or already closing by now; only an open one is closed with the answer
    // as its value.
    if (layer && !layer->isClosing()) layer->close(QVariant(answer));
    co_return;
  } catch (const std::exception& e) {
    // With the dialog gone there is no error line left to fill, so the coroutine simply ends.
    if (!self) co_return;
    self->errorText_ = friendlyErrorText(e);
  }
  // Only a failed run gets here. The write is ended before refresh, because refresh reads `busy_`
  // to decide whether the admin can cancel or try again.
  write.end();
  self->refresh();
}

// Opens the dialog and waits for its layer to close. run closes it with the answer, while Cancel
// closes it without a value, which is the case the optional is for.
QCoro::Task<std::optional<QJsonObject>> SeasonTransitionDialog::show(QWidget* context, SeasonTransitionEffects effects,
                                                                     Run onRun, QList<UnfinishedStage> unfinished,
                                                                     Applied onApplied) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [effects, onRun, unfinished, onApplied](QorModal& modal) -> QWidget* {
    return new SeasonTransitionDialog(modal, effects, onRun, unfinished, onApplied);
  };
  // The scrim does not dismiss this dialog, so a stray click beside it cannot throw away a typed
  // reason.
  auto shown = showQorDialog<QJsonObject>(context, std::move(builder), /*barrierDismissible=*/false);
  co_return co_await std::move(shown);
}

}  // namespace qor
