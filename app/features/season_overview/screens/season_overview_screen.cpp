/*
 * Builds the season page from two independent reads: the season with its stages and settings,
 * fetched by fetchData and drawn by showContent, and the ZRL board, which readZrl stores and
 * placeZrl puts into a slot of its own. Either read may finish first. placeZrl does nothing until
 * showContent has made the slot, and showContent calls it last to show a board that has already
 * landed. A failed board therefore leaves the season visible, with its own retry inside the
 * section. Section bodies and tap handlers hold copies and guarded pointers, because they run
 * after the building function has returned.
 */
#include "app/features/season_overview/screens/season_overview_screen.h"

#include "app/core/routing/stage_navigation.h"
#include "app/core/season_blocks/views/season_paused_notice.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/motion/qor_flip_countdown.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/home/home_api.h"
#include "app/features/season_overview/services/season_overview_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// The app bar's title outlives every rebuild: it reads the palette as it paints.
QWidget* appBarTitle(const QString& text, const QString& key) {
  QorStateText* title = qorParagraph(text, QorType::headingStyle().font, &QorColors::textPrimary);
  title->setObjectName(key);
  return title;
}

constexpr char16_t kRouteIcon = 0xe922;    // timeline
constexpr char16_t kSwapIcon = 0xe8d4;     // swap_horiz
constexpr char16_t kGroupsIcon = 0xe7ef;   // group
constexpr char16_t kChevron = 0xe5cc;      // chevron_right
// Shared by the page's rlEnter calls; the order number passed beside it tells the blocks apart.
const QString kEnterGroup = QStringLiteral("season");

// The accented card of the hero and of "no season yet".
class AccentCard : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration look = qorCardDecoration(true);
    look.shadowColor = Qt::transparent;
    // The half pixel inset keeps a thin antialiased border inside the widget, where its outer half
    // would otherwise be cut off.
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
  }
};

// The dark box that holds the countdown.
class CountdownBox : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The value is read as alpha, red, green, blue: alpha 0xE6 is 230 of 255, so the box is about
    // 90 percent opaque. fromRgb would drop the alpha.
    p.setBrush(QColor::fromRgba(0xE6101418));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
  }
};

QLabel* line(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  QLabel* label = qorPlainLabel(text, style, key);
  // Ignoring the width hint keeps a long name from widening the page: the label takes whatever
  // width its layout gives it.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QString dayAndWorld(const QDateTime& at, const std::optional<QString>& world) {
  QString text = formatWeekdayDayMonth(at);
  // A missing or empty world adds no separator, so the text never ends in a dangling dot.
  if (world && !world->isEmpty()) text += QStringLiteral(" · ") + *world;
  return text;
}

int racedCount(const QList<LeagueStage>& stages) {
  // Counts completed stages wherever they stand in the list, not just an unbroken run from the
  // start.
  return int(std::count_if(stages.begin(), stages.end(), [](const LeagueStage& s) { return s.isCompleted(); }));
}

std::optional<LeagueStage> nextStageOf(const QList<LeagueStage>& stages) {
  // Goes through stageMarks so that the hero, the section subtitle and the marked row agree on the
  // same stage. An empty list or one with every stage completed gives no next stage.
  const QList<StageMark> marks = stageMarks(stages);
  for (int i = 0; i < stages.size(); ++i)
    if (marks[i] == StageMark::next) return stages[i];
  return std::nullopt;
}

// Builds one tappable stage line. The row comes back without a parent, so the caller must put it
// into a layout; context serves only as the starting point for navigation.
QWidget* stageRow(QWidget* context, const LeagueStage& stage, StageMark mark) {
  QString word;
  QColor color;
  switch (mark) {
    case StageMark::raced: word = QStringLiteral("raced"), color = QorColors::success(); break;
    case StageMark::next: word = QStringLiteral("next"), color = QorColors::primary(); break;
    case StageMark::later: word = QStringLiteral("later"), color = QorColors::textMuted(); break;
  }
  auto* inner = new QWidget();
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(8);
  QLabel* number = qorPlainLabel(QString::number(stage.stageNumber),
                                 QorType::headingStyle(mark == StageMark::later ? QorColors::textSecondary()
                                                                                : QorColors::textPrimary(),
                                                       800));
  number->setFixedWidth(32);
  row->addWidget(number);
  auto* text = new QVBoxLayout();
  text->setSpacing(0);
  text->addWidget(line(stage.name, QorType::bodyStyle({}, 700)));
  text->addWidget(line(dayAndWorld(stage.raceDate, stage.world), QorType::captionStyle(QorColors::textSecondary())));
  row->addLayout(text, 1);
  row->addWidget(qorPlainLabel(word, QorType::bodyStyle(color, 700), QStringLiteral("season-stage-mark")));
  row->addWidget(new QorIconGlyph(kChevron, 18, QorColors::textMuted()));
  // The tap can come long after this function returns. The guard turns null if the context widget
  // is destroyed, and the id is copied because the stage reference need not live that long.
  QPointer<QWidget> guard(context);
  const QString id = stage.id;
  // The two-string arg() fills name and word in one pass, so a stage name that contains "%3" is
  // not mistaken for a placeholder.
  auto* tap = new TapTarget(
      inner, [guard, id] { if (guard) navigateToStage(guard, id); }, {},
      QStringLiteral("Stage %1, %2, %3").arg(stage.stageNumber).arg(stage.name, word), 8);
  tap->setObjectName(QStringLiteral("season-stage-") + stage.id);
  tap->setMinimumHeight(44);
  tap->setFillsChild(true);
  return tap;
}

// Builds one tappable ZRL round in the manner of stageRow. The lines for place and deadline are
// added only when there is something to show, so a round with neither is a single line.
QWidget* zrlRow(QWidget* context, const ZrlRound& round) {
  QString label = QStringLiteral("Round %1").arg(round.round);
  // Round 2 with race number 3 reads "Round 2 · Race 3"; without a race number it stays "Round 2".
  // The same label is reused in the tap target's text.
  if (round.raceNumber) label += QStringLiteral(" · Race %1").arg(*round.raceNumber);
  auto* inner = new QWidget();
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(8, 6, 8, 6);
  auto* text = new QVBoxLayout();
  text->setSpacing(0);
  text->addWidget(line(label + QStringLiteral(" · ") + formatWeekdayDayMonth(round.startsAt), QorType::bodyStyle({}, 700)));
  // Collecting the parts first puts the separator only between two present values: a world without
  // a route shows alone.
  QStringList place;
  if (round.world && !round.world->isEmpty()) place << *round.world;
  if (round.route && !round.route->isEmpty()) place << *round.route;
  if (!place.isEmpty())
    text->addWidget(line(place.join(QStringLiteral(" · ")), QorType::captionStyle(QorColors::textSecondary())));
  if (round.wtrlDeadline)
    text->addWidget(line(QStringLiteral("WTRL deadline ") + formatWeekdayDayMonth(*round.wtrlDeadline),
                         QorType::captionStyle(round.wtrlRegistered ? QorColors::success() : QorColors::textSecondary()),
                         QStringLiteral("season-zrl-deadline")));
  row->addLayout(text, 1);
  row->addWidget(new QorIconGlyph(kChevron, 18, QorColors::textMuted()));
  QPointer<QWidget> guard(context);
  // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb" instead of adding a level
  // to the route. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
  const QString route = QStringLiteral("/zrl/") + QString::fromLatin1(QUrl::toPercentEncoding(round.eventId));
  auto* tap = new TapTarget(
      inner,
      [guard, route] {
        // Two things can be absent here, the page itself and a router above it; in either case the
        // tap does nothing.
        if (auto* router = guard ? routing::Router::of(guard) : nullptr) router->push(route);
      },
      {}, label + QStringLiteral(", ") + formatWeekdayDayMonth(round.startsAt), 8);
  tap->setObjectName(QStringLiteral("season-zrl-") + round.eventId);
  tap->setMinimumHeight(44);
  tap->setFillsChild(true);
  return tap;
}

}  // namespace

// No reload triggers: the page reads once as it opens and again only on its
// own "Retry"; coming back to the route builds it anew.
SeasonOverviewScreen::SeasonOverviewScreen(QWidget* parent) : QorDataScreen(parent, QList<Notifier*>{}) {
  setObjectName(QStringLiteral("season-overview-screen"));
  // Index 0 puts the bar above whatever the base class has already laid out. The static_cast is
  // unchecked, so the base layout must stay a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(
      0, new QorAppBar(appBarTitle(QStringLiteral("Season"), QStringLiteral("season-title"))));
}

void SeasonOverviewScreen::showEvent(QShowEvent* event) {
  QorDataScreen::showEvent(event);
  // The ZRL board is read beside the season, the first time the page builds.
  if (!zrlStarted_) startZrl();
}

// The reads run one after another because the stages need the season's id. Without a season the
// stages stay empty, but the settings are still read for the transfer section. A read that throws
// ends the whole fetch, so half-filled data is never returned.
QCoro::Task<SeasonOverview> SeasonOverviewScreen::fetchData(LoadOptions) {
  SeasonOverviewApi& api = SeasonOverviewApi::instance();
  SeasonOverview data;
  data.season = co_await api.season();
  if (data.season) data.stages = co_await api.stages(data.season->id);
  data.settings = co_await api.settings();
  // stageMarks depends on this order. Being stable, the sort leaves stages that share a number in
  // the order they were received.
  std::stable_sort(data.stages.begin(), data.stages.end(),
                   [](const LeagueStage& a, const LeagueStage& b) { return a.stageNumber < b.stageNumber; });
  co_return data;
}

// Restarts both reads, so a retry after a failed season load also refreshes the ZRL board.
void SeasonOverviewScreen::retry() {
  reload();
  startZrl();
}

void SeasonOverviewScreen::retryZrl() { startZrl(); }

// Begins a fresh board read. The old result is cleared and placeZrl run before the read starts, so
// an earlier board or error disappears at once instead of staying up while the new read is under
// way.
void SeasonOverviewScreen::startZrl() {
  zrlStarted_ = true;
  zrlLoading_ = true;
  zrl_.reset();
  zrlError_ = nullptr;
  placeZrl();
  // Taking a new ticket makes an earlier read stale, so its late answer is dropped. The task is
  // not awaited: a QCoro task starts at once and goes on after its handle is gone.
  readZrl(QPointer<SeasonOverviewScreen>(this), zrlTickets_.take());
}

// The guard and the ticket are taken by value, so the coroutine keeps its own copies across the
// wait. The screen may be destroyed in the meantime, so self must be checked again before it is
// used.
QCoro::Task<> SeasonOverviewScreen::readZrl(QPointer<SeasonOverviewScreen> self, LoadTicket ticket) {
  // settle hands a failure back as a value instead of throwing, so a failed read also reaches the
  // code that ends the loading state.
  const Settled<ZrlBoard> board = co_await settle(SeasonOverviewApi::instance().zrl());
  // Only the newest read of a screen that still lives lands.
  if (!self || !ticket.isNewest()) co_return;
  self->zrlLoading_ = false;
  // startZrl cleared both fields, so just one of them is set here. zrlSection relies on that when
  // it chooses between the error view and the rounds.
  if (board.failure)
    self->zrlError_ = board.failure;
  else
    self->zrl_ = *board.value;
  self->placeZrl();
}

QWidget* SeasonOverviewScreen::createLoadingView() {
  using namespace ui;
  // One tall bar and three rows stand in for the hero and the sections below it, at the same
  // maximum page width of 1200 that the content uses.
  QWidget* body = Column{padding(0, QorSpace::s16),
                         gap(QorSpace::s8),
                         qorSkeletonBar({.height = 160}),
                         Space{8},
                         new QorSkeletonRow(0, 24.0),
                         new QorSkeletonRow(1, 24.0),
                         new QorSkeletonRow(2, 24.0),
                         Stretch{}}
                      .widget();
  auto* skeleton = new QorSkeleton(new QorPage(body, 1200));
  skeleton->setObjectName(QStringLiteral("season-loading"));
  return skeleton;
}

// The retry callback handed in is left unnamed and unused: this screen's own retry() is called
// instead, because it also restarts the ZRL read.
QWidget* SeasonOverviewScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()>) {
  QPointer<SeasonOverviewScreen> self(this);
  auto* view = new LoadErrorView(error, QStringLiteral("the season"), [self] {
    if (self) self->retry();
  });
  view->setObjectName(QStringLiteral("season-error"));
  (void)offline;  // the view says "Waiting for connection…" by itself while offline
  return view;
}

// Builds the whole page anew from the loaded data. It dereferences data() without a check, so it
// must run only once a load has succeeded.
void SeasonOverviewScreen::showContent() {
  const SeasonOverview& d = *data();
  auto* column = new QWidget();
  auto* layout = new QVBoxLayout(column);
  const int side = isCompact(this) ? 0 : 8;
  layout->setContentsMargins(side, 16, side, 16);
  layout->setSpacing(0);
  // Numbers the blocks from top to bottom for their entrance. With a season the ZRL block gets 3;
  // without one the stages section is left out and it gets 2.
  int order = 0;
  QWidget* first = nullptr;
  if (d.season) {
    first = hero(d);
  } else {
    auto* none = new AccentCard();
    none->setObjectName(QStringLiteral("season-none"));
    auto* noneLayout = new QVBoxLayout(none);
    noneLayout->setContentsMargins(16, 16, 16, 16);
    noneLayout->addWidget(qorFlowLabel(QStringLiteral("No season yet: the calendar shows here once a season is set up."),
                                       QorType::bodyStyle(QorColors::textSecondary())));
    first = none;
  }
  layout->addWidget(rlEnter(order++, first, kEnterGroup));
  layout->addSpacing(16);
  if (d.season) {
    layout->addWidget(rlEnter(order++, stagesSection(d), kEnterGroup));
    layout->addSpacing(8);
  }
  layout->addWidget(rlEnter(order++, transferSection(d.settings), kEnterGroup));
  layout->addSpacing(8);
  auto* zrlHost = new QWidget();
  auto* zrlLayout = new QVBoxLayout(zrlHost);
  zrlLayout->setContentsMargins(0, 0, 0, 0);
  // From here on placeZrl fills this layout, which belongs to the column just built. The host is
  // added even while the board is missing, so a board that arrives later has its place below the
  // transfer section.
  zrlSlot_ = zrlLayout;
  zrlOrder_ = order++;
  layout->addWidget(rlEnter(zrlOrder_, zrlHost, kEnterGroup));
  layout->addStretch();
  QorKeptScrollArea* area = setScrolledContent(new QorPage(column, 1200));
  area->setObjectName(QStringLiteral("season-scroll"));
  // Must follow the slot assignment: a board that landed before the season finds no slot in
  // readZrl's own call and is shown by this one.
  placeZrl();
}

// Builds the top card: name, phase, dates and progress, then one of four endings, namely paused,
// all stages raced, no stages yet, or the next stage with its countdown.
QWidget* SeasonOverviewScreen::hero(const SeasonOverview& d) {
  if (!d.season) return nullptr;
  const LeagueSeason& season = *d.season;
  const bool paused = seasonPaused(season, d.settings);
  auto* card = new AccentCard();
  card->setObjectName(QStringLiteral("season-hero"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(16, 16, 16, 16);
  col->setSpacing(6);
  const int raced = racedCount(d.stages);
  const std::optional<LeagueStage> next = nextStageOf(d.stages);
  const std::optional<QDateTime> target = countdownTarget(season, next);
  auto* pill = new RlPill(seasonPhaseLabel(season, paused), paused ? QorColors::accent() : QorColors::primary());
  pill->setObjectName(QStringLiteral("season-phase"));
  col->addWidget(new RlPageTitle(season.name, QStringLiteral("Qorvane Dizuro · League season"), pill));
  col->addWidget(line(formatLongDate(season.startDate) + QStringLiteral(" – ") + formatLongDate(season.endDate),
                      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("season-dates")));
  // With 3 of 8 stages completed this reads "Stage 3 of 8 raced". It is skipped for an empty list,
  // which would read "Stage 0 of 0".
  if (!d.stages.isEmpty())
    col->addWidget(line(QStringLiteral("Stage %1 of %2 raced").arg(raced).arg(d.stages.size()),
                        QorType::bodyStyle({}, 700), QStringLiteral("season-progress")));
  // The layout still adds its own spacing of 6 between the neighbouring widgets, so 10 more makes
  // a gap of 16.
  col->addSpacing(16 - 6);
  // The pause is tested first, so a paused season shows neither its next stage nor a countdown,
  // even when both are known.
  if (paused) {
    auto* notice = new SeasonPausedNotice(QStringLiteral(
        "Dizuro is on hold while the league is being built. The calendar stands still; your team, roster and history "
        "stay as they are."));
    notice->setObjectName(QStringLiteral("season-paused"));
    col->addWidget(notice);
  } else if (!next && !d.stages.isEmpty()) {
    col->addWidget(qorFlowLabel(QStringLiteral("Every stage of ") + season.name + QStringLiteral(" is raced."),
                                QorType::bodyStyle(), QStringLiteral("season-next")));
  } else if (!next) {
    col->addWidget(qorFlowLabel(QStringLiteral("The stages show here once the season’s calendar is set."),
                                QorType::bodyStyle(), QStringLiteral("season-next")));
  } else {
    QLabel* title = qorFlowLabel(QStringLiteral("Next: Stage %1 · ").arg(next->stageNumber) + next->name,
                                 QorType::headingStyle({}, 800), QStringLiteral("season-next"));
    // Caps a long stage name at two lines plus 4 pixels of slack: a line spacing of 24 gives 52.
    title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2 + 4);
    col->addWidget(title);
    col->addWidget(line(dayAndWorld(next->raceDate, next->world), QorType::bodyStyle(QorColors::textSecondary()),
                        QStringLiteral("season-next-day")));
    // The target may be missing, or already past when the page is built; in both cases the box is
    // left out and the day line above stands alone.
    if (target && *target > clock().nowDateTime()) {
      col->addSpacing(10);
      auto* box = new CountdownBox();
      box->setObjectName(QStringLiteral("season-countdown"));
      auto* boxLayout = new QHBoxLayout(box);
      boxLayout->setContentsMargins(16, 16, 16, 16);
      boxLayout->addWidget(new QorFlipCountdown(*target, 32, false), 0, Qt::AlignCenter);
      col->addWidget(box);
    }
  }
  return card;
}

// Builds the stages section, whose subtitle sums up the list. It may read "3 of 8 raced · next Tue
// 5 Jan"; the part about the next stage is dropped while the season is paused, as in the hero.
QWidget* SeasonOverviewScreen::stagesSection(const SeasonOverview& d) {
  const bool paused = d.season && seasonPaused(*d.season, d.settings);
  const QList<StageMark> marks = stageMarks(d.stages);
  QString subtitle = QStringLiteral("No stages planned yet");
  if (!d.stages.isEmpty()) {
    QStringList parts{QStringLiteral("%1 of %2 raced").arg(racedCount(d.stages)).arg(d.stages.size())};
    if (const std::optional<LeagueStage> next = nextStageOf(d.stages); next && !paused)
      parts << QStringLiteral("next ") + formatWeekdayDayMonth(next->raceDate);
    subtitle = parts.join(QStringLiteral(" · "));
  }
  QPointer<SeasonOverviewScreen> self(this);
  // The body is a callback that can run after this function has returned, so it captures copies of
  // the stages and marks, not the reference d.
  const QList<LeagueStage> stages = d.stages;
  RlSectionOptions o;
  o.title = QStringLiteral("League stages");
  o.icon = kRouteIcon;
  o.subtitle = subtitle;
  o.memoryId = QStringLiteral("season.stages");
  o.body = [self, stages, marks]() -> QWidget* {
    if (stages.isEmpty())
      return qorFlowLabel(QStringLiteral("The stages show here once the season’s calendar is set."),
                          QorType::bodyStyle(QorColors::textSecondary()));
    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("season-stages"));
    auto* l = new QVBoxLayout(list);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // Both lists come from the same d.stages, so marks[i] belongs to stages[i]; filtering or
    // reordering just one of them would break the pairing.
    for (int i = 0; i < stages.size(); ++i) l->addWidget(stageRow(self, stages[i], marks[i]));
    return list;
  };
  auto* section = new RlSection(std::move(o));
  section->setObjectName(QStringLiteral("season-sec-stages"));
  return section;
}

QWidget* SeasonOverviewScreen::transferSection(const LeagueSettings& settings) {
  QString subtitle;
  QString text;
  RlSectionOptions o;
  // Tested before the open flag, so settings that were not read are reported as unknown and not as
  // a closed window.
  if (!settings.loaded) {
    subtitle = QStringLiteral("Not known right now");
    text = QStringLiteral("The transfer window could not be read. Try again later.");
  } else if (settings.transferWindowOpen) {
    subtitle = QStringLiteral("Open");
    text = QStringLiteral("The transfer window is open: teams can sign and release riders.");
    o.badgeText = QStringLiteral("Open");
    o.badgeColor = QorColors::success();
  } else {
    subtitle = QStringLiteral("Closed");
    text = QStringLiteral("The transfer window is closed right now.");
  }
  o.title = QStringLiteral("Transfer window");
  o.icon = kSwapIcon;
  o.subtitle = subtitle;
  o.memoryId = QStringLiteral("season.transfer");
  o.body = [text]() -> QWidget* {
    return qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("season-transfer-line"));
  };
  auto* section = new RlSection(std::move(o));
  section->setObjectName(QStringLiteral("season-sec-transfer"));
  return section;
}

// Replaces whatever the slot holds with the section for the current ZRL state. It runs when a read
// starts, when it lands and after each page build, so it has to cope with a missing slot, an empty
// one and one already filled.
void SeasonOverviewScreen::placeZrl() {
  if (!zrlSlot_) return;
  while (QLayoutItem* item = zrlSlot_->takeAt(0)) {
    // takeAt hands over the layout item but leaves its widget alive, so each is disposed of
    // separately. The widget goes through deleteLater because the call may come from the retry
    // handler of the error view inside it, which must not be destroyed while it is still running.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (QWidget* section = zrlSection()) zrlSlot_->addWidget(section);
}

QWidget* SeasonOverviewScreen::zrlSection() {
  // No section is shown before the first read or while one is running, so the slot stays empty
  // instead of showing a placeholder.
  if (zrlLoading_ || (!zrl_ && !zrlError_)) return nullptr;
  QPointer<SeasonOverviewScreen> self(this);
  RlSectionOptions o;
  o.title = QStringLiteral("Your team’s ZRL rounds");
  o.icon = kGroupsIcon;
  o.memoryId = QStringLiteral("season.zrl");
  if (zrlError_) {
    const std::exception_ptr error = zrlError_;
    o.body = [self, error]() -> QWidget* {
      auto* view = new LoadErrorView(error, QStringLiteral("your team’s ZRL rounds"), [self] {
        if (self) self->retryZrl();
      }, true);
      view->setObjectName(QStringLiteral("season-zrl-error"));
      return view;
    };
  } else {
    // Without a team the section is left out altogether. A team without rounds still gets one,
    // saying that none are planned.
    if (!zrl_->teamId) return nullptr;
    // The sort works on a copy and leaves the stored board as it was read. It puts the earliest
    // start first, which is the round the subtitle takes its day from.
    QList<ZrlRound> rounds = zrl_->rounds;
    std::stable_sort(rounds.begin(), rounds.end(),
                     [](const ZrlRound& a, const ZrlRound& b) { return a.startsAt < b.startsAt; });
    if (rounds.isEmpty())
      o.subtitle = QStringLiteral("No rounds planned");
    else
      o.subtitle = (rounds.size() == 1 ? QStringLiteral("1 round") : QStringLiteral("%1 rounds").arg(rounds.size())) +
                   QStringLiteral(" · next ") + formatWeekdayDayMonth(rounds.first().startsAt);
    // Covers both a missing and an empty team name; the name is dereferenced only after it is
    // known to be present.
    const QString team = zrl_->teamName && !zrl_->teamName->isEmpty() ? *zrl_->teamName : QStringLiteral("Your team");
    // Rounds and team are captured by value, so the body does not depend on zrl_, which startZrl
    // resets when a new read begins.
    o.body = [self, rounds, team]() -> QWidget* {
      auto* list = new QWidget();
      auto* l = new QVBoxLayout(list);
      l->setContentsMargins(0, 0, 0, 0);
      l->setSpacing(2);
      if (rounds.isEmpty())
        l->addWidget(qorFlowLabel(team + QStringLiteral(" has no ZRL rounds planned."),
                                  QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("season-zrl-none")));
      for (const ZrlRound& r : rounds) l->addWidget(zrlRow(self, r));
      l->addSpacing(8);
      l->addWidget(qorFlowLabel(
          QStringLiteral("The league-wide ZRL calendar with the WTRL deadlines arrives in a later update."),
          QorType::captionStyle(QorColors::textMuted()), QStringLiteral("season-zrl-later")));
      return list;
    };
  }
  auto* section = new RlSection(std::move(o));
  section->setObjectName(QStringLiteral("season-sec-zrl"));
  return section;
}

}  // namespace qor
