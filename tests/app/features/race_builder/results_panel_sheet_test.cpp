// The results panel over operations of the test's own: the fetch rules, the
// no-results flag, a results file too large to read, and a link whose second
// step fails after the Zwift id was set.
#include "app/features/race_builder/views/results_panel_sheet.h"
#include "app/core/config/app_flags.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "lib/base/clock.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTemporaryDir>

namespace qor::test {
namespace {

// Runs the panel against fake operations that finish without any network, built as small
// coroutines that return a value, return nothing or throw. The fixture's fields work as script and
// log: rows, filePath, linkRefused and pastFails steer the fakes, while unlinkedReads, uploads,
// marks, links and changed record what the panel asked for. The stage is copied into the panel by
// open(), so a test edits it first and opens afterwards; the fakes read their fields at call time,
// so those can change while a panel is open.
template <class T>
QCoro::Task<T> give(T value) {
  co_return value;
}
QCoro::Task<> done() { co_return; }
template <class T>
QCoro::Task<T> refuse(QString message) {
  // The co_return after the throw is never reached, but it makes this function a coroutine.
  // Without it the error would leave at the call itself instead of being kept in the task and
  // rethrown where the panel awaits it.
  throw Error(QStringLiteral("PostgrestException"), message, QStringLiteral("P0001"));
  co_return T{};
}

class ResultsPanelSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The override outlives the fixture object, so TearDown removes it again; otherwise later
    // tests would run with the flag forced.
    AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = true;
    openWindow({900, 1200});
    stage.id = "st";
    stage.stageNumber = 3;
    stage.name = "Innsbruckring";
    // Published ten days ago and raced two days ago: the state in which neither the draft rule nor
    // the start-time rule blocks a fetch.
    stage.publishedAt = clock.nowDateTime().addDays(-10);
    stage.raceDate = clock.nowDateTime().addDays(-2);
    // The third value is the ZwiftPower event id. Just d1 has one, so the two rows can differ
    // within one stage.
    stage.mappings = {StageMapping{"d1", "A", "123", std::nullopt, std::nullopt},
                      StageMapping{"d2", "B", std::nullopt, std::nullopt, std::nullopt}};
  }
  void TearDown() override {
    AppFlags::debugOverrides().remove(AppFlag::zwiftFetcherLive);
    closeWindow();
    ViewWindowTest::TearDown();
  }
  ResultsPanelApi api() {
    ResultsPanelApi a;
    a.unlinked = [this](QString) {
      ++unlinkedReads;
      return give(rows);
    };
    a.pickJson = [this](QWidget*) -> QCoro::Task<std::optional<QJsonValue>> {
      // An empty filePath stands for a picker closed without a choice: the task succeeds with no
      // value, which is different from a file that fails to read.
      if (!filePath.isEmpty()) return readFile(filePath);
      return give(std::optional<QJsonValue>());
    };
    a.upload = [this](QString, std::optional<QString>, QJsonValue) {
      ++uploads;
      return give(IngestResult{});
    };
    a.markNoResults = [this](QString, bool value) {
      marks << value;
      return done();
    };
    a.linkRider = [this](QString riderId, qint64 zwiftId) -> QCoro::Task<RiderLinkOutcome> {
      // Logged before the refusal is decided, so linkFirstTo() can wait on links for a refused
      // attempt too.
      links << riderId + "=" + QString::number(zwiftId);
      if (linkRefused) return refuse<RiderLinkOutcome>("that Zwift id belongs to another rider");
      RiderLinkOutcome o;
      o.linked = 2;
      // The task itself succeeds here. The error travels inside the outcome, because the Zwift id
      // is already set when the second step fails.
      if (pastFails) o.pastResultsError = std::make_exception_ptr(Error("PostgrestException", "league admins only", "42501"));
      return give(o);
    };
    a.searchRiders = [](QString) {
      return give(QList<LinkCandidate>{LinkCandidate{"r1", "Ann Lee", std::nullopt}});
    };
    return a;
  }
  // Being a coroutine, this keeps whatever readResultsFile throws in the task, so a bad file
  // reaches the panel as a failed pick.
  static QCoro::Task<std::optional<QJsonValue>> readFile(QString path) { co_return readResultsFile(path); }
  ResultsPanelSheet* open(bool onHold = false) {
    ResultsPanelSheet::Inputs in;
    in.stage = stage;
    in.divisions = {BuilderDivision{"d1", "Premier", 1}};
    in.info = info;
    in.api = api();
    in.onHold = onHold;
    in.onChanged = [this] { ++changed; };
    // The old panel goes first, since widgets are looked up by name and two panels would answer to
    // the same names. The counters are not reset, so they add up over the panels of one test.
    if (panel) delete panel;
    panel = place(new ResultsPanelSheet(in));
    settle();
    return panel;
  }
  // Walks from the row's link button through the search to the pick. Clear links before a second
  // call: the last wait asks for a non-empty list, and an old entry would satisfy it before the
  // new attempt is logged.
  void linkFirstTo(const QString& candidate) {
    click("link-0-5550101");
    ASSERT_TRUE(waitFor([&] { return shown("link-rider-dialog") != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    EXPECT_EQ(shown<QLineEdit>("link-search")->text(), "J. Okafor");
    click("link-search-go");
    ASSERT_TRUE(waitFor([&] { return shown(candidate) != nullptr; }));
    click(candidate);
    ASSERT_TRUE(waitFor([&] { return !links.isEmpty() && !panel->isBusy(); }));
    settle();
  }

  BuilderStage stage;
  std::optional<StageConsoleInfo> info;
  // The second row has no Zwift id, so there is nothing to link a rider to and it must get no link
  // button.
  QList<UnlinkedResult> rows = {UnlinkedResult{5550101, "J. Okafor", 14, "A"},
                                UnlinkedResult{std::nullopt, "Unknown rider", std::nullopt, std::nullopt}};
  ResultsPanelSheet* panel = nullptr;
  QString filePath;
  int unlinkedReads = 0;
  int uploads = 0;
  int changed = 0;
  QList<bool> marks;
  QStringList links;
  bool linkRefused = false;
  bool pastFails = false;
};

// A null tooltip in the table means the button is on and shows the "may" text. In all cases but
// "stage event" d2 lacks an event id, so its tooltip also proves that hold, draft and not started
// are reported ahead of the missing id. With the stage's own id 99, d2 can be fetched as well.
TEST_F(ResultsPanelSheetTest, FetchNowIsOffForTheFirstRuleThatHolds) {
  struct Case {
    const char* name;
    std::function<void(BuilderStage&)> edit;
    bool onHold;
    const char* d1;  // tooltip of the d1 row (it has its own ZwiftPower event)
    const char* d2;  // the d2 row has none
  };
  const QString may = "The results fetcher fetches this division from ZwiftPower on its next run";
  const Case cases[] = {
      {"raced", {}, false, nullptr, "No ZwiftPower event id: add it in the stage editor"},
      {"stage event", [](BuilderStage& s) { s.zwiftpowerEventId = 99; }, false, nullptr, nullptr},
      {"on hold", {}, true, "Seasons are on hold: the results fetcher is paused",
       "Seasons are on hold: the results fetcher is paused"},
      {"draft", [](BuilderStage& s) { s.publishedAt.reset(); }, false, "Publish the stage first",
       "Publish the stage first"},
      {"not raced", [this](BuilderStage& s) { s.raceDate = clock.nowDateTime().addDays(1); }, false,
       "The race has not started yet", "The race has not started yet"},
  };
  const BuilderStage base = stage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each edit changes the fixture's stage, so it is restored from base or one case would carry
    // into the next.
    stage = base;
    if (c.edit) c.edit(stage);
    open(c.onHold);
    for (const auto& [key, want] : {std::pair{"d1", c.d1}, std::pair{"d2", c.d2}}) {
      auto* b = shown<QAbstractButton>(QStringLiteral("results-fetch-") + key);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->isEnabled(), want == nullptr);
      EXPECT_EQ(toolTipShownText(b->toolTip()), want ? QString::fromUtf8(want) : may);
    }
    EXPECT_EQ(shown("results-fetch-hold") != nullptr, c.onHold);
  }
  // Without the fetcher there is no Fetch now, and a stage without mappings has one whole-stage row.
  AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = false;
  stage = base;
  stage.mappings.clear();
  open();
  EXPECT_FALSE(shown("results-fetch-stage"));
  EXPECT_TRUE(enabled("results-upload-stage"));
  EXPECT_TRUE(textOf("results-intro").startsWith("Results are entered by hand for now"));
}

TEST_F(ResultsPanelSheetTest, TheNoResultsFlagAndAFileTooLargeToRead) {
  open();
  ASSERT_TRUE(shown("results-no-results"));
  click("results-no-results");
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy(); }));
  EXPECT_EQ(marks, QList<bool>{true});
  EXPECT_EQ(textOf("results-message"),
            "Marked as raced without results. The stage tick closes it (not while seasons are on hold).");
  EXPECT_EQ(shown<QAbstractButton>("results-no-results")->text(), "Clear \"no results\"");
  EXPECT_EQ(changed, 1);

  QTemporaryDir dir;
  QFile big(dir.filePath("big.json"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // One byte over the limit is the smallest size that must be refused.
  ASSERT_TRUE(big.resize(kResultsFileMaxBytes + 1));
  big.close();
  filePath = big.fileName();
  click("results-upload-d1");
  // The message left by the no-results mark is not an error, so waiting for the error flag keeps
  // the check from reading that older text.
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy() && panel->messageIsError(); }));
  EXPECT_EQ(textOf("results-message"), "That file is too large: a results file can be at most 20 MB");
  QFile bad(dir.filePath("bad.json"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Cut off inside the array, so it is small enough to read but cannot be parsed.
  bad.write("{\"rows\": [");
  bad.close();
  filePath = bad.fileName();
  click("results-upload-d1");
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy(); }));
  EXPECT_EQ(textOf("results-message"), "That file is not valid JSON");
  // Both files fail while being read, so nothing may have got as far as the upload.
  EXPECT_EQ(uploads, 0);

  // A completed stage with the mark shows no such section.
  stage.noResults = true;
  stage.status = "completed";
  open();
  EXPECT_FALSE(shown("results-no-results"));
}

TEST_F(ResultsPanelSheetTest, ALinkWhosePastResultsFailSaysSoAndReadsTheRowsAgain) {
  open();
  ASSERT_TRUE(waitFor([&] { return unlinkedReads == 1 && !panel->unlinked().isEmpty(); }));
  EXPECT_TRUE(shown("link-0-5550101"));
  EXPECT_FALSE(shown("link-1-none"));

  linkRefused = true;
  linkFirstTo("link-pick-r1");
  EXPECT_TRUE(panel->messageIsError());
  EXPECT_EQ(unlinkedReads, 1);  // a refused link reads nothing again

  linkRefused = false;
  pastFails = true;
  links.clear();
  linkFirstTo("link-pick-r1");
  // The list was cleared above, so this shows that one attempt sends one request, with the picked
  // rider and the row's Zwift id.
  EXPECT_EQ(links, QStringList{"r1=5550101"});
  EXPECT_TRUE(panel->messageIsError());
  EXPECT_TRUE(textOf("results-message").startsWith("Zwift id set, but past results were not linked: "));
  ASSERT_TRUE(waitFor([&] { return unlinkedReads == 2; }));
  // The refused link did not count as a change, but the half-finished one does, because the
  // rider's Zwift id was set.
  EXPECT_EQ(changed, 1);

  pastFails = false;
  links.clear();
  // The fake returns the same rows on every read, so the first row is still there to be linked
  // again. The 2 in the message comes from the outcome's linked value.
  linkFirstTo("link-pick-r1");
  EXPECT_EQ(textOf("results-message"), "Ann Lee now has Zwift id 5550101: 2 results linked. They re-score on the next stage tick.");
  EXPECT_FALSE(panel->messageIsError());
}

}  // namespace
}  // namespace qor::test
