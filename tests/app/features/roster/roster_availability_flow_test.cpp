// A rider's answer for the next stage, end to end over the demo league: the
// rider answers on the availability card, the card shows what the backend
// now holds, and the manager's matrix and roster chips read the same answer.
#include "app/core/lineups/stage_lineup_api.h"
#include "app/features/roster/views/roster_list.h"
#include "app/features/roster/views/roster_row.h"
#include "app/features/roster/views/roster_tab.h"
#include "app/features/stage_lineups/views/answer_button.h"
#include "app/features/stage_lineups/views/stage_availability_card.h"
#include "app/features/stage_lineups/views/team_availability_card.h"
#include "tests/app/features/roster/roster_demo_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

class RosterAvailabilityFlowTest : public RosterDemoTest {
 protected:
  static inline const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

  // The rider's card for stage 4 as the races overview builds it: from the
  // rider's status read from the backend.
  StageAvailabilityCard* openRiderCard() {
    const std::optional<MyStageStatus> status = await(SupabaseStageLineupApi::myStatus(kStage4));
    EXPECT_TRUE(status);
    if (!status) return nullptr;
    auto* card = place(new StageAvailabilityCard(*status, QStringLiteral("Stage 4"), {}));
    settle();
    return card;
  }
  // What the card's status chip says.
  QString chipText() const {
    auto* chip = shown<AvailabilityChip>(QStringLiteral("availability-effective"));
    return chip ? stageAvailabilityLabel(chip->answer()) : QString();
  }
  bool selected(const char* word) const {
    auto* b = shown<AnswerButton>(QStringLiteral("availability-") + QLatin1String(word));
    return b && b->isChecked();
  }
  void answer(StageAvailabilityCard* card, const char* word) {
    click(QStringLiteral("availability-") + QLatin1String(word));
    ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
    settle();
  }
  QString storedAnswer() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("stage_availability"))) {
      const QJsonObject row = v.toObject();
      if (row.value("stage_id").toString() == kStage4 && row.value("rider_id").toString() == kTomas)
        return row.value("status").toString();
    }
    return {};
  }
  const RosterRow* rowOf(RosterTab* tab, const QString& rider) {
    if (!tab->list()) return nullptr;
    auto* model = tab->list()->model();
    for (int i = 0; i < model->count(); ++i)
      if (auto* row = dynamic_cast<const RosterRow*>(model->row(i)); row && row->data().entry.riderId == rider)
        return row;
    return nullptr;
  }
};

TEST_F(RosterAvailabilityFlowTest, TheRidersAnswerSticksOnHisCardAndReachesTheManagersMatrixAndRoster) {
  signInAs("rider@demo.qorvane.test");
  StageAvailabilityCard* card = openRiderCard();
  ASSERT_TRUE(card);
  EXPECT_TRUE(selected("yes"));
  EXPECT_EQ(chipText(), QStringLiteral("I'm in")) << "the demo rider said yes for stage 4";

  answer(card, "no");
  EXPECT_EQ(storedAnswer(), QStringLiteral("no"));
  EXPECT_TRUE(selected("no"));
  EXPECT_FALSE(selected("yes"));
  EXPECT_EQ(chipText(), QStringLiteral("Out"));

  answer(card, "yes");
  EXPECT_TRUE(selected("yes"));
  EXPECT_EQ(chipText(), QStringLiteral("I'm in"));

  answer(card, "maybe");
  EXPECT_EQ(chipText(), QStringLiteral("Maybe"));
  delete card;
  // Opened again, the card reads what the backend holds.
  openRiderCard();
  EXPECT_TRUE(selected("maybe"));
  EXPECT_EQ(chipText(), QStringLiteral("Maybe"));

  newWindow();
  signInAsManager();
  auto* matrix = place(new TeamAvailabilityCard(kTeam));
  ASSERT_TRUE(waitFor([&] { return !matrix->isLoading(); }));
  ASSERT_TRUE(matrix->matrix());
  std::optional<MatrixCell> cell;
  for (const MatrixRider& r : matrix->matrix()->riders)
    if (r.riderId == kTomas) cell = r.cells.value(kStage4);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->status, StageAvailability::maybe);

  auto* roster = place(new RosterTab);
  await(roster->load());
  ASSERT_TRUE(waitFor([&] { return roster->availability().contains(kTomas) && rowOf(roster, kTomas); }));
  EXPECT_EQ(roster->availability().value(kTomas).label, QStringLiteral("S4: Maybe"));
  EXPECT_TRUE(rowOf(roster, kTomas)->chipTexts().contains(QStringLiteral("S4: Maybe")));
}

}  // namespace
}  // namespace qor::test
