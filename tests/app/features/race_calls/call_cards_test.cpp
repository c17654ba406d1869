// The race-day call cards over a controller whose backend and feed the test
// scripts: what the live calls card lists and how a call looks, the answer
// buttons, and the call pad's targets, words, holder row, deck selection and
// keyboard.
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/views/call_feed_card.h"
#include "app/features/race_calls/views/call_pad_card.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/race_calls/scripted_race_calls.h"
#include "tests/app/features/view_window_fixture.h"

#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// A rider without a slot stands for a reserve and gets rank 1 instead; a starter keeps its slot
// number, which is also the digit that selects it on the pad.
RaceCallRider rider(const char* name, const char* rk, std::optional<qint64> slot, std::optional<RaceRole> role) {
  RaceCallRider r;
  r.name = QString::fromUtf8(name);
  r.rk = QString::fromLatin1(rk);
  r.slot = slot;
  if (!slot) r.rank = 1;
  r.role = role;
  return r;
}

// The baseline most tests start from: calls open, line-up published, the user signed in as Ada, in
// the line-up and allowed to send. A test copies it and changes the field it is about, so a new
// default here shifts the expectations of tests that never mention it.
RaceCallContext openContext() {
  RaceCallContext c;
  c.kind = "stage";
  c.raceId = "r";
  c.topic = "race-calls:r";
  c.open = true;
  c.published = true;
  c.sender = true;
  c.senderLabel = "ds";
  c.meRk = "ada";
  c.meInLineup = true;
  // Three starters in slots 1 to 3 and one reserve. The position in this list matters too: tests
  // reach Ada as targets[0] and remove Bo with removeAt(1).
  c.targets = {rider("Ada", "ada", 1, RaceRole::leader), rider("Bo", "bo", 2, RaceRole::climber),
               rider("Tom & Jerry", "tj", 3, RaceRole::sprinter), rider("Cy", "cy", std::nullopt, std::nullopt)};
  c.roles = {RaceRole::leader, RaceRole::climber, RaceRole::sprinter};
  c.discord = true;
  return c;
}

// A call payload as the feed delivers it. Without an id it gets one from its sequence, so seq 3
// becomes "c3", and that is the id an ack or an expected answer request must name.
QJsonObject call(qint64 seq, const char* word, QJsonObject target, const char* id = nullptr) {
  return QJsonObject{{"id", id ? QString::fromLatin1(id) : "c" + QString::number(seq)},
                     {"seq", seq},
                     {"call", word},
                     {"target", target},
                     {"by", QJsonObject{{"name", "Mara"}, {"role", "ds"}, {"rk", "mara"}}},
                     {"at", "2026-06-07T19:04:05Z"}};
}
// The target as the feed spells it, with a kind. What the pad sends out has no kind, just
// {"rk":"bo"}, so the two forms are not interchangeable in expectations.
QJsonObject toRider(const char* rk) {
  return {{"kind", "rider"}, {"rk", rk}};
}

// Presses a key where the window's focus is; a key the pad does not take
// reaches the focused widget, which counts it.
class KeyProbe : public QWidget {
 public:
  KeyProbe() { setFocusPolicy(Qt::StrongFocus); }
  int keys = 0;

 protected:
  // Accepting the event ends its way here, so it does not travel on to the parent widgets. The
  // count is what press() compares to learn whether the pad took the key first.
  void keyPressEvent(QKeyEvent* e) override {
    ++keys;
    e->accept();
  }
};

// The usual order is load(), which builds the controller and its feed, then show() or pad() for
// the card, then push(), ack(), clicks or keys, with settle() before looking at the result. Tests
// that run several cases tear down cards, probe and controller themselves at the end of a pass,
// because the fixture does so once per test.
class CallCardsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Rows are compared with colours read from QorColors, so the palette is fixed before any card
    // is built.
    QorColors::activate(QorPalette::light());
    openWindow(QSize(900, 1400));
    api.context_ = openContext();
    // Requests finish on their own by default. A test that needs one to stay on its way sets this
    // to false and completes the result by hand.
    api.immediate = true;
  }
  void TearDown() override {
    api.finishAll();
    settle();
    // The cards go before the controller, whose raw pointer they were built with, and before the
    // window: Qt deletes a window's children with it, and the unique_ptrs would then delete them a
    // second time.
    cards.clear();
    controller.reset();
    closeWindow();
    // The motion override is platform-wide and outlives the fixture, so it is cleared for the
    // tests that follow.
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // The controller, loaded over the scripted context, its feed live.
  void load(RaceCallFeedStatus status = RaceCallFeedStatus::live) {
    // The controller takes ownership of the feed, so the raw pointer is kept before the move. It
    // is good until that controller is reset or replaced by another load().
    auto owned = std::make_unique<ScriptedRaceCallFeed>();
    feed = owned.get();
    controller = std::make_unique<RaceCallsController>(RaceDayKind::stage, "r", &api, std::move(owned), [] {});
    run(controller->load());
    // The scripted feed does not report a status by itself here; it is passed in after the load,
    // once the controller may have set its callback.
    if (feed->onStatus) feed->onStatus(status);
  }
  // Loads a new context into the same controller, so the feed and the calls already received stay.
  // This is how a test changes the state under a card that is already on screen.
  void reload(RaceCallContext context) {
    api.context_ = std::move(context);
    run(controller->load());
    settle();
  }
  // Hands the payload straight to the controller's callback with no check that one is set, so
  // load() must have run first.
  void push(const QJsonObject& payload, const char* event = "call") { feed->onEvent(event, payload, {}); }
  // An answer to the call with this id. The name is Ada whatever rk says; the rider is told by rk,
  // and with "ada" it is the user's own answer in the baseline context.
  void ack(const char* callId, const char* rk, const char* answer) {
    push(QJsonObject{{"id", callId}, {"rk", rk}, {"name", "Ada"}, {"answer", answer}, {"at", "2026-06-07T19:05:00Z"}},
         "ack");
  }
  template <class Card>
  Card* show(Card* card) {
    // The fixture owns the card from here on, so a test may use the returned pointer until
    // cards.clear() and must not delete it.
    cards.emplace_back(card);
    place(card);
    settle();
    return card;
  }
  CallPadCard* pad(ValueNotifier<std::optional<QString>>* selected = nullptr,
                   std::optional<RadioPresenceState> radio = std::nullopt) {
    // A fresh probe for each pad, given the focus last so that keys start from a plain widget and
    // not from one of the pad's buttons. It is not in cards: a test that builds several pads
    // deletes the probe itself.
    probe = new KeyProbe;
    layout->addWidget(probe);
    auto* card = show(new CallPadCard(controller.get(), std::move(radio), selected));
    probe->setFocus();
    return card;
  }
  // The key where the focus is; true when the pad took it (it went nowhere else).
  bool press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}, bool repeat = false) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    const int before = probe ? probe->keys : 0;
    // For a real key Qt sends a ShortcutOverride before the KeyPress. sendEvent skips that step,
    // so both are sent here in the same order, and code that listens to either one sees what it
    // would see from a keyboard.
    QKeyEvent override(QEvent::ShortcutOverride, key, mods, text, repeat);
    QApplication::sendEvent(target, &override);
    QKeyEvent e(QEvent::KeyPress, key, mods, text, repeat);
    const bool delivered = QApplication::sendEvent(target, &e);
    settle();
    // With the focus on the probe, an unchanged count means the key was stopped before it got
    // there. With the focus elsewhere the accepted flag has to do, and a text field is left out
    // because it accepts typed characters for itself.
    if (target == probe) return probe->keys == before;
    return delivered && e.isAccepted() && qobject_cast<QLineEdit*>(target) == nullptr;
  }
  // Takes a lower-case letter from a to z, since the key code is its distance from 'a': 'x' is 23
  // along, which gives Qt::Key_X. Shift changes both the modifier and the text, as a keyboard
  // does.
  bool letter(char c, bool shift = false) {
    const QString t = shift ? QString(QChar(c)).toUpper() : QString(QChar(c));
    return press(Qt::Key(Qt::Key_A + (c - 'a')), shift ? Qt::ShiftModifier : Qt::NoModifier, t);
  }
  // Works for 0 to 9, where Qt's key codes are consecutive. The modifiers let a test tell the
  // keypad's 1 from the one in the number row.
  bool digit(int n, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return press(Qt::Key(Qt::Key_0 + n), mods, QString::number(n));
  }
  // What went out: "follow {"rk":"ada"}".
  QStringList sent() const {
    // The requests add up over the whole test, so a test with several cases clears api.requests
    // before each one. A request without a target reads "handover {}".
    QStringList out;
    for (const auto& r : api.requests) out << r.what + " " + QJsonDocument(r.target).toJson(QJsonDocument::Compact);
    return out;
  }
  // The words on screen in the order they are found, so comparing two of these lists checks the
  // order as well as the choice of words.
  QStringList wordKeys() const {
    QStringList out;
    for (auto* k : allShown<CallWordKey>(QString())) out << k->word().key;
    return out;
  }

  // Declared before the controller that points to it. Members are destroyed in reverse order, so
  // the api outlives the controller, and the controller outlives the cards.
  ScriptedRaceCallApi api;
  ScriptedRaceCallFeed* feed = nullptr;
  std::unique_ptr<RaceCallsController> controller;
  std::vector<std::unique_ptr<QWidget>> cards;
  KeyProbe* probe = nullptr;
  // A second top-level window, used to take the active state away from the pad's window.
  std::unique_ptr<QWidget> other;
};

// --- the live calls card ------------------------------------------------------

TEST_F(CallCardsTest, TheFeedListsTheTwelveNewestUnderTheLineItsStateCalls) {
  // Whether calls are open and how the feed is doing are separate: a closed race day on a live
  // feed shows the closed line and still carries the live mark. With calls to list, a feed that is
  // connecting shows no line at all.
  const struct {
    const char* what;
    bool open;
    RaceCallFeedStatus status;
    int calls;
    const char* line;  // the status or empty line shown, or none
    bool liveMark;
  } cases[] = {
      {"closed, calls held", false, RaceCallFeedStatus::live, 15, "race-call-feed-closed", true},
      {"unavailable with calls", true, RaceCallFeedStatus::unavailable, 2, "race-call-feed-down", false},
      {"connecting with calls", true, RaceCallFeedStatus::connecting, 2, nullptr, false},
      {"connecting, nothing yet", true, RaceCallFeedStatus::connecting, 0, "race-call-feed-connecting", false},
      {"idle, nothing yet", true, RaceCallFeedStatus::idle, 0, "race-call-feed-empty", false},
      {"live, nothing yet", true, RaceCallFeedStatus::live, 0, "race-call-feed-empty", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case, because the closed case leaves its closed context in the api.
    api.context_ = openContext();
    load(c.status);
    for (int seq = 1; seq <= c.calls; ++seq) push(call(seq, "go", toRider("bo")));
    // The calls arrive while the day is still open and it closes afterwards, which shows that
    // closing does not empty the list.
    if (!c.open) {
      RaceCallContext closed = openContext();
      closed.open = false;
      reload(closed);
    }
    auto* card = show(new CallFeedCard(controller.get()));
    // All four lines are looked for in each case, so a second line showing beside the expected one
    // fails too.
    for (const char* line :
         {"race-call-feed-closed", "race-call-feed-down", "race-call-feed-connecting", "race-call-feed-empty"})
      EXPECT_EQ(shown(line) != nullptr, c.line && QString(line) == c.line) << line;
    EXPECT_EQ(shown("race-call-feed-retry") != nullptr, c.status == RaceCallFeedStatus::unavailable && c.open);
    EXPECT_EQ(shown("race-call-feed-live") != nullptr, c.liveMark);
    const int listed = std::min(c.calls, 12);
    EXPECT_EQ(allShown<CallFeedRow>(QString()).size(), listed);
    // With 15 calls and room for 12, sequences 15 down to 4 are listed and 3 is the first to drop
    // out.
    if (c.calls == 15) {
      EXPECT_TRUE(shown("race-call-row-4"));
      EXPECT_FALSE(shown("race-call-row-3")) << "only the 12 highest sequences";
      const QList<CallFeedRow*> rows = allShown<CallFeedRow>(QString());
      // Compares positions on the card, since the order in which widgets are found need not be the
      // order in which they are drawn.
      EXPECT_LT(rows.first()->mapTo(card, QPoint()).y(), rows.last()->mapTo(card, QPoint()).y());
      EXPECT_EQ(rows.first()->objectName(), "race-call-row-15") << "newest first";
    }
    cards.clear();
    controller.reset();
  }
}

TEST_F(CallCardsTest, ACallLooksByWhomItIsForAndHowTheRiderAnswered) {
  load();
  push(call(1, "crash", toRider("bo")));
  push(call(2, "go", toRider("ada")));
  push(call(3, "cover", toRider("ada")));
  // Call 3 was pushed without an id and so is "c3". The answer comes from the user's own key,
  // which takes the buttons away and leaves the "You: NEGATIVE" line in their place.
  ack("c3", "ada", "negative");
  push(call(4, "easy", toRider("bo")));
  push(QJsonObject{{"id", "h5"},
                   {"seq", 5},
                   {"call", "handover"},
                   {"text", "Bo has the call"},
                   {"target", QJsonObject{{"kind", "rider"}, {"rk", "bo"}}},
                   {"by", QJsonObject{{"name", "Mara"}, {"role", "ds"}, {"rk", "mara"}}}},
       "handover");
  show(new CallFeedCard(controller.get()));
  // Crash is marked with the error colour and the wide border even though it is meant for Bo,
  // while an ordinary call to him gets the thin, subtle one. Calls 2 and 3 look alike but for the
  // answer: the unanswered one has buttons.
  const struct {
    int seq;
    QColor accent;
    int border;
    QColor text;
    bool forYou;
    bool buttons;
    const char* mine;
  } cases[] = {
      {1, QorColors::error(), 4, QorColors::error(), false, false, nullptr},
      {2, QorColors::primary(), 4, QorColors::textPrimary(), true, true, nullptr},
      {3, QorColors::primary(), 4, QorColors::textPrimary(), true, false, "You: NEGATIVE"},
      {4, QorColors::borderSubtle(), 2, QorColors::textPrimary(), false, false, nullptr},
  };
  for (const auto& c : cases) {
    const QString seq = QString::number(c.seq);
    SCOPED_TRACE(c.seq);
    auto* row = shown<CallFeedRow>("race-call-row-" + seq);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accent(), c.accent);
    EXPECT_EQ(row->borderWidth(), c.border);
    EXPECT_EQ(shown<QorStateText>("race-call-text-" + seq)->color(), c.text);
    EXPECT_EQ(shown("race-call-for-you-" + seq) != nullptr, c.forYou);
    EXPECT_EQ(shown("race-call-roger-" + seq) != nullptr, c.buttons);
    EXPECT_EQ(shown("race-call-negative-" + seq) != nullptr, c.buttons);
    EXPECT_EQ(textOf("race-call-mine-text-" + seq), c.mine ? QString(c.mine) : QString());
    if (c.mine) {
      EXPECT_EQ(shown<QorTextLine>("race-call-mine-text-" + seq)->color(), QorColors::error());
    }
  }
  // The handover line bears the same object name as a row would, so the typed lookup must miss
  // while the lookup by name finds its text.
  EXPECT_FALSE(shown<CallFeedRow>("race-call-row-5")) << "a handover is a line, no row with a border";
  EXPECT_EQ(textOf("race-call-row-5"), "Bo has the call");
  EXPECT_FALSE(shown("race-call-footer-5"));
  EXPECT_FALSE(shown("race-call-answers-5"));
}

// The answer buttons stay enabled while an answer is on its way: quick taps
// send one answer each. A refusal says why in a snack bar; with no window to
// show it in, the text is dropped.
TEST_F(CallCardsTest, EveryTapSendsAnAnswerAndAFailureSaysWhy) {
  // Holds the answers back, so the buttons can be checked while the first one is still under way.
  api.immediate = false;
  load();
  push(call(2, "go", toRider("ada")));
  show(new CallFeedCard(controller.get()));
  click("race-call-roger-2");
  settle();
  EXPECT_TRUE(enabled("race-call-roger-2"));
  EXPECT_TRUE(enabled("race-call-negative-2"));
  click("race-call-negative-2");
  settle();
  ASSERT_EQ(api.requests.size(), 2u);
  EXPECT_EQ(api.requests[0].what, "answer:c2:roger");
  EXPECT_EQ(api.requests[1].what, "answer:c2:negative");
  api.requests[0].result.complete(RaceCallResult::failure());
  api.requests[1].result.complete(RaceCallResult::failure());
  settle();
  EXPECT_TRUE(enabled("race-call-roger-2"));
  EXPECT_EQ(snackText(), "The call did not go out. Check your connection and try again.");

  // The earlier message is cleared first; otherwise the empty text expected below could not be
  // told from a leftover one.
  hideSnackBar(window.get());
  settle();
  // This card is never placed in the window, so its button is looked up inside the card itself. It
  // lives on the stack and is gone before TearDown resets the controller.
  CallFeedCard unplaced(controller.get());
  auto* negative = unplaced.findChild<QAbstractButton*>("race-call-negative-2");
  ASSERT_TRUE(negative);
  negative->click();
  // Index 2 is this card's request, after the two taps made in the window.
  api.requests[2].result.complete(RaceCallResult::failure());
  settle();
  EXPECT_EQ(snackText(), QString());
}

// A call that turns out to be the rider's (a reload named him) takes its new
// look over 250 ms, at once when the platform asks for less motion.
TEST_F(CallCardsTest, ANewLookFadesUnlessThePlatformReducesMotion) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce);
    setPlatformReduceMotionForTesting(std::optional<bool>(reduce));
    // The user is Cy at first, so the call to Ada is somebody else's and has the thin border. The
    // reload makes the user Ada, and the same call becomes one for the user.
    RaceCallContext someoneElse = openContext();
    someoneElse.meRk = "cy";
    api.context_ = someoneElse;
    load();
    push(call(1, "go", toRider("ada")));
    show(new CallFeedCard(controller.get()));
    auto* row = shown<CallFeedRow>("race-call-row-1");
    EXPECT_EQ(row->borderWidth(), 2);
    reload(openContext());
    EXPECT_EQ(shown<CallFeedRow>("race-call-row-1"), row) << "a call keeps its row";
    // The width reads 4 as soon as the reload is in, even while the fade is still running, so only
    // animating() tells the two motion settings apart.
    EXPECT_EQ(row->borderWidth(), 4);
    EXPECT_EQ(row->animating(), !reduce);
    // Time moves on the test clock, and 300 ms is past the end of the 250 ms fade.
    clock.advance(300ms);
    settle();
    EXPECT_FALSE(row->animating());
    cards.clear();
    controller.reset();
  }
}

// --- the call pad -------------------------------------------------------------

TEST_F(CallCardsTest, TheKeysFollowTheSelection) {
  // The selection decides what a letter may send. With Bo selected, Shift+A sends nothing; after A
  // has set the target back to ALL, the same Shift+A sends attack to everybody. Steps are joined
  // with &&, so a later key is pressed only if the earlier one was taken, and taken speaks for the
  // last key.
  const struct {
    const char* what;
    std::function<bool()> keys;  // true when the last key was taken
    bool taken;
    const char* sent;  // what went out, or nothing
    const char* grid;
  } cases[] = {
      {"A alone: no unshifted a-word for ALL", [this] { return letter('a'); }, false, nullptr, "CALL · ALL"},
      {"1 then F: a starter by key", [this] { return digit(1) && letter('f'); }, true, "follow {\"rk\":\"ada\"}",
       "CALL · ADA"},
      {"a rider, then Shift+A", [this] { return digit(2) && letter('a', true); }, false, nullptr, "CALL · BO"},
      {"a rider, A, then Shift+A", [this] { return digit(2) && letter('a') && letter('a', true); }, true,
       "attack {\"all\":true}", "CALL · ALL"},
      {"a role, then Shift+X",
       [this] {
         // The role has no key in these cases, so it is selected by clicking its chip before the
         // letter is pressed.
         click("race-call-role-climber");
         return letter('x', true);
       },
       false, nullptr, "CALL · CLIMBERS"},
      {"a role, then F",
       [this] {
         click("race-call-role-climber");
         return letter('f');
       },
       true, "follow {\"role\":\"climber\"}", "CALL · CLIMBERS"},
      {"Shift+X for everybody", [this] { return letter('x', true); }, true, "crash {\"all\":true}", "CALL · ALL"},
      {"9", [this] { return digit(9); }, false, nullptr, "CALL · ALL"},
      {"0", [this] { return digit(0); }, false, nullptr, "CALL · ALL"},
      {"a slot nobody holds", [this] { return digit(4); }, false, nullptr, "CALL · ALL"},
      {"keypad 1", [this] { return digit(1, Qt::KeypadModifier); }, false, nullptr, "CALL · ALL"},
      {"Esc clears", [this] { return digit(1) && press(Qt::Key_Escape); }, true, nullptr, "CALL · ALL"},
      {"Ctrl+C with a rider", [this] { return digit(1) && press(Qt::Key_C, Qt::ControlModifier, "\x03"); }, false,
       nullptr, "CALL · ADA"},
      {"a held key's repeat", [this] { return press(Qt::Key_X, Qt::ShiftModifier, "X", true); }, false, nullptr,
       "CALL · ALL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    api.requests.clear();
    load();
    pad();
    EXPECT_EQ(c.keys(), c.taken);
    EXPECT_EQ(sent(), c.sent ? QStringList{QString::fromUtf8(c.sent)} : QStringList());
    EXPECT_EQ(textOf("race-call-grid-title"), QString::fromUtf8(c.grid));
    // Card first, then probe, then controller. The probe pointer is nulled because press() reads
    // it whenever it is set.
    cards.clear();
    delete probe;
    probe = nullptr;
    controller.reset();
  }
}

// The pad takes keys only where the user works it: its window active, its
// page the one shown, no text field focused; never while calls are closed or
// before the line-up is published for the digits.
TEST_F(CallCardsTest, KeysAreTakenOnlyWhileThePadIsWhereTheUserTypes) {
  const struct {
    const char* what;
    std::function<void(CallPadCard*)> setUp;
    bool taken;
  } cases[] = {
      {"the pad's window active", [](CallPadCard*) {}, true},
      {"another window active",
       [this](CallPadCard*) {
         other = std::make_unique<QWidget>();
         other->show();
         QApplication::setActiveWindow(other.get());
       },
       false},
      {"the race page under another page",
       [this](CallPadCard* pad) {
         // Adding the pad to the stack moves it out of the window's layout, and showing the second
         // page hides it. The card is still owned by cards, and deleting it takes it out of the
         // stack.
         auto* stack = new QStackedWidget;
         layout->addWidget(stack);
         stack->addWidget(pad);
         stack->addWidget(new QWidget);
         stack->setCurrentIndex(1);
         settle();
       },
       false},
      {"a sheet over the page",
       [this](CallPadCard* pad) {
         // The sheet's task lasts until the sheet is closed, so it is started without waiting; the
         // end of the loop body closes it.
         startDetached(showQorSheetValue(pad, [](QorModal&) { return new QWidget; }));
         settle();
       },
       false},
      {"a text field focused",
       [this](CallPadCard*) {
         // The field stays in the layout for later cases, which is harmless to them because pad()
         // moves the focus to a new probe.
         auto* field = new QLineEdit;
         layout->addWidget(field);
         settle();
         field->setFocus();
       },
       false},
      {"calls closed",
       [this](CallPadCard*) {
         RaceCallContext closed = openContext();
         closed.open = false;
         reload(closed);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    api.requests.clear();
    load();
    CallPadCard* card = pad();
    c.setUp(card);
    // Shift+X goes to everybody without a selection, so nothing but the pad's whereabouts can hold
    // it back. What went out is checked instead of the return value, since the focused widget
    // differs from case to case.
    letter('x', true);
    EXPECT_EQ(sent(), c.taken ? QStringList{"crash {\"all\":true}"} : QStringList());
    if (QorModal* sheet = topLayer()) {
      sheet->close();
      settle();
    }
    // The test window is made active again, or the cases after this one would be refused for the
    // wrong reason.
    if (other) {
      other.reset();
      QApplication::setActiveWindow(window.get());
    }
    cards.clear();
    delete probe;
    probe = nullptr;
    controller.reset();
    settle();
  }
  RaceCallContext unpublished = openContext();
  // An unpublished line-up blocks the riders, by digit and by chip, but leaves ALL open.
  unpublished.published = false;
  api.context_ = unpublished;
  load();
  pad();
  EXPECT_FALSE(digit(1));
  EXPECT_TRUE(shown("race-call-unpublished"));
  EXPECT_FALSE(enabled("race-call-target-ada"));
  EXPECT_TRUE(enabled("race-call-all"));
}

TEST_F(CallCardsTest, ChipsToggleAndTheWordsFollowTheTarget) {
  RaceCallContext noLeader = openContext();
  // Ada was the one leader among the targets. The context's list of roles still names leader, so
  // it is the targets that take "protect" away.
  noLeader.targets[0].role = RaceRole::climber;
  api.context_ = noLeader;
  load();
  pad();
  auto* chip = shown<CallTargetChip>("race-call-target-tj");
  ASSERT_TRUE(chip);
  // Qt reads a single ampersand in a button's text as a mnemonic and draws a doubled one as a
  // plain sign. label() keeps the name as it is.
  EXPECT_EQ(chip->text(), "3 Tom && Jerry") << "a name makes no mnemonic";
  EXPECT_EQ(chip->label(), "3 Tom & Jerry");
  EXPECT_TRUE(shown("race-call-target-cy")) << "reserves are targets too";
  const QStringList allWords = wordKeys();
  EXPECT_FALSE(allWords.contains("protect")) << "no leader";
  click("race-call-target-bo");
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · BO");
  EXPECT_TRUE(shown<CallTargetChip>("race-call-target-bo")->selected());
  EXPECT_NE(wordKeys(), allWords);
  click("race-call-word-go");
  settle();
  EXPECT_EQ(sent(), QStringList{"go {\"rk\":\"bo\"}"}) << "a starter is addressed by key";
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · BO") << "a sent call keeps the selection";
  click("race-call-target-bo");
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  EXPECT_EQ(wordKeys(), allWords);
  // Plain A selects ALL, so attack needs Shift, while E is free for easy.
  EXPECT_EQ(shown<CallWordKey>("race-call-word-attack")->keyHint(), "⇧A");
  EXPECT_EQ(shown<CallWordKey>("race-call-word-easy")->keyHint(), "E");
  reload(openContext());
  EXPECT_TRUE(wordKeys().contains("protect"));
}

TEST_F(CallCardsTest, TheHolderRowOffersWhatTheUserMayDo) {
  // The hand-over goes to the context's road captain, whoever holds the call, which is why the
  // button names Bo when Ada is the holder.
  RaceCallRider captain = rider("Bo", "bo", 2, RaceRole::roadCaptain);
  const struct {
    const char* what;
    std::optional<RaceCallHolder> holder;
    bool published;
    const char* line;
    bool take;
    bool handOver;
  } cases[] = {
      {"nobody holds it", std::nullopt, true, "Nobody has the call yet", true, false},
      {"someone else holds it", RaceCallHolder{"Bo", "Road captain", false}, true, "Bo (road captain) has the call",
       true, false},
      {"the user holds it", RaceCallHolder{"Ada", "DS", true}, true, "You have the call", false, true},
      {"the user holds it, line-up unpublished", RaceCallHolder{"Ada", "DS", true}, false, "You have the call", false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaceCallContext context = openContext();
    context.holder = c.holder;
    context.published = c.published;
    context.roadCaptain = captain;
    api.context_ = context;
    api.requests.clear();
    load();
    pad();
    // The holder's label is written in lower case inside the sentence, "Road captain" becoming
    // "(road captain)". When the holder is the user, name and label give way to "You".
    EXPECT_EQ(textOf("race-call-holder"), c.line);
    EXPECT_EQ(shown("race-call-take") != nullptr, c.take);
    EXPECT_EQ(shown("race-call-hand-over") != nullptr, c.handOver);
    if (c.handOver) {
      EXPECT_EQ(shown<QAbstractButton>("race-call-hand-over")->text(), "Hand over to Bo");
      EXPECT_EQ(shown<QorStateText>("race-call-holder")->color(), QorColors::success());
      // Held back from here so the disabled buttons can be seen before the result arrives, and set
      // to true again for the cases that follow.
      api.immediate = false;
      click("race-call-hand-over");
      settle();
      EXPECT_EQ(sent(), QStringList{"handover {\"rk\":\"bo\"}"});
      EXPECT_FALSE(enabled("race-call-hand-over")) << "while the hand-over is on its way";
      EXPECT_FALSE(enabled("race-call-word-attack"));
      api.requests[0].result.complete(RaceCallResult::failure());
      settle();
      EXPECT_EQ(snackText(), "The call did not go out. Check your connection and try again.");
      api.immediate = true;
    }
    if (c.take) {
      click("race-call-take");
      // Taking the call is a handover without a target; there is no separate request for it.
      EXPECT_EQ(sent(), QStringList{"handover {}"});
    }
    cards.clear();
    delete probe;
    probe = nullptr;
    controller.reset();
  }
}

// The deck's selection and the pad's follow each other, except where the
// pad may not take it.
TEST_F(CallCardsTest, TheDeckSelectionIsSharedWhereThePadMayTakeIt) {
  // Already holds Bo before the pad exists, so the first check is about picking up a selection
  // made earlier, not about following a change.
  ValueNotifier<std::optional<QString>> deck(QStringLiteral("bo"));
  load();
  CallPadCard* card = pad(&deck);
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · BO") << "taken after the first frame";
  deck.setValue(QStringLiteral("nobody"));
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · BO") << "a key the context does not hold";
  deck.setValue(std::nullopt);
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  click("race-call-role-climber");
  deck.setValue(std::nullopt);
  deck.setValue(std::nullopt);
  settle();
  EXPECT_EQ(deck.value(), std::nullopt) << "a role selection writes no rider";
  // A rider chosen on the pad is written back to the deck, unlike the role chosen above.
  digit(1);
  EXPECT_EQ(deck.value(), "ada");
  deck.setValue(std::nullopt);
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  click("race-call-all");
  deck.setValue(std::nullopt);
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  EXPECT_TRUE(shown<CallTargetChip>("race-call-all")->selected()) << "an explicit ALL stays";

  // A selected rider who leaves the context is dropped at the next redraw.
  digit(2);
  RaceCallContext without = openContext();
  // Removes Bo, whom digit 2 has just selected. The pad falls back to ALL, yet does not write that
  // to the deck, so the two differ until the deck's value changes.
  without.targets.removeAt(1);
  reload(without);
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL");
  EXPECT_EQ(deck.value(), "bo") << "the deck keeps its key until it changes";
  EXPECT_FALSE(card->selection());

  RaceCallContext unpublished = openContext();
  unpublished.published = false;
  reload(unpublished);
  // Ada is among the targets here, so the unpublished line-up is the one reason left for the pad
  // to ignore her key.
  deck.setValue(QStringLiteral("ada"));
  settle();
  EXPECT_EQ(textOf("race-call-grid-title"), "CALL · ALL") << "not before the line-up is published";
}

TEST_F(CallCardsTest, TheRadioMarksAndTheDiscordLine) {
  RadioPresenceState radio;
  radio.source = RadioPresenceSource::live;
  // The radio knows members by name, and "ADA" and "BO" differ in case from the targets' names but
  // still find their chips. Tom & Jerry is not on the radio and so gets no mark.
  radio.members = {{.name = "ADA", .speaking = true}, {.name = "BO", .muted = true}, {.name = "Cy"}};
  load();
  pad(nullptr, radio);
  const auto mark = [this](const char* rk) {
    QWidget* w = shown(QStringLiteral("race-call-radio-") + rk);
    return w ? w->accessibleName() : QString();
  };
  EXPECT_EQ(mark("ada"), "talking");
  EXPECT_EQ(mark("bo"), "on radio, muted");
  EXPECT_EQ(mark("cy"), "on radio");
  EXPECT_EQ(mark("tj"), QString());
  EXPECT_EQ(textOf("race-call-discord"), "Calls post in Team Radio on Discord and here");
  EXPECT_EQ(textOf("race-call-keys"), "Keys: 1–8 rider · A all · letters send · Esc clears");

  // A team that is not on Discord gets the app-only line even if the note says "posted". With
  // Discord, a practice call reads the same as no note at all, and a rate limit the same as a
  // failure.
  const struct {
    std::optional<QString> note;
    bool discord;
    const char* line;
  } lines[] = {
      {"posted", false, "Calls reach the app only — your team is not on the Qorvane Dizuro Discord"},
      {"not_linked", true, "Calls reach the app only — your team is not on the Qorvane Dizuro Discord"},
      {"posted", true, "Discord: posted in Team Radio ✓"},
      {"fallback_general", true, "Discord: posted in #general (Team Radio chat refused)"},
      {"rate_limited", true, "Discord did not take the last call — the app feed has it"},
      {"failed", true, "Discord did not take the last call — the app feed has it"},
      {"not_configured", true, "Calls reach the app only right now"},
      {"practice", true, "Calls post in Team Radio on Discord and here"},
      {std::nullopt, true, "Calls post in Team Radio on Discord and here"},
  };
  for (const auto& l : lines) EXPECT_EQ(raceCallDiscordLine(l.note, l.discord), QString::fromUtf8(l.line));
}

}  // namespace
}  // namespace qor::test
