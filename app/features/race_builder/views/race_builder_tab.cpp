/*
 * Runs the stage console of one season: it loads the seasons, then the divisions, stages and
 * console state of the chosen one, and draws a tile per stage. State lives in the fields;
 * rebuildControls() and rebuild() turn it into widgets, replacing them rather than updating them.
 * User actions are static coroutines holding the tab through a QPointer, and after a successful
 * write they go back through loadSeason(), so the tiles show what the backend holds. Load tickets
 * keep a slow answer from overwriting a newer one.
 */
#include "app/features/race_builder/views/race_builder_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_banner_style.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_builder/services/race_builder_service.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "app/features/race_builder/views/cancel_stage_dialog.h"
#include "app/features/race_builder/views/publish_calendar_button.h"
#include "app/features/race_builder/views/results_panel_sheet.h"
#include "app/features/race_builder/views/stage_console_tile.h"
#include "app/features/race_builder/views/stage_editor_sheet.h"
#include "app/features/season_admin/season_admin_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kAdd = 0xe145;
constexpr char16_t kDateRange = 0xe916;
constexpr char16_t kUpdate = 0xe923;

// The console's failure over its tiles, as the kit's warning banner.
class Banner : public QWidget {
 public:
  explicit Banner(const QString& text) {
    setObjectName(QStringLiteral("console-banner"));
    const QorBannerStyle style = QorStyles::banner(QorColors::warning());
    auto* line = builderview::text(
        text, 12, 600, [] { return QorStyles::banner(QorColors::warning()).tone; }, QStringLiteral("console-banner-text"));
    line->setTextFont(style.font);
    ui::Column{ui::padding(style.padding.left(), style.padding.top(), style.padding.right(), style.padding.bottom()),
               line}
        .into(this);
  }

 protected:
  // The style is asked for again at each paint, so the frame takes the warning colour that is
  // current then.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QorStyles::banner(QorColors::warning()).paint(p, QRectF(rect()));
  }
};

// Adds a plain "s" for any count but one: 1 gives "1 stage", 0 gives "0 stages".
QString plural(qint64 n, const QString& one) { return QString::number(n) + QStringLiteral(" ") + one + (n == 1 ? QString() : QStringLiteral("s")); }

// The console never fails the season load: its failure becomes the banner's text.
struct ConsoleRead {
  std::optional<StageConsole> console;
  std::optional<QString> error;
};
QCoro::Task<ConsoleRead> readConsole(QString seasonId) {
  ConsoleRead out;
  std::exception_ptr failure;
  try {
    out.console = co_await RaceBuilderService::instance().console(seasonId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) out.error = friendlyErrorText(failure);
  co_return out;
}

// The confirmations are built outside the coroutines: GCC 12 cannot keep
// literal arrays across a co_await.
QCoro::Task<std::optional<bool>> askUnpublish(QWidget* context, const BuilderStage& stage) {
  return builderview::ask(
      context, QStringLiteral("unpublish-stage-dialog"),
      QStringLiteral("Unpublish stage ") + QString::number(stage.stageNumber),
      QStringLiteral("\"") + stage.name +
          QStringLiteral("\" goes back to a draft: only league admins see it until it is published again."),
      {{QStringLiteral("Keep published"), QStringLiteral("unpublish-keep"), false},
       {QStringLiteral("Unpublish"), QStringLiteral("unpublish-confirm"), true, true}});
}

QCoro::Task<std::optional<bool>> askDelete(QWidget* context, const BuilderStage& stage) {
  return builderview::ask(context, QStringLiteral("delete-stage-dialog"), QStringLiteral("Delete stage"),
                          QStringLiteral("Delete stage ") + QString::number(stage.stageNumber) +
                              QStringLiteral(" \"") + stage.name + QStringLiteral("\" and its league races?"),
                          {{QStringLiteral("Cancel"), QStringLiteral("delete-keep"), false},
                           {QStringLiteral("Delete"), QStringLiteral("delete-confirm"), true, true, true}});
}

}  // namespace

RaceBuilderTab::RaceBuilderTab(QString seasonId, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("race-builder-tab"));
  // With a season given, no picker is built and chosen_ can only become that season. Without one,
  // loadSeasons() chooses a default.
  if (!seasonId.isEmpty()) fixedSeason_ = seasonId;
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(QorSpace::s12);
  head_ = new QWidget;
  auto* headLayout = new QVBoxLayout(head_);
  headLayout->setContentsMargins(0, 0, 0, 0);
  headLayout->setSpacing(QorSpace::s12);
  if (!fixedSeason_) {
    auto* caption = new QorTextLine(QStringLiteral("Season"));
    caption->setTextFont(QorType::font(12, 600));
    caption->setColor(&QorColors::textSecondary);
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    picker_ = qorDropDown({}, 16);
    // The part after the dash is the chosen season's id, which rebuildControls() fills in.
    picker_->setObjectName(QStringLiteral("builder-season-"));
    picker_->setMaximumWidth(420);
    picker_->setAccessibleName(QStringLiteral("Season"));
    // Filled under a signal blocker, so only a pick lands here.
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
      const QString id = index >= 0 ? picker_->itemData(index).toString() : QString();
      if (!id.isEmpty()) chooseSeason(id);
    });
    headLayout->addWidget(ui::Column{ui::gap(QorSpace::s4), caption, picker_}.widget());
  }
  // The handlers pass a QPointer because the coroutines they start may still be waiting when the
  // tab is destroyed.
  QPointer<RaceBuilderTab> self(this);
  add_ = qorButton(QStringLiteral("Add stage"), QStringLiteral("builder-add"), QorButtonKind::filled,
                   QorButtonTone::accent, kAdd, 18);
  connect(add_, &QPushButton::clicked, this, [self] { startDetached(openEditor(self, std::nullopt)); });
  shift_ = qorButton(QStringLiteral("Shift schedule"), QStringLiteral("builder-shift"), QorButtonKind::outlined,
                     QorButtonTone::accent, kDateRange, 18);
  connect(shift_, &QPushButton::clicked, this, [self] { startDetached(shift(self)); });
  tick_ = qorButton(QStringLiteral("Run stage tick"), QStringLiteral("builder-tick"), QorButtonKind::outlined,
                    QorButtonTone::accent, kUpdate, 18);
  connect(tick_, &QPushButton::clicked, this, [self] { startDetached(runTick(self)); });
  // The publish button gets a host of its own, so rebuildControls() can swap it without disturbing
  // the row of buttons around it.
  auto* publishHost = new QWidget;
  publishSlot_ = new QVBoxLayout(publishHost);
  publishSlot_->setContentsMargins(0, 0, 0, 0);
  headLayout->addWidget(ui::Wrap{ui::gap(QorSpace::s8, QorSpace::s8), add_, shift_, tick_, publishHost}.widget());
  layout_->addWidget(head_);
  // The scroll area must be in layout_ before the first rebuild(), which uses its index to place
  // the banner.
  scroll_ = new QorKeptScrollArea;
  scroll_->setObjectName(QStringLiteral("builder-scroll"));
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout_->addWidget(scroll_, 1);

  // The season list is read once, when the view starts.
  rebuildControls();
  rebuild();
  startDetached(loadSeasons(QPointer<RaceBuilderTab>(this)));
}

RaceBuilderTab::~RaceBuilderTab() = default;

// A season that is not in the loaded list counts as not finished.
bool RaceBuilderTab::seasonFinished(const QString& seasonId) const {
  for (const BuilderSeason& s : seasons_)
    if (s.id == seasonId) return s.status == u"completed" || s.status == u"archived";
  return false;
}

// Picking the season already shown does nothing, not even a reload. For another one, chosen_ has
// to be set before loadSeason() runs, which reads it.
void RaceBuilderTab::chooseSeason(const QString& seasonId) {
  if (chosen_ == seasonId) return;
  chosen_ = seasonId;
  rebuildControls();
  rebuild();
  startDetached(loadSeason(QPointer<RaceBuilderTab>(this)));
}

// First step of loading: gets the season list, settles which season is shown and hands over to
// loadSeason(). loading_ stays true across the hand-over, so the spinner does not blink.
QCoro::Task<> RaceBuilderTab::loadSeasons(QPointer<RaceBuilderTab> self) {
  if (!self) co_return;
  self->loading_ = true;
  self->seasonsFailure_ = nullptr;
  self->rebuild();
  Settled<QList<BuilderSeason>> read = co_await settle(RaceBuilderService::instance().seasons());
  if (!self) co_return;
  if (read.failure) {
    // Nothing that needs a season is offered until the view starts again.
    self->seasonsFailure_ = read.failure;
    self->error_ = friendlyErrorText(read.failure);
    self->loading_ = false;
    self->rebuildControls();
    self->rebuild();
    co_return;
  }
  self->seasons_ = *read.value;
  // A fixed season wins even if the list does not contain it; the list is then used only for the
  // season's status.
  self->chosen_ = self->fixedSeason_ ? self->fixedSeason_ : defaultBuilderSeasonId(self->seasons_);
  self->rebuildControls();
  self->rebuild();
  co_await loadSeason(self);
}

// Loads everything for chosen_ and redraws. It is used for the first load, for a change of season
// and after each successful write, and it may run several times at once.
QCoro::Task<> RaceBuilderTab::loadSeason(QPointer<RaceBuilderTab> self) {
  if (!self) co_return;
  // With no season to show, the spinner must still be taken down; body() then falls through to its
  // empty text.
  if (!self->chosen_) {
    self->loading_ = false;
    self->rebuild();
    co_return;
  }
  // Taken before any wait, so that a later call makes this one outdated.
  const LoadTicket ticket = self->loads_.take();
  const QString seasonId = *self->chosen_;
  self->loading_ = true;
  self->rebuild();
  RaceBuilderService& service = RaceBuilderService::instance();
  // All three start at once; the console's failure only makes a banner.
  auto divisionsRead = settle(service.divisions(seasonId));
  auto stagesRead = settle(service.stages(seasonId));
  auto consoleRead = readConsole(seasonId);
  // The reads are awaited one after another but were started together, so the wait is about as
  // long as the slowest, not the sum.
  Settled<QList<BuilderDivision>> divisions = co_await std::move(divisionsRead);
  Settled<QList<BuilderStage>> stages = co_await std::move(stagesRead);
  ConsoleRead console = co_await std::move(consoleRead);
  // An outdated load leaves all fields alone, loading_ included, because the newer load is still
  // running and will clear it.
  if (!self || !ticket.isNewest() || self->chosen_ != seasonId) co_return;
  self->loading_ = false;
  // Either failure replaces the tiles with an error text; if both failed, the one for the
  // divisions is shown. The old stages stay in the fields, hidden behind error_.
  if (divisions.failure || stages.failure) {
    self->error_ = friendlyErrorText(divisions.failure ? divisions.failure : stages.failure);
    self->rebuild();
    co_return;
  }
  self->divisions_ = *divisions.value;
  self->stages_ = *stages.value;
  // Both are overwritten on each load, so an earlier console failure or hold does not linger in
  // the banner.
  self->console_ = console.console;
  self->consoleError_ = console.error;
  self->error_.reset();
  self->rebuild();
  // The first successful load is not a change, so onChanged_ stays quiet then. Each later one
  // reports, whether it came from a write or from another season.
  const bool before = self->loadedOnce_;
  self->loadedOnce_ = true;
  if (before && self->onChanged_) {
    // Copied before the call, so the function stays valid if the callback destroys this tab.
    const std::function<void()> changed = self->onChanged_;
    changed();
  }
}

// Brings the picker, the buttons and the publish button in line with chosen_ and seasonsFailure_.
// Call it when either of them or the season list changes; rebuild() does not touch these controls.
void RaceBuilderTab::rebuildControls() {
  const bool haveSeason = chosen_.has_value() && !seasonsFailure_;
  if (picker_) {
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    for (const BuilderSeason& s : seasons_)
      picker_->addItem(s.name + QStringLiteral(" (") + s.status + QStringLiteral(")"), s.id);
    // A chosen season missing from the list gives -1 from findData(), which leaves the picker
    // without a selection.
    picker_->setCurrentIndex(chosen_ ? picker_->findData(*chosen_) : -1);
    picker_->setObjectName(QStringLiteral("builder-season-") + chosen_.value_or(QString()));
    picker_->setEnabled(!seasons_.isEmpty());
  }
  add_->setEnabled(haveSeason);
  shift_->setEnabled(haveSeason);
  // Always enabled: a tick sent while another runs is the backend's to order.
  tick_->setEnabled(true);
  const QString forSeason = haveSeason ? *chosen_ : QString();
  // The publish button takes its season at construction, so another season needs a new button. For
  // the same season it is kept, since replacing it would cut off a publish that is under way.
  if (!publishCalendar_ || publishCalendar_->property("seasonId").toString() != forSeason) {
    if (publishCalendar_) {
      // Hidden at once, because deleteLater() would leave it visible beside its successor until
      // the event loop runs.
      publishCalendar_->hide();
      publishCalendar_->deleteLater();
    }
    QPointer<RaceBuilderTab> self(this);
    publishCalendar_ = new PublishCalendarButton(
        forSeason, [self](CalendarPublishResult) {
          if (self) startDetached(loadSeason(self));
        });
    // The season is noted on the button for the comparison above.
    publishCalendar_->setProperty("seasonId", forSeason);
    publishSlot_->addWidget(publishCalendar_);
  }
}

// Builds the content of the scroll area. The order of the checks matters: loading hides an old
// error, and an error hides old stages.
QWidget* RaceBuilderTab::body() {
  using namespace ui;
  if (loading_) {
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(QStringLiteral("builder-loading"));
    return Column{padding(QorSpace::s32), align(Item(spinner), Qt::AlignHCenter), Stretch{}}.widget();
  }
  if (error_) {
    auto* line = builderview::text(*error_, 14, 500, [] { return QorColors::legible(QorColors::error()); },
                                   QStringLiteral("builder-error-text"));
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return Column{padding(QorSpace::s24), line, Stretch{}}.widget();
  }
  if (stages_.isEmpty()) {
    auto* line = builderview::text(QStringLiteral("No stages in this season yet"), 14, 400, &QorColors::textMuted,
                                   QStringLiteral("builder-empty"));
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return Column{padding(QorSpace::s24), line, Stretch{}}.widget();
  }
  std::vector<Item> tiles;
  QPointer<RaceBuilderTab> self(this);
  // Each action keeps a copy of its stage, as stages_ is replaced by the next load while a dialog
  // for the old tile may still be open.
  for (const BuilderStage& stage : stages_) {
    StageConsoleActions actions;
    actions.onEdit = [self, stage] { startDetached(openEditor(self, stage)); };
    actions.onResults = [self, stage] { startDetached(openResults(self, stage)); };
    actions.onCancel = [self, stage] { startDetached(cancel(self, stage)); };
    actions.onDelete = [self, stage] { startDetached(remove(self, stage)); };
    actions.onPublish = [self, stage] { startDetached(publish(self, stage)); };
    actions.onUnpublish = [self, stage] { startDetached(unpublish(self, stage)); };
    // Without console data, or without an entry for this stage, the tile is still built, just
    // without that information.
    tiles.push_back(new StageConsoleTile(stage, divisions_, console_ ? console_->info(stage.id) : std::nullopt,
                                         std::move(actions)));
  }
  return Column{padding(0, 0, QorSpace::s8, QorSpace::s16), gap(QorSpace::s8), tiles, Stretch{}}.widget();
}

// Draws the banner and the body from the fields. It has to be called after each change to
// loading_, error_, the stages or the console data.
void RaceBuilderTab::rebuild() {
  if (banner_) {
    banner_->hide();
    banner_->deleteLater();
    banner_ = nullptr;
  }
  QString bannerText;
  // At most one banner is shown, and a console failure comes before the hold notice. While loading
  // or after a failed load there is none, since there are no tiles for it to speak about.
  if (!loading_ && !error_ && consoleError_)
    bannerText = QStringLiteral("Readiness, line-ups and results could not be loaded: ") + *consoleError_;
  else if (!loading_ && !error_ && console_ && console_->onHold)
    bannerText = QStringLiteral(
        "Seasons are on hold: the stage tick and Discord stage posts stand still. You can still prepare stages and "
        "upload results; they are scored when the hold is lifted.");
  if (!bannerText.isEmpty()) {
    banner_ = new Banner(bannerText);
    // Inserted at the scroll area's own index, which puts it between the head and the tiles.
    layout_->insertWidget(layout_->indexOf(scroll_), banner_);
  }
  scroll_->replaceContent(body());
}

// Counts an action as running for as long as this object lives. It sits in the coroutine, so each
// way out, early return or exception, takes the count back.
RaceBuilderTab::ActionRun::ActionRun(QPointer<RaceBuilderTab> tab) : tab_(std::move(tab)) {
  if (tab_) ++tab_->actions_;
}

RaceBuilderTab::ActionRun::~ActionRun() {
  // The tab may have been destroyed in the meantime, and its counter with it.
  if (tab_) --tab_->actions_;
}

// The common path of publish, unpublish, cancel and remove: ask if needed, write, report, reload.
// The stage is taken by value because the tile it came from may be replaced while a dialog is
// open.
QCoro::Task<> RaceBuilderTab::stageWrite(QPointer<RaceBuilderTab> self, BuilderStage stage, Write write) {
  if (!self) co_return;
  const ActionRun running(self);
  const QString id = stage.id;
  const QString number = QString::number(stage.stageNumber);
  // Publishing asks nothing, so `go` starts as true; the other three writes replace it with the
  // user's answer.
  bool go = true;
  std::optional<QString> reason;
  if (write == Write::unpublish) {
    const std::optional<bool> answer = co_await askUnpublish(self.data(), stage);
    go = answer.value_or(false);
  } else if (write == Write::remove) {
    const std::optional<bool> answer = co_await askDelete(self.data(), stage);
    go = answer.value_or(false);
  } else if (write == Write::cancel) {
    // The dialog returns a reason only when the cancellation was confirmed, so having one is the
    // yes. This is also why *reason can be read further down.
    reason = co_await CancelStageDialog::show(self.data(), stage);
    go = reason.has_value();
  }
  // Checked before anything is written: a tab destroyed during the question ends the action, just
  // like a no.
  if (!self || !go) co_return;
  RaceBuilderService& service = RaceBuilderService::instance();
  QString done;
  std::exception_ptr failure;
  try {
    switch (write) {
      case Write::publish: {
        const PublishResult result = co_await service.publishStage(id);
        // Publishing reports the backend's own message; the other writes use a fixed text.
        done = QStringLiteral("Stage ") + number + QStringLiteral(": ") + result.message();
        break;
      }
      case Write::unpublish:
        co_await service.unpublishStage(id);
        done = QStringLiteral("Stage ") + number + QStringLiteral(" is a draft again");
        break;
      case Write::cancel:
        co_await service.cancelStage(id, *reason);
        done = QStringLiteral("Stage ") + number + QStringLiteral(" cancelled");
        break;
      case Write::remove:
        co_await service.deleteStage(id);
        done = QStringLiteral("Stage deleted");
        break;
    }
  } catch (...) {
    // Kept for after the try, where the tab is checked before anything is shown on it.
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    // After a failure the tiles stay as they are, without a reload.
    builderview::snack(self, friendlyErrorText(failure), true);
  } else {
    builderview::snack(self, done);
    // Awaited rather than detached, so the action counts as running until the new stages are
    // loaded.
    co_await loadSeason(self);
  }
}

QCoro::Task<> RaceBuilderTab::publish(QPointer<RaceBuilderTab> self, BuilderStage stage) {
  co_await stageWrite(self, std::move(stage), Write::publish);
}
QCoro::Task<> RaceBuilderTab::unpublish(QPointer<RaceBuilderTab> self, BuilderStage stage) {
  co_await stageWrite(self, std::move(stage), Write::unpublish);
}
QCoro::Task<> RaceBuilderTab::cancel(QPointer<RaceBuilderTab> self, BuilderStage stage) {
  co_await stageWrite(self, std::move(stage), Write::cancel);
}
QCoro::Task<> RaceBuilderTab::remove(QPointer<RaceBuilderTab> self, BuilderStage stage) {
  co_await stageWrite(self, std::move(stage), Write::remove);
}

// Asks the backend to run the stage tick now. It needs no season, which fits the button that stays
// enabled without one.
QCoro::Task<> RaceBuilderTab::runTick(QPointer<RaceBuilderTab> self) {
  if (!self) co_return;
  const ActionRun running(self);
  Settled<StageTickResult> tick = co_await settle(SeasonAdminService::instance().runStageTick());
  if (!self) co_return;
  if (tick.failure) {
    builderview::snack(self, friendlyErrorText(tick.failure), true);
  } else {
    // A tick can come back with errors of its own and still have changed stages, so it is shown as
    // a problem but reloaded all the same.
    builderview::snack(self, tick.value->message(), tick.value->hasErrors());
    co_await loadSeason(self);
  }
}

// Moves the schedule by a number of days, which the user gives by picking a new date for the next
// stage still to be raced. Only the season and the number of days go to the backend; the
// candidates here serve to find that stage.
QCoro::Task<> RaceBuilderTab::shift(QPointer<RaceBuilderTab> self) {
  if (!self || !self->chosen_) co_return;
  const ActionRun running(self);
  const QDateTime now = clock().nowDateTime().toLocalTime();
  QList<BuilderStage> candidates;
  // A stage counts only with a date in the future and no results. This check also makes sure that
  // the sort below finds a date in each entry.
  for (const BuilderStage& s : self->stages_)
    if (s.resultCount == 0 && s.raceDate && *s.raceDate > now) candidates << s;
  if (candidates.isEmpty()) {
    builderview::snack(self, QStringLiteral("No future stage without results to shift"));
    co_return;
  }
  // Stages with equal dates keep their order from the list, so the choice of the first one does
  // not vary.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const BuilderStage& a, const BuilderStage& b) { return *a.raceDate < *b.raceDate; });
  const BuilderStage anchor = candidates.first();
  const QString seasonId = *self->chosen_;
  // The local date is used, as this is the day the user sees and picks from.
  const QDate from = anchor.raceDate->toLocalTime().date();
  // The picker runs from 1 January of last year to 1 January three years ahead: in 2030 that is
  // 2029 to 2033.
  const std::optional<QDate> picked =
      co_await pickQorDate(self.data(),
                           QStringLiteral("Move stage ") + QString::number(anchor.stageNumber) +
                               QStringLiteral(" to\u2026"),
                           QDate(now.date().year() - 1, 1, 1), QDate(now.date().year() + 3, 1, 1), from);
  if (!self) co_return;
  // Whole calendar days between the two dates, negative for an earlier one.
  const qint64 days = picked ? from.daysTo(*picked) : 0;
  // Closing the picker and choosing the same day both end here, without a call to the backend.
  if (!picked || days == 0) co_return;
  Settled<std::optional<qint64>> moved =
      co_await settle(RaceBuilderService::instance().shiftSchedule(seasonId, days));
  if (!self) co_return;
  if (moved.failure) {
    builderview::snack(self, friendlyErrorText(moved.failure), true);
  } else {
    // The value is nested: the outer one says the call succeeded, the inner one is the count,
    // which the backend may leave out. Without it the text says "The stages".
    const QString count = moved.value->has_value() ? plural(**moved.value, QStringLiteral("stage"))
                                                   : QStringLiteral("The stages");
    // Negative numbers bring their own sign, so only the plus is added. Moving from 10 May to 7
    // May gives -3 and "4 stages moved by -3 days" if four were moved.
    const QString signedDays = (days > 0 ? QStringLiteral("+") : QString()) + QString::number(days);
    builderview::snack(self, count + QStringLiteral(" moved by ") + signedDays +
                                 (days == 1 || days == -1 ? QStringLiteral(" day") : QStringLiteral(" days")));
    co_await loadSeason(self);
  }
}

// The save action handed to the editor. `layer` is the sheet's modal, and both it and the tab may
// be gone when the save returns, so each is checked on its own.
QCoro::Task<> RaceBuilderTab::saveStage(QPointer<RaceBuilderTab> self, QPointer<QWidget> layer, StageDraft draft) {
  // Read now, because the draft is moved away by the call below.
  const bool adding = !draft.stageId.has_value();
  // A failure goes back to the editor, which shows it and stays open.
  co_await RaceBuilderService::instance().saveStage(std::move(draft));
  // Saved: told and reloaded here, whether or not the sheet is still there,
  // so the stage shows once and nobody is invited to add it again.
  if (auto* modal = qobject_cast<QorModal*>(layer.data()); modal && !modal->isClosing()) modal->close(QVariant(true));
  if (!self) co_return;
  builderview::snack(self, adding ? QStringLiteral("Stage added") : QStringLiteral("Stage saved"));
  // Detached, so the editor's save ends without waiting for the reload.
  startDetached(loadSeason(self));
}

// Opens the editor for a stage, or for a new one when none is given. The chosen season is copied,
// so changing the picker later does not redirect the save.
QCoro::Task<> RaceBuilderTab::openEditor(QPointer<RaceBuilderTab> self, std::optional<BuilderStage> stage) {
  if (!self || !self->chosen_) co_return;
  const QString seasonId = *self->chosen_;
  const QList<BuilderDivision> divisions = self->divisions_;
  // The save action can only be built inside the builder, where the modal it has to close first
  // exists.
  QorModal::Builder builder = [self, seasonId, divisions, stage](QorModal& modal) -> QWidget* {
    QPointer<QWidget> layer(&modal);
    StageEditorSheet::SaveAction save = [self, layer](StageDraft draft) {
      return saveStage(self, layer, std::move(draft));
    };
    return new StageEditorSheet(seasonId, divisions, stage, std::move(save));
  };
  auto shown = showQorSheet<bool>(self.data(), std::move(builder));
  // The sheet's result is not needed here, since saveStage() has already reported and reloaded.
  co_await std::move(shown);
}

// Shows the results sheet with a snapshot of the tab's data. Loads that finish while it is open do
// not reach it.
QCoro::Task<> RaceBuilderTab::openResults(QPointer<RaceBuilderTab> self, BuilderStage stage) {
  if (!self) co_return;
  // Shared with the sheet's callback. It only records that something changed, so many changes in
  // one visit lead to a single reload after the sheet closes.
  auto changed = std::make_shared<bool>(false);
  ResultsPanelSheet::Inputs inputs;
  inputs.stage = stage;
  inputs.divisions = self->divisions_;
  inputs.info = self->console_ ? self->console_->info(stage.id) : std::nullopt;
  inputs.api = ResultsPanelApi::plain();
  inputs.onHold = self->console_ && self->console_->onHold;
  // A stage that does not name its season is taken to belong to the chosen one.
  inputs.seasonFinished = self->seasonFinished(stage.seasonId.isEmpty() ? self->chosen_.value_or(QString())
                                                                         : stage.seasonId);
  inputs.onChanged = [changed] { *changed = true; };
  QorModal::Builder builder = [inputs](QorModal&) -> QWidget* { return new ResultsPanelSheet(inputs); };
  auto shown = showQorSheet(self.data(), std::move(builder));
  co_await std::move(shown);
  // A visit without changes skips the reload and leaves the tiles as they are.
  if (self && *changed) co_await loadSeason(self);
}

}  // namespace qor
