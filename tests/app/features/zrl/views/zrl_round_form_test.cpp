// The ZRL round form in its sheet, driven through its controls against the
// local backend's demo league (Harbour Flyers, signed in as its manager).
#include "app/core/theme/qor_palette.h"
#include "app/core/zrl/zrl_api.h"
#include "app/features/zrl/views/zrl_round_form.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/app/features/zrl/zrl_sheet_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The round with answers asked, an answer deadline and a WTRL deadline.
const QString kAsked = QStringLiteral("70000000-0000-4000-8000-000000000005");
// The full path, as the backend's fault calls take it; rpcRequests() takes the bare function name
// instead.
const QString kSaveRound = QStringLiteral("/rest/v1/rpc/fn_save_zrl_round");

// Each test opens the sheet with open(), works its controls and reads the outcome with
// closedWith(). The sheet's result has three meanings: no value when it closed without a save, an
// empty text when the round was deleted, and otherwise the id of the saved round.
class ZrlRoundFormTest : public ZrlSheetTest<std::optional<QString>> {
 protected:

  // Reads the board through the app's own API, so what the form did is checked against what the
  // backend now holds. It sends requests of its own, which matters to tests that look at the
  // recorded ones.
  ZrlBoard board() { return run(ZrlApi::instance().board(std::nullopt, 10), &clock); }
  // Gives no value when the round isn't on the board, which is how the delete test sees that it is
  // gone.
  std::optional<ZrlRound> roundOf(const ZrlBoard& b, const QString& eventId) {
    for (const ZrlRound& r : b.rounds)
      if (r.eventId == eventId) return r;
    return std::nullopt;
  }
  // Without an existing round the form starts a new one. The ASSERT leaves just this helper, not
  // the calling test, so a form that never shows is reported here and the test's next steps still
  // run.
  void open(std::optional<ZrlBoard> b, std::optional<ZrlRound> existing = std::nullopt) {
    sheet.emplace(showZrlRoundFormSheet(window.get(), std::move(b), std::move(existing)));
    ASSERT_TRUE(waitFor([&] { return form() != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  ZrlRoundFormView* form() const { return shown<ZrlRoundFormView>(QStringLiteral("zrl-round-form")); }
  // A missing field and an empty one both give an empty text, so compare against a non-empty text
  // when the field has to be there.
  QString field(const QString& key) const {
    auto* edit = shown<QLineEdit>(key);
    return edit ? edit->text() : QString();
  }
  // What the sheet closed with (it must have closed).
  std::optional<QString> closedWith() {
    EXPECT_TRUE(waitFor([&] { return dialogClosed(); }));
    // Moves the pending result out, so this works once for each open(). The reset leaves the
    // fixture ready for another sheet, as the palette test needs.
    std::optional<QString> out = run(std::move(*sheet));
    sheet.reset();
    return out;
  }
  // Tries each way a user can leave the sheet. The top layer is looked up anew each time, because
  // an earlier attempt may already have closed it.
  void tryToDismiss() {
    for (auto by : {QorModal::DismissBy::escape, QorModal::DismissBy::barrier, QorModal::DismissBy::back})
      if (QorModal* layer = topLayer()) layer->dismiss(by);
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // The arguments of the latest save, or an empty object when none was sent.
  QJsonObject lastSaveArgs() const {
    const QList<FakeRequest> sent = rpcRequests(QStringLiteral("fn_save_zrl_round"));
    return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
  }
  // Fills the text fields a new round needs and leaves the start, the steppers and the deadlines
  // at the form's own defaults.
  void fillNewRound(const QString& season) {
    type("zrl-form-season", season);
    type("zrl-form-round", QStringLiteral("4"));
    type("zrl-form-race", QStringLiteral("1"));
    type("zrl-form-route", QStringLiteral("Tempus Fugit"));
  }

};

TEST_F(ZrlRoundFormTest, ANewRoundFollowsTheBoardsLastRoundAndIsCreated) {
  const ZrlBoard b = board();
  ASSERT_FALSE(b.rounds.isEmpty());
  const ZrlRound last = b.rounds.last();
  open(b);
  EXPECT_EQ(textOf("zrl-form-heading"), QStringLiteral("New ZRL round"));
  EXPECT_EQ(textOf("zrl-form-team"), QStringLiteral("For Harbour Flyers"));
  EXPECT_EQ(field("zrl-form-season"), last.season);
  EXPECT_EQ(field("zrl-form-round"), QString::number(last.round + 1));
  // Seven days are added in local time, so the race keeps its clock time when summer time starts
  // or ends in that week; adding 168 hours would shift it by an hour.
  EXPECT_EQ(form()->state().startsAt, last.startsAt.toLocalTime().addDays(7));
  EXPECT_EQ(shown<QAbstractButton>("zrl-form-save")->text(), QStringLiteral("Create round"));
  EXPECT_EQ(shown("zrl-form-delete"), nullptr) << "a new round has nothing to delete";
  EXPECT_EQ(shown("zrl-form-division"), nullptr) << "nor an old division text";

  fillNewRound(QStringLiteral("ZRL Season 19"));
  click("zrl-form-save");
  const std::optional<QString> made = closedWith();
  // An empty text would mean a deleted round, so having a value isn't enough: it must also hold an
  // id.
  ASSERT_TRUE(made && !made->isEmpty());
  const std::optional<ZrlRound> stored = roundOf(board(), *made);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->season, QStringLiteral("ZRL Season 19"));
  EXPECT_EQ(stored->round, 4);
  EXPECT_EQ(stored->route, QStringLiteral("Tempus Fugit"));
  const QJsonObject args = lastSaveArgs();
  // The key must be sent with a JSON null. A key left out reads as undefined in Qt, for which
  // isNull() is false, so this also fails when the form drops the argument.
  EXPECT_TRUE(args.value(u"p_event").isNull());
  for (const char* key : {"p_title", "p_ends_at", "p_location", "p_description"})
    EXPECT_TRUE(args.value(QLatin1String(key)).isNull()) << key << ": a new round has no event fields yet";
}

TEST_F(ZrlRoundFormTest, EditingSendsTheRoundsOwnEventFieldsAndKeepsItsTitle) {
  // Taken before the form opens, as the measure for what the edit must leave alone.
  const std::optional<ZrlRound> before = roundOf(board(), kAsked);
  ASSERT_TRUE(before);
  open(board(), before);
  EXPECT_EQ(textOf("zrl-form-heading"), QStringLiteral("Edit ZRL round"));
  EXPECT_EQ(field("zrl-form-route"), QStringLiteral("Tempus Fugit"));
  EXPECT_EQ(shown<QAbstractButton>("zrl-form-save")->text(), QStringLiteral("Save changes"));
  EXPECT_NE(shown("zrl-form-delete"), nullptr);

  // Nothing but the route is changed, so a difference in the title or the answer deadline
  // afterwards comes from the form itself.
  type("zrl-form-route", QStringLiteral("Road to Sky"));
  click("zrl-form-save");
  EXPECT_EQ(closedWith(), std::optional<QString>(kAsked));
  const QJsonObject args = lastSaveArgs();
  EXPECT_EQ(args.value(u"p_event").toString(), kAsked);
  EXPECT_EQ(args.value(u"p_title").toString(), before->title);
  const std::optional<ZrlRound> after = roundOf(board(), kAsked);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->route, QStringLiteral("Road to Sky"));
  EXPECT_EQ(after->title, before->title) << "the event's own title is kept, not replaced by a default";
  EXPECT_EQ(after->answerBy, before->answerBy);
}

TEST_F(ZrlRoundFormTest, RefusedInputShowsTheFirstProblemAndSendsNothing) {
  open(board());
  fillNewRound(QStringLiteral("ZRL Season 19"));
  struct Case {
    QString season, round, race;
    int answerHoursBeforeStart;  // <= 0: the deadline is at or after the start
    QString error;
  };
  const Case cases[] = {
      {QStringLiteral("  "), QStringLiteral("4"), QString(), 48, QStringLiteral("Name the ZRL season")},
      {QStringLiteral("ZRL 19"), QStringLiteral("four"), QString(), 48,
       QStringLiteral("The round is a number from 1 to 20")},
      {QStringLiteral("ZRL 19"), QStringLiteral("21"), QString(), 48, QStringLiteral("The round is a number from 1 to 20")},
      {QStringLiteral("ZRL 19"), QStringLiteral("4"), QStringLiteral("x"), 48, QStringLiteral("The race number is a number")},
      // Answers due "0 days before" would be due as the race starts.
      {QStringLiteral("ZRL 19"), QStringLiteral("4"), QString(), 0,
       QStringLiteral("Answers must be due before the race starts")},
      {QStringLiteral("ZRL 19"), QStringLiteral("4"), QString(), -2,
       QStringLiteral("Answers must be due before the race starts")},
  };
  // One form goes through all the cases. Each sets the three texts and the deadline again, so no
  // case inherits a bad value from the one before.
  for (const Case& c : cases) {
    type("zrl-form-season", c.season);
    type("zrl-form-round", c.round);
    type("zrl-form-race", c.race);
    // A reference to the form's live state: the deadline is set directly instead of through the
    // date controls.
    ZrlRoundFormState& s = form()->state();
    // 48 puts the deadline two days before the start, 0 exactly on it, and -2 gives plus 7200
    // seconds, two hours after it.
    s.answerBy = s.startsAt.addSecs(-3600 * c.answerHoursBeforeStart);
    click("zrl-form-save");
    settle();
    EXPECT_EQ(textOf("zrl-form-error"), c.error) << c.round.toStdString() << " " << c.answerHoursBeforeStart;
    EXPECT_TRUE(enabled("zrl-form-save"));
    EXPECT_EQ(field("zrl-form-season"), c.season) << "what was typed stays";
  }
  // Checked once after the loop: not one of the refused saves reached the server.
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_save_zrl_round")).isEmpty());
  EXPECT_FALSE(dialogClosed());
}

TEST_F(ZrlRoundFormTest, TheFormIsHeldWhileItSavesAndSendsOnce) {
  open(board());
  fillNewRound(QStringLiteral("ZRL Season 19"));
  // The stall is set without a count, so it is cleared below before the held reply is released.
  backend.stallReplies(kSaveRound);
  click("zrl-form-save");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  // One control of each kind: the save button, a date, a stepper and a format choice.
  for (const char* key : {"zrl-form-save", "zrl-form-start", "zrl-starters-plus", "zrl-format-points"})
    EXPECT_FALSE(enabled(QString::fromLatin1(key))) << key;
  // The text fields are held by being read-only, not disabled, so they need a check of their own.
  EXPECT_TRUE(shown<QLineEdit>("zrl-form-season")->isReadOnly());
  shown<QAbstractButton>("zrl-form-save")->click();  // a disabled button sends nothing
  tryToDismiss();
  EXPECT_FALSE(dialogClosed()) << "held while the save runs";
  backend.clearFaults();
  backend.releaseStalled();
  const std::optional<QString> made = closedWith();
  ASSERT_TRUE(made && !made->isEmpty());
  // Counts over the whole test, so a request from the second click on the button would show here.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_save_zrl_round")).size(), 1);
}

// When a create's answer is lost, the form can't know whether the round exists. It remembers that,
// and the next save reads the board first: if the round is there, the sheet closes with its id
// instead of making a second one.
TEST_F(ZrlRoundFormTest, ALostCreateAnswerIsLookedUpBeforeAnotherCreate) {
  const qsizetype roundsBefore = board().rounds.size();
  open(board());
  fillNewRound(QStringLiteral("ZRL Season 19"));
  // The server makes the round, but its answer never arrives whole.
  backend.dropAfterHeaders(kSaveRound, 1);
  click("zrl-form-save");
  // The save button coming back marks the end of the failed attempt.
  ASSERT_TRUE(waitFor([&] { return enabled("zrl-form-save"); }));
  settle();
  EXPECT_FALSE(textOf("zrl-form-error").isEmpty());
  EXPECT_FALSE(dialogClosed());
  EXPECT_TRUE(form()->state().recheckPending());
  EXPECT_EQ(board().rounds.size(), roundsBefore + 1) << "the lost create went through";

  // Forgets the first create and the board reads made by this test itself, so the checks below see
  // just what the second save sent.
  backend.clearRequests();
  click("zrl-form-save");
  const std::optional<QString> made = closedWith();
  ASSERT_TRUE(made && !made->isEmpty());
  EXPECT_FALSE(rpcRequests(QStringLiteral("fn_zrl_board")).isEmpty()) << "the board was read again";
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_save_zrl_round")).isEmpty()) << "no second create";
  const ZrlBoard after = board();
  // Still one more than at the start: the round was found, not made twice.
  EXPECT_EQ(after.rounds.size(), roundsBefore + 1);
  EXPECT_TRUE(roundOf(after, *made));
}

// The counterpart of the lost answer: a 403 is a clear reply that nothing was made, so no lookup
// is due and the next save sends the create again. The fault is good for one request, so that
// second create succeeds.
TEST_F(ZrlRoundFormTest, ARefusedCreateIsNotLookedUpAndMayBeSentAgain) {
  open(board());
  fillNewRound(QStringLiteral("ZRL Season 19"));
  backend.failWith(kSaveRound, 403,
                   R"({"code":"42501","message":"only the team's staff add rounds","details":null,"hint":null})", 1);
  click("zrl-form-save");
  ASSERT_TRUE(waitFor([&] { return enabled("zrl-form-save"); }));
  settle();
  EXPECT_FALSE(textOf("zrl-form-error").isEmpty());
  EXPECT_FALSE(form()->state().recheckPending()) << "a refusal made nothing";
  click("zrl-form-save");
  const std::optional<QString> made = closedWith();
  ASSERT_TRUE(made && !made->isEmpty());
  // The refused create and the one that worked.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_save_zrl_round")).size(), 2);
}

TEST_F(ZrlRoundFormTest, SteppersFormatsAndTheWtrlDeadlineFollowTheirChoices) {
  const std::optional<ZrlRound> asked = roundOf(board(), kAsked);
  // The round must have a WTRL deadline, or there would be nothing to clear further down.
  ASSERT_TRUE(asked && asked->wtrlDeadline);
  open(board(), asked);
  struct Stepper {
    const char* prefix;
    int lowest, highest;
  };
  // Goes down until minus is disabled, then up until plus is, so the limits are found through the
  // buttons themselves. Both steppers are left at their highest value, which the save at the end
  // relies on.
  for (const Stepper s : {Stepper{"zrl-starters", 1, 8}, Stepper{"zrl-reserves", 0, 6}}) {
    const QString p = QString::fromLatin1(s.prefix);
    while (enabled(p + "-minus")) click(p + "-minus");
    EXPECT_EQ(textOf(p + "-value"), QString::number(s.lowest)) << s.prefix;
    EXPECT_TRUE(enabled(p + "-plus"));
    while (enabled(p + "-plus")) click(p + "-plus");
    EXPECT_EQ(textOf(p + "-value"), QString::number(s.highest)) << s.prefix;
    EXPECT_FALSE(enabled(p + "-plus"));
  }
  // A format without a help text must hide the help line, not leave the previous format's text
  // standing.
  const std::pair<const char*, const char*> formats[] = {
      {"points", "Points at the intermediate segments and the finish."},
      {"ttt", "The team's time is taken on the 4th rider."},
      {"other", nullptr},
  };
  for (const auto& [key, help] : formats) {
    click(QStringLiteral("zrl-format-") + QLatin1String(key));
    settle();
    if (help)
      EXPECT_EQ(textOf("zrl-format-help"), QString::fromUtf8(help)) << key;
    else
      EXPECT_EQ(shown("zrl-format-help"), nullptr) << key;
  }
  click("zrl-format-other");  // the chosen one again clears it
  settle();
  EXPECT_EQ(form()->state().format, std::nullopt);

  EXPECT_TRUE(shown<QAbstractButton>("zrl-form-wtrl-deadline")->text().startsWith(u"Register on WTRL by "));
  // Clearing turns the button's text back into the optional prompt and takes the clear button away
  // with the date.
  click("zrl-form-wtrl-deadline-clear");
  settle();
  EXPECT_EQ(shown<QAbstractButton>("zrl-form-wtrl-deadline")->text(), QStringLiteral("WTRL registration by (optional)"));
  EXPECT_EQ(shown("zrl-form-wtrl-deadline-clear"), nullptr);
  EXPECT_TRUE(textOf("zrl-form-league-time").startsWith(u"Race ")) << "Copenhagen's offset is known";

  click("zrl-form-save");
  EXPECT_EQ(closedWith(), std::optional<QString>(kAsked));
  const std::optional<ZrlRound> after = roundOf(board(), kAsked);
  ASSERT_TRUE(after);
  // 8 and 6 are where the stepper loops stopped, so this shows that the chosen values were sent
  // and stored.
  EXPECT_EQ(after->startersWanted, 8);
  EXPECT_EQ(after->reservesMax, 6);
  EXPECT_EQ(after->wtrlDeadline, std::nullopt);
}

// Goes through the question twice: keeping must leave both the round and the form in place,
// confirming must remove the round and close the sheet.
TEST_F(ZrlRoundFormTest, DeletingAsksFirstAndClosesWithAnEmptyText) {
  const std::optional<ZrlRound> asked = roundOf(board(), kAsked);
  ASSERT_TRUE(asked);
  open(board(), asked);
  click("zrl-form-delete");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-form-delete-confirm") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click("zrl-form-delete-keep");
  // The question has to be gone before delete is clicked again, or the next wait would find the
  // old one.
  ASSERT_TRUE(waitFor([&] { return shown("zrl-form-delete-confirm") == nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(roundOf(board(), kAsked)) << "kept";
  ASSERT_NE(form(), nullptr);

  click("zrl-form-delete");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-form-delete-confirm") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click("zrl-form-delete-confirm");
  // A value that holds an empty text, which differs from no value at all: the caller can tell a
  // deletion from a sheet that was just closed.
  EXPECT_EQ(closedWith(), std::optional<QString>(QString()));
  EXPECT_FALSE(roundOf(board(), kAsked)) << "gone";
}

TEST_F(ZrlRoundFormTest, TheFormFitsItsSheetAtEveryWidthInBothPalettes) {
  const ZrlBoard b = board();
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    // The palette is set before the sheet opens, so the form is built in its colours.
    QorColors::activate(*palette);
    open(b, roundOf(b, kAsked));
    // The same open sheet is resized from width to width, so it also has to lay itself out again,
    // not just fit when first shown.
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      settle();
      const QString name = QStringLiteral("zrl_round_form_%1_%2").arg(width).arg(QorColors::isDark() ? "dark" : "light");
      expectLayerFits(name);
      // The lower half: the steppers, the dates and the save button.
      auto* scroll = shown<QScrollArea>(QStringLiteral("zrl-round-form-scroll"));
      ASSERT_NE(scroll, nullptr);
      // The end of the scroll range depends on the layout, so it is read after the resize has
      // settled.
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      settle();
      grabAsShown(name + QStringLiteral("_end"));
      // Back to the top, so the next width is checked from the same position.
      scroll->verticalScrollBar()->setValue(0);
    }
    // Closing the layer gives no result. It has to happen before the next palette, as open() puts
    // a new sheet in the same place.
    topLayer()->close();
    EXPECT_EQ(closedWith(), std::nullopt) << "closed without a save";
  }
}

}  // namespace
}  // namespace qor::test
