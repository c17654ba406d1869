// The tracker views: the mirror's counts, the ticket badge and the sync banner.
#include "app/features/admin/tracker/plane_views.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/tap_target.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace qor::test {
namespace {

// The static counter gives each row its own id. An Undefined argument leaves the key out of the
// object, while Null writes it with a null value, so a test can tell a missing field from a null
// one.
QJsonObject task(QJsonValue group, QJsonValue project) {
  static int next = 0;
  QJsonObject o{{"id", QStringLiteral("task-%1").arg(++next)}};
  if (!group.isUndefined()) o.insert("state_group", group);
  if (!project.isUndefined()) o.insert("project_name", project);
  return o;
}

// The first row has no state_group and still counts as open, and the second has a null project and
// lands under "Unknown".
TEST(PlaneOverviewCount, CountsOpenActiveAndDoneByProject) {
  QJsonArray rows{task(QJsonValue::Undefined, "Race"), task("unstarted", QJsonValue::Null), task("started", "Race")};
  for (int i = 0; i < 9; ++i) rows.append(task(i < 5 ? "backlog" : "started", "Radio"));
  rows.append(task("completed", "Office"));
  rows.append(task("cancelled", "Office"));
  const PlaneOverview::Counts c = PlaneOverview::count(rows);
  // The total takes rows in any state, 3 + 9 + 2 = 14, so the completed and the cancelled row are
  // in it although neither open nor active counts them.
  EXPECT_EQ(c.total, 14);
  EXPECT_EQ(c.open, 2 + 5);
  EXPECT_EQ(c.active, 1 + 4);
  // The list is compared in order: Radio leads with 5 + 4 = 9 although its rows come after those
  // of Race and Unknown.
  QStringList order;
  for (const auto& p : c.projects) order << p.name + ":" + QString::number(p.open + p.active);
  EXPECT_EQ(order, (QStringList{"Radio:9", "Race:2", "Unknown:1"}));  // Office: done only, no chip
  EXPECT_TRUE(PlaneOverview::count({}).projects.isEmpty());
  // A missing group or a null project is tolerated, but a value of the wrong type throws: first a
  // number as the group, then a bool as the project.
  EXPECT_ANY_THROW(PlaneOverview::count(QJsonArray{task(3, "x")}));
  EXPECT_ANY_THROW(PlaneOverview::count(QJsonArray{task("backlog", true)}));
}

class PlaneViewsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 400});
  }
  // Reverse of SetUp: the window closes while the base fixture is still up.
  void TearDown() override {
    closeWindow();
    ViewWindowTest::TearDown();
  }
  FeedbackTicket ticket(std::optional<qint64> sequence, std::optional<QString> error) {
    FeedbackTicket t;
    t.id = "t";
    t.planeSequence = sequence;
    t.planeSyncError = error;
    return t;
  }
};

// The chip adds open and active, 1 + 1 = 2. The labels are read only once loading has ended.
TEST_F(PlaneViewsTest, TheOverviewShowsItsCountsOrItsError) {
  backend.setTable("plane_tasks", QJsonArray{task("backlog", "Support"), task("started", "Support")});
  auto* overview = place(new PlaneOverview);
  overview->show();
  ASSERT_TRUE(waitFor([&] { return !overview->isLoading(); }));
  settle();
  EXPECT_EQ(textOf("plane-total-text"), "2 total");
  EXPECT_EQ(textOf("plane-open-text"), "1 open");
  EXPECT_EQ(textOf("plane-active-text"), "1 active");
  EXPECT_EQ(textOf("plane-project"), "Support: 2");
  // textOf gets nothing but an object name, so the first overview has to go before a second one
  // with the same names is placed.
  delete overview;

  // A numeric group makes count throw, as tested above; here the view has to turn that into its
  // error text. Only the start of the text is compared.
  backend.setTable("plane_tasks", QJsonArray{task(7, "Support")});
  overview = place(new PlaneOverview);
  overview->show();
  ASSERT_TRUE(waitFor([&] { return !overview->isLoading(); }));
  settle();
  EXPECT_TRUE(textOf("plane-error").startsWith("Could not load the tasks. ")) << textOf("plane-error").toStdString();
}

TEST_F(PlaneViewsTest, TheBadgeLinksTheKeyAndShowsTheSyncError) {
  QList<QUrl> opened;
  // The opener keeps a reference to the list, so clicks from all cases add to the same one.
  auto opener = [&](QUrl url) -> QCoro::Task<bool> {
    opened << url;
    co_return true;
  };
  struct Case {
    std::optional<qint64> sequence;
    std::optional<QString> error;
    bool link;
    bool sync;
  };
  // The four cases are every combination of a key and an error, each present or absent.
  for (const Case& c : {Case{std::nullopt, std::nullopt, false, false}, Case{42, std::nullopt, true, false},
                        Case{std::nullopt, QString("boom"), false, true}, Case{7, QString("A <b>bad</b> gateway"), true, true}}) {
    auto* badge = place(new TicketPlaneBadge(ticket(c.sequence, c.error), opener));
    settle();
    EXPECT_EQ(shown("ticket-plane-open") != nullptr, c.link);
    EXPECT_EQ(shown("ticket-plane-sync-error") != nullptr, c.sync);
    if (!c.link && !c.sync) {
      EXPECT_EQ(badge->size(), QSize(0, 0));
    }
    if (c.link && c.sync) {
      EXPECT_LT(shown("ticket-plane-open")->x(), shown("ticket-plane-sync-error")->x());  // the link first
      // The error contains tags on purpose: the reader must see them as plain characters, not as
      // bold text.
      EXPECT_EQ(toolTipShownText(shown("ticket-plane-sync-error")->toolTip()),
                "Plane sync failed: A <b>bad</b> gateway\nIt retries on its own; the error clears on the next good sync.");
    }
    if (c.link) {
      auto* tap = shown("ticket-plane-open");
      EXPECT_EQ(toolTipShownText(tap->toolTip()), "Open SUPPORT-" + QString::number(*c.sequence) + " in Plane");
      QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
      settle();
      ASSERT_FALSE(opened.isEmpty());
      // The list still holds the URL of the case with 42 when 7 is clicked, so a click that opened
      // nothing would leave SUPPORT-42 last and fail here.
      EXPECT_TRUE(opened.last().toString().endsWith("/browse/SUPPORT-" + QString::number(*c.sequence) + "/"));
    }
    delete badge;
  }
}

TEST_F(PlaneViewsTest, TheBannerShowsOnlyWhileThePollIsFailing) {
  struct Case {
    bool active;
    std::optional<QString> error;
    bool shown;
  };
  // The banner needs both an active poll and an error: "timeout" with the poll inactive stays
  // hidden.
  for (const Case& c : {Case{true, std::nullopt, false}, Case{false, QString("timeout"), false},
                        Case{true, QString("timeout"), true}}) {
    SupportSyncStatus status;
    status.pollActive = c.active;
    status.lastPollError = c.error;
    auto* banner = place(new SupportSyncBanner(status));
    settle();
    EXPECT_EQ(shown("support-sync-banner-text") != nullptr, c.shown);
    if (c.shown) {
      EXPECT_EQ(textOf("support-sync-banner-text"),
                "Plane sync is failing — states changed in Plane are not coming back yet. Last error: timeout");
    }
    delete banner;
  }
  // No status at all is treated like a healthy one: the banner takes no room.
  auto* none = place(new SupportSyncBanner(std::nullopt));
  EXPECT_EQ(none->size(), QSize(0, 0));
}

}  // namespace
}  // namespace qor::test
