// The start list tab over the demo league: private line-ups before the
// deadline, the published list of a raced stage with its starters in order.
#include "app/features/stage_page/views/startlist/stage_startlist_tab.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/list_row.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <algorithm>

namespace qor {
namespace {

class StartlistTabTest : public test::StagePageTest {
 protected:
  // Loads the page's data first and hands the tab a shared read-only copy, as the tab is built
  // from data that is already there. It then waits for the tab's own reads, which are done when
  // teams() holds a value.
  StageStartlistTab* open(const char* stage, int width = 1280) {
    window->resize(width, 1000);
    std::optional<StagePageData> d = test::run(loadStagePageData(QString::fromLatin1(stage)));
    EXPECT_TRUE(d);
    auto* tab = place(new StageStartlistTab(std::make_shared<const StagePageData>(*d)));
    EXPECT_TRUE(waitFor([&] { return tab->teams().has_value(); }));
    settle();
    return tab;
  }
  // Hidden labels are skipped, so a text counts just when the user could see it.
  QStringList shownLabels() const {
    QStringList out;
    for (auto* l : window->findChildren<QLabel*>())
      if (l->isVisible()) out << l->text();
    return out;
  }
  // The rows are read from the list's model by key, not looked up as widgets. A list that is not
  // shown gives an empty result, the same as a list without rows.
  QStringList rowKeys(const QString& division) const {
    QStringList keys;
    auto* list = shown<ui::PaintedList>(QStringLiteral("stage-startlist-table-") + division);
    if (!list) return keys;
    for (int i = 0; i < list->model()->count(); ++i) keys << list->model()->row(i)->key();
    return keys;
  }
};

constexpr const char* kPro = "20000000-0000-4000-8000-000000000001";

TEST_F(StartlistTabTest, BeforeTheDeadlineLineUpsArePrivate) {
  signInAs("manager@demo.qorvane.test");
  open("40000000-0000-4000-8000-000000000005");
  EXPECT_EQ(textOf("stage-startlist-note"), "Line-ups are private to each team until the deadline.");
  const QStringList keys = rowKeys(QString::fromLatin1(kPro));
  // The loop below would pass without checking anything on an empty list, so rows have to be there
  // first.
  ASSERT_FALSE(keys.isEmpty());
  EXPECT_TRUE(keys.first().startsWith("startlist-team-" + QString::fromLatin1(kTeam))) << "the user's team first";
  for (const QString& k : keys) EXPECT_FALSE(k.startsWith("startlist-rider-")) << k.toStdString();
}

TEST_F(StartlistTabTest, ARacedStageListsEveryTeamsStartersAtBothWidths) {
  signInAs("rider@demo.qorvane.test");
  // The published list has to hold the same rows in the narrow and in the wide layout.
  for (const int width : {600, 1280}) {
    SCOPED_TRACE(width);
    StageStartlistTab* tab = open(kStage1, width);
    EXPECT_EQ(textOf("stage-startlist-note"), "Line-ups are locked: every team's starters are below.");
    EXPECT_FALSE(tab->entries().isEmpty());
    const QStringList keys = rowKeys(QString::fromLatin1(kPro));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const QString& k) { return k.startsWith("startlist-rider-"); }));
    EXPECT_FALSE(shown("stage-startlist-mine")) << "not once the list is published";
    // Removed so that the next width's lookups by name cannot find this tab's widgets.
    delete tab;
  }
}

TEST_F(StartlistTabTest, AFailedFirstLoadIsAnErrorWithRetryNeverAnEmptyDivision) {
  signInAs("manager@demo.qorvane.test");
  // Loaded before any fault is set, so the failures below hit the tab's own reads and not the
  // page's data.
  std::optional<StagePageData> d = test::run(loadStagePageData(QStringLiteral("40000000-0000-4000-8000-000000000005")));
  ASSERT_TRUE(d);
  // The tab needs the enrolled teams and the start list. Either one failing has to give the error
  // view, since half an answer could look like a division without teams or riders.
  for (const char* path : {"/rest/v1/team_division_enrollments", "/rest/v1/rpc/fn_stage_startlist"}) {
    SCOPED_TRACE(path);
    backend.failWith(QString::fromLatin1(path), 500, R"({"message":"down"})");
    auto* tab = place(new StageStartlistTab(std::make_shared<const StagePageData>(*d)));
    ASSERT_TRUE(waitFor([&] { return shown("load-error-view") != nullptr; }));
    settle();
    // A failed first load leaves the value unset. An empty list here would mean that the division
    // really has no teams.
    EXPECT_FALSE(tab->teams().has_value());
    EXPECT_TRUE(textOf("load-error-text").startsWith("Could not load the start list."))
        << textOf("load-error-text").toStdString();
    EXPECT_FALSE(shown("stage-startlist-note"));
    EXPECT_FALSE(shownLabels().contains("No teams enrolled."));
    // The fault would also meet the retry, so it is cleared before the click.
    backend.clearFaults();
    click("load-error-retry");
    ASSERT_TRUE(waitFor([&] { return tab->teams().has_value(); }));
    settle();
    EXPECT_FALSE(shown("load-error-view"));
    EXPECT_FALSE(rowKeys(QString::fromLatin1(kPro)).isEmpty());
    delete tab;
  }
}

TEST_F(StartlistTabTest, OnlyTheNewestLoadApplies) {
  signInAs("manager@demo.qorvane.test");
  std::optional<StagePageData> d = test::run(loadStagePageData(QStringLiteral("40000000-0000-4000-8000-000000000005")));
  ASSERT_TRUE(d);
  // The list is published between the two reads: the first answer is older.
  bool published = false;
  // The handler reads the flag by reference, so one endpoint can give an empty list for the first
  // read and one starter for the second.
  backend.onRpc(QStringLiteral("fn_stage_startlist"), [&](const QJsonObject&, const test::FakeRequest&) {
    if (!published) return test::FakeReply::json(QJsonArray());
    return test::FakeReply::json(QJsonArray{QJsonObject{{"division_id", kPro},
                                                        {"team_id", kTeam},
                                                        {"team_name", "Harbour Flyers"},
                                                        {"rider_id", "60000000-0000-4000-8000-000000000002"},
                                                        {"rider_name", "Tomas Reyes"},
                                                        {"slot", 1},
                                                        {"reserve", false}}});
  });
  // One reply is held back, so the first load stays open while the second runs through.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_stage_startlist"), 1);
  auto* tab = place(new StageStartlistTab(std::make_shared<const StagePageData>(*d)));
  // The first request must have taken the stall before the data is set again, or the newer load
  // could be the one held back.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  published = true;
  int loads = 0;
  // Connected while the first load is stalled, so the count starts at 0 and the newer load brings
  // it to 1.
  QObject::connect(tab, &StageStartlistTab::loaded, tab, [&] { ++loads; });
  tab->setData(std::make_shared<const StagePageData>(*d));
  ASSERT_TRUE(waitFor([&] { return loads == 1; }));
  EXPECT_EQ(tab->entries().size(), 1);
  // With the flag set back, the held answer is the empty list whether the backend builds it on
  // request or on release. If the tab applied it, the one entry would disappear.
  published = false;
  backend.releaseStalled();
  // A dropped answer gives nothing to wait for, so the test runs the event loop for a fixed number
  // of rounds and then checks that nothing has changed.
  for (int i = 0; i < 20; ++i) test::pumpEvents();
  EXPECT_EQ(loads, 1) << "the first load's late answer is dropped";
  EXPECT_EQ(tab->entries().size(), 1);
  EXPECT_EQ(textOf("stage-startlist-note"), "Line-ups are locked: every team's starters are below.");
}

}  // namespace
}  // namespace qor
