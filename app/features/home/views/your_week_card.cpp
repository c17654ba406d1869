/*
 * Shows a rider's week as a tabbed card with a to-do list and a calendar of the next seven days. A
 * change of the boards, the unread mail, the width or the hero ids ends in redraw, which builds
 * both panels anew and replaces the old card, while the quick answer and the season card are
 * carried over. Events come from a detached coroutine whose ticket drops late answers. Building
 * the to-do panel also sets the count behind the card's status, so it must run before the status
 * is read.
 */
#include "app/features/home/views/your_week_card.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/calendar/calendar_sheets.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/zrl/zrl_season_home_card.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/models/your_week_rows.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_todo_row.h"
#include "app/features/home/views/open_home_route.h"
#include "app/features/home/views/quick_answer.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/text/tabular_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace icon {
constexpr char16_t calendar = 0xe878;
constexpr char16_t taskDone = 0xe2e6;
}  // namespace icon

// Seven days in seconds, 7 * 86400, added to the current time to end the range that is fetched.
constexpr qint64 kWeek = 604800;
// The calendar tab lists at most this many events; the link to the full calendar stands below the
// list in every state.
constexpr int kShownEvents = 6;

// An unknown kind falls through to the info colour, so a new kind still gets a bar.
QColor kindColor(const QString& kind) {
  if (kind == QLatin1String("race")) return QorColors::jerseyYellow();
  if (kind == QLatin1String("zrl")) return QorColors::primary();
  if (kind == QLatin1String("deadline")) return QorColors::warning();
  if (kind == QLatin1String("recovery")) return QorColors::success();
  return QorColors::info();
}

QString weekdayShort(const QDate& date) {
  static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // Qt numbers the days from 1 for Monday to 7 for Sunday, so Sunday reads index 6. The names are
  // fixed English ones and don't follow the system's locale.
  return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

// "Can you race ZRL Round 3?", when it starts and when to answer by, and the ZRL area's answer buttons.
QWidget* zrlAskRow(const ZrlRound& round, const QDateTime& now, QWidget* parent) {
  using namespace ui;
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("your-week-zrl-") + round.eventId);
  auto* question = homeLabel(QStringLiteral("Can you race ZRL ") + round.roundLabel() + QLatin1Char('?'),
                             QorType::bodyStyle(QorColors::textPrimary(), 700), row);
  QStringList when{boardWhen(round.startsAt, now)};
  // The deadline is optional. With none, the line holds just the start time and join adds no
  // separator.
  if (round.answerBy) when << QStringLiteral("answer by ") + boardWhen(*round.answerBy, now);
  auto* whenLine = homeLabel(when.join(QStringLiteral(" · ")), QorType::bodyStyle(QorColors::textMuted()), row);
  std::vector<Item> items{question, whenLine};
  // The button factory may return null; the row then shows the question and the time, without the
  // gap that belongs to the buttons.
  if (QWidget* buttons = makeZrlAvailabilityButtons(round.eventId, round.myAvailability, true, false, row)) {
    items.push_back(Space{QorSpace::s8});
    items.push_back(buttons);
  }
  Column{padding(0, QorSpace::s4, 0, QorSpace::s4), items}.into(row);
  return row;
}

}  // namespace

// A row can be pressed when its event has a stage page or an event sheet is available. Otherwise
// it is disabled, takes no focus and paints no hover ink. This is settled once, at construction.
WeekRow::WeekRow(CalendarEvent event, QWidget* parent) : QAbstractButton(parent), event_(std::move(event)) {
  setObjectName(QStringLiteral("your-week-event-") + event_.id);
  setAccessibleName(event_.title);
  const bool opens = event_.stageId || hasEventBottomSheet();
  setEnabled(opens);
  if (opens) setCursor(Qt::PointingHandCursor);
  setFocusPolicy(opens ? Qt::StrongFocus : Qt::NoFocus);
  // Ignoring the width hint lets a long title be cut in paintEvent instead of widening the card.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setMinimumWidth(0);
}

QSize WeekRow::sizeHint() const {
  // The row is at least a tap target high and grows with the font when the text and its margin
  // need more.
  return {200, std::max(QorSize::tapTarget, QFontMetrics(QorType::bodyStyle().font).height() + QorSpace::s8)};
}

QSize WeekRow::minimumSizeHint() const {
  return {0, sizeHint().height()};
}

void WeekRow::enterEvent(QEnterEvent* e) {
  // The state is kept in a field because paintEvent runs later and reads it there; update() only
  // asks for that repaint.
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void WeekRow::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

void WeekRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect());
  if (isEnabled()) paintQorPressInk(p, area, hovered_, isDown(), hasFocus());
  const qreal mid = area.center().y();
  p.setPen(Qt::NoPen);
  p.setBrush(kindColor(event_.kind));
  // The bar is 24 px high and centred: in a row 48 high the middle is 24 and the bar covers 12 to
  // 36.
  p.drawRoundedRect(QRectF(0, mid - 12, 4, 24), 2, 2);
  // The start is converted to local time before the weekday is taken, since the day itself can
  // differ between time zones.
  const QDateTime local = event_.startsAt.toLocalTime();
  QFont when = QorType::bodyStyle().font;
  when.setWeight(QFont::Bold);
  p.setFont(when);
  p.setPen(QorColors::textSecondary());
  const QString whenText =
      weekdayShort(local.date()) + QLatin1Char(' ') + two(local.time().hour()) + QLatin1Char(':') + two(local.time().minute());
  drawTabularText(p, QRectF(4 + QorSpace::s8, 0, 88, area.height()), Qt::AlignLeft | Qt::AlignVCenter, whenText);
  const QFont titleFont = QorType::bodyStyle().font;
  const qreal left = 4 + QorSpace::s8 + 88;
  // The title gets what the bar, the 88 px time column and the margins leave. In a very narrow row
  // the difference would be negative, so it stops at zero.
  const int width = std::max(0, int(area.width() - left - QorSpace::s4));
  p.setFont(titleFont);
  p.setPen(QorColors::textPrimary());
  p.drawText(QRectF(left, 0, width, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(titleFont).elidedText(event_.title, Qt::ElideRight, width));
}

// The layout must exist before the first redraw, and revisit_ before loadWeek, because a finished
// load marks the page through it. With neither events nor an error yet, the first card shows the
// calendar's skeleton.
YourWeekCard::YourWeekCard(bool wide, RiderHomeBoards boards, QWidget* parent)
    : QWidget(parent), wide_(wide), boards_(std::move(boards)) {
  setObjectName(QStringLiteral("your-week-card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // Both board sources are optional, and without one the card simply has no such trigger. Passing
  // this as context ends the connections with the card.
  if (boards_.zrlBoard) connect(boards_.zrlBoard, &Notifier::changed, this, [this] { redraw(); });
  if (boards_.boardChanged) connect(boards_.boardChanged, &Notifier::changed, this, [this] { redraw(); });
  connect(&OfficialMailBadge::instance().unreadOfficial(), &Notifier::changed, this, [this] { redraw(); });
  revisit_ = new PageRevisit(this, [this] { onRevisited(); });
  redraw();
  loadWeek();
}

YourWeekCard::~YourWeekCard() = default;

void YourWeekCard::setWide(bool wide) {
  // A redraw replaces the whole card, so an unchanged value returns early; setHero does the same.
  if (wide == wide_) return;
  wide_ = wide;
  redraw();
}

void YourWeekCard::setHero(std::optional<QString> stageId, std::optional<QString> zrlEventId) {
  if (stageId == heroStageId_ && zrlEventId == heroZrlEventId_) return;
  heroStageId_ = std::move(stageId);
  heroZrlEventId_ = std::move(zrlEventId);
  redraw();
}

void YourWeekCard::onRevisited() {
  if (revisit_->pageNeedsReload()) loadWeek();
}

void YourWeekCard::loadWeek() {
  // Taking a new ticket makes earlier ones stale, so of several overlapping loads only the last
  // started may fill the card.
  startDetached(fetchWeek(QPointer<YourWeekCard>(this), loads_.take()));
}

// The card may be destroyed while the request runs. The coroutine therefore holds a QPointer and
// tests it after the wait before touching any member.
QCoro::Task<> YourWeekCard::fetchWeek(QPointer<YourWeekCard> self, LoadTicket ticket) {
  const QDateTime now = clock().nowDateTime();
  try {
    QList<CalendarEvent> events = co_await CalendarService::instance().eventsForRange(now, now.addSecs(kWeek));
    // A load started later owns the card; this answer is dropped.
    if (!self || !ticket.isNewest()) co_return;
    self->events_ = std::move(events);
    self->error_.reset();
    self->revisit_->markPageLoaded();
    self->redraw();
  } catch (const std::exception& e) {
    // The failure is logged before the ticket is tested, so a load that has been overtaken still
    // leaves its error in the log.
    qor::log(u"YourWeekCard", qor::errorText(e));
    if (!self || !ticket.isNewest()) co_return;
    // After an earlier success the old events stay on screen and the failure isn't shown. The
    // error text is stored only when there is nothing to show instead.
    if (!self->events_) {
      self->error_ = qor::errorText(e);
      self->redraw();
    }
  }
}

void YourWeekCard::open(const QString& route) {
  openHomeRoute(this, route);
}

QString YourWeekCard::statusText() const {
  return todoCount_ > 0 ? QString::number(todoCount_) + QStringLiteral(" to do") : QStringLiteral("All set");
}

// Collects the entries in a fixed order: quick answer, ZRL asks or season card, then the remaining
// to-do rows. The count rises once per entry and not per item, because spacers are in the same
// list.
QWidget* YourWeekCard::todoPanel(QWidget* parent) {
  using namespace ui;
  const QDateTime now = clock().nowDateTime();
  const std::optional<HomeBoardModel> board = boards_.board ? boards_.board() : std::nullopt;
  const std::optional<ZrlBoard> zrl = boards_.zrlBoard ? boards_.zrlBoard->value() : std::nullopt;
  auto* panel = new QWidget(parent);
  std::vector<Item> items;
  int count = 0;

  const std::optional<BoardStage> ask = board ? board->mine.availability : std::nullopt;
  // With no hero stage set the comparison is unequal, so the ask is listed. When the hero already
  // shows this stage, the quick answer is removed below.
  if (ask && ask->stageId != heroStageId_) {
    if (quickAnswer_) {
      // An existing quick answer is given the new stage instead of being replaced, so whatever the
      // rider has begun in it isn't lost with a redraw.
      quickAnswer_->setStage(*ask);
    } else {
      QPointer<YourWeekCard> self(this);
      quickAnswer_ = new NextRaceQuickAnswer(*ask, [self](QString route) {
        if (self) self->open(route);
      });
    }
    quickAnswer_->setParent(panel);
    quickAnswer_->show();  // a new parent hides it until told otherwise
    items.push_back(quickAnswer_.data());
    ++count;
  } else if (quickAnswer_) {
    // The QPointer turns null once the widget is deleted, so the next ask creates a fresh one.
    delete quickAnswer_.data();
  }

  const QList<ZrlRound> asks = openZrlAsks(zrl, now);
  // The number of asks is taken before the hero's round is skipped. Two open asks bring up the
  // season card even if one is the hero's, while a single ask that is the hero's adds no entry.
  if (asks.size() < 2) {
    for (const ZrlRound& round : asks) {
      if (round.eventId == heroZrlEventId_) continue;
      items.push_back(zrlAskRow(round, now, panel));
      ++count;
    }
    if (seasonCard_) delete seasonCard_.data();
  } else {
    if (seasonCard_) {
      seasonCard_->setParent(panel);
      seasonCard_->refresh();  // it may not have seen the board's change yet
    } else {
      seasonCard_ = new ZrlSeasonHomeCard(boards_.zrlBoard, boards_.reloadZrl, panel);
    }
    items.push_back(seasonCard_.data());
    // The season card stands for the season's unanswered races: one entry,
    // also while it shows nothing.
    ++count;
  }

  for (TodoItem item : yourWeekRows(board, OfficialMailBadge::instance().unreadOfficial().value())) {
    // The item is a copy, so dropping its subtitle here doesn't touch the source.
    item.subtitle.reset();
    auto* tile = new HomeTodoRow(item, panel);
    connect(tile, &QAbstractButton::clicked, this, [this, route = item.route] { open(route); });
    items.push_back(tile);
    ++count;
  }
  // Stored for statusText and the status colour, which redraw reads after this panel is built.
  todoCount_ = count;
  if (count == 0) {
    auto* allSet = new RlStatusLine(QStringLiteral("Nothing waits for you this week."), QorColors::success(),
                                    icon::taskDone, std::nullopt, panel);
    allSet->setObjectName(QStringLiteral("your-week-all-set"));
    items.push_back(Space{QorSpace::s8});
    items.push_back(allSet);
    items.push_back(Space{QorSpace::s8});
  }
  Column{items}.into(panel);
  return panel;
}

QWidget* YourWeekCard::calendarPanel(QWidget* parent) {
  using namespace ui;
  auto* panel = new QWidget(parent);
  std::vector<Item> items;
  // Events and error together give the state: neither means loading, an error without events
  // offers Retry, and loaded events are shown whether the list is empty or not.
  if (!events_ && !error_) {
    auto* rows = new QWidget;
    std::vector<Item> bars;
    for (qreal factor : {0.7, 0.5, 0.6}) {
      auto* row = new QWidget(rows);
      Row{padding(0, QorSpace::s8, 0, QorSpace::s8), gap(QorSpace::s8),
          qorSkeletonBar(QorSkeletonBarSpec{.width = 80, .height = 14, .radius = 4}, row),
          grow(qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = factor, .height = 14, .radius = 4}, row), 1)}
          .into(row);
      bars.push_back(row);
    }
    Column{bars}.into(rows);
    auto* skeleton = new QorSkeleton(rows, QStringLiteral("Loading your week"), panel);
    skeleton->setObjectName(QStringLiteral("your-week-loading"));
    items.push_back(skeleton);
  } else if (!events_) {
    auto* text = homeLabel(QStringLiteral("Could not load your week."), QorType::bodyStyle(QorColors::textMuted()),
                           panel);
    text->setObjectName(QStringLiteral("your-week-error"));
    auto* retry = new QPushButton(QStringLiteral("Retry"), panel);
    retry->setObjectName(QStringLiteral("your-week-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [this] {
      // Clearing the error first makes the redraw show the skeleton, and the new load then
      // replaces it with rows or the error again.
      error_.reset();
      redraw();
      loadWeek();
    });
    items.push_back(Row{gap(QorSpace::s8), grow(text, 1), retry});
  } else if (events_->isEmpty()) {
    auto* empty = homeLabel(QStringLiteral("Nothing on the calendar in the next 7 days."),
                            QorType::bodyStyle(QorColors::textMuted()), panel);
    empty->setObjectName(QStringLiteral("your-week-empty"));
    items.push_back(empty);
  } else {
    for (const CalendarEvent& event : events_->mid(0, kShownEvents)) {
      auto* row = new WeekRow(event, panel);
      // The event is captured by value because a later load replaces events_ while this row may
      // still exist.
      connect(row, &QAbstractButton::clicked, this, [this, event] {
        if (event.stageId) {
          if (routing::Router* router = routing::Router::of(this))
            startDetached(router->push(stagePageRoute(*event.stageId)));
        } else {
          // Reached only for an event without a stage, and such a row is enabled only when an
          // event sheet is available.
          showEventBottomSheet(this, event);
        }
      });
      items.push_back(row);
    }
  }
  auto* link = new RlLink(QStringLiteral("Open the calendar"), [this] { open(QStringLiteral("/calendar")); },
                          std::nullopt, panel);
  link->setObjectName(QStringLiteral("your-week-open-calendar"));
  items.push_back(align(link, Qt::AlignLeft));
  Column{items}.into(panel);
  return panel;
}

void YourWeekCard::redraw() {
  // The open tab is read before the old card goes and passed to the new one, so a background
  // change doesn't throw the rider back to the first tab.
  const int selected = card_ ? card_->selectedIndex() : 0;
  // The quick answer and the season card outlive the old card: their state is the rider's.
  if (quickAnswer_) quickAnswer_->setParent(this);
  // Both kept widgets must leave the old card before it is deleted, or they would be destroyed
  // with it as its children.
  if (seasonCard_) seasonCard_->setParent(this);
  if (card_) {
    card_->hide();
    // Deletion is deferred because redraw can be called from a click inside this very card, as
    // with Retry. Hiding it first keeps two cards from showing until then.
    card_->deleteLater();
  }
  // The to-do panel comes first, since statusText and statusColor below depend on the count it
  // stores.
  QWidget* todo = todoPanel(nullptr);
  QWidget* calendar = calendarPanel(nullptr);
  QorTabbedCard::Options options;
  options.statusInline = wide_;
  options.title = QStringLiteral("Your week");
  options.icon = icon::calendar;
  options.status = statusText();
  options.statusColor = todoCount_ > 0 ? QorColors::warning() : QorColors::success();
  options.initialIndex = selected;
  std::vector<QorCardTab> tabs;
  tabs.push_back(QorCardTab{QStringLiteral("To do"), todo, QStringLiteral("your-week-tab-todo")});
  tabs.push_back(QorCardTab{QStringLiteral("Calendar"), calendar, QStringLiteral("your-week-tab-calendar")});
  auto* card = new QorTabbedCard(std::move(options), std::move(tabs), this);
  card->setObjectName(QStringLiteral("rider-your-week"));
  card_ = card;
  layout_->addWidget(card);
  // Qt keeps a child hidden when it is added to a parent already on screen, so the new card is
  // shown explicitly.
  card->show();
}

}  // namespace qor
