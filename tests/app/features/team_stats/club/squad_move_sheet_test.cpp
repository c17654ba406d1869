// The squad move sheet over a squads answer of its own and a recording
// service: the choices it offers, what it refuses to send and what it sends.
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "lib/base/async.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>

#include <stdexcept>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The kind falls back to "primary", the rider's own place. In club() just Ben's place in Alpha is
// given as "loan", which makes him the one rider with two places.
SquadMember member(const char* id, const char* name, const char* kind = "primary") {
  SquadMember m;
  m.riderId = QString::fromLatin1(id);
  m.name = QString::fromLatin1(name);
  m.kind = QString::fromLatin1(kind);
  return m;
}

// The size is passed apart from the members and need not match them. Charlie lists two riders but
// has size 10, so a full squad can be tested without ten riders.
Squad squad(const char* id, const char* name, QList<SquadMember> members, int size) {
  Squad s;
  s.id = QString::fromLatin1(id);
  s.name = QString::fromLatin1(name);
  s.members = std::move(members);
  s.size = size;
  return s;
}

// A: Ana and Ben (Ben on loan from C), B: Cara, C: full with Ben and Dan; Eve on no squad.
TeamSquads club() {
  TeamSquads t;
  t.teamId = QStringLiteral("t1");
  t.squads = {squad("a", "Alpha", {member("ana", "Ana"), member("ben", "Ben", "loan")}, 2),
              squad("b", "Bravo", {member("cara", "Cara")}, 1),
              squad("c", "Charlie", {member("ben", "Ben"), member("dan", "Dan")}, 10)};
  t.notOnSquad = {member("eve", "Eve")};
  t.canManage = true;
  return t;
}

// The arguments of one proposeMove call as they arrived, so a test can tell an absent note or
// partner (nullopt) from an empty one.
struct Proposal {
  QString teamId, riderId, toSquadId;
  MoveKind kind;
  std::optional<QString> note;
  QList<int> rounds;
  std::optional<QString> swap;
};

// Stands in for the service the sheet sends through. A call is recorded, then may wait at the
// gate, then may fail, so a test can look at the sheet while a proposal is under way and decide
// the outcome before letting it go on.
class RecordingApi : public SupabaseTeamStatsApi {
 public:
  QCoro::Task<> proposeMove(QString teamId, QString riderId, QString toSquadId, MoveKind kind,
                            std::optional<QString> note, QList<int> rounds,
                            std::optional<QString> swapRiderId) override {
    // Recorded before any wait or throw, so sent counts refused proposals too: in the loan test it
    // holds 1 after the refusal and 2 after the second send.
    sent << Proposal{teamId, riderId, toSquadId, kind, note, rounds, swapRiderId};
    if (gate) co_await *gate;
    if (refuse) throw std::runtime_error("refused");
  }
  QList<Proposal> sent;
  bool refuse = false;
  std::optional<Completer<>> gate;  // when set, the answer waits for it
};

// Opens the sheet over club() with api behind it and keeps the pending answer. Time in these tests
// moves through clock.advance, so waiting for the sheet to open or close costs no real time.
class SquadMoveSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    openWindow({900, 1100});
  }
  void TearDown() override {
    closeWindow();
    // Run after the window is closed, which lets a sheet a test left open finish. A test that runs
    // the answer itself must also reset it: a moved-from optional still holds a value and would be
    // run a second time here.
    if (answer) result = run(std::move(*answer));
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // Overwrites teamId and squads, so callers set just the rider, the kind and the first round. The
  // emplace destroys a task still held in answer, so a test that opens several sheets has to
  // finish each one first.
  SquadMoveSheet* openSheet(SquadMoveSheetInputs inputs) {
    inputs.teamId = QStringLiteral("t1");
    inputs.squads = club();
    answer.emplace(showSquadMoveSheet(window.get(), std::move(inputs), &api));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return shown<SquadMoveSheet>(QStringLiteral("squad-move-sheet"));
  }
  // Gives an empty list for a box that is not shown as well as for one without entries, so a
  // comparison with expected names also fails when the box is missing.
  QStringList entries(const QString& box) const {
    QStringList out;
    if (auto* combo = shown<QComboBox>(box))
      for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  QString chosen(const QString& box) const {
    auto* combo = shown<QComboBox>(box);
    return combo ? combo->currentText() : QString();
  }

  RecordingApi api;
  // The task behind the open sheet. It yields true after a proposal went out and nullopt when the
  // sheet was closed without one.
  std::optional<QCoro::Task<std::optional<bool>>> answer;
  std::optional<bool> result;
};

// Drives one sheet through rider, kind and target. A step starts from what the step before it
// left, so the order of the calls is part of the test.
TEST_F(SquadMoveSheetTest, TheChoicesFollowTheRiderTheKindAndTheTarget) {
  SquadMoveSheet* sheet = openSheet({.riderId = QStringLiteral("ben")});
  ASSERT_NE(sheet, nullptr);
  // Ben has two places, on loan in Alpha and his own in Charlie, and still appears once.
  EXPECT_EQ(entries(QStringLiteral("move-rider")),
            (QStringList{QStringLiteral("Ana"), QStringLiteral("Ben"), QStringLiteral("Cara"), QStringLiteral("Dan"),
                         QStringLiteral("Eve")}))
      << "every rider once, the riders on no squad last";
  EXPECT_EQ(textOf(QStringLiteral("move-now")), QStringLiteral("Now: Charlie")) << "the squad of his own place";
  // For a move Charlie is missing because it is Ben's own squad, while Alpha stays although he is
  // there on loan. The loan below brings Charlie back at the same size of 10, so being full does
  // not take a squad off that list.
  EXPECT_EQ(entries(QStringLiteral("move-to")),
            (QStringList{QStringLiteral("Alpha · 2 / 10"), QStringLiteral("Bravo · 1 / 10")}));
  sheet->chooseKind(MoveKind::loan);
  settle();
  EXPECT_EQ(entries(QStringLiteral("move-to")).size(), 3) << "a loan may go to any squad";
  sheet->chooseTarget(QStringLiteral("c"));
  settle();
  EXPECT_NE(shown(QStringLiteral("move-full")), nullptr);
  EXPECT_FALSE(enabled(QStringLiteral("move-send")));
  // The target stays Charlie when the kind changes, so the warning goes because of the swap and
  // not because another squad was chosen.
  sheet->chooseKind(MoveKind::swap);
  settle();
  EXPECT_EQ(shown(QStringLiteral("move-full")), nullptr) << "a swap keeps the squad at its size";
  EXPECT_EQ(entries(QStringLiteral("move-swap")), (QStringList{QStringLiteral("Ben"), QStringLiteral("Dan")}));
  sheet->chooseSwap(QStringLiteral("dan"));
  sheet->chooseRider(QStringLiteral("ana"));
  EXPECT_EQ(sheet->swapPartner(), QStringLiteral("dan")) << "another rider keeps target and partner";
  sheet->chooseTarget(QStringLiteral("b"));
  EXPECT_FALSE(sheet->swapPartner().has_value()) << "another target clears the partner";
}

TEST_F(SquadMoveSheetTest, WhatIsMissingIsSaidAndNothingIsSent) {
  struct Case {
    MoveKind kind;
    std::optional<QString> rider;
    std::optional<QString> target;
    const char* error;
  };
  // The first two cases lack the rider or the target. The last two have both, so the message names
  // what their kind needs on top: rounds for a loan, a partner for a swap. Bravo is the name
  // club() gives squad "b".
  const Case cases[] = {
      {MoveKind::move, std::nullopt, QStringLiteral("b"), "Pick the rider and the squad."},
      {MoveKind::move, QStringLiteral("ana"), std::nullopt, "Pick the rider and the squad."},
      {MoveKind::loan, QStringLiteral("ana"), QStringLiteral("b"), "Pick the rounds of the loan."},
      {MoveKind::swap, QStringLiteral("ana"), QStringLiteral("b"), "Pick the rider of Bravo to swap with."},
  };
  for (const Case& c : cases) {
    SquadMoveSheetInputs inputs{.riderId = c.rider, .fromRound = 19, .kind = c.kind};
    SquadMoveSheet* sheet = openSheet(inputs);
    ASSERT_NE(sheet, nullptr);
    if (c.target) sheet->chooseTarget(*c.target);
    sheet->send();
    settle();
    EXPECT_EQ(textOf(QStringLiteral("move-error")), QString::fromUtf8(c.error)) << c.error;
    topLayer()->close();
    clock.advance(std::chrono::milliseconds(400));
    settle();
    EXPECT_EQ(run(std::move(*answer)), std::nullopt) << "closed without sending: nothing to reload";
    // Emptied so that neither the next openSheet nor TearDown meets a task that has already been
    // run.
    answer.reset();
  }
  // Checked once after the loop: api is shared by the four cases, so one proposal from any of them
  // would show here.
  EXPECT_TRUE(api.sent.isEmpty());
}

TEST_F(SquadMoveSheetTest, ALoanSendsItsRoundsInOrderAndABlankNoteAsNone) {
  SquadMoveSheet* sheet = openSheet({.riderId = QStringLiteral("eve"), .fromRound = 19, .kind = MoveKind::loan});
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(textOf(QStringLiteral("move-now")), QString()) << "a rider on no squad is nowhere now";
  EXPECT_NE(shown(QStringLiteral("move-round-19")), nullptr);
  EXPECT_NE(shown(QStringLiteral("move-round-20")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("move-round-21")), nullptr) << "no round past 20";
  sheet->chooseTarget(QStringLiteral("a"));
  // Ticked as 20, then 19, so the ascending order expected in rounds() and in the proposal cannot
  // come from the order of the clicks.
  sheet->toggleRound(20);
  sheet->toggleRound(19);
  type(QStringLiteral("move-note"), QStringLiteral("   "));
  api.refuse = true;
  // While it is sent only Send waits: the choices stay usable and the sheet is not held.
  api.gate.emplace();
  sheet->send();
  settle();
  EXPECT_FALSE(enabled(QStringLiteral("move-send")));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("move-send"))->text(), QStringLiteral("Sending…"));
  EXPECT_TRUE(enabled(QStringLiteral("move-to")));
  EXPECT_TRUE(enabled(QStringLiteral("move-note")));
  EXPECT_FALSE(topLayer()->isHeld());
  // The copy completes the wait the pending call is in. api.gate is emptied first, so the second
  // send below finds no gate and is answered without waiting.
  Completer<> gate = *api.gate;
  api.gate.reset();
  gate.complete();
  settle();
  ASSERT_EQ(api.sent.size(), 1);
  EXPECT_FALSE(textOf(QStringLiteral("move-error")).isEmpty()) << "a refusal says why";
  EXPECT_EQ(sheet->rounds(), (QList<int>{19, 20})) << "and every choice stays";
  api.refuse = false;
  // Nothing is chosen again after the refusal, so this second proposal shows that the rider,
  // target, kind and rounds outlived it.
  sheet->send();
  settle();
  ASSERT_EQ(api.sent.size(), 2);
  // Refers into api.sent, so nothing may be sent while p is in use.
  const Proposal& p = api.sent.last();
  EXPECT_EQ(p.riderId, QStringLiteral("eve"));
  EXPECT_EQ(p.toSquadId, QStringLiteral("a"));
  EXPECT_EQ(p.kind, MoveKind::loan);
  EXPECT_EQ(p.rounds, (QList<int>{19, 20}));
  EXPECT_FALSE(p.note.has_value());
  EXPECT_FALSE(p.swap.has_value());
  EXPECT_NE(shown(QStringLiteral("move-done-view")), nullptr);
  // Escape on the done view still answers that a proposal went out.
  topLayer()->dismiss(QorModal::DismissBy::escape);
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(run(std::move(*answer)), std::optional<bool>(true));
  answer.reset();
}

}  // namespace
}  // namespace qor::test
