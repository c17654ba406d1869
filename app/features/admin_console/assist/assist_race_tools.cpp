/*
 * Builds two tools: one picks an upcoming race and an answer to it, the other picks a stage and an
 * ordered list of starters, then sets or reopens that line-up. Both keep their state in members
 * and redraw all rows from it, so a handler changes the state first and calls rebuild() after.
 * Their loads hold a weak pointer and a generation number, and drop an answer that comes after the
 * tool has gone or a newer load has begun. The picker hands its values to a callback, while the
 * line-up tool calls the admin API itself and shows the outcome in the window.
 */
#include "app/features/admin_console/assist/assist_race_tools.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The limit of each query, not of the list: the availability picker can run two queries and so
// show up to twelve races.
constexpr int kRaceLimit = 6;

// An id may arrive as text or as a number, and both become text here so that ids can be compared
// and put into object names. Other kinds of value give an empty text.
QString idText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(adminInt(v));
  return {};
}

QString plain(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(adminInt(v));
  return {};
}

// Converted to UTC so that the text names the same moment whatever the local zone: 14:00 at +02:00
// becomes 12:00:00.000Z.
QString isoUtc(const QDateTime& t) {
  return t.toUTC().toString(Qt::ISODateWithMs);
}

// Reads the next stages strictly later than the given time, soonest first, as pairs of id and
// label. Stage number 3 named Hills is labelled "Stage 3 · Hills".
QCoro::Task<QList<QPair<QString, QString>>> readStages(QDateTime after) {
  const backend::RestResult read = co_await SupabaseService::client()
                                       .from(QStringLiteral("stages"))
                                       .select(QStringLiteral("id, name, stage_number, race_date"))
                                       .gt(QStringLiteral("race_date"), isoUtc(after))
                                       .order(QStringLiteral("race_date"), backend::Order::Asc)
                                       .limit(kRaceLimit)
                                       .execute();
  QList<QPair<QString, QString>> out;
  for (const QJsonValue& v : read.rows()) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    out.append({idText(row.value(u"id")),
                QStringLiteral("Stage ") + plain(row.value(u"stage_number")) + QStringLiteral(" · ") +
                    plain(row.value(u"name"))});
  }
  co_return out;
}

QJsonArray startersJson(const QStringList& starters) {
  QJsonArray riders;
  // The order of the list is the start order, and slots count from 1: the starters b, a are sent
  // as b in slot 1 and a in slot 2.
  for (qsizetype i = 0; i < starters.size(); ++i)
    riders.append(QJsonObject{{"rider_id", starters[i]}, {"reserve", false}, {"slot", int(i + 1)}});
  return riders;
}

QProgressBar* thinBar() {
  auto* bar = new QProgressBar;
  // An empty range makes Qt show a moving busy bar instead of a percentage.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedHeight(3);
  return bar;
}

// Empties the layout for a redraw. The widgets are hidden at once and deleted later, because a
// redraw can be started by a click on one of them, and deleting it there would destroy the sender
// inside its own signal.
void clear(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    // takeAt hands over the layout item, which is separate from the widget it holds and has to be
    // deleted too.
    delete item;
  }
}

QWidget* chipRow(const QList<QWidget*>& chips) {
  auto* row = new QWidget;
  auto* flow = new ui::FlowLayout(row);
  flow->setContentsMargins(0, 0, 0, 0);
  for (QWidget* c : chips) flow->addWidget(c);
  return row;
}

}  // namespace

// ---- Availability picker

AssistAvailabilityPicker::AssistAvailabilityPicker(std::optional<QString> teamId,
                                                   std::function<void(AssistValues)> report, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), report_(std::move(report)) {
  setObjectName(QStringLiteral("assist-availability"));
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(QorSpace::s8);
  rebuild();
  startDetached(load());
}

QCoro::Task<> AssistAvailabilityPicker::load() {
  co_await run(this);
}

// Works through a weak pointer instead of this, because the picker can be deleted during either
// await. Up to the first await the pointer is still good, as load() has just passed in a live
// object.
QCoro::Task<> AssistAvailabilityPicker::run(QPointer<AssistAvailabilityPicker> self) {
  // Numbers the loads so that only the latest one counts. If load 1 is still waiting when a retry
  // starts load 2, the late answer of load 1 finds 2 in the member and is dropped.
  const int generation = ++self->generation_;
  self->loaded_ = false;
  self->failure_ = nullptr;
  self->rebuild();
  // Copied before the first await, so the queries below need nothing from the picker.
  const std::optional<QString> team = self->teamId_;
  const QDateTime now = clock().nowDateTime();
  QList<AssistRace> races;
  std::exception_ptr failure;
  try {
    const QList<QPair<QString, QString>> stages = co_await readStages(now);
    for (const auto& [id, label] : stages) races.append({QStringLiteral("stage"), id, label});
    // Without a team only the stages are offered. With one, its own events follow after the
    // stages, so the list is ordered by date within each kind and not as a whole.
    if (team) {
      const backend::RestResult read = co_await SupabaseService::client()
                                           .from(QStringLiteral("team_events"))
                                           .select(QStringLiteral("id, title, starts_at"))
                                           .eq(QStringLiteral("team_id"), *team)
                                           .eq(QStringLiteral("kind"), QStringLiteral("zrl"))
                                           .gt(QStringLiteral("starts_at"), isoUtc(now))
                                           .order(QStringLiteral("starts_at"), backend::Order::Asc)
                                           .limit(kRaceLimit)
                                           .execute();
      for (const QJsonValue& v : read.rows()) {
        if (!v.isObject()) continue;
        const QJsonObject row = v.toObject();
        const QString title = plain(row.value(u"title"));
        races.append({QStringLiteral("zrl"), idText(row.value(u"id")),
                      QStringLiteral("ZRL · ") + (title.isEmpty() ? QStringLiteral("round") : title)});
      }
    }
  } catch (...) {
    // A failure in the second query leaves the stages already in the list, but rebuild() looks at
    // the failure first and shows the error instead of half a list.
    failure = std::current_exception();
  }
  // The pointer is tested first, since reading the generation needs a living picker.
  if (!self || generation != self->generation_) co_return;
  self->races_ = races;
  self->failure_ = failure;
  self->loaded_ = true;
  self->rebuild();
}

// Sends the choice as kind, id and status. When no race is chosen, or the chosen one is not in the
// list, the values are empty, which replaces an earlier report with nothing.
void AssistAvailabilityPicker::report() {
  AssistValues values;
  if (chosen_) {
    for (const AssistRace& r : races_) {
      if (r.id != *chosen_) continue;
      values.set(QStringLiteral("kind"), r.kind);
      values.set(QStringLiteral("id"), r.id);
      values.set(QStringLiteral("status"), answer_);
      break;
    }
  }
  if (report_) report_(values);
}

// Draws exactly one of four states, tested in this order: loading, failed, no races, or the chips
// for race and answer.
void AssistAvailabilityPicker::rebuild() {
  clear(body_);
  if (!loaded_) {
    body_->addWidget(thinBar());
    return;
  }
  if (failure_) {
    QPointer<AssistAvailabilityPicker> self(this);
    auto* error = new LoadErrorView(failure_, QStringLiteral("their races"), [self] {
      if (self) startDetached(self->load());
    }, true);
    error->setObjectName(QStringLiteral("assist-availability-error"));
    body_->addWidget(error);
    return;
  }
  if (races_.isEmpty()) {
    body_->addWidget(qorPlainLabel(QStringLiteral("No upcoming race found for them."),
                                   QorType::captionStyle(QorColors::textMuted()), QStringLiteral("assist-race-none")));
    return;
  }
  QList<QWidget*> raceChips;
  for (const AssistRace& r : races_) {
    auto* chip = new QorChoiceChip(qorButtonLabel(r.label), QStringLiteral("assist-race-") + r.id);
    // The chosen id is optional, and an empty one equals no id, so no chip is selected at first.
    chip->setSelected(chosen_ == r.id);
    const QString id = r.id;
    connect(chip, &QAbstractButton::clicked, this, [this, id] {
      chosen_ = id;
      // This replaces the chip being clicked; that works because clear() only schedules the old
      // chips for deletion.
      rebuild();
      report();
    });
    raceChips.append(chip);
  }
  body_->addWidget(chipRow(raceChips));
  QList<QWidget*> answers;
  for (const QString& a : {QStringLiteral("yes"), QStringLiteral("maybe"), QStringLiteral("no")}) {
    auto* chip = new QorChoiceChip(a, QStringLiteral("assist-answer-") + a);
    chip->setSelected(answer_ == a);
    connect(chip, &QAbstractButton::clicked, this, [this, a] {
      // An answer picked before any race is kept in the member. The report is empty at that point,
      // and the answer goes along once a race is picked.
      answer_ = a;
      rebuild();
      report();
    });
    answers.append(chip);
  }
  body_->addWidget(chipRow(answers));
}

// ---- Line-up tool

AssistLineupTool::AssistLineupTool(QString teamId, std::function<QString()> reason, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), reason_(std::move(reason)) {
  setObjectName(QStringLiteral("assist-lineup"));
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(QorSpace::s8);
  rebuild();
  startDetached(load());
}

QCoro::Task<> AssistLineupTool::load() {
  co_await run(this);
}

// Follows the same pattern as the picker's run: weak pointer, generation number, and results
// gathered in locals that reach the members together at the end.
QCoro::Task<> AssistLineupTool::run(QPointer<AssistLineupTool> self) {
  const int generation = ++self->generation_;
  self->loaded_ = false;
  self->failure_ = nullptr;
  self->rebuild();
  const QString team = self->teamId_;
  // A stage that started within the last hour can still have its line-up fixed.
  const QDateTime since = clock().nowDateTime().addSecs(-3600);
  QList<QPair<QString, QString>> stages;
  QList<QPair<QString, QString>> roster;
  std::exception_ptr failure;
  try {
    stages = co_await readStages(since);
    const QList<QJsonObject> rows = co_await AdminService::instance().getTeamRoster(team);
    for (const QJsonObject& row : rows) {
      // The name sits in an object nested in the roster row. When it is absent or has no name, the
      // rider is still listed, as "Rider".
      const std::optional<QJsonObject> rider = adminMap(row.value(u"riders"));
      const QString name = rider ? plain(rider->value(u"display_name")) : QString();
      roster.append({idText(row.value(u"rider_id")), name.isEmpty() ? QStringLiteral("Rider") : name});
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || generation != self->generation_) co_return;
  self->stages_ = stages;
  self->roster_ = roster;
  self->failure_ = failure;
  self->loaded_ = true;
  self->rebuild();
}

QCoro::Task<> AssistLineupTool::act(bool set) {
  QPointer<AssistLineupTool> self(this);
  if (busy_) co_return;
  // Asked for at the click, so it is the text as it stands now. Trimming makes a reason of spaces
  // alone count as none.
  const QString reason = reason_ ? reason_().trimmed() : QString();
  // Both actions need a stage and a reason; starters are needed only to set a line-up, so
  // reopening works with nobody ticked.
  if (reason.isEmpty() || !chosen_ || (set && starters_.isEmpty())) {
    showSnackBar(window(), QStringLiteral("Pick the stage (and the riders), and write why at the top first."));
    co_return;
  }
  // Raised before the await, and the redraw then disables both buttons, so a second click cannot
  // send the change twice.
  busy_ = true;
  rebuild();
  // The window's messages, taken now: the outcome is told even when the tool has gone.
  QPointer<QWidget> messenger(window());
  const QString stage = *chosen_;
  const QString team = teamId_;
  // Built from the starters before the call. Riders ticked while it runs change the tool's list
  // but not what is being sent.
  const QJsonArray riders = startersJson(starters_);
  std::exception_ptr failure;
  try {
    if (set)
      co_await AdminConsoleApi::instance().setLineup(stage, team, riders, reason);
    else
      co_await AdminConsoleApi::instance().unlockLineup(stage, team, reason);
  } catch (...) {
    failure = std::current_exception();
  }
  // There are three endings: done, unknown, and failed. Unknown is tested before failed, because
  // after a lost answer the change may have been made and must not be told as a failure.
  if (messenger) {
    if (!failure)
      showSnackBar(messenger, set ? QStringLiteral("Line-up set") : QStringLiteral("Line-up open for an hour"));
    else if (writeOutcomeUnknown(failure))
      showErrorSnackBar(messenger, adminActionUnknownText());
    else
      showErrorSnackBar(messenger, isMissingServerFunction(failure) ? adminServerUpdateText() : friendlyErrorText(failure));
  }
  if (!self) co_return;
  // The chosen stage and the starters are kept after success and failure alike, so the line-up can
  // be adjusted and sent again without starting over.
  self->busy_ = false;
  self->rebuild();
}

void AssistLineupTool::rebuild() {
  clear(body_);
  if (!loaded_) {
    body_->addWidget(thinBar());
    return;
  }
  if (failure_) {
    QPointer<AssistLineupTool> self(this);
    auto* error = new LoadErrorView(failure_, QStringLiteral("the stages and the roster"), [self] {
      if (self) startDetached(self->load());
    }, true);
    error->setObjectName(QStringLiteral("lineup-load-error"));
    body_->addWidget(error);
    return;
  }
  // With no stage ahead the roster and the buttons are still drawn; act() answers with its hint as
  // long as no stage is chosen.
  if (stages_.isEmpty()) {
    body_->addWidget(qorPlainLabel(QStringLiteral("No stage ahead."), QorType::captionStyle(QorColors::textMuted()),
                                   QStringLiteral("lineup-no-stage")));
  } else {
    QList<QWidget*> chips;
    for (const auto& [id, label] : stages_) {
      auto* chip = new QorChoiceChip(qorButtonLabel(label), QStringLiteral("lineup-stage-") + id);
      chip->setSelected(chosen_ == id);
      const QString stage = id;
      // Changing the stage leaves the ticked starters as they are, so one line-up can be carried
      // over to another stage.
      connect(chip, &QAbstractButton::clicked, this, [this, stage] {
        chosen_ = stage;
        rebuild();
      });
      chips.append(chip);
    }
    body_->addWidget(chipRow(chips));
  }
  body_->addWidget(qorPlainLabel(QStringLiteral("Starters, in order (tick to add):"),
                                 QorType::captionStyle(QorColors::textMuted())));
  for (const auto& [id, name] : roster_) {
    // The position in the start order, or -1 when not ticked. With the starters b, a, rider a is
    // at 1 and its name is shown with "2." in front. The name is filled in last, so a "%1" inside
    // it is not taken for a placeholder.
    const qsizetype at = starters_.indexOf(id);
    auto* box = new QCheckBox(qorButtonLabel(at >= 0 ? QStringLiteral("%1. %2").arg(at + 1).arg(name) : name));
    box->setObjectName(QStringLiteral("lineup-rider-") + id);
    // Set before the signal is connected. Otherwise each redraw of a ticked rider would fire
    // toggled and queue another redraw, without end.
    box->setChecked(at >= 0);
    const QString rider = id;
    connect(box, &QCheckBox::toggled, this, [this, rider](bool on) {
      // Ticking adds the rider at the end, so the order of ticks is the start order. Unticking
      // closes the gap: without the first of three, the other two become 1 and 2.
      if (on && !starters_.contains(rider)) starters_.append(rider);
      if (!on) starters_.removeAll(rider);
      // Rebuilt after the click has been handled: the box is deleted with the rows.
      QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    });
    body_->addWidget(box);
  }
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch();
  QPushButton* unlock = qorButton(QStringLiteral("Reopen for an hour"), QStringLiteral("lineup-unlock"),
                                  QorButtonKind::outlined);
  QPushButton* setButton =
      qorButton(QStringLiteral("Set the line-up"), QStringLiteral("lineup-set"), QorButtonKind::filled);
  // Each redraw makes new buttons, so the busy state has to be applied again here; act() redraws
  // when it starts and when it ends.
  unlock->setEnabled(!busy_);
  setButton->setEnabled(!busy_);
  connect(unlock, &QPushButton::clicked, this, [this] { startDetached(act(false)); });
  connect(setButton, &QPushButton::clicked, this, [this] { startDetached(act(true)); });
  row->addWidget(unlock);
  row->addWidget(setButton);
  body_->addWidget(buttons);
}

}  // namespace qor
