#include "app/features/calendar/screens/calendar_screen.h"

#include "app/core/calendar/calendar_sheets.h"
#include "app/core/season_blocks/views/season_paused_notice.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/calendar/views/calendar_controls.h"
#include "app/features/calendar/views/daily_grid.h"
#include "app/features/calendar/views/event_form.h"
#include "app/features/calendar/views/monthly_grid.h"
#include "app/features/calendar/views/weekly_grid.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kChevronLeft = 0xe5cb;
constexpr char16_t kChevronRight = 0xe5cc;
constexpr char16_t kSync = 0xe627;
constexpr char16_t kAdd = 0xe145;
constexpr char16_t kEvent = 0xe878;
constexpr char16_t kTrophy = 0xea23;
constexpr char16_t kPaste = 0xe14f;

const QString kPausedText = QStringLiteral(
    "Dizuro is on hold while the league is being built. League stage dates shown here will move when racing resumes.");

QDate today() {
  return clock().nowDateTime().toLocalTime().date();
}

QPushButton* iconButton(char16_t icon, const QString& tip, const QString& key, int size = 20) {
  QPushButton* button = qorButton(QString(), key, QorButtonKind::text, QorButtonTone::accent, icon, size);
  setPlainToolTip(button, tip);
  button->setAccessibleName(tip);
  return button;
}

// The date label: a small bordered pill that goes back to today.
class DatePill : public QPushButton {
 public:
  DatePill() {
    setObjectName(QStringLiteral("calendar-today"));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setPlainToolTip(this, QStringLiteral("Go to today"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetrics metrics(QorType::font(12, 600));
    return {metrics.horizontalAdvance(text()) + 24, 30};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(QorColors::surface());
    p.setPen(QPen(hasFocus() ? QorColors::accent() : QorColors::border(), 1));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(QorType::font(12, 600));
    p.setPen(QorColors::textPrimary());
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

}  // namespace

CalendarScreen::CalendarScreen(std::optional<QDate> date, std::optional<QString> eventId, QWidget* parent)
    : QWidget(parent), linkDate_(date), linkEventId_(eventId) {
  setObjectName(QStringLiteral("calendar-screen"));
  anchor_ = calendarMondayOf(today());
  applyDeepLink(date, eventId);
  phoneLayout_ = portraitPhone();

  auto* inner = new QWidget;
  column_ = new QVBoxLayout(inner);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  buildControls();
  body_ = new QWidget(inner);
  body_->setObjectName(QStringLiteral("calendar-body"));
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  column_->addSpacing(8);
  column_->addWidget(body_, 1);

  auto* page = new QorPage(inner, QorPage::kDefaultMaxWidth, false);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->addWidget(page);

  fab_ = qorButton(QString(), QStringLiteral("calendar-fab"), QorButtonKind::filled, QorButtonTone::accent, kAdd, 22);
  fab_->setParent(this);
  setPlainToolTip(fab_, QStringLiteral("New"));
  fab_->setAccessibleName(QStringLiteral("New"));
  fab_->setFixedSize(48, 48);
  connect(fab_, &QAbstractButton::clicked, this, [this] { openCreateMenu(); });

  revisit_ = new PageRevisit(this, [this] { onPageRevisited(); });
  refreshControls();
  loadEvents();
}

CalendarScreen::~CalendarScreen() = default;

bool CalendarScreen::portraitPhone() const {
  const QWidget* top = window();
  const int w = width() > 0 ? width() : top->width();
  return w < 600 && top->height() > top->width();
}

void CalendarScreen::buildControls() {
  const bool phone = phoneLayout_;
  const int inset = phone ? 8 : 16;
  const int edge = phone ? 16 : 0;

  toggle_ = new ViewToggle(view_, [this](CalendarView v) { changeView(v); });
  prev_ = iconButton(kChevronLeft, QStringLiteral("Previous"), QStringLiteral("calendar-prev"));
  next_ = iconButton(kChevronRight, QStringLiteral("Next"), QStringLiteral("calendar-next"));
  today_ = new DatePill;
  sync_ = iconButton(kSync, QStringLiteral("Subscribe to calendar"), QStringLiteral("calendar-sync"), 18);
  connect(prev_, &QAbstractButton::clicked, this, [this] { navigate(-1); });
  connect(next_, &QAbstractButton::clicked, this, [this] { navigate(+1); });
  connect(today_, &QAbstractButton::clicked, this, [this] { goToday(); });
  connect(sync_, &QAbstractButton::clicked, this, [this] { showCalendarSyncSheet(this, filter_); });

  auto* nav = new QWidget;
  nav->setObjectName(QStringLiteral("calendar-nav"));
  auto* navRow = new QHBoxLayout(nav);
  navRow->setContentsMargins(0, 0, 0, 0);
  navRow->setSpacing(4);
  navRow->addWidget(prev_);
  navRow->addWidget(today_);
  navRow->addWidget(next_);
  navRow->addWidget(sync_);
  nav->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  // The toggle scrolls sideways when even it alone is too wide.
  auto* toggleScroll = new QScrollArea;
  toggleScroll->setObjectName(QStringLiteral("calendar-view-scroll"));
  toggleScroll->setFrameShape(QFrame::NoFrame);
  toggleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  toggleScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  toggleScroll->setWidget(toggle_);
  toggleScroll->viewport()->setAutoFillBackground(false);
  toggleScroll->setFixedHeight(toggle_->sizeHint().height());
  toggleScroll->setMaximumWidth(toggle_->sizeHint().width());
  toggleScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  using namespace ui;
  controls_ = new QWidget;
  controls_->setObjectName(QStringLiteral("calendar-controls"));
  // Side by side, spread to both ends; on two lines 8 px apart when narrow.
  Wrap{gap(16, 8), toggleScroll, nav}.into(controls_);
  controls_->layout()->setContentsMargins(edge + inset, 12, edge + inset, 0);

  filterBar_ = new FilterBar(filter_, [this](EventFilter f) { changeFilter(std::move(f)); });
  auto* filterHost = new QWidget;
  auto* filterRow = new QVBoxLayout(filterHost);
  filterRow->setContentsMargins(edge + inset, 10, edge + inset, 0);
  filterRow->addWidget(filterBar_);

  banner_ = new SeasonPausedBanner(kPausedText, QMargins(edge + inset, 8, edge + inset, 0));

  column_->addWidget(controls_);
  column_->addWidget(filterHost);
  column_->addWidget(banner_);
}

void CalendarScreen::refreshControls() {
  const bool season = view_ == CalendarView::season;
  toggle_->setView(view_);
  prev_->setVisible(!season);
  next_->setVisible(!season);
  today_->setText(dateLabel());
  today_->updateGeometry();
  filterBar_->setFilter(filter_);
  fab_->setVisible(canManage_);
  if (canManage_) {
    placeFab();
    fab_->raise();
  }
}

void CalendarScreen::placeFab() {
  if (!fab_) return;
  const int margin = portraitPhone() ? 16 : 24;
  fab_->move(width() - fab_->width() - margin, height() - fab_->height() - margin);
}

void CalendarScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFab();
  const bool phone = portraitPhone();
  if (phone != phoneLayout_) {
    phoneLayout_ = phone;
    // The insets and the month grid's compact layout follow the phone layout.
    const int inset = phone ? 8 : 16;
    const int edge = phone ? 16 : 0;
    if (controls_ && controls_->layout()) controls_->layout()->setContentsMargins(edge + inset, 12, edge + inset, 0);
    if (filterBar_ && filterBar_->parentWidget() && filterBar_->parentWidget()->layout())
      filterBar_->parentWidget()->layout()->setContentsMargins(edge + inset, 10, edge + inset, 0);
    if (body_ && body_->layout()) body_->layout()->setContentsMargins(edge, 0, edge, 0);
    if (bodyShows_ == BodyShows::grid && view_ == CalendarView::monthly) showBody();
  }
}

// ---- deep links ----

bool CalendarScreen::applyDeepLink(std::optional<QDate> date, std::optional<QString> eventId) {
  if (!date) return false;  // an event without a day is not sought
  followToday_ = false;
  view_ = CalendarView::daily;
  anchor_ = *date;
  pendingEventId_ = eventId;
  return true;
}

void CalendarScreen::setDeepLink(std::optional<QDate> date, std::optional<QString> eventId) {
  if (date == linkDate_ && eventId == linkEventId_) return;
  linkDate_ = date;
  linkEventId_ = eventId;
  if (applyDeepLink(date, eventId)) {
    refreshControls();
    loadEvents();
  }
}

// ---- loading ----

void CalendarScreen::loadEvents(bool silent, std::optional<QDate> moveTo) {
  LoadNote note;
  note.silent = silent;
  if (!silent) {
    loading_ = true;
    error_ = nullptr;
    ++loadGeneration_;
    visibleTicket_ = tickets_.take();
    showBody();
  }
  // A silent load keeps the generation it finds: any visible load after it wins.
  note.ticket = visibleTicket_;
  note.view = view_;
  note.filter = filter_;
  note.anchor = anchor_;
  note.moveTo = moveTo;
  const auto [first, end] = calendarRangeFor(view_, moveTo.value_or(anchor_));
  startDetached(runLoad(QPointer<CalendarScreen>(this), std::move(note), calendarDayStart(first),
                        calendarDayStart(end)));
}

QCoro::Task<> CalendarScreen::runLoad(QPointer<CalendarScreen> self, LoadNote note, QDateTime from, QDateTime to) {
  auto read = CalendarService::instance().calendarRange(from, to, note.filter);
  const Settled<CalendarRange> answer = co_await settle(std::move(read));
  if (!self || !note.ticket.isNewest()) co_return;
  if (note.silent &&
      (self->view_ != note.view || self->filter_.kinds != note.filter.kinds || self->anchor_ != note.anchor))
    co_return;
  if (answer.failure) {
    // A silent load that fails leaves the page as it was.
    if (note.silent) co_return;
    self->error_ = answer.failure;
    self->loading_ = false;
    self->showBody();
    co_return;
  }
  const CalendarRange& range = *answer.value;
  if (note.moveTo) self->anchor_ = *note.moveTo;
  self->events_ = range.events;
  self->canManage_ = range.canManage;
  self->teamName_ = range.teamName;
  self->timezone_ = range.timezone;
  self->loading_ = false;
  self->error_ = nullptr;
  self->refreshControls();
  self->showBody();
  if (self->revisit_) self->revisit_->markPageLoaded();
  self->openPendingEvent();
}

void CalendarScreen::onPageRevisited() {
  if (loading_) return;
  const QDate now = today();
  const auto [first, end] = calendarRangeFor(view_, anchor_);
  if (followToday_ && (now < first || now >= end)) {
    // The view moves on to today only together with today's events.
    loadEvents(true, calendarTodayAnchor(view_, now));
    return;
  }
  if (revisit_ && revisit_->pageNeedsReload()) loadEvents(true);
}

// ---- the deep-linked event ----

void CalendarScreen::openPendingEvent() {
  if (!pendingEventId_) return;
  // Sought once only, also when two loads land quickly.
  const QString id = *pendingEventId_;
  pendingEventId_.reset();
  for (const CalendarEvent& e : events_)
    if (e.id == id) {
      const CalendarEvent found = e;
      QPointer<CalendarScreen> self(this);
      openSoon_ = clock().singleShot(Micros(0), [self, found] {
        if (self) self->openEvent(found);
      });
      return;
    }
  const auto [first, end] = calendarRangeFor(view_, anchor_);
  startDetached(seekPendingEvent(QPointer<CalendarScreen>(this), id, calendarDayStart(first).addSecs(-86400),
                                 calendarDayStart(end).addSecs(86400)));
}

QCoro::Task<> CalendarScreen::seekPendingEvent(QPointer<CalendarScreen> self, QString eventId, QDateTime from,
                                               QDateTime to) {
  auto read = CalendarService::instance().teamCalendar(from, to);
  const Settled<TeamCalendarPage> page = co_await settle(std::move(read));
  if (!self || page.failure) co_return;  // not found: nothing opens, and no message
  for (const CalendarEvent& e : page.value->events)
    if (e.id == eventId) {
      const CalendarEvent found = e;
      self->openSoon_ = clock().singleShot(Micros(0), [self, found] {
        if (self) self->openEvent(found);
      });
      co_return;
    }
}

// ---- what the controls do ----

void CalendarScreen::navigate(int delta) {
  followToday_ = false;
  anchor_ = calendarNavigated(view_, anchor_, delta);
  refreshControls();
  loadEvents();
}

void CalendarScreen::goToday() {
  followToday_ = true;
  anchor_ = calendarTodayAnchor(view_, today());
  refreshControls();
  loadEvents();
}

void CalendarScreen::changeView(CalendarView view) {
  view_ = view;
  anchor_ = calendarAnchorForView(view, anchor_);
  refreshControls();
  loadEvents();
}

void CalendarScreen::changeFilter(EventFilter filter) {
  filter_ = std::move(filter);
  refreshControls();
  loadEvents();
}

void CalendarScreen::openDay(QDate day) {
  followToday_ = false;
  anchor_ = day;
  view_ = CalendarView::daily;
  refreshControls();
  loadEvents();
}

void CalendarScreen::openEvent(const CalendarEvent& event) {
  QPointer<CalendarScreen> self(this);
  showEventBottomSheet(
      this, event,
      [self] {
        if (self) self->loadEvents(true);
      },
      EventSheetOptions{teamName_, timezone_});
}

void CalendarScreen::createAt(QDate day, int hour, std::optional<int> endHour) {
  startDetached(runEventForm(QPointer<CalendarScreen>(this), day, hour, endHour, true));
}

QCoro::Task<> CalendarScreen::runEventForm(QPointer<CalendarScreen> self, QDate day, int hour,
                                           std::optional<int> endHour, bool prefilled) {
  if (!self) co_return;
  EventFormInputs inputs;
  if (prefilled) {
    inputs.prefilledDate = day;
    inputs.prefilledHour = hour;
    inputs.prefilledEndHour = endHour;
  }
  auto form = showEventForm(self, self->teamName_, self->timezone_, std::move(inputs));
  const std::optional<bool> saved = co_await std::move(form);
  if (self && saved.value_or(false)) self->loadEvents();
}

void CalendarScreen::openCreateMenu() {
  if (!canManage_) return;
  startDetached(runCreateMenu(QPointer<CalendarScreen>(this)));
}

QCoro::Task<> CalendarScreen::runCreateMenu(QPointer<CalendarScreen> self) {
  if (!self) co_return;
  auto menu = showQorSheet<QString>(self, [](QorModal& modal) -> QWidget* {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("calendar-create-menu"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    const auto row = [&](const QString& text, const QString& subtitle, char16_t icon, const QString& key,
                         const QString& result) {
      QPushButton* button = qorButton(text, key, QorButtonKind::text, QorButtonTone::accent, icon, 20);
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      button->setStyleSheet(QString());
      QPointer<QorModal> layer(&modal);
      QObject::connect(button, &QAbstractButton::clicked, button, [layer, result] {
        if (layer) layer->close(QVariant(result));
      });
      column->addWidget(button);
      if (!subtitle.isEmpty()) {
        auto* line = qorParagraph(subtitle, QorType::font(12), &QorColors::textMuted, key + QStringLiteral("-subtitle"));
        line->setContentsMargins(44, 0, 0, 8);
        column->addWidget(line);
      }
    };
    row(QStringLiteral("Team event"), {}, kEvent, QStringLiteral("calendar-create-event"), QStringLiteral("event"));
    row(QStringLiteral("ZRL round"), {}, kTrophy, QStringLiteral("calendar-create-zrl"), QStringLiteral("zrl"));
    row(QStringLiteral("ZRL season\u2026"), QStringLiteral("Paste the schedule, one race per line"), kPaste,
        QStringLiteral("calendar-create-zrl-season"), QStringLiteral("season"));
    return content;
  });
  const std::optional<QString> choice = co_await std::move(menu);
  if (!choice || !self) co_return;
  if (*choice == QLatin1String("event")) {
    co_await runEventForm(self, {}, 0, std::nullopt, false);
  } else if (*choice == QLatin1String("zrl")) {
    co_await runZrlRound(self);
  } else if (*choice == QLatin1String("season")) {
    co_await runZrlSeason(self);
  }
}

QCoro::Task<> CalendarScreen::runZrlRound(QPointer<CalendarScreen> self) {
  auto read = readZrlTeamBoard();
  const std::optional<ZrlBoard> board = co_await std::move(read);
  if (!self) co_return;
  auto form = showZrlRoundForm(self, board);
  const std::optional<QString> saved = co_await std::move(form);
  if (self && saved) self->loadEvents();
}

QCoro::Task<> CalendarScreen::runZrlSeason(QPointer<CalendarScreen> self) {
  const Settled<ZrlSeasonPasteStart> board = co_await settle(readZrlSeasonPasteStart());
  if (!self) co_return;
  if (board.failure) {
    showSnackBar(self, teamEventErrorText(board.failure));
    co_return;
  }
  if (!board.value->teamId) co_return;
  auto sheet = showZrlSchedulePasteSheet(self, *board.value->teamId, *board.value);
  const std::optional<QVariant> saved = co_await std::move(sheet);
  if (!self || !saved) co_return;
  self->view_ = CalendarView::season;
  self->refreshControls();
  self->loadEvents();
}

// ---- the body ----

QWidget* CalendarScreen::buildGrid() {
  CalendarGridHandlers handlers;
  QPointer<CalendarScreen> self(this);
  handlers.onEventTap = [self](const CalendarEvent& e) {
    if (self) self->openEvent(e);
  };
  handlers.onDayTap = [self](QDate day) {
    if (self) self->openDay(day);
  };
  if (canManage_) {
    handlers.onSlotTap = [self](QDate day, int hour) {
      if (self && self->canManage_) self->createAt(day, hour);
    };
    handlers.onRangeSelected = [self](QDate day, int first, int end) {
      if (self && self->canManage_) self->createAt(day, first, end);
    };
  }
  monthly_ = nullptr;
  weekly_ = nullptr;
  daily_ = nullptr;
  switch (view_) {
    case CalendarView::monthly: {
      QList<CalendarEvent> shown;
      for (const CalendarEvent& e : events_)
        if (!e.isDeadline) shown.append(e);
      handlers.onSlotTap = {};
      handlers.onRangeSelected = {};
      monthly_ = new MonthlyGrid(anchor_.year(), anchor_.month(), shown, handlers, portraitPhone(), timezone_);
      return monthly_;
    }
    case CalendarView::weekly:
      weekly_ = new WeeklyGrid(anchor_, events_, handlers);
      return weekly_;
    case CalendarView::daily:
      daily_ = new DailyGrid(anchor_, events_, handlers);
      return daily_;
    case CalendarView::season:
      break;
  }
  if (QWidget* season = makeZrlSeasonBody(QStringLiteral("calendar-season-view"))) return season;
  return new QWidget;
}

void CalendarScreen::showBody() {
  const auto replace = [this](QWidget* child, BodyShows shows) {
    if (bodyChild_) {
      bodyChild_->hide();
      bodyChild_->deleteLater();
    }
    bodyChild_ = child;
    bodyShows_ = shows;
    body_->layout()->addWidget(child);
    child->show();
  };
  if (loading_) {
    if (bodyShows_ == BodyShows::spinner) return;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("calendar-loading"));
    auto* c = new QVBoxLayout(holder);
    c->addStretch(1);
    c->addWidget(new QorSpinner(28), 0, Qt::AlignHCenter);
    c->addStretch(1);
    replace(holder, BodyShows::spinner);
    return;
  }
  if (error_) {
    QPointer<CalendarScreen> self(this);
    auto* view = new LoadErrorView(error_, QStringLiteral("the calendar"), [self] {
      if (self) self->loadEvents();
    });
    view->setObjectName(QStringLiteral("calendar-error"));
    replace(view, BodyShows::error);
    return;
  }
  const bool compact = portraitPhone();
  const bool sameGrid = bodyShows_ == BodyShows::grid && gridView_ == view_ && gridAnchor_ == anchor_ &&
                        gridManage_ == canManage_ && (view_ != CalendarView::monthly || gridCompact_ == compact);
  if (sameGrid) {
    // Same place: the grid takes the new events and keeps its scroll place.
    if (monthly_) {
      QList<CalendarEvent> shown;
      for (const CalendarEvent& e : events_)
        if (!e.isDeadline) shown.append(e);
      monthly_->setEvents(shown);
    } else if (weekly_) {
      weekly_->setEvents(events_);
    } else if (daily_) {
      daily_->setEvents(events_);
    }
    return;
  }
  gridView_ = view_;
  gridAnchor_ = anchor_;
  gridManage_ = canManage_;
  gridCompact_ = compact;
  replace(buildGrid(), BodyShows::grid);
}

}  // namespace qor
