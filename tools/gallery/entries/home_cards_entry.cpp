// The manager home's cards: the desk with its items and when nothing waits,
// its placeholder, the race start reminder, the rider-league kit's pills,
// status lines, links and form squares, the highlights, the news card with
// its sheet's rows, the ride schedule and the get-started checklist.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/home/services/get_started_source.h"
#include "app/features/home/services/highlights_api.h"
#include "app/features/home/services/news_api.h"
#include "app/features/home/views/get_started_all_set.h"
#include "app/features/home/views/get_started_card.h"
#include "app/features/home/views/highlights_card.h"
#include "app/features/home/views/news_all_sheet.h"
#include "app/features/home/views/news_card.h"
#include "app/features/home/views/ride_schedule_card.h"
#include "app/features/home/views/home_load_error.h"
#include "app/features/home/views/home_todo_card.h"
#include "app/features/home/views/race_start_reminder_card.h"
#include "app/features/home/views/rl_form_squares.h"
#include "app/features/home/views/rl_page_title.h"
#include "app/features/home/views/rl_pill.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::gallery {
namespace {

// Stacks ready-made cards on a padded page, with the stretch at the end taking spare height so the
// cards stay at the top. The reminder page does not use it, because its card needs the host widget
// before it can be built.
QWidget* column(std::vector<ui::Item> items) {
  auto* page = new QWidget;
  using namespace ui;
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

// A board with something to report in several places at once: two unanswered riders, a waiting
// offer, two expiring contracts, a renewal and a treasury below zero.
HomeBoardModel busyBoard() {
  // The app's clock, not the system's, so that the deadline keeps its distance from the "now" the
  // cards read when the clock is frozen.
  const QDateTime now = clock().nowDateTime();
  HomeBoardModel board;
  board.teamId = QStringLiteral("t1");
  board.staff = true;
  // The deadline is one day ahead of the clock. toLocalTime() changes how the moment is expressed,
  // not the moment itself.
  board.lineup = BoardStage{.stageId = QStringLiteral("s4"),
                            .number = 4,
                            .lineupDeadline = now.addDays(1).toLocalTime(),
                            .unanswered = 2};
  board.offersWaiting = 1;
  board.expiring = 2;
  board.treasury = -1250;
  board.mine.renewals = 1;
  return board;
}

// The quiet board sets nothing but the staff flag, so its counts stay at their defaults and the
// desk has nothing waiting. The placeholder comes last for comparison.
QWidget* desks() {
  HomeBoardModel quiet;
  quiet.staff = true;
  return column({new HomeTodoCard(busyBoard(), std::nullopt, 2, QStringLiteral("/ds"), {}),
                 new HomeTodoCard(quiet, std::nullopt, 0, {}, {}),
                 homeTodoCardPlaceholder()});
}

// The race starts 25 * 60 = 1500 seconds after the clock's now. The host is made first because
// both the card and the load error take it as an argument.
QWidget* reminder() {
  auto* host = new QWidget;
  BoardStage stage{.stageId = QStringLiteral("s4"),
                   .number = 4,
                   .raceDate = clock().nowDateTime().addSecs(25 * 60)};
  // The callback is a coroutine that answers true at once. It captures nothing, which matters for
  // coroutine lambdas: captures live in the lambda object and not in the coroutine's frame.
  auto* card =
      new RaceStartReminderCard(stage, {}, host, [](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
  using namespace ui;
  Column{padding(16), card, new HomeLoadError(QStringLiteral("Could not load your desk."), [] {}, host), Stretch{}}
      .into(host);
  // Called once the card is in the host's layout, as the last step before the page is returned.
  card->refresh();
  return host;
}

// The pieces appear with varied input: pills with and without an icon, an answer button with its
// flag on beside one with it off, and a status text long enough to test a narrow width. The link
// and button callbacks do nothing.
QWidget* kit() {
  return column({new RlPageTitle(QStringLiteral("Your week"), QStringLiteral("Harbour Flyers")),
                 ui::Row{ui::gap(8), new RlAnswerButton(QStringLiteral("I can"), char16_t(0xe5ca), QorColors::success(),
                                                        true, false, [] {}),
                         new RlAnswerButton(QStringLiteral("I can't"), char16_t(0xe5cd), QorColors::error(), false,
                                            false, [] {})},
                 ui::Row{ui::gap(8), new RlPill(QStringLiteral("Promoted"), QorColors::success()),
                         new RlPill(QStringLiteral("2 new"), QorColors::primary(), char16_t(0xe838)),
                         new RlPill(QStringLiteral("Relegation"), QorColors::error()), ui::Stretch{}},
                 new RlStatusLine(QStringLiteral("Line-up confirmed for Stage 4 · 6 starters"), QorColors::success()),
                 new RlStatusLine(QStringLiteral("Two riders have not answered their availability yet, the line-up "
                                                 "closes tomorrow evening"),
                                  QorColors::warning(), char16_t(0xe002)),
                 new RlLink(QStringLiteral("Open the stage"), [] {}),
                 new RlFormSquares({4, 1, 12, 2, 7}, 6, 28)});
}


// Canned answers: the cards read them at once, as from a warm backend.
class GalleryHighlights final : public HomeHighlightsApi {
 public:
  // Builds rows as JSON and sends them through HomeHighlight::listFromRows, so the keys here must
  // match what that function reads. The result is ten rows: four written out, one from Discord and
  // five fillers.
  QCoro::Task<QList<HomeHighlight>> fetch() override {
    auto row = [](const char* key, const char* scope, const char* tier, const char* icon, const char* title,
                  const char* subtitle, const char* label, int rank) {
      QJsonObject o{{"item_key", key}, {"scope", scope}, {"tier", tier}, {"icon_key", icon}, {"title", title},
                    {"cta_label", label}, {"rank", rank}, {"top_eight", true}, {"cta_route", "/mail"}};
      // A null subtitle leaves the key out altogether, which is not the same as sending an empty
      // text.
      if (subtitle) o.insert("subtitle", subtitle);
      return o;
    };
    QJsonArray rows{row("a", "you", "urgent", "lineup", "Line-up for Stage 9 closes tomorrow", "Two starters still to pick",
                        "Pick riders", 1),
                    row("b", "team", "actionable", "offer_in", "Offer in for Cleo Petit", "Lakeside Watts bid 1,800 LC",
                        "Review", 2),
                    row("c", "division", "awareness", "standings",
                        "Harbour Flyers climbed to 2nd in the Pro Division after a strong Stage 8", nullptr, "Standings", 3),
                    row("e", "following", "awareness", "milestone", "Ben Ivanova rode his 50th league race", nullptr,
                        "View", 5)};
    // Ranked 4 but appended after the row ranked 5, so rank and array order disagree here. It gets
    // an external address on top of the cta_route that row() gives.
    QJsonObject discord = row("discord:1", "team", "awareness", "discord", "Captain's note in #race-day",
                              "\"Meet in the pen at 19:45, easy first lap.\"", "Open in Discord", 4);
    discord.insert("source", "discord");
    discord.insert("external_url", "https://discord.com/channels/1/2/3");
    rows.append(discord);
    // Fillers x0 to x4 with ranks 20 to 24 make the list longer. The temporary bytes behind
    // constData() live until the end of the full expression, and row() has copied them into the
    // object by then.
    for (int i = 0; i < 5; ++i) rows.append(row(QString("x%1").arg(i).toUtf8().constData(), "league", "awareness",
                                                "transfer", "Market news", nullptr, "Market", 20 + i));
    co_return HomeHighlight::listFromRows(rows);
  }
  // Reports success but stores nothing, so the next fetch returns the snoozed row again.
  QCoro::Task<bool> snooze(QString) override { co_return true; }
};

class GalleryNews final : public NewsApi {
 public:
  // What counts is whether a limit is given, not its number: with one, four items come back;
  // without one, a fifth and much older item is added. That lets the card and the full sheet
  // differ while sharing this source.
  QCoro::Task<QList<NewsItem>> latest(std::optional<int> limit) override {
    const QDateTime now = clock().nowDateTime();
    QList<NewsItem> items;
    // Dates are set back from the clock in hours: 30 becomes 108,000 seconds ago, and 7 * 24 + 3
    // is seven days and three hours. The items are not in date order; the newest, two hours old,
    // is added fourth.
    auto add = [&](const char* category, const char* title, const char* body, qint64 hoursAgo) {
      NewsItem n;
      n.category = QString::fromUtf8(category);
      n.title = QString::fromUtf8(title);
      n.body = QString::fromUtf8(body);
      n.published = now.addSecs(-hoursAgo * 3600);
      items << n;
    };
    add("RACE REPORT", "Stonebridge CC take the Neokyo night",
        "A late move on the final climb gave Stonebridge the stage and the Continental lead going into the break. "
        "Lakeside Watts held on for second after a long chase through the city, and Harbour Flyers closed the "
        "podium with a sprint that nobody saw coming.",
        30);
    add("TRANSFER WINDOW", "Transfer window opens 4 January",
        "Offers can be made from now; they wait in the market until the window opens.", 7 * 24 + 3);
    add("STAGE UPDATE", "Stage 9 moves to Innsbruck", "The Volcano Circuit is replaced by the KOM After Party.", 15 * 24);
    add("ANNOUNCEMENT", "Winter calendar published", "Ten stages from January to March.", 2);
    if (!limit) add("LEAGUE UPDATE", "Welcome to the winter league", "", 40 * 24);
    co_return items;
  }
};

class GalleryGetStarted final : public GetStartedSource {
 public:
  // Sets two fields and leaves the others at their defaults.
  QCoro::Task<GetStartedStatus> load() override {
    GetStartedStatus s;
    s.zwiftLinked = true;
    s.createTeamBlockReason = QStringLiteral("Link your Zwift ID first, then you can create a team.");
    co_return s;
  }
};

QWidget* highlights() {
  // The options carry a bare pointer, so the source has to outlive the card. Static storage sees
  // to that, and the same holds for the news and get-started sources.
  static GalleryHighlights source;
  HighlightsCard::Options o;
  o.source = &source;
  return column({new HighlightsCard(std::move(o))});
}

QWidget* news() {
  static GalleryNews source;
  auto* sheet = new NewsAllSheet(&source);
  // Here the sheet sits in a column like any card, so a minimum height keeps room for its rows.
  sheet->setMinimumHeight(560);
  return column({new QorNewsCard(&source), sheet});
}

// One card gets a filled calendar, the other a loader that fails, so the list and the error state
// stand on one page.
QWidget* schedule() {
  RideScheduleCard::Options o;
  // Events are placed relative to the start of the requested range, so the list looks alike
  // whichever range is asked for. The stage "s9" starts 72 hours, or three days, after it and ends
  // 60 minutes later.
  o.events = [](QDateTime from, QDateTime) -> QCoro::Task<QList<CalendarEvent>> {
    QList<CalendarEvent> list;
    auto add = [&](const char* id, const char* kind, const char* title, const char* where, qint64 hours, qint64 minutes,
                   bool stage = false) {
      CalendarEvent e;
      e.id = QString::fromUtf8(id);
      e.kind = QString::fromUtf8(kind);
      e.title = QString::fromUtf8(title);
      e.location = QString::fromUtf8(where);
      e.startsAt = from.addSecs(hours * 3600);
      // Zero minutes means no end time: the social ride "x1" is left with a start alone.
      if (minutes) e.endsAt = e.startsAt.addSecs(minutes * 60);
      // A stage event uses its own id as the stage id. The line-up deadline "d9" is marked this
      // way too, so it is both a stage event and a deadline.
      if (stage) {
        e.source = EventSource::stage;
        e.stageId = e.id;
      }
      if (e.kind == u"deadline") e.isDeadline = true;
      list << e;
    };
    add("t1", "training", "Team sweet-spot ride", "Watopia", 24, 90);
    add("d9", "deadline", "Line-ups close · Stage 9", "", 48, 15, true);
    add("s9", "race", "Stage 9 · Innsbruck KOM After Party with a long name that does not fit", "Innsbruck", 72, 60, true);
    add("r1", "recovery", "Recovery spin", "Makuri Islands", 96, 45);
    add("z3", "zrl", "ZRL round 3", "Yorkshire", 480, 60);
    add("x1", "social", "Team social ride", "", 500, 0);
    co_return list;
  };
  RideScheduleCard::Options failing;
  failing.events = [](QDateTime, QDateTime) -> QCoro::Task<QList<CalendarEvent>> {
    throw std::runtime_error("The server took too long");
    // Never reached, yet needed: co_return is what makes this lambda a coroutine. Without it the
    // exception would escape from the call itself instead of being kept in the task until it is
    // awaited.
    co_return QList<CalendarEvent>{};
  };
  return column({new RideScheduleCard(std::move(o)), new RideScheduleCard(std::move(failing))});
}

QWidget* getStarted() {
  static GalleryGetStarted source;
  GetStartedCard::Options o;
  o.source = &source;
  return column({new GetStartedCard(std::move(o)), new GetStartedAllSet({}, std::chrono::hours(1))});
}

// The first argument is the entry's key and the second the function that builds its page; that
// function is passed here, not called.
const GalleryRegistration desk{QStringLiteral("home-desk-card"), desks};
const GalleryRegistration remind{QStringLiteral("home-race-start-reminder"), reminder};
const GalleryRegistration rlKit{QStringLiteral("home-rider-league-kit"), kit};
const GalleryRegistration highlightsCard{QStringLiteral("home-highlights"), highlights};
const GalleryRegistration newsCard{QStringLiteral("home-news"), news};
const GalleryRegistration scheduleCard{QStringLiteral("home-ride-schedule"), schedule};
const GalleryRegistration getStartedCard{QStringLiteral("home-get-started"), getStarted};

}  // namespace
}  // namespace qor::gallery
