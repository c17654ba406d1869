/*
 * Shows the modal dialog that restarts a season and turns the backend's answer into readable
 * lines. The fields mode_, firstRace_, preview_, error_ and busy_ hold the state, and refresh()
 * derives the widgets from them, so a changed field shows on screen only after refresh(). Preview
 * calls run() as a trial and stores the answer; Restart calls the same coroutine for real and
 * needs that stored answer plus the typed season name. A new mode or date goes through
 * invalidate(), which drops the answer so that it cannot confirm different settings.
 */
#include "app/features/season_admin/views/season_restart_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "app/features/season_admin/views/calendar_day_text.h"
#include "app/features/season_admin/views/calendar_preview_view.h"
#include "app/features/season_admin/views/season_setup_dialog.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QButtonGroup>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace qor {

namespace {

// Reads answer["counts"][key]. A missing or non-object "counts" turns into an empty object, so the
// result is then 0, the same as for a missing count.
int countOf(const QJsonObject& answer, const char* key) {
  return readIntOrDefault(answer.value(QStringLiteral("counts")).toObject().value(QLatin1String(key)), 0);
}

// Takes its argument by value because QString::replace() edits in place: "on_hold" comes back as
// "on hold" and the caller's string keeps its underscore.
QString spaced(QString text) {
  return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The fallback covers a missing key, null and a value that is not a string. An empty string counts
// as text and is returned as it is.
QString textOr(const QJsonObject& map, const char* key, const QString& fallback) {
  const QJsonValue v = map.value(QLatin1String(key));
  return v.isString() ? v.toString() : fallback;
}

struct ModeRow {
  SeasonRestartMode mode;
  const char* title;
  const char* subtitle;
};

// The order here is the order of the radio rows. The constructor tests the mode, not the position,
// when it leaves a row out.
constexpr ModeRow kModes[] = {
    {SeasonRestartMode::shift, "Shift calendar to a new first race",
     "Same stages, order, routes and divisions; every stage keeps its local start time."},
    {SeasonRestartMode::regenerate, "Regenerate from the calendar template",
     "Deletes every stage, then builds the calendar again from a new first race. The new stages are drafts: riders "
     "see them only after you publish the calendar."},
    {SeasonRestartMode::clear, "Clear calendar", "Deletes every stage, league race and briefing too."},
};

}  // namespace

QString seasonRestartModeName(SeasonRestartMode mode) {
  switch (mode) {
    case SeasonRestartMode::shift:
      return QStringLiteral("shift");
    case SeasonRestartMode::regenerate:
      return QStringLiteral("regenerate");
    case SeasonRestartMode::clear:
      return QStringLiteral("clear");
  }
  // Reached only for a value outside the enum, since the switch handles its three modes.
  return QStringLiteral("shift");
}

// The lines follow a fixed order: wiped results, then stages, then teams. Most counts are left out
// at 0, but the stage lines stay, even as "0 stages moved". The wording depends on the mode in the
// answer, and a missing or unknown mode reads as a shift. For a clear with 21 stages and 1 league
// race the line is "21 stages and 1 league race deleted".
QStringList restartCountLines(const QJsonObject& answer) {
  const QString mode = textOr(answer, "mode", QString());
  const bool wipesStages = mode == u"clear" || mode == u"regenerate";
  QStringList lines;
  const auto deleted = [&](const char* key, const char* one, const char* many) {
    const int n = countOf(answer, key);
    if (n > 0) lines << plural(n, QString::fromUtf8(one), QString::fromUtf8(many)) + QStringLiteral(" deleted");
  };
  deleted("stage_results", "stage result", "stage results");
  deleted("team_standings", "standings row", "standings rows");
  deleted("jersey_standings", "jersey row", "jersey rows");
  deleted("race_results", "league race result", "league race results");
  deleted("stage_lineups", "line-up pick", "line-up picks");
  if (wipesStages) {
    lines << plural(countOf(answer, "stages"), QStringLiteral("stage"), QStringLiteral("stages")) +
                 QStringLiteral(" and ") +
                 plural(countOf(answer, "league_races"), QStringLiteral("league race"), QStringLiteral("league races")) +
                 QStringLiteral(" deleted");
    deleted("race_briefings", "briefing", "briefings");
  }
  // A regenerate gets two stage lines: "stages" counted the old ones deleted above,
  // "stages_generated" counts the new drafts. For a shift, "stages" counts the ones moved instead.
  if (mode == u"regenerate") {
    lines << plural(countOf(answer, "stages_generated"), QStringLiteral("new draft stage"),
                    QStringLiteral("new draft stages")) +
                 QStringLiteral(" from the calendar template (riders see them once the calendar is published)");
  } else if (!wipesStages) {
    lines << plural(countOf(answer, "stages"), QStringLiteral("stage"), QStringLiteral("stages")) +
                 QStringLiteral(" moved");
    const int reset = countOf(answer, "stages_reset");
    if (reset > 0)
      lines << plural(reset, QStringLiteral("stage"), QStringLiteral("stages")) +
                   QStringLiteral(" set back to upcoming");
  }
  const int teams = countOf(answer, "teams_points_reset");
  if (teams > 0) lines << plural(teams, QStringLiteral("team"), QStringLiteral("teams")) + QStringLiteral(" back to 0 points");
  return lines;
}

// The season name falls back to "Season". A mode that is neither shift nor regenerate, a missing
// one included, gets the "cleared" wording at the end.
QString restartResultSummary(const QJsonObject& answer) {
  const QString season = textOr(answer, "season", QStringLiteral("Season"));
  const QString status = spaced(textOr(answer, "status_after", QString()));
  QString first;
  // The bracket with the date is left out when "first_race" is absent or does not parse. The
  // wording for a cleared calendar does not use it.
  if (const std::optional<QDate> day = parseLeagueDate(answer.value(QStringLiteral("first_race")).toVariant()))
    first = QStringLiteral(" (first race ") + calendarShortDayText(*day) + QStringLiteral(")");
  const QString mode = textOr(answer, "mode", QString());
  if (mode == u"shift")
    return season + QStringLiteral(": restarted, calendar shifted") + first + QStringLiteral(" \u2014 status ") + status;
  if (mode == u"regenerate")
    return season + QStringLiteral(": restarted, calendar regenerated") + first +
           QStringLiteral(" as drafts \u2014 publish the calendar (race console or season builder) so riders see it "
                          "\u2014 status ") +
           status;
  return season + QStringLiteral(": restarted, calendar cleared \u2014 status ") + status;
}

QDate SeasonRestartDialog::firstPickableDay(QDate today) {
  // "Tomorrow" is the next calendar day, whatever the length of today.
  return today.addDays(1);
}

SeasonRestartDialog::SeasonRestartDialog(QorModal& modal, bool canRegenerate, OnRestart onRestart, QString seasonName,
                                         OnRestarted onRestarted)
    : modal_(modal),
      canRegenerate_(canRegenerate),
      onRestart_(std::move(onRestart)),
      seasonName_(std::move(seasonName)),
      onRestarted_(std::move(onRestarted)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-restart-dialog"));
  // As wide as the text reads well; a narrower window takes it narrower.
  setMinimumWidth(440);
  setMaximumWidth(480);
  setAutoFillBackground(false);
  // The button handlers start coroutines that can outlive the dialog, so they are given this
  // guarded pointer, which turns null once the dialog is destroyed.
  QPointer<SeasonRestartDialog> self(this);

  std::vector<Item> modeRows;
  // Makes the radios exclude each other by membership of the group, whatever parent the layout
  // gives them.
  auto* group = new QButtonGroup(this);
  for (const ModeRow& row : kModes) {
    // Without canRegenerate_ two rows remain, shift and clear. mode_ starts as shift, so the
    // initial mode has a radio either way.
    if (row.mode == SeasonRestartMode::regenerate && !canRegenerate_) continue;
    auto* radio = new QRadioButton(QString::fromUtf8(row.title));
    radio->setObjectName(QStringLiteral("restart-mode-") + seasonRestartModeName(row.mode));
    radio->setFont(QorType::font(14, 600));
    radio->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    group->addButton(radio);
    const SeasonRestartMode mode = row.mode;
    // clicked() follows a user's click and not setChecked(), so refresh() can set the radios
    // without coming back into chooseMode().
    connect(radio, &QRadioButton::clicked, this, [this, mode] { chooseMode(mode); });
    modes_.append({mode, radio});
    QLabel* subtitle = qorFlowLabel(QString::fromUtf8(row.subtitle), QorType::captionStyle(QorColors::textSecondary()),
                                    QStringLiteral("restart-mode-subtitle-") + seasonRestartModeName(row.mode));
    subtitle->setContentsMargins(26, 0, 0, 0);
    modeRows.emplace_back(Column{gap(QorSpace::s2), radio, subtitle});
  }
  pickDate_ = qorButton(QString(), QStringLiteral("restart-pick-date"), QorButtonKind::outlined);
  connect(pickDate_, &QPushButton::clicked, this, [self] { startDetached(pickDate(self)); });
  previewButton_ = qorButton(QString(), QStringLiteral("restart-preview"), QorButtonKind::outlined);
  connect(previewButton_, &QPushButton::clicked, this, [self] { startDetached(run(self, true)); });
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("restart-progress"));
  // A range of 0 to 0 puts the bar in Qt's busy state, with no percentage, because the length of a
  // call is not known.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(4);
  errorLine_ = calendarText(QString(), QorType::font(12), &QorColors::error, QStringLiteral("restart-error"));
  // Keeps a fixed place in the column for the preview, so that rebuildPreview() can swap the block
  // without touching the rest of the layout.
  auto* previewHolder = new QWidget;
  previewSlot_ = new QVBoxLayout(previewHolder);
  previewSlot_->setContentsMargins(0, 0, 0, 0);
  confirm_ = new QLineEdit;
  confirm_->setObjectName(QStringLiteral("restart-confirm-name"));
  confirm_->setPlaceholderText(seasonName_);
  confirm_->setAccessibleName(QStringLiteral("Season name"));
  confirm_->setMinimumHeight(QorSize::control);
  // Each edit weighs canRestart() again. rebuildPreview() is reached as well, but returns early
  // because the answer on show has not changed.
  connect(confirm_, &QLineEdit::textChanged, this, [this] { refresh(); });
  confirmBox_ = new QWidget;
  Column{gap(QorSpace::s4),
         calendarText(QStringLiteral("Type \"") + seasonName_ + QStringLiteral("\" to confirm:"), QorType::font(13),
                      &QorColors::textMuted, QStringLiteral("restart-confirm-label")),
         confirm_}
      .into(confirmBox_);

  cancel_ = qorButton(QStringLiteral("Cancel"), QStringLiteral("restart-cancel"), QorButtonKind::text);
  // modal_ is a reference and cannot tell whether the layer still exists; this guarded pointer
  // can.
  QPointer<QorModal> layer(&modal_);
  connect(cancel_, &QPushButton::clicked, this, [this, layer] {
    if (!busy_ && layer) layer->close();
  });
  restart_ = qorButton(QStringLiteral("Restart"), QStringLiteral("restart-confirm"), QorButtonKind::filled,
                       QorButtonTone::danger);
  connect(restart_, &QPushButton::clicked, this, [self] { startDetached(run(self, false)); });

  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         calendarText(QStringLiteral("Restart ") + seasonName_, QorType::headingStyle().font, &QorColors::textPrimary,
                      QStringLiteral("restart-title")),
         calendarText(QStringLiteral("Wipes every result, standing, jersey and line-up of this season. A copy is kept "
                                     "as an audit snapshot. The season is not started: a season in play is paused."),
                      QorType::font(14), &QorColors::textSecondary, QStringLiteral("restart-text")),
         Column{gap(QorSpace::s8), std::move(modeRows)},
         Wrap{gap(QorSpace::s8), pickDate_, previewButton_},
         progress_,
         errorLine_,
         previewHolder,
         confirmBox_,
         Space{QorSpace::s4},
         new QorDialogActions({cancel_, restart_})}
      .into(this);
  // The first pass fills in the labels of the date and preview buttons, which were made empty, and
  // hides the confirm box, as there is no preview yet.
  refresh();
}

SeasonRestartDialog::~SeasonRestartDialog() = default;

// A clear needs no date and can be previewed at once; shift and regenerate wait until a first race
// is picked.
bool SeasonRestartDialog::canPreview() const {
  return !busy_ && (mode_ == SeasonRestartMode::clear || firstRace_.has_value());
}

// The comparison is case-sensitive, after outer spaces are trimmed from the typed text: for "Tour
// 3", " Tour 3 " passes and "tour 3" does not. A stored preview belongs to the current mode and
// date, because a change of either goes through invalidate().
bool SeasonRestartDialog::canRestart() const {
  return !busy_ && preview_.has_value() && confirm_->text().trimmed() == seasonName_;
}

// firstRace_ is kept, so switching to clear and back does not lose the picked date. A click on the
// mode already in use drops the preview too.
void SeasonRestartDialog::chooseMode(SeasonRestartMode mode) {
  if (busy_) {
    refresh();  // the radio goes back to the mode in use
    return;
  }
  mode_ = mode;
  invalidate();
}

// A null or otherwise invalid date changes nothing, not even the preview. The range of days on
// offer is set in pickDate().
void SeasonRestartDialog::setFirstRace(QDate day) {
  if (busy_ || !day.isValid()) return;
  firstRace_ = day;
  invalidate();
}

// Both resets come before refresh(), which reads these fields to hide the error line and the
// confirm box and to take the preview block down.
void SeasonRestartDialog::invalidate() {
  preview_.reset();
  error_.reset();
  refresh();
}

// Safe to repeat: it sets each control from the fields and keeps no state of its own. Callers
// change the fields first and then call it.
void SeasonRestartDialog::refresh() {
  for (const auto& [mode, radio] : std::as_const(modes_)) {
    radio->setChecked(mode == mode_);
    radio->setEnabled(!busy_);
  }
  const bool dated = mode_ != SeasonRestartMode::clear;
  pickDate_->setVisible(dated);
  pickDate_->setText(firstRace_ ? QStringLiteral("First race: ") + calendarDayText(*firstRace_)
                                : QStringLiteral("Pick the first race date"));
  pickDate_->setEnabled(!busy_);
  previewButton_->setText(preview_ ? QStringLiteral("Preview again") : QStringLiteral("Preview"));
  previewButton_->setEnabled(canPreview());
  progress_->setVisible(busy_);
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  confirmBox_->setVisible(preview_.has_value());
  confirm_->setEnabled(!busy_);
  cancel_->setEnabled(!busy_);
  restart_->setEnabled(canRestart());
  rebuildPreview();
}

// The serial stands for the answer on show, with -1 for none, so a repeated call with the same
// answer keeps the block. The first answer gets serial 1, so shownSerial_ goes from -1 to 1;
// "Preview again" makes it 2, and invalidate() brings it back to -1 while previewSerial_ stays at
// 2.
void SeasonRestartDialog::rebuildPreview() {
  const int serial = preview_ ? previewSerial_ : -1;
  if (serial == shownSerial_) return;
  shownSerial_ = serial;
  if (previewBlock_) {
    // removeWidget() neither hides nor deletes the block, and deleteLater() waits for the event
    // loop, so without hide() the old block could still be painted beside the new one.
    previewBlock_->hide();
    previewSlot_->removeWidget(previewBlock_);
    previewBlock_->deleteLater();
    previewBlock_ = nullptr;
  }
  if (!preview_) return;
  using namespace ui;
  const QJsonObject& answer = *preview_;
  std::vector<Item> items;
  items.emplace_back(calendarText(QStringLiteral("PREVIEW \u2014 nothing has changed yet"), QorType::font(13, 700),
                                  &QorColors::textMuted, QStringLiteral("restart-preview-heading")));
  const QStringList counts = restartCountLines(answer);
  for (qsizetype i = 0; i < counts.size(); ++i)
    items.emplace_back(calendarText(QStringLiteral("\u2022 ") + counts[i], QorType::font(13), &QorColors::textPrimary,
                                    QStringLiteral("restart-count-%1").arg(i)));
  QString status = QStringLiteral("\u2022 Status afterwards: ") +
                   (answer.value(QStringLiteral("status_after")).isString()
                        ? spaced(answer.value(QStringLiteral("status_after")).toString())
                        : QStringLiteral("\u2014"));
  if (answer.value(QStringLiteral("on_hold")).toBool()) status += QStringLiteral(" (seasons are on hold)");
  items.emplace_back(calendarText(status, QorType::font(13), &QorColors::textPrimary,
                                  QStringLiteral("restart-status-after")));
  const QJsonArray stages = answer.value(QStringLiteral("stages")).toArray();
  if (!stages.isEmpty()) {
    for (const QJsonValue& v : stages) {
      const QJsonObject stage = v.toObject();
      const int number = readIntOrDefault(stage.value(QStringLiteral("stage_number")), 0);
      // The presence of "race_local_after" picks the form: with it the line shows the time before
      // and after the move, without it the single "race_local". A time that is missing shows as a
      // dash.
      QString when;
      if (stage.contains(QStringLiteral("race_local_after")))
        when = textOr(stage, "race_local_before", QStringLiteral("\u2014")) + QStringLiteral("  \u2192  ") +
               textOr(stage, "race_local_after", QStringLiteral("\u2014"));
      else
        when = textOr(stage, "race_local", QStringLiteral("\u2014"));
      items.emplace_back(calendarText(QStringLiteral("Stage %1 \u00b7 ").arg(number) + textOr(stage, "name", QString()) +
                                          QLatin1Char('\n') + when,
                                      QorType::font(12), &QorColors::textSecondary,
                                      QStringLiteral("restart-stage-%1").arg(number)));
    }
    items.emplace_back(calendarText(QStringLiteral("Times are league time (") +
                                        textOr(answer, "timezone", QStringLiteral("Europe/Copenhagen")) +
                                        QStringLiteral(")."),
                                    QorType::font(12), &QorColors::textMuted, QStringLiteral("restart-timezone")));
  }
  previewBlock_ = Column{gap(QorSpace::s4), std::move(items)}.widget();
  previewBlock_->setObjectName(QStringLiteral("restart-preview-block"));
  // Adding the block to the layout also makes previewHolder its parent, so a block that is not
  // replaced goes with the dialog.
  previewSlot_->addWidget(previewBlock_);
}

// Static and given a guarded pointer, because the dialog can be destroyed while the call is
// awaited. What is needed afterwards is copied into locals first, and self is tested again before
// it is used. The entry tests repeat the button conditions, so a direct call meets the same rules
// as a click.
QCoro::Task<> SeasonRestartDialog::run(QPointer<SeasonRestartDialog> self, bool dryRun) {
  if (!self || self->busy_) co_return;
  if (dryRun ? !self->canPreview() : !self->canRestart()) co_return;
  const OnRestart onRestart = self->onRestart_;
  if (!onRestart) co_return;
  const SeasonRestartMode mode = self->mode_;
  // A date picked under another mode stays in firstRace_, so it is withheld here when the calendar
  // is cleared.
  const std::optional<QDate> first = mode == SeasonRestartMode::clear ? std::nullopt : self->firstRace_;
  const OnRestarted restarted = self->onRestarted_;
  QPointer<QorModal> layer(&self->modal_);
  // A restart wipes the season: the layer stays until the backend has answered.
  WriteInFlight write(self, &self->busy_);
  // The guard above holds the address of busy_, which no method of this class assigns, so it has
  // to exist before refresh() draws the controls from that flag.
  self->error_.reset();
  self->refresh();
  Settled<QJsonObject> got = co_await settle(onRestart(mode, first, dryRun));
  // This branch runs without the dialog if need be: the callback and the layer are locals, and
  // only the reset of onRestarted_ needs self.
  if (!dryRun && !got.failure) {
    write.succeeded();
    // Emptied before the local copy is called, so the dialog keeps no callback that could report
    // the same restart twice.
    if (self) self->onRestarted_ = {};
    if (restarted) restarted(*got.value);
    if (layer && !layer->isClosing()) layer->close(QVariant(*got.value));
    co_return;
  }
  if (!self) co_return;
  // A failure leaves preview_ alone, so after a failed restart the admin can press Restart again
  // with the name still typed.
  if (got.failure) {
    self->error_ = friendlyErrorText(got.failure);
  } else {
    // The serial must move with the answer. "Preview again" replaces one answer by another without
    // passing through -1, and rebuildPreview() would otherwise keep the old block.
    self->preview_ = std::move(*got.value);
    ++self->previewSerial_;
  }
  // Ended before refresh(), so that the controls are drawn after the guard has let go of busy_.
  write.end();
  self->refresh();
}

QCoro::Task<> SeasonRestartDialog::pickDate(QPointer<SeasonRestartDialog> self) {
  if (!self || self->busy_) co_return;
  const QDate today = clock().nowDateTime().toLocalTime().date();
  const QDate first = firstPickableDay(today);
  // The picker runs from tomorrow to 1 January three years on: on 10 June 2025 that is 11 June
  // 2025 to 1 January 2028.
  const QDate last(today.year() + 3, 1, 1);
  const std::optional<QDate> picked = co_await pickQorDate(self, QStringLiteral("First race of the new calendar"),
                                                                first, last, self->firstRace_.value_or(first));
  // The dialog may have gone while the picker was open, or the picker may have closed without a
  // date; either way the earlier choice stands.
  if (!self || !picked) co_return;
  self->setFirstRace(*picked);
}

// The answer arrives through layer->close() in run(), while Cancel closes the layer with no value.
QCoro::Task<std::optional<QJsonObject>> SeasonRestartDialog::show(QWidget* context, bool canRegenerate,
                                                                  OnRestart onRestart, QString seasonName,
                                                                  OnRestarted onRestarted) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [canRegenerate, onRestart, seasonName, onRestarted](QorModal& modal) -> QWidget* {
    return new SeasonRestartDialog(modal, canRegenerate, onRestart, seasonName, onRestarted);
  };
  auto shown = showQorDialog<QJsonObject>(context, std::move(builder), /*barrierDismissible=*/false);
  co_return co_await std::move(shown);
}

}  // namespace qor
