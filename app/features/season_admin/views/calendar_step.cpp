/*
 * Edits a calendar template, previews the stages it would generate and then creates them as
 * drafts. Changes made in the form go through edit(), which replaces the template and calls
 * refresh() to bring the widgets in line with it. run() serves both the preview and the creation:
 * it sends the template, and remembers its JSON key so that a later edit marks the preview as
 * stale. Creation needs a fresh dry run without blockers and a season reading that is no older
 * than the last creation. While a call is out, busy_ locks edits and further calls; coroutines
 * hold the step through a QPointer and test it again after each wait.
 */
#include "app/features/season_admin/views/calendar_step.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/season_admin/views/calendar_day_text.h"
#include "app/features/season_admin/views/calendar_preview_view.h"
#include "app/features/season_admin/views/calendar_route_picker.h"
#include "app/features/season_admin/views/readiness_panel.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QString wordFor(int n, const QString& one, const QString& many) {
  return n == 1 ? one : many;
}

QString dayName(int day) {
  return weekdayAbbreviation(day);
}

QColor legibleWarning() {
  return QorColors::legible(QorColors::warning());
}

// Replaces what `slot` shows by `next`; the old widget goes once the event
// that replaced it (perhaps a click on one of its own buttons) has ended.
void swapInto(QVBoxLayout* slot, QWidget*& current, QWidget* next) {
  if (current) {
    current->hide();
    slot->removeWidget(current);
    current->deleteLater();
  }
  current = next;
  if (current) slot->addWidget(current);
}

// Drops the fraction, so 12.9 gives 12. The clamp comes before the cast because converting a
// double outside int's range is undefined; NaN and infinity give 0.
int wholeKm(double km) {
  return std::isfinite(km) ? int(std::clamp(std::trunc(km), -1e6, 1e6)) : 0;
}

QCheckBox* checkBox(const QString& text, const QString& key) {
  auto* box = new QCheckBox(text);
  box->setObjectName(key);
  // The app's palette colours its text, so a palette switch needs no rebuild.
  box->setFont(QorType::font(14, 600));
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  box->setMinimumHeight(QorSize::tapTarget);
  return box;
}

}  // namespace

// Builds the widgets once, many of them with empty texts or provisional values. Their real content
// comes from refresh(), so a new control needs its state set there as well.
CalendarStep::CalendarStep(SeasonBasics basics, CalendarTemplate initial, CalendarStepOps ops, bool leagueClockFailed,
                           QWidget* parent)
    : QWidget(parent),
      season_(std::move(basics)),
      ops_(std::move(ops)),
      clockFailed_(leagueClockFailed),
      t_(std::move(initial)) {
  using namespace ui;
  setObjectName(QStringLiteral("calendar-step"));
  // The click handlers that start coroutines capture this guarded pointer, since a coroutine
  // waiting for a dialog or an answer can outlive the step.
  QPointer<CalendarStep> self(this);

  // --- the season's stages so far ------------------------------------------
  existingBox_ = new CalendarTintBox(&QorColors::warning, 0.12, 0.40);
  existingBox_->setObjectName(QStringLiteral("calendar-existing"));
  replaceBox_ = checkBox(QString(), QStringLiteral("calendar-replace"));
  connect(replaceBox_, &QCheckBox::toggled, this, [this](bool on) {
    // replace_ is not part of the template, so ticking the box leaves the preview fresh and only
    // changes whether Create is allowed.
    if (busy_ || replace_ == on) return;
    replace_ = on;
    refresh();
  });
  Column{padding(QorSpace::s12),
         gap(QorSpace::s4),
         replaceBox_,
         calendarText(QStringLiteral("Replace the stages still to be raced. Raced and cancelled stages stay; a stage "
                                     "that teams have prepared (line-ups, briefings, objectives, registrations) or "
                                     "that riders were told about blocks the replace until it is cleared or "
                                     "cancelled."),
                      QorType::font(12), &QorColors::textSecondary, QStringLiteral("calendar-replace-subtitle"))}
      .into(existingBox_);

  // --- when ----------------------------------------------------------------------
  QorStateText* clockLine = nullptr;
  if (clockFailed_)
    clockLine = calendarText(QStringLiteral("League time could not be read: check the time zone and start time."),
                             QorType::font(12, 600), &legibleWarning, QStringLiteral("calendar-clock-failed"));
  firstRace_ = qorButton(QString(), QStringLiteral("calendar-first-race"), QorButtonKind::outlined);
  connect(firstRace_, &QPushButton::clicked, this, [self] { startDetached(pickFirst(self)); });
  time_ = qorButton(QString(), QStringLiteral("calendar-time"), QorButtonKind::outlined);
  connect(time_, &QPushButton::clicked, this, [self] { startDetached(pickTime(self)); });
  std::vector<Item> dayChips;
  for (int d = 1; d <= 7; ++d) {
    auto* chip = qorButton(dayName(d), QStringLiteral("calendar-day-%1").arg(d), QorButtonKind::outlined);
    chip->setCheckable(true);
    connect(chip, &QPushButton::clicked, this, [this, d] {
      if (busy_) return;
      // Works on a copy, since edit() is what changes t_. Sorting gives the same list whatever the
      // order of the clicks: with Wednesday (3) chosen, clicking Monday (1) gives {1, 3}. The
      // chip's own checked state is then set from the template by refresh().
      QList<int> days = t_.weekdays;
      if (days.contains(d))
        days.removeAll(d);
      else
        days.append(d);
      std::sort(days.begin(), days.end());
      edit(t_.copyWith({.weekdays = days}));
    });
    days_.append(chip);
    dayChips.emplace_back(chip);
  }
  auto* skipHolder = new QWidget;
  skipSlot_ = new QVBoxLayout(skipHolder);
  skipSlot_->setContentsMargins(0, 0, 0, 0);
  auto* addSkipButton = qorButton(QStringLiteral("Skip a date"), QStringLiteral("calendar-add-skip"),
                                  QorButtonKind::text);
  connect(addSkipButton, &QPushButton::clicked, this, [self] { startDetached(addSkip(self)); });

  // --- stages --------------------------------------------------------------------
  std::vector<Item> typeItems;
  for (const QString& type : calendarTypeKeys()) {
    auto* stepper = new BuilderStepper(calendarTypeLabel(type), t_.mixCount(type), 0, 20, [this, type](int value) {
      // A type with no entry in the mix yet gets one appended; otherwise its count is overwritten
      // in place, leaving the other types and their order alone.
      StageMix mix = t_.mix;
      auto it = std::find_if(mix.begin(), mix.end(), [&](const auto& p) { return p.first == type; });
      if (it == mix.end())
        mix.append({type, value});
      else
        it->second = value;
      edit(t_.copyWith({.mix = mix}));
    });
    typeSteppers_.append(stepper);
    typeItems.emplace_back(stepper);
  }
  typeGrid_ = Grid{minColumnWidth(300), gap(QorSpace::s24, 0), std::move(typeItems)}.widget();
  planBox_ = new QWidget;
  planNote_ = calendarText(QString(), QorType::font(14), &QorColors::textSecondary, QStringLiteral("calendar-plan-note"));
  auto* planReset = qorButton(QStringLiteral("Back to automatic"), QStringLiteral("calendar-plan-reset"),
                              QorButtonKind::text);
  // Dropping the plan makes refresh() show the stage type steppers again in place of the plan
  // note.
  connect(planReset, &QPushButton::clicked, this, [this] {
    if (!busy_) edit(t_.copyWith({.clearPlan = true}));
  });
  Column{gap(QorSpace::s4), planNote_, align(Item(planReset), Qt::AlignLeft)}.into(planBox_);
  // The value and bounds given here hold only until the refresh() at the end of the constructor,
  // which sets them from the template and ties the shortest and longest distances to each other.
  shortest_ = new BuilderStepper(
      QStringLiteral("Shortest"), 0, 5, 5, [this](int v) { edit(t_.copyWith({.distanceMin = double(v)})); }, 5,
      QStringLiteral(" km"));
  longest_ = new BuilderStepper(
      QStringLiteral("Longest"), 0, 0, 200, [this](int v) { edit(t_.copyWith({.distanceMax = double(v)})); }, 5,
      QStringLiteral(" km"));
  deadline_ = new BuilderStepper(
      QStringLiteral("Line-up deadline"), 24, 1, 336, [this](int v) { edit(t_.copyWith({.deadlineHours = v})); }, 1,
      QStringLiteral(" h"));
  eventOnly_ = checkBox(QStringLiteral("Only event-only routes"), QStringLiteral("calendar-event-only"));
  connect(eventOnly_, &QCheckBox::toggled, this, [this](bool on) {
    if (!busy_ && on != t_.eventOnlyRoutes) edit(t_.copyWith({.eventOnlyRoutes = on}));
  });

  // --- actions -------------------------------------------------------------------
  previewButton_ = qorButton(QStringLiteral("Preview"), QStringLiteral("calendar-preview"), QorButtonKind::outlined);
  connect(previewButton_, &QPushButton::clicked, this, [self] { startDetached(run(self, true)); });
  create_ = qorButton(QString(), QStringLiteral("calendar-create"), QorButtonKind::filled);
  connect(create_, &QPushButton::clicked, this, [self] { startDetached(run(self, false)); });
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("calendar-progress"));
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(4);
  readinessLine_ = calendarText(QString(), QorType::font(12), &QorColors::textMuted, QStringLiteral("calendar-readiness"));
  messageLine_ = calendarText(QString(), QorType::font(13, 600), &QorColors::success, QStringLiteral("calendar-message"));
  // The preview sits outside form_, so disabling the form during a call does not disable it;
  // rebuildPreview() withdraws its row buttons instead.
  auto* previewHolder = new QWidget;
  previewSlot_ = new QVBoxLayout(previewHolder);
  previewSlot_->setContentsMargins(0, QorSpace::s8, 0, 0);

  form_ = new QWidget;
  Column{gap(QorSpace::s16),
         existingBox_,
         Column{gap(QorSpace::s8),
                calendarSection(QStringLiteral("WHEN")),
                when(clockLine != nullptr, Item(clockLine)),
                Wrap{gap(QorSpace::s8), firstRace_, time_},
                Wrap{gap(QorSpace::s8), std::move(dayChips)},
                calendarText(QStringLiteral("League time is ") + season_.timezone +
                                 QStringLiteral(": 20:00 stays 20:00 across a clock change."),
                             QorType::font(12), &QorColors::textMuted, QStringLiteral("calendar-zone-note")),
                skipHolder,
                align(Item(addSkipButton), Qt::AlignLeft)},
         Column{gap(QorSpace::s8),
                calendarSection(QStringLiteral("STAGES")),
                typeGrid_,
                planBox_,
                Grid{minColumnWidth(300), gap(QorSpace::s24, 0), shortest_, longest_, deadline_},
                Column{gap(0), eventOnly_,
                       calendarText(QStringLiteral("Off: any Zwift cycling route. No route repeats within the season; "
                                                   "time trials only on routes Zwift allows for time trials."),
                                    QorType::font(12), &QorColors::textMuted,
                                    QStringLiteral("calendar-event-only-subtitle"))}},
         Wrap{gap(QorSpace::s8), previewButton_, create_}}
      .into(form_);
  Column{gap(QorSpace::s8), form_, progress_, readinessLine_, messageLine_, previewHolder}.into(this);
  // Has to come last: refresh() uses the widgets built above without testing them for null.
  refresh();
}

CalendarStep::~CalendarStep() = default;

// This is the date on the user's device, not in the league's time zone. It only sets the range and
// the opening day of the date pickers.
QDate CalendarStep::today() const {
  return clock().nowDateTime().toLocalTime().date();
}

// Gives 0 while the season has not been read, so a 0 here does not prove that the season is empty;
// canCreate() therefore asks readinessCurrent() as well.
int CalendarStep::existingStages() const {
  return readiness_ ? std::max(readiness_->stageTotal, 0) : 0;
}

int CalendarStep::cancelledStages() const {
  return readiness_ ? std::max(readiness_->stagesCancelled, 0) : 0;
}

// The whole template as compact JSON serves as its fingerprint. run() stores it with an answer,
// and previewFresh() compares it with the present one.
QString CalendarStep::key() const {
  return QString::fromUtf8(QJsonDocument(t_.toJson()).toJson(QJsonDocument::Compact));
}

// Because contents are compared and not edits counted, changing a value and then changing it back
// makes the old preview fresh again without a new call.
bool CalendarStep::previewFresh() const {
  return preview_ && previewKey_ && *previewKey_ == key();
}

bool CalendarStep::readinessCurrent() const {
  return readinessSinceCreate_ && readiness_.has_value() && !readinessError_.has_value();
}

// previewFresh() stands before the uses of preview_ because it also proves that there is one. A
// preview left by a real creation does not count, as its dryRun is false, so each creation needs
// its own dry run.
bool CalendarStep::canCreate() const {
  return !busy_ && readinessCurrent() && previewFresh() && preview_->dryRun && (!needsReplace() || replace_) &&
         preview_->blockers.isEmpty();
}

// Takes the latest reading of the season, or the error that took its place. During a creation the
// values are stored and shown, but they do not make the reading current, so Create stays off until
// another reading arrives afterwards.
void CalendarStep::setReadiness(const std::optional<SeasonReadiness>& readiness, const std::optional<QString>& error) {
  readiness_ = readiness;
  readinessError_ = error;
  // An answer that comes while a creation is on its way may be from before it.
  if (!creating_) readinessSinceCreate_ = readiness.has_value() && !error.has_value();
  refresh();
}

// The common way to change the template. It is refused while busy, so t_ stays what the running
// call was sent. The preview is kept: its key no longer matches, which marks it stale without
// removing it.
void CalendarStep::edit(CalendarTemplate t) {
  if (busy_) return;
  t_ = std::move(t);
  message_.reset();
  refresh();
}

// Brings every widget in line with the current state and can be called at any time after
// construction. It sets values without going through edit(), so it must not be made to change the
// template itself.
void CalendarStep::refresh() {
  form_->setEnabled(!busy_);

  const int existing = existingStages();
  existingBox_->setVisible(existing > 0);
  if (existing > 0) {
    QString title = season_.name + QStringLiteral(" already has %1 ").arg(existing) +
                    wordFor(existing, QStringLiteral("stage"), QStringLiteral("stages"));
    if (cancelledStages() >= 1) title += QStringLiteral(" (%1 cancelled)").arg(cancelledStages());
    replaceBox_->setText(qorButtonLabel(title));
  }
  if (replaceBox_->isChecked() != replace_) {
    // Setting the box in code would emit toggled as if the user had clicked; the blocker keeps a
    // redraw from being handled as a choice.
    const QSignalBlocker quiet(replaceBox_);
    replaceBox_->setChecked(replace_);
  }

  firstRace_->setText(t_.firstRace ? QStringLiteral("First race: ") + calendarDayText(*t_.firstRace)
                                   : QStringLiteral("First race"));
  time_->setText(t_.localTime + QStringLiteral(" league time"));
  // Days count from 1 to 7 while the chips are stored from index 0, so day 3 is days_[2].
  for (int d = 1; d <= 7; ++d) {
    QPushButton* chip = days_[d - 1];
    const bool on = t_.weekdays.contains(d);
    chip->setChecked(on);
    qorSetButtonKind(chip, on ? QorButtonKind::filled : QorButtonKind::outlined);
    chip->update();
  }
  rebuildSkipChips();

  // A template with a plan has its stages fixed one by one, so the counts per type give way to the
  // plan note; just one of the two boxes is visible.
  const bool planned = t_.plan.has_value();
  typeGrid_->setVisible(!planned);
  planBox_->setVisible(planned);
  if (planned) planNote_->setText(QStringLiteral("%1 stages with the routes you picked.").arg(t_.plan->size()));
  const QStringList& types = calendarTypeKeys();
  // typeSteppers_ was filled in the order of calendarTypeKeys(), which is what lets the same index
  // serve both lists.
  for (qsizetype i = 0; i < types.size(); ++i) typeSteppers_[i]->setRange(t_.mixCount(types[i]), 0, 20);
  // Each distance bounds the other, so the shortest cannot be stepped past the longest. With 20
  // and 60 km the shortest may run from 5 to 60 and the longest from 20 to 200.
  const int minKm = wholeKm(t_.distanceMin);
  const int maxKm = wholeKm(t_.distanceMax);
  shortest_->setRange(minKm, 5, maxKm);
  longest_->setRange(maxKm, minKm, 200);
  deadline_->setRange(t_.deadlineHours, 1, 336);
  if (eventOnly_->isChecked() != t_.eventOnlyRoutes) {
    const QSignalBlocker quiet(eventOnly_);
    eventOnly_->setChecked(t_.eventOnlyRoutes);
  }

  previewButton_->setText(preview_ ? QStringLiteral("Preview again") : QStringLiteral("Preview"));
  const int n = t_.stageCount();
  create_->setText(QStringLiteral("Create %1 ").arg(n) + wordFor(n, QStringLiteral("stage"), QStringLiteral("stages")));
  create_->setEnabled(canCreate());
  progress_->setVisible(busy_);

  // Nothing is shown once the reading is current. Otherwise an error takes precedence over the
  // "Checking" text, which also covers the wait for a new reading after a creation.
  if (readinessCurrent()) {
    readinessLine_->hide();
  } else if (readinessError_) {
    readinessLine_->setText(QStringLiteral("The season's stages could not be checked: ") + *readinessError_);
    readinessLine_->setColor(&QorColors::error);
    readinessLine_->show();
  } else {
    readinessLine_->setText(QStringLiteral("Checking the season's stages\u2026"));
    readinessLine_->setColor(&QorColors::textMuted);
    readinessLine_->show();
  }
  messageLine_->setVisible(message_.has_value());
  messageLine_->setText(message_.value_or(QString()));
  messageLine_->setColor(messageIsError_ ? std::function<QColor()>(&QorColors::error)
                                         : std::function<QColor()>(&QorColors::success));
  rebuildPreview();
}

void CalendarStep::rebuildSkipChips() {
  QList<QDate> dates = t_.skipDates;
  std::sort(dates.begin(), dates.end());
  // refresh() runs on every change, so the chips are rebuilt only when the dates differ.
  // chipDates_ has no value before the first run, which keeps "never built" apart from "built with
  // no dates".
  if (chipDates_ && *chipDates_ == dates) return;
  chipDates_ = dates;
  using namespace ui;
  std::vector<Item> chips;
  QPointer<CalendarStep> self(this);
  for (const QDate& day : dates) {
    auto* chip = qorButton(qorButtonLabel(QStringLiteral("Skip ") + calendarDayText(day)),
                           QStringLiteral("calendar-skip-date-") + day.toString(Qt::ISODate), QorButtonKind::outlined,
                           QorButtonTone::accent, materialicon::close, 16);
    // Removing the date leads through edit() and refresh() back to this method, which replaces the
    // chip whose click is still being handled; swapInto() defers the deletion for that reason.
    connect(chip, &QPushButton::clicked, this, [self, day] {
      if (!self || self->busy_) return;
      QList<QDate> kept = self->t_.skipDates;
      kept.removeAll(day);
      self->edit(self->t_.copyWith({.skipDates = kept}));
    });
    chips.emplace_back(chip);
  }
  QWidget* next = dates.isEmpty() ? nullptr : Wrap{gap(QorSpace::s8), std::move(chips)}.widget();
  swapInto(skipSlot_, skipChips_, next);
}

// Rebuilds the preview only when something it shows has changed: the answer, its freshness or
// whether its buttons are offered. The three make up a string such as "3/1/1" for the third
// answer, fresh and not busy; an edit turns it into "3/0/1". Anything else that comes to affect
// the block has to be added to the string, or the block will not be redrawn.
void CalendarStep::rebuildPreview() {
  const bool fresh = previewFresh();
  const QString shape = preview_ ? QStringLiteral("%1/%2/%3").arg(previewSerial_).arg(fresh).arg(!busy_) : QString();
  if (shape == previewShape_) return;
  previewShape_ = shape;
  QWidget* next = nullptr;
  if (preview_) {
    QPointer<CalendarStep> self(this);
    CalendarPreviewActions actions;
    actions.swap = [self](const CalendarRow& row) { startDetached(swapRow(self, row)); };
    actions.skip = [self](const CalendarRow& row) { startDetached(skipRow(self, row)); };
    next = calendarPreviewBlock(*preview_, fresh, !busy_, actions);
  }
  swapInto(previewSlot_, previewBlock_, next);
}

// Sends the template as a dry run or as the real creation, and stores the answer as the new
// preview. An invalid template is reported in the message line and nothing is sent.
QCoro::Task<> CalendarStep::run(QPointer<CalendarStep> self, bool dryRun) {
  if (!self || self->busy_) co_return;
  if (const std::optional<QString> problem = self->t_.validate()) {
    self->message_ = *problem;
    self->messageIsError_ = true;
    self->refresh();
    co_return;
  }
  // Tested again here and not left to the button's enabled state. It must come before busy_ is
  // set, since canCreate() is false while busy.
  if (!dryRun && !self->canCreate()) co_return;
  const auto generate = self->ops_.generate;
  if (!generate) co_return;
  // What is sent is the template of this moment; it cannot change while the call runs.
  const CalendarTemplate sent = self->t_;
  // Taken before the wait, so the answer is filed under the template it was made from. The replace
  // choice and the callbacks are copied for the same reason: they stay usable if the step goes
  // away.
  const QString key = self->key();
  const bool replace = self->replaceUnraced();
  const auto onCreated = self->ops_.onCreated;
  self->busy_ = true;
  self->message_.reset();
  // From here the known reading describes the season before the creation, so it stops counting.
  // creating_ also keeps readings that arrive during the call from counting.
  if (!dryRun) {
    self->creating_ = true;
    self->readinessSinceCreate_ = false;
  }
  self->refresh();
  Settled<CalendarPreview> got = co_await settle(generate(sent, dryRun, replace));
  // Whatever became of the creation, the season is read again: a failed send
  // may still have created the stages.
  if (!dryRun && onCreated) startDetached(onCreated());
  // The reload above is started before this test, so the season is read again even when the step
  // was closed during the creation.
  if (!self) co_return;
  self->busy_ = false;
  if (!dryRun) {
    self->creating_ = false;
    self->readinessSinceCreate_ = false;
  }
  // A failure leaves the earlier preview and its key untouched, so after a failed dry run the old
  // preview is still shown, and is still fresh if the template matches it.
  if (got.failure) {
    self->message_ = friendlyErrorText(got.failure);
    self->messageIsError_ = true;
  } else {
    self->preview_ = std::move(*got.value);
    // The serial tells this answer from the previous one, so the block is rebuilt even when
    // freshness and busy state look the same.
    ++self->previewSerial_;
    self->previewKey_ = key;
    if (!dryRun) {
      const int n = int(self->preview_->rows.size());
      const int r = self->preview_->replaced;
      const QString tail =
          QStringLiteral(". Only league admins see drafts: check them in Stages, then publish the calendar in the "
                         "last step.");
      // An answer without rows (or one that could not be read) still means created.
      QString text = n > 0 ? QStringLiteral("%1 ").arg(n) +
                                 wordFor(n, QStringLiteral("draft stage"), QStringLiteral("draft stages")) +
                                 QStringLiteral(" created")
                           : QStringLiteral("Draft stages created");
      // With 5 rows and 2 replaced the message begins "5 draft stages created (2 replaced)"; the
      // tail brings its own full stop.
      if (r >= 1) text += QStringLiteral(" (%1 replaced)").arg(r);
      self->message_ = text + tail;
      self->messageIsError_ = false;
    }
  }
  self->refresh();
}

QCoro::Task<> CalendarStep::pickFirst(QPointer<CalendarStep> self) {
  if (!self || self->busy_) co_return;
  const QDate today = self->today();
  // The range runs from 1 January of last year to 1 January four years ahead: in 2027, from
  // 2026-01-01 to 2031-01-01.
  const QDate first(today.year() - 1, 1, 1);
  const QDate last(today.year() + 4, 1, 1);
  // Opens on the date already chosen, else on the season's start, else two weeks from today.
  const QDate opening = self->t_.firstRace.value_or(self->season_.startDate.value_or(today.addDays(14)));
  const std::optional<QDate> picked =
      co_await pickQorDate(self, QStringLiteral("First race (league date)"), first, last, opening);
  // The step may have closed or a call may have started while the dialog was open, so both are
  // tested again before the template is touched. A cancelled dialog changes nothing.
  if (!self || !picked || self->busy_) co_return;
  self->edit(self->t_.copyWith({.firstRace = *picked}));
}

QCoro::Task<> CalendarStep::pickTime(QPointer<CalendarStep> self) {
  if (!self || self->busy_) co_return;
  // Hour and minute fall back separately when missing, unreadable or out of range, to 20 and 0:
  // "25:30" opens the picker at 20:30, and "18" opens it at 18:00.
  const QStringList parts = self->t_.localTime.split(QLatin1Char(':'));
  bool hourOk = false;
  bool minuteOk = false;
  int hour = parts.value(0).toInt(&hourOk);
  int minute = parts.value(1).toInt(&minuteOk);
  if (!hourOk || hour < 0 || hour > 23) hour = 20;
  if (!minuteOk || minute < 0 || minute > 59) minute = 0;
  const std::optional<QTime> picked =
      co_await pickQorTime(self, QStringLiteral("Start time (league time)"), QTime(hour, minute));
  if (!self || !picked || self->busy_) co_return;
  // Both parts are padded to two digits, so five past seven is stored as "07:05".
  self->edit(self->t_.copyWith({.localTime = QStringLiteral("%1:%2")
                                                  .arg(picked->hour(), 2, 10, QLatin1Char('0'))
                                                  .arg(picked->minute(), 2, 10, QLatin1Char('0'))}));
}

QCoro::Task<> CalendarStep::addSkip(QPointer<CalendarStep> self) {
  if (!self || self->busy_) co_return;
  const QDate today = self->today();
  const QDate first(today.year() - 1, 1, 1);
  const QDate last(today.year() + 4, 1, 1);
  const std::optional<QDate> picked = co_await pickQorDate(self, QStringLiteral("Skip this date"), first, last,
                                                                self->t_.firstRace.value_or(today));
  if (!self || !picked || self->busy_) co_return;
  QList<QDate> dates = self->t_.skipDates;
  // Picking a date that is already skipped adds nothing, so the template and its key stay the same
  // and the preview stays fresh.
  if (!dates.contains(*picked)) dates.append(*picked);
  std::sort(dates.begin(), dates.end());
  self->edit(self->t_.copyWith({.skipDates = dates}));
}

// Lets the user choose another route for one row of a dry run, then previews again. The row is
// taken by value because the preview that it came from can be replaced while the sheet is open.
QCoro::Task<> CalendarStep::swapRow(QPointer<CalendarStep> self, CalendarRow row) {
  if (!self || self->busy_ || !self->preview_ || !self->preview_->dryRun) co_return;
  const auto routes = self->ops_.routes;
  if (!routes) co_return;
  const QString type = row.stageType;
  const double minKm = self->t_.distanceMin;
  const double maxKm = self->t_.distanceMax;
  // The type and distance limits are captured by value, so the list matches the template as it was
  // when the sheet opened.
  CalendarRoutePicker::Load load = [routes, type, minKm, maxKm]() -> QCoro::Task<QList<RouteOption>> {
    return routes(type, minKm, maxKm);
  };
  QSet<int> used;
  // The row's own route goes into the set too; the picker makes the exception for it.
  for (const CalendarRow& r : self->preview_->rows) used.insert(r.routeId);
  const std::optional<RouteOption> picked = co_await pickCalendarRoute(self, row, std::move(load), std::move(used));
  if (!self || !picked || !self->preview_ || self->busy_) co_return;
  // The plan fixes every row and not just the swapped one. Swapping stage 2 of 3 gives three
  // entries, of which the second has the new route and laps while the others repeat what the
  // preview shows.
  QList<PlanEntry> plan;
  for (const CalendarRow& r : self->preview_->rows) {
    if (r.stageNumber == row.stageNumber)
      plan.append(PlanEntry{r.stageType, picked->routeId, picked->laps});
    else
      plan.append(PlanEntry{r.stageType, r.routeId, r.laps});
  }
  // The edit has to come first, because run() reads the template from t_ and files the answer
  // under its key.
  self->edit(self->t_.copyWith({.plan = plan}));
  co_await run(self, true);
}

// Adds the row's date to the skipped ones and previews again. A row without a local date has
// nothing to skip, so the call ends there.
QCoro::Task<> CalendarStep::skipRow(QPointer<CalendarStep> self, CalendarRow row) {
  if (!self || self->busy_ || !self->preview_ || !row.localDate) co_return;
  QList<QDate> dates = self->t_.skipDates;
  if (!dates.contains(*row.localDate)) dates.append(*row.localDate);
  std::sort(dates.begin(), dates.end());
  // Date and plan go into a single edit, so the next dry run is sent the new skip date together
  // with the stages of the current preview. From then on the form shows the plan note instead of
  // the type counts.
  self->edit(self->t_.copyWith({.skipDates = dates, .plan = self->preview_->asPlan()}));
  co_await run(self, true);
}

}  // namespace qor
