// The cockpit's call pad: who holds the call, the targets, the words for
// the target and the latest call with its answers, over the practice race
// and over a race whose sends wait for the test.
#include "app/features/ds_live/views/live_call_pad.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/race_calls/scripted_race_calls.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// These two rk values have to match riders in SimulatedRaceSource::roster(). The text tests look
// Tove up by hers without a fallback, and the send test expects kKai in the request after chip 2
// is tapped.
const QString kTove = QStringLiteral("a1f0c3d29b10");
const QString kKai = QStringLiteral("b27e55c0d4a8");

RaceCallRider callRider(const QString& name, const QString& rk) {
  RaceCallRider r;
  r.name = name;
  r.rk = rk;
  return r;
}

// The same shape serves as a "call" event for the feed and as the call a finished send returns.
// The word is "go" and the caller is Ann whatever was tapped, so tests may count on a footer that
// begins with "DS Ann" but not on the tapped word's text.
QJsonObject callPayload(const QString& id, const QJsonObject& target) {
  return QJsonObject{{"id", id},
                     {"seq", 1},
                     {"call", "go"},
                     {"target", target},
                     {"by", QJsonObject{{"name", "Ann"}, {"role", "ds"}, {"rk", "ds"}}},
                     {"at", "2026-12-29T18:04:05Z"}};
}

// The id is that of the call being answered, not one of the ack's own. The name given here is what
// the status line shows beside the answer, while riders still waited for are named from the
// context: "ROGER Tove · waiting: Kai Dunmore".
QJsonObject ackPayload(const QString& callId, const QString& rk, const QString& name, const char* answer) {
  return QJsonObject{{"id", callId}, {"rk", rk}, {"name", name}, {"answer", answer}, {"at", "2026-12-29T18:04:07Z"}};
}

TEST(LiveCallPadTexts, HolderTargetChipAndKeyLines) {
  RaceCallContext context;
  // A call held by the user drops the name and role. For another holder "DS" keeps its capitals
  // while "Road captain" is lowered inside the sentence. With no holder, the sender flag alone
  // decides between "You can call" and an empty line.
  const struct {
    std::optional<RaceCallHolder> holder;
    bool sender;
    const char* line;
  } holders[] = {
      {RaceCallHolder{"You", "DS", true}, true, "You have the call"},
      {RaceCallHolder{"Lars Brenner", "DS", false}, true, "Lars Brenner (DS) has the call"},
      {RaceCallHolder{"Hanne Vold", "Road captain", false}, false, "Hanne Vold (road captain) has the call"},
      {std::nullopt, true, "You can call"},
      {std::nullopt, false, ""},
  };
  // One context is reused, so each round has to set both fields or the case before it would leak
  // into the next.
  for (const auto& c : holders) {
    context.holder = c.holder;
    context.sender = c.sender;
    EXPECT_EQ(liveCallHolderLine(context), c.line);
  }
  EXPECT_EQ(liveCallHolderLine(std::nullopt), "") << "nothing to say before the call context";

  // This is a copy, so taking the slot away and changing the name below leaves the roster itself
  // alone.
  LiveRosterRider tove = SimulatedRaceSource::roster().byRk(kTove).value();
  EXPECT_EQ(liveCallTargetLine(std::nullopt), "CALL · ALL");
  EXPECT_EQ(liveCallTargetLine(tove), "CALL · TOVE MARSH");
  EXPECT_EQ(liveCallChipLabel(tove), "1 Tove");
  tove.slot.reset();
  tove.name = "  Tove  van Marsh";
  EXPECT_EQ(liveCallChipLabel(tove), "Tove") << "no slot, and the first word however spaced";

  // An empty hint stands for a word that has no key. Each key must name a known word, since the
  // lookup's result is dereferenced without a check.
  const struct {
    const char* key;
    std::optional<QString> hint;
  } hints[] = {{"follow", "F"}, {"crash", "⇧X"}, {"attack", "⇧A"}, {"hold", std::nullopt}};
  for (const auto& c : hints) EXPECT_EQ(liveCallKeyHint(*raceCallWord(c.key)), c.hint) << c.key;
}

TEST(LiveCallPadTexts, OnlyTheFirstTwelveOfferedWordsGetButtons) {
  QList<RaceCallWord> offered = raceCallWords();
  // The guard gives the cut something to do: with twelve words or fewer the size check below could
  // pass or fail for the wrong reason, and at(11), the twelfth word, needs the list to be that
  // long.
  ASSERT_GT(offered.size(), 12);
  const QList<RaceCallWord> shown = liveCallWords(offered);
  ASSERT_EQ(shown.size(), 12);
  EXPECT_EQ(shown.first().key, offered.first().key);
  EXPECT_EQ(shown.last().key, offered.at(11).key);
  // This overload takes whether a rider is selected, and picks words that may be sent to that kind
  // of target.
  for (const bool rider : {true, false}) {
    const RaceCallTargetKind kind = rider ? RaceCallTargetKind::rider : RaceCallTargetKind::all;
    for (const RaceCallWord& w : liveCallWords(rider)) EXPECT_TRUE(w.allows(kind)) << w.key.toStdString();
  }
}

// What the latest call says under its text, and when it counts as fully answered.
TEST(LiveCallPadTexts, TheStatusLineAndWhenACallIsFullyAnswered) {
  RaceCallContext context;
  // The order matters, because the waiting part of the status line lists the riders as they stand
  // here.
  context.targets = {callRider("Tove Marsh", kTove), callRider("Kai Dunmore", kKai)};
  const QJsonObject all{{"kind", "all"}};
  const QJsonObject toTove{{"kind", "rider"}, {"rk", kTove}};
  const QJsonObject toNobody{{"kind", "rider"}};  // a rider call that names no rider reaches nobody
  // The footer is computed from the same payload rather than typed out, since it goes on after the
  // caller. Only its start is pinned to fixed text.
  const QString footer = RaceCallEvent::fromPayload(callPayload("c", all))->footer();
  ASSERT_TRUE(footer.startsWith("DS Ann · ")) << footer.toStdString();

  // Without a context the recipients are unknown, so the footer stays even though Tove has
  // answered. With one, a call counts as answered once nobody is left to wait for, and a negative
  // counts as much as a roger. A call with no recipients is not answered, although nobody is
  // waiting there either.
  const struct {
    const char* name;
    QJsonObject target;
    QList<QJsonObject> acks;
    bool withContext;
    QString text;
    bool answered;
  } cases[] = {
      {"no context", all, {ackPayload("c", kTove, "Tove", "roger")}, false, footer, false},
      {"nobody answered yet", all, {}, true, "waiting: Tove Marsh, Kai Dunmore", false},
      {"one of two", all, {ackPayload("c", kTove, "Tove", "roger")}, true, "ROGER Tove · waiting: Kai Dunmore", false},
      {"both",
       all,
       {ackPayload("c", kTove, "Tove", "roger"), ackPayload("c", kKai, "Kai", "negative")},
       true,
       "ROGER Tove · NEGATIVE Kai",
       true},
      {"the one recipient", toTove, {ackPayload("c", kTove, "Tove", "roger")}, true, "ROGER Tove", true},
      {"no recipients and no answers", toNobody, {}, true, footer, false},
  };
  for (const auto& c : cases) {
    // apply hands back a new state instead of changing the old one, so each result has to be
    // stored. The call goes in first and its answers follow in the listed order.
    RaceCallFeedState feed = RaceCallFeedState().apply("call", callPayload("c", c.target));
    for (const QJsonObject& ack : c.acks) feed = feed.apply("ack", ack);
    const RaceCallEvent call = *feed.lastCall();
    const LastCallStatus status =
        lastCallStatus(call, feed, c.withContext ? std::optional<RaceCallContext>(context) : std::nullopt);
    EXPECT_EQ(status.text, c.text) << c.name;
    EXPECT_EQ(status.answered, c.answered) << c.name;
  }
}

// A test opens the pad with openPractice, where answers come by themselves as time runs, or with
// openHeld, where a send ends only through completeSend. Either way the pad's action keeps the
// send's task in sends, and the test runs that task to learn the outcome before it looks at the
// pad.
class LiveCallPadTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // With motion reduced, looks change at once, so most tests need not advance the clock to see
    // the final state. The animation test turns motion back on for itself.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
  }
  void TearDown() override {
    // The order matters: the pad holds a reference to the controller, so the window goes first.
    // Sends still waiting are then finished while the controller they belong to exists, and only
    // after that is it destroyed.
    closeWindow();
    pad = nullptr;
    api.finishAll();
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // The practice cockpit: the demo riders answer every call.
  void openPractice(int width = 600) {
    live = LiveRaceController::practiceDs();
    // The controller's start is run to its end before the pad is built, so the pad's first look
    // already shows the started race.
    run(live->start());
    place(width);
  }
  // A race whose sends wait for the test, with or without a call context.
  void openHeld(bool withContext) {
    if (withContext) {
      // The race is open and the user may send, but no holder is set, which is why the pad reads
      // "You can call" here and not "You have the call". Every roster rider is a target.
      RaceCallContext c;
      c.raceId = "r";
      c.topic = "race-calls:r";
      c.open = true;
      c.sender = true;
      for (const LiveRosterRider& r : SimulatedRaceSource::roster().riders) c.targets.append(callRider(r.name, r.rk));
      api.context_ = c;
    }
    // The controller gets a plain pointer to api, which therefore has to outlive it. No test here
    // puts anything on the scripted feed, so a call reaches the pad through the send's own result
    // and stays without answers.
    live = std::make_unique<LiveRaceController>(
        std::make_unique<RaceCallsController>(RaceDayKind::zrl, "r", &api, std::make_unique<ScriptedRaceCallFeed>(),
                                              [] {}),
        nullptr, SimulatedRaceSource::roster(), std::make_unique<SimulatedRaceSource>());
    run(live->start());
    place(600);
  }
  // The cockpit's own word action: the word goes to the selected rider, or to everybody.
  void place(int width) {
    openWindow(QSize(width, 700));
    // The base's place has to be named in full, because the place(int) declared here hides it. The
    // action notes the word and keeps the task. A QCoro task starts running when it is called, so
    // the send is under way as soon as the tap returns.
    pad = ViewWindowTest::place(new LiveCallPad(*live, [this](const RaceCallWord& w) {
      pressed.append(w.key);
      sends.push_back(live->sendWord(w.key));
    }));
    settle();
  }
  // Moves the test clock and the controller's race time together, in small steps so that timed
  // events fall due one after another. The span is rounded up to whole steps: 120 ms in steps of
  // 50 runs 150. The step must be above zero or the loop would not end.
  void runFor(milliseconds span, milliseconds step = milliseconds(50)) {
    for (milliseconds t{0}; t < span; t += step) {
      clock.advance(step);
      // The total is kept between calls, as the controller is told the time since the start: 1300
      // ms and then 3000 ms ends at 4300, not back at 3000.
      elapsed += step;
      live->tick(elapsed);
    }
    settle();
  }
  // A failed assertion leaves only this helper, so the test goes on after a missing button and
  // later checks may fail as well. The settle lets the pad catch up with the controller before the
  // caller looks.
  void tap(const QString& key) {
    auto* button = shown<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
  // Keys come in button order, so comparing them with keysOf checks the order of the words as well
  // as which ones are there.
  QStringList wordKeys() const {
    QStringList keys;
    for (LiveWordButton* b : pad->words()) keys << b->word().key;
    return keys;
  }
  QStringList keysOf(const QList<RaceCallWord>& words) const {
    QStringList keys;
    for (const RaceCallWord& w : words) keys << w.key;
    return keys;
  }
  int enabledWords() const {
    int n = 0;
    for (LiveWordButton* b : pad->words()) n += b->isEnabled() ? 1 : 0;
    return n;
  }
  // Ends a waiting send: with a call it succeeds, without one it fails. The index counts the
  // requests of the whole test from 0, so the second send is 1 even though the first one failed.
  // The test still has to run the task afterwards to get its outcome.
  void completeSend(size_t index, std::optional<QJsonObject> call) {
    RaceCallResult result = call ? RaceCallResult{.ok = true} : RaceCallResult::failure();
    result.call = std::move(call);
    api.requests.at(index).result.complete(result);
  }

  ScriptedRaceCallApi api;
  std::unique_ptr<LiveRaceController> live;
  LiveCallPad* pad = nullptr;
  QStringList pressed;
  // The newest tap's send is at the back. Running it moves the task out, so each entry can be run
  // only once.
  std::vector<QCoro::Task<RaceCallSendOutcome>> sends;
  Micros elapsed{0};
};

// Every chip is tapped; the selection is the controller's, and the words,
// the target line and the chips follow it.
TEST_F(LiveCallPadTest, TheChipsPickTheTargetAndTheWordsFollowIt) {
  openPractice();
  EXPECT_EQ(pad->holderText(), "You have the call");
  EXPECT_EQ(pad->holderColor(), QorColors::success());
  QStringList chipKeys;
  // The number in a chip's key and label is the rider's slot, and the label goes on with the first
  // name alone. ALL comes last and has no number.
  for (TargetChip* c : pad->chips()) chipKeys << c->objectName() + "=" + c->label();
  EXPECT_EQ(chipKeys, QStringList({"ds-live-target-1=1 Tove", "ds-live-target-2=2 Kai", "ds-live-target-3=3 Pavel",
                                   "ds-live-target-4=4 Ruben", "ds-live-target-5=5 Hanne", "ds-live-target-all=ALL"}));
  EXPECT_TRUE(shown<TargetChip>("ds-live-target-all")->selected());
  EXPECT_EQ(pad->targetText(), "CALL · ALL");
  EXPECT_EQ(wordKeys(), keysOf(liveCallWords(false)));

  // Each tap goes straight from one rider to the next with no stop at ALL, so this also checks
  // that a new choice replaces the old one. The last rider stays selected, which the tap on chip 5
  // after the loop depends on.
  for (const LiveRosterRider& rider : live->roster().riders) {
    const QString key = "ds-live-target-" + QString::number(*rider.slot);
    tap(key);
    EXPECT_EQ(live->selectedRk(), rider.rk) << key.toStdString();
    EXPECT_EQ(pad->targetText(), "CALL · " + rider.name.toUpper());
    EXPECT_TRUE(shown<TargetChip>(key)->selected());
    EXPECT_FALSE(shown<TargetChip>("ds-live-target-all")->selected());
    EXPECT_EQ(wordKeys(), keysOf(liveCallWords(true)));
  }
  tap("ds-live-target-5");
  EXPECT_EQ(live->selectedRk(), std::nullopt) << "the selected rider's chip again goes back to all";
  EXPECT_TRUE(shown<TargetChip>("ds-live-target-all")->selected());
  EXPECT_EQ(wordKeys(), keysOf(liveCallWords(false)));

  tap("ds-live-target-2");
  tap("ds-live-target-all");
  EXPECT_EQ(live->selectedRk(), std::nullopt);
  EXPECT_EQ(pad->targetText(), "CALL · ALL");
  EXPECT_FALSE(shown<TargetChip>("ds-live-target-2")->selected());
  tap("ds-live-target-all");
  EXPECT_EQ(live->selectedRk(), std::nullopt) << "ALL with nobody selected stays at all";
}

// A word goes to the pad's action; the call then shows with its answers
// as the demo riders give them.
TEST_F(LiveCallPadTest, AWordIsCalledAndItsAnswersComeIn) {
  openPractice();
  EXPECT_EQ(textOf("none"), "No calls yet");
  EXPECT_EQ(pad->lastCall(), nullptr);

  tap("ds-live-target-1");
  tap("ds-live-word-follow");
  ASSERT_EQ(pressed, QStringList({"follow"}));
  ASSERT_TRUE(run(std::move(sends.back())).sent());
  settle();
  LastCallBox* box = pad->lastCall();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(shown<LastCallBox>(box->call().id), box) << "keyed by the call's id";
  EXPECT_TRUE(allShown("none").isEmpty());
  // The call was sent with Tove selected, so she is the only one waited for. A call to ALL would
  // list every target without an answer.
  EXPECT_EQ(box->status().text, "waiting: Tove Marsh");
  EXPECT_EQ(box->symbol(), 0xe8b5) << "a clock while the rider has not answered";
  EXPECT_EQ(box->statusColor(), QorColors::textSecondary());
  {
    // The symbol stands apart from the call's text beside it.
    const QImage shot = box->grab().toImage();
    // A point near the top edge, halfway across, is taken as the box's background. Pixels whose
    // contrast with it is below 1.5 are skipped, which leaves out the faintest edges of the drawn
    // glyphs.
    const QColor ground = shot.pixelColor(shot.width() / 2, 3);
    QWidget* text = box->findChild<QWidget*>(QStringLiteral("last-call-text"));
    ASSERT_NE(text, nullptr);
    const int textLeft = text->mapTo(box, QPoint(0, 0)).x();
    int symbolRight = -1;
    int inkLeft = shot.width();
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (QorColors::contrastRatio(c, ground) < 1.5) continue;
        // The text widget's left edge divides the ink. The rightmost inked pixel before it belongs
        // to the symbol, the leftmost from there on to the text. With the symbol ending at 30 and
        // the text starting at 38, the difference is 8 and just passes.
        if (x < textLeft)
          symbolRight = std::max(symbolRight, x);
        else
          inkLeft = std::min(inkLeft, x);
      }
    }
    // The value is still -1 if no symbol was drawn. Without this check a missing symbol would look
    // like a generous gap.
    ASSERT_GE(symbolRight, 0);
    EXPECT_GE(inkLeft - symbolRight, 8) << "the clock and the text keep apart";
  }

  // Long enough for the selected rider's demo answer. The same box must survive it, since the
  // pointer taken before is used again below.
  runFor(milliseconds(1300));
  EXPECT_EQ(pad->lastCall(), box) << "an answer updates the box in place";
  EXPECT_EQ(box->status().text, "ROGER Tove");
  EXPECT_EQ(box->symbol(), 0xe86c);
  EXPECT_EQ(box->statusColor(), QorColors::success());

  const QString firstId = box->call().id;  // the box goes once a newer call takes its place
  tap("ds-live-target-all");
  tap("ds-live-word-crash");
  ASSERT_TRUE(run(std::move(sends.back())).sent());
  settle();
  ASSERT_NE(pad->lastCall(), nullptr);
  EXPECT_NE(pad->lastCall()->call().id, firstId) << "the newest call takes the box";
  EXPECT_EQ(pad->lastCall()->shownText(), pad->lastCall()->call().text);
  EXPECT_FALSE(pad->lastCall()->status().answered);
  // A call to ALL needs an answer from each of the five riders, so it gets more time than the
  // single one did.
  runFor(milliseconds(3000));
  EXPECT_TRUE(pad->lastCall()->status().answered) << "every demo rider answered";
}

// One call at a time: while it is on its way every word waits, whatever
// the send's end.
TEST_F(LiveCallPadTest, TheWordsWaitWhileACallIsOnItsWay) {
  openHeld(true);
  EXPECT_EQ(pad->holderText(), "You can call");
  EXPECT_EQ(pad->holderColor(), QorColors::textSecondary());
  // Every word has to be usable at first, or the later checks that they are all back would prove
  // nothing.
  ASSERT_EQ(enabledWords(), pad->words().size());

  tap("ds-live-word-tempo");
  EXPECT_TRUE(live->sending());
  EXPECT_EQ(enabledWords(), 0);
  // Qt gives a disabled button no click, so the pad's action is not run and the list of pressed
  // words stays at one.
  QTest::mouseClick(shown<QAbstractButton>("ds-live-word-easy"), Qt::LeftButton);
  EXPECT_EQ(pressed, QStringList({"tempo"})) << "a disabled word sends nothing";
  completeSend(0, std::nullopt);
  EXPECT_TRUE(run(std::move(sends.back())).failure);
  settle();
  EXPECT_EQ(enabledWords(), pad->words().size()) << "back after a failure";

  tap("ds-live-target-2");
  tap("ds-live-word-go");
  EXPECT_EQ(enabledWords(), 0);
  // The request names the rider by rk alone, while the call that comes back also carries the kind
  // of target.
  EXPECT_EQ(api.requests.at(1).target, (QJsonObject{{"rk", kKai}}));
  completeSend(1, callPayload("c1", QJsonObject{{"kind", "rider"}, {"rk", kKai}}));
  EXPECT_TRUE(run(std::move(sends.back())).sent());
  settle();
  EXPECT_EQ(enabledWords(), pad->words().size()) << "back after a success";
  EXPECT_EQ(pad->lastCall()->status().text, "waiting: Kai Dunmore");
}

TEST_F(LiveCallPadTest, WithoutACallContextTheHolderIsEmptyAndTheCallShowsItsFooter) {
  // The words can be tapped and sent without a context; what is lost is the holder line and the
  // list of recipients.
  openHeld(false);
  EXPECT_EQ(pad->holderText(), "");
  tap("ds-live-word-status");
  completeSend(0, callPayload("c1", QJsonObject{{"kind", "all"}}));
  ASSERT_TRUE(run(std::move(sends.back())).sent());
  settle();
  ASSERT_NE(pad->lastCall(), nullptr);
  EXPECT_EQ(pad->lastCall()->status().text, pad->lastCall()->call().footer());
  EXPECT_TRUE(pad->lastCall()->status().text.startsWith("DS Ann"));
  // The symbol is the one for a call still waiting: without recipients to compare with, a call
  // does not count as answered.
  EXPECT_EQ(pad->lastCall()->symbol(), 0xe8b5);
}

// The chips' look and the latest call move with motion allowed, and jump
// while it is reduced.
TEST_F(LiveCallPadTest, ChipsMoveOver200MsAndTheLatestCallCrossFades) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  openPractice();
  auto* kai = shown<TargetChip>("ds-live-target-2");
  EXPECT_EQ(kai->shownFill(), QorColors::surfaceLight());
  EXPECT_EQ(kai->shownOutline(), QorColors::border());
  EXPECT_EQ(kai->shownLabel(), QorColors::textPrimary());
  tap("ds-live-target-2");
  // No clock time has been added since the tap, so the chip is still near its old look. At 100 ms
  // it is between the two, and at 220 ms, past the 200 ms of the move, it has arrived.
  EXPECT_LT(kai->shownSelection(), 0.2);
  clock.advance(milliseconds(100));
  EXPECT_GT(kai->shownSelection(), 0.2);
  EXPECT_LT(kai->shownSelection(), 1);
  clock.advance(milliseconds(120));
  EXPECT_EQ(kai->shownSelection(), 1);
  QColor tint = QorColors::accent();
  // The fill is the accent at 18 percent of its own alpha, so an opaque accent gives 0.18.
  tint.setAlphaF(tint.alphaF() * 0.18f);
  EXPECT_EQ(kai->shownFill(), tint);
  EXPECT_EQ(kai->shownOutline(), QorColors::accent());
  EXPECT_EQ(kai->shownLabel(), QorColors::accent());

  tap("ds-live-word-go");
  ASSERT_TRUE(run(std::move(sends.back())).sent());
  settle();
  EXPECT_LT(pad->latestOpacity(), 0.2) << "the call fades in";
  clock.advance(milliseconds(125));
  EXPECT_GT(pad->latestOpacity(), 0.2);
  EXPECT_LT(pad->latestOpacity(), 1);
  // Together with the 125 ms before, 275 ms have passed and the fade is over. The settle then lets
  // the replaced caption be removed, which the next check looks for.
  clock.advance(milliseconds(150));
  settle();
  EXPECT_EQ(pad->latestOpacity(), 1);
  EXPECT_TRUE(allShown("none").isEmpty()) << "the caption has left";

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  tap("ds-live-target-all");
  EXPECT_EQ(kai->shownSelection(), 0) << "at once with motion reduced";
  tap("ds-live-word-tempo");
  ASSERT_TRUE(run(std::move(sends.back())).sent());
  settle();
  EXPECT_EQ(pad->latestOpacity(), 1);
  // Only one box may carry the call's id once the change is done; a second would mean that a copy
  // was left behind by the switch.
  EXPECT_EQ(allShown<LastCallBox>(pad->lastCall()->call().id).size(), 1);
}

TEST_F(LiveCallPadTest, WordsFillThreeAColumnAndCrashStandsOut) {
  openPractice(900);
  const QList<LiveWordButton*> words = pad->words();
  ASSERT_GE(words.size(), 4);
  // QRect's right() is the last pixel inside, hence the 1 added to reach the outer edge. Three
  // columns share the width less two gaps of 6: a grid of 312 gives (312 - 12) / 3 = 100 for each,
  // with one pixel allowed for rounding.
  const int gridWidth = words[2]->geometry().right() + 1 - words[0]->x();
  for (LiveWordButton* b : words) {
    EXPECT_NEAR(b->width(), (gridWidth - 12) / 3.0, 1) << b->objectName().toStdString();
    EXPECT_EQ(b->height(), 44);
  }
  // The 1 is taken off for the same reason. A button at 0 with a width of 100 has its right() at
  // 99, so a neighbour at 106 leaves a gap of 6. The fourth word begins the second row.
  EXPECT_EQ(words[1]->x() - words[0]->geometry().right() - 1, 6);
  EXPECT_EQ(words[3]->y() - words[0]->geometry().bottom() - 1, 6);
  EXPECT_EQ(words[3]->x(), words[0]->x());

  auto* crash = shown<LiveWordButton>("ds-live-word-crash");
  QColor faint = QorColors::error();
  faint.setAlphaF(faint.alphaF() * 0.7f);
  EXPECT_EQ(crash->outlineColor(), faint);
  EXPECT_EQ(crash->labelColor(), QorColors::error());
  EXPECT_EQ(crash->keyHint(), "⇧X");
  auto* tempo = shown<LiveWordButton>("ds-live-word-tempo");
  EXPECT_EQ(tempo->outlineColor(), QorColors::border());
  EXPECT_EQ(tempo->labelColor(), QorColors::textPrimary());

  // This pad has no action and is a local object, so its words are not clicked and it is gone
  // before TearDown destroys the controller it refers to.
  LiveCallPad bare(*live, {}, LiveCallPadOptions{.showTargets = false, .showKeys = false});
  EXPECT_TRUE(bare.chips().isEmpty());
  for (LiveWordButton* b : bare.words()) EXPECT_FALSE(b->keyHint()) << b->objectName().toStdString();
  bare.show();
  // heightForWidth gives -1 for a widget whose height does not depend on its width, and 600 is
  // used then. At 200 wide, three columns leave at most about 62 pixels for a word, which is too
  // narrow for the long label.
  bare.resize(200, bare.heightForWidth(200) > 0 ? bare.heightForWidth(200) : 600);
  settle();
  EXPECT_TRUE(bare.findChild<LiveWordButton*>("ds-live-word-regroup")->fades()) << "a long label fades, never wraps";
}

TEST_F(LiveCallPadTest, RendersAtThreeWidthsInBothPalettes) {
  openPractice();
  tap("ds-live-target-4");
  tap("ds-live-word-lead_out");
  ASSERT_TRUE(run(std::move(sends.back())).sent());
  runFor(milliseconds(1300));
  for (const bool dark : {true, false}) {
    // The palette changes while the pad is on screen, so the second round of pictures shows the
    // same widget in its new colours, not a freshly built one.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 700);
      settle();
      // The pad must fit the window's height at each width, including the narrowest.
      EXPECT_LE(pad->height(), 700) << width;
      grabAsShownToPng(pad, QStringLiteral("live_call_pad_%1_%2").arg(width).arg(dark ? "dark" : "light"),
                       [this] { settle(); });
    }
  }
}

}  // namespace
}  // namespace qor::test
