// The results board that reads its own rows, as the data hub shows it for
// the latest stage of the user's division, over the demo league.
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "app/features/stage_page/views/results/stage_results_board_loader.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

namespace qor {
namespace {

constexpr const char* kPro = "20000000-0000-4000-8000-000000000001";

class StageResultsBoardLoaderTest : public test::StagePageTest {
 protected:
  // The stage's rows the backend holds (one division's, or all).
  int rowsOf(const char* stage, std::optional<QString> division) const {
    // Counted from the fake backend's own table, so the expected numbers follow the demo data
    // instead of being written into the tests. An empty division counts the rows of the whole
    // stage.
    int n = 0;
    for (const QJsonValue& v : backend.table(QStringLiteral("stage_results"))) {
      const QJsonObject row = v.toObject();
      if (row.value("stage_id").toString() != QLatin1StringView(stage)) continue;
      if (division && row.value("division_id").toString() != *division) continue;
      ++n;
    }
    return n;
  }
  // Returns once the first read has ended, whether it brought rows or failed, so callers check
  // board() before using it.
  StageResultsBoardLoader* open(std::optional<QString> division) {
    auto* loader = place(new StageResultsBoardLoader(QString::fromLatin1(kStage3), std::move(division)));
    EXPECT_TRUE(waitFor([&] { return !loader->isLoading(); }));
    settle();
    return loader;
  }
};

TEST_F(StageResultsBoardLoaderTest, ReadsTheDivisionOrTheWholeStageByPlace) {
  signInAs("rider@demo.qorvane.test");
  StageResultsBoardLoader* division = open(QString::fromLatin1(kPro));
  ASSERT_TRUE(division->board());
  StageResultsBoard* board = division->board();
  EXPECT_TRUE(board->byDivision());
  ASSERT_EQ(board->rowCount(), rowsOf(kStage3, QString::fromLatin1(kPro))) << "one division's rows only";
  // If the division held every row of the stage, the equality above would also pass for a loader
  // that ignores the division. The strict comparison rules that out.
  ASSERT_LT(board->rowCount(), rowsOf(kStage3, std::nullopt));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(board->rowText(i).place, QString::number(i + 1));
  EXPECT_TRUE(board->rowText(0).timeBold) << "the leader's full time";
  // Rows after the leader show the gap as minutes and seconds, so seven seconds behind reads
  // "+0:07".
  EXPECT_EQ(board->rowText(1).time, QStringLiteral("+0:07"));
  for (int i = 0; i < board->rowCount(); ++i) {
    EXPECT_FALSE(board->rowText(i).counted) << "the loader reads no counted marks";
    EXPECT_FALSE(board->rowText(i).isMe);
  }
  // Removed before the whole-stage loader is opened, so the two are not on the page together.
  delete division;

  StageResultsBoardLoader* stage = open(std::nullopt);
  ASSERT_TRUE(stage->board());
  EXPECT_FALSE(stage->board()->byDivision());
  EXPECT_EQ(stage->board()->rowCount(), rowsOf(kStage3, std::nullopt)) << "both divisions";
}

TEST_F(StageResultsBoardLoaderTest, AFailedReadSaysSoUntilTheStageChangesAndANewStageDropsTheOlderAnswer) {
  signInAs("rider@demo.qorvane.test");
  // The fault stays in force until clearFaults(), which therefore has to come before the stage
  // changes that are meant to succeed.
  backend.failWith(QStringLiteral("/rest/v1/stage_results"), 500, R"({"message":"boom"})");
  StageResultsBoardLoader* loader = open(QString::fromLatin1(kPro));
  EXPECT_FALSE(loader->board()) << "a failure is no empty board";
  EXPECT_EQ(textOf("results-board-error"), QStringLiteral("Could not load results."));
  EXPECT_FALSE(shown("load-error-retry"));
  backend.clearFaults();
  // Moves away and straight back without waiting in between. The row count below is that of the
  // second call's stage, so an answer for the first must not end up on the board.
  loader->setStage(QString::fromLatin1(kStage1), QString::fromLatin1(kPro));
  loader->setStage(QString::fromLatin1(kStage3), QString::fromLatin1(kPro));
  ASSERT_TRUE(waitFor([&] { return loader->board() != nullptr; }));
  EXPECT_EQ(loader->board()->rowCount(), rowsOf(kStage3, QString::fromLatin1(kPro)));

  // The first stage's answer is held back while the loader moves to another.
  backend.stallReplies(QStringLiteral("/rest/v1/stage_results"), 1);
  loader->setStage(QString::fromLatin1(kStage1), QString::fromLatin1(kPro));
  // The first request has to be the one held back. Moving on before it is counted as stalled could
  // let the second request take the single stall instead.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // This read differs from the stalled one in stage and in division, so both byDivision() and the
  // row count can tell which answer is on the board.
  loader->setStage(QString::fromLatin1(kStage3), std::nullopt);
  ASSERT_TRUE(waitFor([&] { return !loader->isLoading(); }));
  // Released after the newer read has finished, so the older answer is the last to arrive.
  // settle() gives the loader time to handle it before the board is checked.
  backend.releaseStalled();
  settle();
  ASSERT_TRUE(loader->board());
  EXPECT_FALSE(loader->board()->byDivision()) << "the newest read's rows stay";
  EXPECT_EQ(loader->board()->rowCount(), rowsOf(kStage3, std::nullopt));
}

}  // namespace
}  // namespace qor
