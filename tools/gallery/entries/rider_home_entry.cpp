// The rider's block of the manager home: the race hero for a stage (with the
// rider's status, role and answer) and without a race, the week card, the
// form and progress card, and the next race's quick answer.
#include "tools/gallery/gallery_registry.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/features/home/views/form_progress_card.h"
#include "app/features/home/views/quick_answer.h"
#include "app/features/home/views/race_hero_frame.h"
#include "app/features/home/views/race_hero_stage.h"
#include "app/features/home/views/your_week_card.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"

namespace qor::gallery {
namespace {

// Builds the manager home pictures from data whose times are offsets from the current clock, so a
// stage stays ahead of the viewer whenever the gallery runs. Most builders hand a callable to
// still(), which makes a page that holds motion back and only then builds the cards inside it.
// Status, CV and calendar come from canned coroutines that answer without awaiting anything. The
// week picture also swaps the calendar service's instance while its cards are being built.
QDateTime in(qint64 secs) {
  // A negative offset gives a time in the past. Days are passed as multiples of 86400 seconds, so
  // they are spans of 24 hours, not calendar days; the local time of day can shift across a clock
  // change.
  return clock().nowDateTime().addSecs(secs).toLocalTime();
}

// A page pictured still: motion shows its end state (the countdown's cards,
// the bars grown) while the page lives.
class StillPage : public QWidget {
 public:
  // The override lives outside the page, so it is tied to the page's lifetime: set on
  // construction, before there is any content, and cleared with nullopt on destruction.
  StillPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

// Takes a callable instead of finished widgets because the order matters: widgets made before the
// page exists would be constructed without the reduced-motion override.
template <class Build>
QWidget* still(Build build) {
  auto* page = new StillPage;
  using namespace ui;
  std::vector<Item> items = build();
  // The trailing Stretch takes up the spare height, which keeps the cards at the top of the page.
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

// The card's tabbed card as it stands (a card that rebuilt holds the one it
// replaced until the next event-loop turn).
void selectTab(QWidget* card, const QString& key, int index) {
  // Finds the tabbed cards by object name, at any depth below the card. The key must therefore
  // match the name the card gives its inner QorTabbedCard.
  const QList<QorTabbedCard*> tabs = card->findChildren<QorTabbedCard*>(key);
  // With no match the call does nothing, and the check also keeps last() from running on an empty
  // list.
  if (!tabs.isEmpty()) tabs.last()->select(index);
}

// The race is 26 h 35 min away and the line-up deadline 20 h away, so line-ups are still open for
// this stage. Both are worked out at the time of the call.
BoardStage stage4() {
  return BoardStage{.stageId = QStringLiteral("s4"),
                    .number = 4,
                    .name = QStringLiteral("Royal Pump Room 8"),
                    .raceDate = in(26 * 3600 + 35 * 60),
                    .lineupDeadline = in(20 * 3600),
                    .divisionName = QStringLiteral("Pro Division"),
                    .world = QStringLiteral("Yorkshire"),
                    .routeName = QStringLiteral("Royal Pump Room 8")};
}

// Stands in for the status read and echoes the stage id it was asked for. The id is taken by value
// so that it belongs to the coroutine's own frame.
QCoro::Task<std::optional<MyStageStatus>> starting(QString stageId) {
  MyStageStatus status;
  status.stageId = stageId;
  status.racing = true;
  status.canAnswer = true;
  status.availability = StageAvailability::yes;
  status.selection.slot = 3;
  status.selection.raceRole = RaceRole::sprinter;
  status.selection.instructions = QStringLiteral("Sit on Lena's wheel until the last kilometre");
  status.lineup = LineupSummary{.state = LineupState::submitted, .maxStarters = 6};
  co_return status;
}

// Shows three heroes on one page: the stage with its status, then two empty heroes that differ in
// their first flag and in whether they get a callback.
QWidget* heroes() {
  StageRaceHero::Options options;
  options.stage = stage4();
  options.readStatus = &starting;
  options.wide = false;
  // Capturing by reference is fine here because still() runs the callable before it returns, while
  // options is still alive.
  return still([&] {
    return std::vector<ui::Item>{new StageRaceHero(options), new EmptyRaceHero(true, [] {}, false, std::nullopt),
                                 new EmptyRaceHero(false, {}, false, std::nullopt)};
  });
}

// Reuses the stage and status of heroes(), but brings the race forward to 20 minutes from now (20
// * 60 = 1200 seconds) and asks for the wide form.
QWidget* wideHero() {
  StageRaceHero::Options options;
  options.stage = stage4();
  options.stage.raceDate = in(20 * 60);  // race day: the race-day button shows
  options.readStatus = &starting;
  options.wide = true;
  return still([&] { return std::vector<ui::Item>{new StageRaceHero(options)}; });
}

// A week of the calendar, as the calendar area reads it.
class GalleryCalendar : public CalendarService {
 public:
  // Ignores the range and the filter: each call returns the same four events, in time order at 26,
  // 48, 72 and 96 hours from now.
  QCoro::Task<QList<CalendarEvent>> eventsForRange(QDateTime, QDateTime, std::optional<EventFilter>) override {
    auto event = [](const char* id, const char* title, const char* kind, qint64 secs, bool stage) {
      CalendarEvent e;
      e.id = QString::fromLatin1(id);
      // Titles are read as UTF-8 because some contain "·", which fromLatin1 would turn into two
      // wrong characters. The ids and kinds are plain ASCII.
      e.title = QString::fromUtf8(title);
      e.kind = QString::fromLatin1(kind);
      e.startsAt = in(secs);
      if (stage) e.stageId = QStringLiteral("s4");
      return e;
    };
    co_return QList<CalendarEvent>{event("stage_s4", "Stage 4 · Royal Pump Room 8", "race", 26 * 3600, true),
                                   event("ev1", "Recovery spin", "recovery", 2 * 86400, false),
                                   event("deadline_s5", "Line-ups close · Stage 5", "deadline", 3 * 86400, true),
                                   event("ev2", "ZRL Round 3 · a very long title that has to stop somewhere", "zrl",
                                         4 * 86400, false)};
  }
};

QWidget* weekCard() {
  // These three are static because boards carries pointers to the notifiers and the cards outlive
  // this function; locals would leave those pointers dangling.
  static GalleryCalendar calendar;
  static ValueNotifier<std::optional<ZrlBoard>> zrl;
  static Notifier changed;
  // Must come before the cards are built, so that a card asking for the service during
  // construction gets the canned week. The instance is reset once still() has returned, which
  // means later lookups no longer find this calendar.
  CalendarService::setInstanceForTesting(&calendar);
  RiderHomeBoards boards;
  boards.zrlBoard = &zrl;
  boards.boardChanged = &changed;
  // The board is a callable, so each call makes a new model, with the race of stage 5 four days
  // from that moment.
  boards.board = [] {
    HomeBoardModel board;
    board.teamId = QStringLiteral("t1");
    board.mine.availability = BoardStage{.stageId = QStringLiteral("s5"), .number = 5, .raceDate = in(4 * 86400),
                                         .world = QStringLiteral("Watopia")};
    board.mine.offers = 1;
    return std::optional<HomeBoardModel>(board);
  };
  QWidget* page = still([&] {
    auto* calendarTab = new YourWeekCard(false, boards);
    // The second card shows its calendar tab.
    selectTab(calendarTab, QStringLiteral("rider-your-week"), 1);
    // The card with the calendar tab was made first but is listed second, so the page opens with
    // the default tab.
    return std::vector<ui::Item>{new YourWeekCard(false, boards), calendarTab};
  });
  CalendarService::setInstanceForTesting(nullptr);
  return page;
}

// Answers the same CV for any rider id: one milestone, fourteen training days and one league
// result.
QCoro::Task<std::optional<RiderCv>> riderCv(QString) {
  RiderCv cv;
  cv.totalStages = 3;
  cv.milestones = {CvMilestone{QStringLiteral("first_race_completed"), in(-7 * 86400)}};
  CvTraining training;
  // A hard block, then easing off: form from about -14 up to +9.
  const double forms[] = {-4, -8, -11, -14, -9, -5, -2, 1, 3, 6, 4, 7, 9, 8};
  // The bound must match the number of entries in forms. Day 0 lies 13 days back and day 13 is
  // now.
  for (int i = 0; i < 14; ++i) {
    const double ctl = 50 + i * 0.5;
    // The third value is chosen so that ctl minus it gives back the listed form. For i = 3, ctl is
    // 51.5 and the third value 51.5 - (-14) = 65.5; for i = 12 they are 56 and 47.
    training.days.append(CvTrainingDay{in((i - 13) * 86400), ctl, ctl - forms[i]});
  }
  cv.training = training;
  CvStageResult result{.stageId = QStringLiteral("s3"),
                       .stageNumber = 3,
                       .name = QStringLiteral("Greatest London Flat"),
                       .raceDate = in(-6 * 86400),
                       .division = QStringLiteral("Pro Division"),
                       .divisionPosition = 7,
                       .points = 12,
                       .jerseys = {QStringLiteral("green")}};
  cv.league = {CvLeagueSeason{{result}}};
  co_return cv;
}

// The answer for a rider without a CV, used for the last of the form cards.
QCoro::Task<std::optional<RiderCv>> noCv(QString) {
  co_return std::nullopt;
}

// Four cards: the first tab as it opens, tabs 1 and 2 selected by hand, and one whose read yields
// no CV. Tabs are selected before the cards join the page, which works because selectTab()
// searches below the card itself.
QWidget* formCards() {
  return still([] {
    auto* milestones = new FormProgressCard(false, nullptr, &riderCv, QStringLiteral("r1"));
    selectTab(milestones, QStringLiteral("rider-form-progress"), 1);
    auto* last = new FormProgressCard(false, nullptr, &riderCv, QStringLiteral("r1"));
    selectTab(last, QStringLiteral("rider-form-progress"), 2);
    return std::vector<ui::Item>{new FormProgressCard(false, nullptr, &riderCv, QStringLiteral("r1")), milestones, last,
                                 new FormProgressCard(false, nullptr, &noCv, QStringLiteral("r1"))};
  });
}

// Contrasts a full stage, 49 hours ahead (2 * 86400 + 3600 seconds), with one that has only an id
// and leaves number, date and world at their defaults.
QWidget* quickAnswers() {
  BoardStage next{.stageId = QStringLiteral("s5"), .number = 5, .raceDate = in(2 * 86400 + 3600),
                  .world = QStringLiteral("Watopia")};
  return still([&] {
    return std::vector<ui::Item>{new NextRaceQuickAnswer(next, {}),
                                 new NextRaceQuickAnswer(BoardStage{.stageId = QStringLiteral("x")}, {})};
  });
}

// The builders are passed as functions, not called, so declaring these entries creates no widgets.
const GalleryRegistration hero{QStringLiteral("rider-home-hero"), heroes};
const GalleryRegistration heroWide{QStringLiteral("rider-home-hero-wide"), wideHero};
const GalleryRegistration week{QStringLiteral("rider-home-your-week"), weekCard};
const GalleryRegistration form{QStringLiteral("rider-home-form-progress"), formCards};
const GalleryRegistration quick{QStringLiteral("rider-home-quick-answer"), quickAnswers};

}  // namespace
}  // namespace qor::gallery
