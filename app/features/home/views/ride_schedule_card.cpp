/*
 * Loads a bounded list of calendar entries and shows it as a skeleton, an error, an empty note or
 * clickable rows. load() is a coroutine that takes a ticket, waits for the events and, if the card
 * still lives and no newer load has started, stores the outcome in the card's flags. rebuild()
 * then replaces the whole content from those flags. The constructor, a page revisit and the retry
 * button each start a load, and a click on a row ends in open().
 */
#include "app/features/home/views/ride_schedule_card.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/calendar/calendar_sheets.h"
#include "app/core/errors/error_texts.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_load_error.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The row's horizontal grid in pixels, shared by RideRow::paintEvent() and skeleton(), so that the
// placeholder bars stand where the texts will appear.
constexpr int kSide = 16;
constexpr int kDate = 72;
constexpr int kBadge = 22;
constexpr int kWorld = 32;
constexpr int kDetail = 52;

QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

// The default source of events; the service instance is looked up at each load.
QCoro::Task<QList<CalendarEvent>> calendarEvents(QDateTime from, QDateTime to) {
  co_return co_await CalendarService::instance().eventsForRange(from, to);
}

}  // namespace

RideRow::RideRow(RideEntry entry, QWidget* parent) : QAbstractButton(parent), entry_(std::move(entry)) {
  setObjectName(QStringLiteral("home-schedule-row-") + entry_.event.id);
  setAccessibleName(entry_.dateLabel + QStringLiteral(", ") + entry_.title);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Ignored lets the layout squeeze the row below its 300 pixel hint; paintEvent() then shortens
  // the title.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setMinimumWidth(0);
}

QSize RideRow::sizeHint() const {
  return {300, QorSize::tapTarget + 8};
}

QSize RideRow::minimumSizeHint() const {
  return {0, sizeHint().height()};
}

void RideRow::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void RideRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void RideRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The ink starts 8 pixels from each side, half the padding, so it surrounds the texts, which
  // start at 16.
  const QRectF area = QRectF(rect()).adjusted(kSide / 2.0, 2, -kSide / 2.0, -2);
  // Drawn first, because it would otherwise lie over the texts and the badge.
  paintQorPressInk(p, area, hovered_, isDown(), hasFocus());
  const bool race = entry_.type == RideType::race;
  const qreal mid = height() / 2.0;
  qreal x = kSide;

  const QorTextStyle date = race ? QorType::captionStyle(QorColors::textSecondary(), 600)
                                 : QorType::captionStyle(QorColors::textMuted(), 400);
  p.setFont(date.font);
  p.setPen(date.color);
  p.drawText(QRectF(x, 0, kDate, height()), Qt::AlignLeft | Qt::AlignVCenter, entry_.dateLabel);
  x += kDate;

  const QColor type = rideTypeColor(entry_.type);
  const QRectF badge(x, mid - kBadge / 2.0, kBadge, kBadge);
  p.setPen(QPen(alpha(type, 0.40), 1));
  p.setBrush(alpha(type, 0.15));
  // Inset by half the pen's width, so the 1 pixel outline stays inside the 22 pixel badge.
  p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
  drawMaterialIcon(p, badge, rideTypeIcon(entry_.type), 12, type);
  x += kBadge + 10;

  const qreal right = width() - kSide;
  // The title gets what the fixed columns leave, less a 4 pixel gap. In a row 360 pixels wide x is
  // 120 and right is 344, which gives 344 - 52 - 32 - 120 - 4 = 136. The clamp keeps a very narrow
  // row from a negative width.
  const qreal titleWidth = std::max<qreal>(0, right - kDetail - kWorld - x - 4);
  const QorTextStyle title = race ? QorType::captionStyle(QorColors::textPrimary(), 600)
                                  : QorType::captionStyle(QorColors::textSecondary(), 400);
  p.setFont(title.font);
  p.setPen(title.color);
  p.drawText(QRectF(x, 0, titleWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(title.font).elidedText(entry_.title, Qt::ElideRight, int(titleWidth)));

  const QorTextStyle muted = QorType::captionStyle(QorColors::textMuted(), 400);
  p.setFont(muted.font);
  p.setPen(muted.color);
  p.drawText(QRectF(right - kDetail - kWorld, 0, kWorld, height()), Qt::AlignCenter,
             rideWorldAbbreviation(entry_.location));
  const QorTextStyle detail = race ? QorType::captionStyle(QorColors::textSecondary(), 400) : muted;
  p.setFont(detail.font);
  p.setPen(detail.color);
  p.drawText(QRectF(right - kDetail, 0, kDetail, height()), Qt::AlignRight | Qt::AlignVCenter, entry_.detail);
}

RideScheduleCard::RideScheduleCard(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("home-schedule-card"));
  // openEvent gets no default here: open() falls back to the event sheet at the time of the click.
  if (!options_.events) options_.events = calendarEvents;
  if (!options_.openStage) {
    options_.openStage = [](QWidget* context, QString stageId) {
      startDetached(navigateToStage(context, std::move(stageId)));
    };
  }
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  revisit_ = new PageRevisit(this, [this] {
    if (revisit_->pageNeedsReload()) startDetached(load());
  });
  // loading_ starts out true, so this build shows the skeleton. The layout and revisit_ have to
  // exist by now, since rebuild() and load() use them.
  rebuild();
  startDetached(load());
}

RideScheduleCard::~RideScheduleCard() = default;

QCoro::Task<> RideScheduleCard::load() {
  // Taken before the first wait, so tickets follow the order in which loads were started.
  const LoadTicket mine = loads_.take();
  // The card can be destroyed during the wait; after it, members are reached through self alone.
  QPointer<RideScheduleCard> self(this);
  const QDateTime from = clock().nowDateTime().toLocalTime();
  const QDateTime to = from.addSecs(kRangeSeconds);
  // A copy held by the coroutine, so the function outlives the wait even when the card does not.
  Events events = options_.events;
  const Settled<QList<CalendarEvent>> answer = co_await settle(events(from, to));
  const std::exception_ptr failure = answer.failure;
  // Logged ahead of the check below, so the failure of an outdated load, or of one whose card is
  // gone, is recorded too.
  if (failure) log(u"Home", QStringLiteral("could not load the ride schedule: ") + errorText(failure));
  // An older load that ends after a newer one started changes nothing.
  if (!self || !mine.isNewest()) co_return;
  self->loading_ = false;
  if (answer.value) {
    QList<RideEntry> entries;
    // Takes the first eight in the order the source gave them, or fewer if the list is shorter;
    // nothing is sorted here.
    for (const CalendarEvent& e : answer.value->mid(0, kMaxRows)) entries << RideEntry::from(e);
    self->entries_ = std::move(entries);
    self->everLoaded_ = true;
    self->error_ = nullptr;
    self->rebuild();
    // Reached on success alone, so a failed load does not mark the page as loaded.
    self->revisit_->markPageLoaded();
    co_return;
  }
  // With rows shown they stay; the error row only stands in for nothing.
  if (!self->everLoaded_) self->error_ = failure;
  self->rebuild();
}

void RideScheduleCard::retry() {
  // load() does not set this flag itself, so a reload on revisit leaves the rows in place, while a
  // retry swaps the error for the skeleton at once.
  loading_ = true;
  error_ = nullptr;
  rebuild();
  startDetached(load());
}

// A stage wins over an event handler, and a handler wins over the event sheet. With none of the
// three the click does nothing.
void RideScheduleCard::open(const RideEntry& entry) {
  if (entry.stageId) {
    options_.openStage(this, *entry.stageId);
  } else if (options_.openEvent) {
    options_.openEvent(this, entry.event);
  } else if (hasEventBottomSheet()) {
    showEventBottomSheet(this, entry.event);
  }
}

void RideScheduleCard::rebuild() {
  using namespace ui;
  // The old content must survive this call: retry() runs from a button inside it, and a direct
  // delete would destroy that button during its own click.
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();  // gone from the screen now, deleted once the event loop turns
    content_->deleteLater();
    content_ = nullptr;
  }
  auto* column = new QWidget;
  auto* header = new QWidget(column);
  auto* title = homeLabel(QStringLiteral("Ride Schedule"), QorType::bodyStyle(QorColors::textPrimary(), 700), header,
                          false);
  title->setFont(QorType::font(14, 700));
  // "See all" is the calendar's.
  QPushButton* seeAll = nullptr;
  seeAll = new QPushButton(QStringLiteral("See all"), header);
  seeAll->setObjectName(QStringLiteral("home-schedule-see-all"));
  qorSetButtonKind(seeAll, QorButtonKind::text);
  seeAll->setMinimumHeight(QorSize::tapTarget);
  connect(seeAll, &QPushButton::clicked, this, [this] {
    // The router is looked up at the click; without one nothing happens.
    if (routing::Router* router = routing::Router::of(this)) router->go(QStringLiteral("/calendar"));
  });
  Row{padding(kSide, 0, kSide, 0), grow(title, 1), when(seeAll != nullptr, seeAll)}.into(header);

  std::vector<Item> body;
  // The order of the cases matters: entries_ is also empty during the first load and after it
  // fails, so the empty note comes after both of those.
  if (loading_) {
    body.emplace_back(skeleton());
  } else if (error_) {
    auto* error = new HomeLoadError(loadErrorText(error_, QStringLiteral("Could not load the schedule.")),
                                    [this] { retry(); }, column);
    error->setObjectName(QStringLiteral("home-schedule-error"));
    // The button inside the error view gets a name of this card's own in place of the general one.
    if (auto* button = error->findChild<QPushButton*>(QStringLiteral("home-load-error-retry")))
      button->setObjectName(QStringLiteral("home-schedule-retry"));
    auto* box = new QWidget(column);
    Column{padding(kSide, 0, kSide, 8), error}.into(box);
    body.emplace_back(box);
  } else if (entries_.isEmpty()) {
    auto* empty = homeLabel(QStringLiteral("Nothing scheduled in the next 90 days"),
                            QorType::captionStyle(QorColors::textMuted(), 400), column);
    empty->setObjectName(QStringLiteral("home-schedule-empty"));
    auto* box = new QWidget(column);
    Column{padding(kSide, 0, kSide, 12), empty}.into(box);
    body.emplace_back(box);
  } else {
    for (const RideEntry& entry : entries_) {
      auto* row = new RideRow(entry, column);
      // Until the calendar area brings its event sheet, a team event opens nothing.
      const bool tappable = entry.stageId || options_.openEvent || hasEventBottomSheet();
      // These are the conditions open() tests, so an enabled row has somewhere to lead. They are
      // read at the rebuild, not at the click.
      row->setEnabled(tappable);
      // The entry is captured by value, because load() replaces entries_ while the old rows still
      // exist.
      connect(row, &QAbstractButton::clicked, this, [this, entry] { open(entry); });
      body.emplace_back(row);
    }
  }
  Column{padding(0, 14, 0, 4), header, Space{10}, Item(std::move(body))}.into(column);
  content_ = new HomeCard(column, 0);
  layout_->addWidget(content_);
}

// Builds four placeholder rows on the same columns as RideRow: date, badge, title, world and
// detail. The title bars differ in length so that they look like text.
QWidget* RideScheduleCard::skeleton() {
  using namespace ui;
  auto* rows = new QWidget;
  const qreal fractions[] = {0.7, 0.52, 0.64, 0.46};
  // A bar has either a fixed width with factor 1, or no width and a fraction of the room it gets.
  // A circle's radius is half its height, 11 for the badge.
  auto bar = [](std::optional<qreal> width, qreal factor, qreal height, bool circle = false) {
    SkeletonShape::Spec s;
    s.width = width;
    s.widthFactor = factor;
    s.height = height;
    s.inkHeight = height;
    s.radius = circle ? height / 2 : 4;
    s.circle = circle;
    auto* shape = new SkeletonShape(s);
    return shape;
  };
  std::vector<Item> items;
  for (qreal f : fractions) {
    auto* row = new QWidget;
    auto* date = new QWidget(row);
    date->setFixedWidth(kDate);
    Row{bar(52, 1, 12), Stretch{}}.into(date);
    auto* world = new QWidget(row);
    world->setFixedWidth(kWorld);
    Row{Stretch{}, bar(22, 1, 12), Stretch{}}.into(world);
    auto* detail = new QWidget(row);
    detail->setFixedWidth(kDetail);
    Row{Stretch{}, bar(36, 1, 12)}.into(detail);
    Row{padding(kSide, 4, kSide, 4), date, bar(kBadge, 1, kBadge, true), Space{10}, grow(bar(std::nullopt, f, 12), 1),
        world, detail}
        .into(row);
    row->setMinimumHeight(QorSize::tapTarget);
    items.emplace_back(row);
  }
  Column{Item(std::move(items))}.into(rows);
  return new QorSkeleton(rows, QStringLiteral("Loading ride schedule"));
}

}  // namespace qor
