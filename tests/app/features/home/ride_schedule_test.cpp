/*
 * Checks how calendar events become schedule rows, then how the card loads, shows and opens them.
 * In the card tests each load request is parked as a Completer in pending, in the order the loads
 * started. A test then decides when and in which order they finish, through answer and fail, and
 * reads the visible rows by event id. Clicks are recorded as ids in stagesOpened and eventsOpened,
 * or seen as the location of the host.
 */
#include "app/features/home/models/ride_schedule_entry.h"
#include "app/features/home/views/ride_schedule_card.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_skeleton.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/home/home_card_host.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

CalendarEvent event(const QString& id, const QString& kind, QDateTime start, std::optional<qint64> minutes = 60) {
  CalendarEvent e;
  e.id = id;
  e.title = QStringLiteral("Event ") + id;
  e.kind = kind;
  e.startsAt = start;
  // Passing nullopt for the minutes leaves the event without an end, which is how the test below
  // gets an empty detail.
  if (minutes) e.endsAt = start.addSecs(*minutes * 60);
  return e;
}

TEST(RideEntry, RowsReadLikeTheCalendarMeantThem) {
  const QDateTime monday(QDate(2027, 3, 1), QTime(19, 30));  // a Monday
  EXPECT_EQ(rideDateLabel(monday.addDays(4 * 7)), QStringLiteral("Mon 29/03"));
  EXPECT_EQ(rideDateLabel(QDateTime(QDate(2027, 3, 5), QTime(8, 0))), QStringLiteral("Fri 05/03"));

  CalendarEvent training = event("t", "training", monday, 120);
  training.location = QStringLiteral("Watopia");
  const RideEntry t = RideEntry::from(training);
  EXPECT_EQ(t.detail, QStringLiteral("120 min"));
  // The abbreviation is the first three letters in capitals. Shorter names stay as they are, and
  // no name gives a dash.
  EXPECT_EQ(rideWorldAbbreviation(t.location), QStringLiteral("WAT"));
  EXPECT_EQ(rideWorldAbbreviation(QString()), QStringLiteral("—"));
  EXPECT_EQ(rideWorldAbbreviation(QStringLiteral("NY")), QStringLiteral("NY"));
  EXPECT_FALSE(t.stageId);

  CalendarEvent deadline = event("d", "deadline", monday, 15);
  // The event does have an end 15 minutes later, so the empty detail comes from the deadline flag
  // and not from a missing duration.
  deadline.isDeadline = true;
  EXPECT_EQ(RideEntry::from(deadline).detail, QString());
  EXPECT_EQ(RideEntry::from(event("x", "social", monday, std::nullopt)).detail, QString());

  // Kinds without a type of their own, such as "social" or an empty string, fall back to training.
  const std::pair<const char*, RideType> kinds[] = {{"race", RideType::race},         {"zrl", RideType::zrl},
                                                    {"deadline", RideType::deadline}, {"recovery", RideType::recovery},
                                                    {"social", RideType::training},   {"", RideType::training}};
  for (const auto& [kind, type] : kinds) EXPECT_EQ(rideTypeOf(QString::fromLatin1(kind)), type) << kind;
  EXPECT_EQ(rideTypeColor(RideType::training), QorColors::primary());

  CalendarEvent stage = event("stage_s4", "race", monday);
  // A row leads to a stage only when the source says so; the linked team event below has a stage
  // id but no such source.
  stage.source = EventSource::stage;
  stage.stageId = QStringLiteral("s4");
  EXPECT_EQ(RideEntry::from(stage).stageId, QStringLiteral("s4"));
  CalendarEvent linkedTeamEvent = event("e1", "training", monday);
  linkedTeamEvent.stageId = QStringLiteral("s4");  // a team event linked to a stage opens its own sheet
  EXPECT_FALSE(RideEntry::from(linkedTeamEvent).stageId);
}

class RideScheduleCardTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    host = std::make_unique<test::HomeCardHost>([this]() -> QWidget* {
      RideScheduleCard::Options o;
      o.events = [this](QDateTime from, QDateTime to) -> QCoro::Task<QList<CalendarEvent>> {
        ranges << std::pair{from, to};
        // The card waits on the future of this Completer while the test completes the copy in
        // pending, so the two must share one state.
        Completer<QList<CalendarEvent>> c;
        pending.push_back(c);
        return c.future();
      };
      o.openStage = [this](QWidget*, QString id) { stagesOpened << id; };
      o.openEvent = [this](QWidget*, CalendarEvent e) { eventsOpened << e.id; };
      return new RideScheduleCard(std::move(o));
    });
  }
  RideScheduleCard* card() const { return host->card<RideScheduleCard>(); }
  QStringList rows() const {
    QStringList ids;
    for (auto* r : host->window->findChildren<RideRow*>())
      if (r->isVisible()) ids << r->entry().event.id;
    return ids;
  }
  // The index is the number of the load, counted from 0, and at() throws if that load has not
  // started. Events begin tomorrow, one per day, so answer(1, 3) yields e0, e1 and e2.
  void answer(size_t i, int count, const QString& prefix = QStringLiteral("e")) {
    QList<CalendarEvent> list;
    for (int n = 0; n < count; ++n)
      list << event(prefix + QString::number(n), "training", qor::clock().nowDateTime().addDays(n + 1));
    pending.at(i).complete(list);
    test::pumpEvents();
  }
  void fail(size_t i) {
    pending.at(i).fail(std::make_exception_ptr(std::runtime_error("down")));
    test::pumpEvents();
  }
  void click(QWidget* w) {
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::pumpEvents();
  }

  std::unique_ptr<test::HomeCardHost> host;
  std::vector<Completer<QList<CalendarEvent>>> pending;
  QList<std::pair<QDateTime, QDateTime>> ranges;
  QStringList stagesOpened;
  QStringList eventsOpened;
};

TEST_F(RideScheduleCardTest, TheNextEightOfNinetyDaysAndEachRowOpens) {
  ASSERT_EQ(ranges.size(), 1);
  // 90 days of 86400 seconds.
  EXPECT_EQ(ranges[0].first.secsTo(ranges[0].second), 7776000);
  EXPECT_NE(host->shown<QorSkeleton>(), nullptr);
  QList<CalendarEvent> list;
  CalendarEvent stage = event("stage_s4", "race", qor::clock().nowDateTime().addDays(1));
  stage.source = EventSource::stage;
  stage.stageId = QStringLiteral("s4");
  list << stage;
  // With the stage this makes twelve events. The card shows the first eight, the stage and e0 to
  // e6.
  for (int n = 0; n < 11; ++n) list << event(QStringLiteral("e%1").arg(n), "training", qor::clock().nowDateTime().addDays(n + 2));
  pending[0].complete(list);
  test::pumpEvents();
  ASSERT_EQ(rows().size(), 8);
  click(host->shown(QStringLiteral("home-schedule-row-stage_s4")));
  EXPECT_EQ(stagesOpened, (QStringList{"s4"}));
  click(host->shown(QStringLiteral("home-schedule-row-e0")));
  EXPECT_EQ(eventsOpened, (QStringList{"e0"}));
  click(host->shown(QStringLiteral("home-schedule-see-all")));
  EXPECT_EQ(host->location(), QStringLiteral("/calendar"));
}

TEST_F(RideScheduleCardTest, AFailureKeepsTheRowsAndIsAnErrorOnlyWithNothingLoaded) {
  fail(0);
  ASSERT_NE(host->shown(QStringLiteral("home-schedule-error")), nullptr);
  EXPECT_EQ(host->shown(QStringLiteral("home-schedule-empty")), nullptr);  // a failure is not an empty schedule
  click(host->shown(QStringLiteral("home-schedule-retry")));
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_NE(host->shown<QorSkeleton>(), nullptr);
  answer(1, 3);
  EXPECT_EQ(rows().size(), 3);

  // The load is started without waiting, because it cannot finish until the test answers it.
  startDetached(card()->load());
  fail(2);
  EXPECT_EQ(rows().size(), 3);
  EXPECT_EQ(host->shown(QStringLiteral("home-schedule-error")), nullptr);

  startDetached(card()->load());
  // A successful empty answer does replace the three rows, unlike the failure before it.
  answer(3, 0);
  EXPECT_NE(host->shown(QStringLiteral("home-schedule-empty")), nullptr);
}

TEST_F(RideScheduleCardTest, OnlyTheLatestStartedLoadApplies) {
  answer(0, 1, QStringLiteral("first"));
  startDetached(card()->load());
  startDetached(card()->load());
  EXPECT_EQ(rows(), (QStringList{"first0"}));  // a reload keeps the rows, no skeleton
  // The third load finishes before the second. When the second then brings five rows they are
  // dropped, since a newer load had started after it.
  answer(2, 2, QStringLiteral("newer"));
  answer(1, 5, QStringLiteral("older"));
  EXPECT_EQ(rows(), (QStringList{"newer0", "newer1"}));
}

}  // namespace
}  // namespace qor
