/*
 * Shows one stage's team day as a card that is thrown away and built anew on each change. The
 * constructor and reload() start load(), which stores the answer in page_ and calls rebuild();
 * that reads page_ and the status given at construction, then either hides the widget or puts a
 * new body into column_. Clicks lead to routes or to the calendar's sheets, whose callbacks come
 * back to reload(). The load and those callbacks hold a QPointer, since the widget may be gone by
 * the time they run.
 */
#include "app/features/stage_page/views/team_day/stage_team_day_card.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/calendar/calendar_sheets.h"
#include "app/core/calendar/views/calendar_event_color.h"
#include "app/core/config/app_flags.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBus = 0xE530;
constexpr char16_t kAdd = 0xE145;

// Does nothing when no router is found for `from`. The push runs detached, so the click handler
// returns without waiting for the route to finish.
void push(QWidget* from, const QString& route) {
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(route));
}

}  // namespace

StageTeamDayCard::StageTeamDayCard(QString stageId, QString stageLabel, std::optional<MyStageStatus> status,
                                   QWidget* parent)
    : QWidget(parent), stageId_(std::move(stageId)), stageLabel_(std::move(stageLabel)), status_(std::move(status)) {
  setObjectName(QStringLiteral("stage-team-day"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  // page_ has no value yet, so this call only hides the widget; it first shows when load() brings
  // a page worth showing.
  rebuild();
  startDetached(load(QPointer<StageTeamDayCard>(this)));
}

// Static, with a QPointer in place of `this`: the widget can be destroyed while the coroutine
// waits, so `self` has to be tested again after the co_await before any member is touched.
QCoro::Task<> StageTeamDayCard::load(QPointer<StageTeamDayCard> self) {
  if (!self) co_return;
  // Taken before the request starts, so loads are ordered by their start and not by their answer.
  // If reload() runs while an earlier load is still waiting, the earlier answer is dropped even
  // when it arrives last.
  const LoadTicket ticket = self->loads_.take();
  QCoro::Task<TeamCalendarPage> read = CalendarService::instance().teamDayForStage(self->stageId_);
  Settled<TeamCalendarPage> answer = co_await settle(std::move(read));
  const std::exception_ptr failure = answer.failure;
  // Logged before the staleness test below, so a failure leaves a trace even if the widget has
  // gone or a newer load has begun.
  if (failure) qor::log(QStringLiteral("StageTeamDayCard"), qor::errorText(failure));
  // A failed load keeps the empty page (no team), which hides the card.
  TeamCalendarPage page = answer.value ? std::move(*answer.value) : TeamCalendarPage();
  if (!self || !ticket.isNewest()) co_return;
  self->page_ = std::move(page);
  self->rebuild();
  // Emitted after the rebuild, so a listener finds the new page and body in place. It also follows
  // a failed load, but not a dropped answer.
  Q_EMIT self->loaded();
}

void StageTeamDayCard::reload() {
  startDetached(load(QPointer<StageTeamDayCard>(this)));
}

void StageTeamDayCard::rebuild() {
  using namespace ui;
  // deleteLater() leaves the old body alive until the event loop runs again, so it is hidden
  // first; otherwise it would take up room in column_ beside its successor. On the early return
  // below body_ is not replaced, and the QPointer clears itself once the body is deleted.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  const bool racing = status_ && status_->racing;
  const bool mayAdd = page_ && page_->canManage && hasStageEventForm();
  // Past this test page_ has a value and a team, so the code below dereferences it without asking
  // again. status_ may still be empty and is tested at each use; `racing` already includes that
  // test.
  if (!page_ || !page_->teamId || (!racing && page_->events.isEmpty())) {
    hide();
    return;
  }
  const QDateTime now = clock().nowDateTime();
  std::vector<Item> items;
  QorTextStyle titleStyle = QorType::captionStyle(QorColors::textMuted(), 800);
  titleStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  items.push_back(
      qorPlainLabel(QStringLiteral("RACE DAY · ") +
                        (page_->teamName && !page_->teamName->trimmed().isEmpty() ? *page_->teamName
                                                                                  : QStringLiteral("Your team")),
                    titleStyle, QStringLiteral("stage-day-title")));
  if (racing && status_->deadline) {
    const bool submitted = status_->lineup && status_->lineup->submittedAt;
    // The deadline is shown in the user's own time zone: 18:00 UTC reads 20:00 at UTC+2. The day
    // and month names are forced to English to match the words around them.
    const QDateTime at = status_->deadline->toLocalTime();
    const QString line = QStringLiteral("Line-ups close ") +
                         QLocale(QLocale::English).toString(at, QStringLiteral("ddd, MMM d")) + QStringLiteral(" ") +
                         at.toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ") +
                         (submitted ? QStringLiteral("✓ submitted") : QStringLiteral("not submitted"));
    items.push_back(qorPlainLabel(
        line, QorType::bodyStyle(submitted ? QorColors::success() : QorColors::legible(QorColors::warning()), 600),
        QStringLiteral("stage-day-deadline")));
  }
  // Someone who is not racing still gets the button if they may edit or submit the line-up.
  const bool mayRun = racing || (status_ && (status_->canEdit || status_->canSubmit));
  if (status_ && status_->raceDate && inRaceDayWindow(*status_->raceDate, now) && mayRun) {
    auto* raceDay = new QPushButton(QStringLiteral("Race day →"));
    raceDay->setObjectName(QStringLiteral("stage-day-race-day"));
    qorSetButtonKind(raceDay, QorButtonKind::filled);
    raceDay->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    const QString route = raceDayRoute(RaceDayKind::stage, stageId_);
    connect(raceDay, &QPushButton::clicked, this, [this, route] { push(this, route); });
    // The stretch takes the spare width, so the button keeps its own size instead of filling the
    // card.
    items.push_back(Row{raceDay, Stretch{}});
  }
  if (AppFlags::instance().isOn(AppFlag::briefingRoom)) {
    auto* briefing = new QPushButton(QStringLiteral("Briefing room"));
    briefing->setObjectName(QStringLiteral("stage-briefing-room"));
    qorSetButtonKind(briefing, QorButtonKind::outlined);
    briefing->setMinimumHeight(QorSize::tapTarget);
    setMaterialButtonIcon(briefing, kBus, 18, QorColors::primary());
    const QString route = briefingRoute(RaceDayKind::stage, stageId_);
    connect(briefing, &QPushButton::clicked, this, [this, route] { push(this, route); });
    items.push_back(Row{briefing, Stretch{}});
  }
  for (const CalendarEvent& e : page_->events) {
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("stage-day-event-") + e.id);
    qorSetButtonKind(row, QorButtonKind::text);
    row->setMinimumHeight(48);
    // An event without an entry counts as 0, and then the label is left out instead of reading "0
    // going".
    const qint64 going = page_->accepted.value(e.id, 0);
    QLabel* title = qorPlainLabel(e.title, QorType::bodyStyle(QorColors::textPrimary(), 600));
    QLabel* detail = qorPlainLabel(
        kindLabel(e.kind) + QStringLiteral(" · ") + e.startsAt.toLocalTime().toString(QStringLiteral("HH:mm")),
        QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("stage-day-event-detail-") + e.id);
    QWidget* count =
        going > 0 ? qorPlainLabel(QString::number(going) + QStringLiteral(" going"), QorType::captionStyle()) : nullptr;
    // The event's type icon in the event's colour leads the row.
    auto* icon = new QorIconGlyph(e.typeIcon(), 20, calendarEventColor(e));
    icon->setObjectName(QStringLiteral("stage-day-event-icon-") + e.id);
    // These widgets lie on top of the button. Without the attribute they would take the mouse
    // events, and the row would not react where its text is. `count` may be null, hence the test.
    for (QWidget* w : {static_cast<QWidget*>(icon), static_cast<QWidget*>(title), static_cast<QWidget*>(detail), count})
      if (w) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    Row{padding(0, 4), gap(12), align(icon, Qt::AlignVCenter), grow(Column{gap(2), title, detail}.widget()),
        when(count != nullptr, count)}
        .into(row);
    // `e` refers into page_, which the next load overwrites, so the click handler keeps its own
    // copy.
    const CalendarEvent event = e;
    // The sheet is the calendar area's; without it the rows only list the events.
    row->setEnabled(hasEventBottomSheet());
    connect(row, &QPushButton::clicked, this, [this, event] {
      // What was done in the sheet shows once it closes.
      showEventBottomSheet(this, event, [self = QPointer<StageTeamDayCard>(this)] {
        if (self) self->reload();
      });
    });
    items.push_back(row);
  }
  // The team's staff plan the day from here once the calendar's form is installed.
  if (mayAdd) {
    auto* add = new QPushButton(QStringLiteral("Add event for this stage"));
    add->setObjectName(QStringLiteral("stage-day-add-event"));
    qorSetButtonKind(add, QorButtonKind::text);
    add->setMinimumHeight(QorSize::tapTarget);
    setMaterialButtonIcon(add, kAdd, 18, QorColors::primary());
    connect(add, &QPushButton::clicked, this, [this] {
      // Only a saved form reloads the card; closing it without saving changes nothing here. The
      // QPointer covers a form that outlives the card.
      showStageEventForm(this, stageId_, stageLabel_, [self = QPointer<StageTeamDayCard>(this)](bool saved) {
        if (self && saved) self->reload();
      });
    });
    items.push_back(Row{add, Stretch{}});
  }
  auto* card = new QorCard(Column{gap(12), Item(items)}.widget());
  card->setObjectName(QStringLiteral("stage-team-day-card"));
  body_ = card;
  column_->addWidget(body_);
  // The constructor's rebuild() has hidden the widget explicitly, and such a widget stays hidden
  // until show() is called on it.
  show();
}

}  // namespace qor
