/*
 * Works the recipient picker as a user would, by tapping painted rows, typing in the search field
 * and pressing its buttons inside a host window. Showing the picker returns a task that completes
 * when the layer closes, so a test opens it, acts, closes it by a choice, Done or the close
 * button, and then awaits the answer. Pauses run on the test clock, which the helpers move forward
 * by hand. The directory behind the picker is the real one reading the demo league, so blocks,
 * teams and recent people depend on who is signed in.
 */
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/mail_compose/mail_compose_api.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTest>

namespace qor::test {
namespace {

// The id of the team that open() passes as the sender's own; it decides who is listed under "My
// team" and who counts as a teammate.
const QString kHbf = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");
const QString kGreta = QStringLiteral("50000000-0000-4000-8000-000000000006");  // Ridge Runners
const QString kWren = QStringLiteral("50000000-0000-4000-8000-000000000033");   // blocked by Tomas

QStringList idsOf(const QList<Recipient>& list) {
  QStringList out;
  for (const Recipient& r : list) out << r.id;
  return out;
}

// The picker over the demo league, opened from a plain host window as the
// compose screen opens it.
class RecipientPickerTest : public ViewWindowTest {
 protected:
  using Answer = QCoro::Task<std::optional<QList<Recipient>>>;

  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    directory.clear();
    openWindow({900, 800});
  }
  // The window goes first, because a picker still open in it holds a pointer to the directory.
  void TearDown() override {
    closeWindow();
    directory.clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Opens the picker and waits until the riders are listed.
  Answer open(int maxPicks, std::optional<QString> self, bool teammatesOnly = false, QList<Recipient> initial = {}) {
    // The task starts running at the call, so the picker appears although nothing has awaited the
    // answer yet.
    Answer answer = showRecipientPicker(window.get(), &directory, maxPicks, self, kHbf, std::move(initial),
                                        teammatesOnly, QStringLiteral("Choose who gets it"));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(waitFor([this] { return picker() && !picker()->visible().isEmpty(); }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return answer;
  }
  // Looked up afresh on each call, since every opening creates a new view. Null while no picker is
  // open.
  RecipientPickerView* picker() const { return window->findChild<RecipientPickerView*>(); }
  // The answer once the closing layer has gone.
  std::optional<QList<Recipient>> answerOf(Answer answer) {
    clock.advance(std::chrono::milliseconds(400));
    settle();
    // A QCoro task can be moved but not copied, hence the moves here and in the callers.
    return await(std::move(answer));
  }
  // The layer lies within the window (its filter strip scrolls); the window is grabbed into `png`.
  void expectFits(const QString& png) {
    QorModal* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(window->rect().contains(layer->panel()->geometry())) << png.toStdString();
    // The picker stops growing at 560, even in a window 1400 wide.
    EXPECT_LE(picker()->width(), 560);
    grabAsShown(png);
  }
  void tap(const QString& riderId) {
    ui::PaintedList* list = picker()->list();
    // Negative when the rider is not listed. The assertion then leaves tap() only, and the calling
    // test goes on.
    const int row = picker()->rowOf(riderId);
    ASSERT_GE(row, 0) << riderId.toStdString();
    // The rows are painted and are not widgets of their own, so the click goes to the viewport at
    // the row's centre. The row has to be scrolled into view first, and its rectangle read after
    // that.
    list->scrollToIndex(row);
    settle();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    settle();
  }
  void search(const char* text) {
    type(QStringLiteral("recipient-search"), QString::fromLatin1(text));
    // Lets the whole pause after typing pass, so that a lookup, if the text calls for one, has
    // been started when this returns.
    clock.advance(RecipientPickerView::kSearchPause);
    settle();
  }
  qsizetype zwiftLookups() const {
    qsizetype n = 0;
    // The directory's full list comes from the same table, so the zwift_id filter is what marks a
    // request as a lookup.
    for (const FakeRequest& r : tableRequests("riders")) n += r.hasQueryItem(u"zwift_id") ? 1 : 0;
    return n;
  }
  void giveZwiftId(const QString& riderId, int zwiftId) {
    QJsonArray riders = backend.table("riders");
    for (auto it = riders.begin(); it != riders.end(); ++it) {
      QJsonObject row = it->toObject();
      if (row.value("id").toString() != riderId) continue;
      row.insert("zwift_id", zwiftId);
      *it = row;
    }
    backend.setTable("riders", riders);
  }
  QStringList headers() const {
    QStringList out;
    // Section headers are rows of the model like the riders. That is why rowOf() runs ahead of the
    // indexes into visible().
    const ui::ListModel* model = picker()->findChild<ui::ListModel*>();
    for (int i = 0; i < model->count(); ++i)
      if (model->row(i)->isSectionHeader()) out << model->row(i)->accessibleText();
    return out;
  }

  SupabaseRecipientDirectory directory;
};

TEST_F(RecipientPickerTest, ASingleChoiceListsTheTeamFirstWithoutTheSenderAndAnswersOnATap) {
  signInAs("manager@demo.qorvane.test");
  // Greta rides for another team, so being remembered puts her under "Recent" and not under "My
  // team". It must happen before the picker opens and reads the list.
  await(directory.remember({Recipient{.id = kGreta, .name = QStringLiteral("Greta Larsen")}}));
  Answer answer = open(1, kMara);
  // A Recipient holding just an id will do here, because equality goes by the id; the check for
  // Wren below finds her full entry the same way.
  EXPECT_FALSE(picker()->visible().contains(Recipient{.id = kMara}));
  EXPECT_EQ(headers(), (QStringList{"My team", "Recent", "Everyone"}));
  EXPECT_EQ(picker()->visible().first().teamId, kHbf);
  // With five teammates, say, the rows would be a header at 0, the team at 1 to 5, a header at 6
  // and Greta at 7, while her index in visible() is 5.
  EXPECT_EQ(picker()->visible().at(picker()->rowOf(kGreta) - 2).id, kGreta);  // the headers of two sections before
  EXPECT_FALSE(shown("recipient-done"));
  EXPECT_FALSE(shown("recipient-picked"));
  EXPECT_TRUE(picker()->visible().contains(Recipient{.id = kWren}));  // Mara has blocked nobody
  tap(kTomas);
  const auto chosen = answerOf(std::move(answer));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(idsOf(*chosen), QStringList{kTomas});
}

TEST_F(RecipientPickerTest, AMultipleChoiceStopsAtItsMaximumAndAnswersOnDoneOnly) {
  signInAs("manager@demo.qorvane.test");
  // The true asks for teammates only, which the loop below confirms for each listed rider.
  Answer answer = open(2, kMara, true);
  for (const Recipient& r : picker()->visible()) EXPECT_EQ(r.teamId, kHbf) << r.name.toStdString();
  EXPECT_FALSE(enabled("recipient-done"));
  EXPECT_EQ(textOf("recipient-count"), "0 of up to 2");
  tap(kTomas);
  tap(kBen);
  tap(kCleo);  // a third does nothing
  EXPECT_EQ(idsOf(picker()->picks()), (QStringList{kTomas, kBen}));
  EXPECT_EQ(textOf("recipient-count"), "2 of up to 2");
  tap(kTomas);  // a picked one is taken out
  EXPECT_EQ(idsOf(picker()->picks()), QStringList{kBen});
  // A picked rider's chip carries the rider id in the name of its remove button, so the right chip
  // can be pressed. It has the same effect as tapping the row a second time.
  ASSERT_TRUE(shown<TapTarget>(QStringLiteral("recipient-chip-remove-") + kBen));
  shown<TapTarget>(QStringLiteral("recipient-chip-remove-") + kBen)->press();
  settle();
  EXPECT_TRUE(picker()->picks().isEmpty());
  EXPECT_FALSE(enabled("recipient-done"));
  // Done was disabled again once the last pick was gone; a new pick has to bring it back for the
  // click to work.
  tap(kDario);
  click("recipient-done");
  const auto chosen = answerOf(std::move(answer));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(idsOf(*chosen), QStringList{kDario});

  // Closing answers nothing.
  Answer closed = open(2, kMara, false, {Recipient{.id = kBen, .name = QStringLiteral("Ben Ivanova")}});
  EXPECT_EQ(idsOf(picker()->picks()), QStringList{kBen});
  shown<TapTarget>(QStringLiteral("recipient-close"))->press();
  // Ben was picked from the start, yet closing gives an unset answer and not a list. The caller
  // can thus tell giving up from choosing.
  EXPECT_FALSE(answerOf(std::move(closed)));
}

TEST_F(RecipientPickerTest, AZwiftIdIsLookedUpAfterAPauseAndItsHitHonoursTheSenderTheTeamAndBlocks) {
  // Both numbers exist in the backend, so when Wren is not found below it is the block that hides
  // her and not a missing number.
  giveZwiftId(kGreta, 7001234);
  giveZwiftId(kWren, 7005555);
  signInAs("rider@demo.qorvane.test");
  Answer answer = open(3, kTomas);
  const qsizetype before = zwiftLookups();
  search("123");
  EXPECT_EQ(zwiftLookups(), before);  // too short to be a Zwift ID
  type(QStringLiteral("recipient-search"), QStringLiteral("700123"));
  clock.advance(std::chrono::milliseconds(200));
  type(QStringLiteral("recipient-search"), QStringLiteral("7001234"));
  clock.advance(std::chrono::milliseconds(200));
  settle();
  EXPECT_EQ(zwiftLookups(), before);  // typing on restarts the wait
  // The second text has now stood for 250 ms and the lookup starts. The 400 ms before did not
  // count as one wait, because typing at 200 ms began it again.
  clock.advance(std::chrono::milliseconds(50));
  ASSERT_TRUE(waitFor([&] { return !picker()->visible().isEmpty(); }));
  // One lookup in all: the unfinished 700123 was never asked for.
  EXPECT_EQ(zwiftLookups(), before + 1);
  EXPECT_EQ(idsOf(picker()->visible()), QStringList{kGreta});

  // A role filter does not hide the hit.
  click("recipient-role-admin");
  settle();
  EXPECT_EQ(idsOf(picker()->visible()), QStringList{kGreta});
  // A second click takes the filter off again, so it plays no part in the checks that follow.
  click("recipient-role-admin");

  // The sender's own number and a blocked rider's give no hit.
  for (const char* number : {"4012345", "7005555"}) {
    giveZwiftId(kTomas, 4012345);
    search(number);
    waitFor([&] { return zwiftLookups() > before + 1; });
    settle();
    EXPECT_FALSE(picker()->visible().contains(Recipient{.id = kTomas})) << number;
    EXPECT_FALSE(picker()->visible().contains(Recipient{.id = kWren})) << number;
  }
  EXPECT_FALSE(picker()->visible().contains(Recipient{.id = kWren}));
  shown<TapTarget>(QStringLiteral("recipient-close"))->press();
  answerOf(std::move(answer));

  // With teammates only, a rider of another team is no hit either.
  Answer mates = open(3, kTomas, true);
  search("7001234");
  settle();
  EXPECT_FALSE(picker()->visible().contains(Recipient{.id = kGreta}));
  // The text for an empty list differs with teammates only: it speaks of the team and does not
  // suggest trying a Zwift ID, which could not help here.
  EXPECT_EQ(textOf("recipient-empty"), "No rider of your team matches.");
  shown<TapTarget>(QStringLiteral("recipient-close"))->press();
  answerOf(std::move(mates));
}

TEST_F(RecipientPickerTest, FiltersNarrowByRoleAndCompetitionAndAFailedLoadSaysSo) {
  signInAs("manager@demo.qorvane.test");
  Answer answer = open(1, kMara);
  const qsizetype everyone = picker()->visible().size();
  click("recipient-role-ds");
  // One role filter is active at a time, so choosing coach releases ds. Were they added together,
  // the list would hold both roles and the loop would fail.
  click("recipient-role-coach");
  settle();
  ASSERT_FALSE(picker()->visible().isEmpty());
  for (const Recipient& r : picker()->visible()) EXPECT_EQ(r.role, RecipientRole::coach);
  EXPECT_FALSE(shown<QAbstractButton>("recipient-role-ds")->isChecked());
  // Clicking the active filter clears it, and the list must return to its full size.
  click("recipient-role-coach");
  settle();
  EXPECT_EQ(picker()->visible().size(), everyone);
  click("recipient-comp-zrl");
  settle();
  EXPECT_EQ(textOf("recipient-empty"), "Nobody matches. Try a name, a team or a Zwift ID.");
  shown<TapTarget>(QStringLiteral("recipient-close"))->press();
  answerOf(std::move(answer));

  // Without this the picker would show the list still held from the first opening and never reach
  // the failing route.
  directory.clear();
  backend.onRoute("GET", QStringLiteral("/rest/v1/riders"), [](const FakeRequest&) -> std::optional<FakeReply> {
    return FakeReply::restError(400, QStringLiteral("42703"), QStringLiteral("refused"));
  });
  // Calls the function directly because open() waits for riders to be listed, which cannot happen
  // when the load fails.
  Answer failed = showRecipientPicker(window.get(), &directory, 1, kMara, kHbf, {}, false, QStringLiteral("Choose"));
  ASSERT_TRUE(waitFor(
      [&] { return textOf("recipient-empty") == "Could not load the riders. Check your connection and try again."; }));
  shown<TapTarget>(QStringLiteral("recipient-close"))->press();
  answerOf(std::move(failed));
}

TEST_F(RecipientPickerTest, ANameIsShownAsTheCharactersItIs) {
  // Holds both an ampersand and tags. Qt would read the first as a shortcut mark on a button and
  // the second as rich text, so neither may be interpreted on the way to the screen.
  Recipient odd{.id = QStringLiteral("r-odd"), .name = QStringLiteral("Tom & <b>Jerry</b>")};
  odd.teamName = QStringLiteral("A&B");
  odd.role = RecipientRole::ds;
  RecipientChip chip(
      odd, [] {}, true);
  auto* remove = chip.findChild<TapTarget*>(QStringLiteral("recipient-chip-remove-r-odd"));
  ASSERT_TRUE(remove);
  // Qt draws a tooltip that looks like markup as rich text, so the comparison is made on what the
  // reader sees and not on the raw property.
  EXPECT_EQ(toolTipShownText(remove->toolTip()), "Remove Tom & <b>Jerry</b>");
  EXPECT_EQ(chip.findChild<QorStateText*>("recipient-chip-name")->text(), "Tom & <b>Jerry</b>");
  EXPECT_EQ(chip.findChild<QorStateText*>("recipient-chip-line")->text(), "DS · A&B");
}

TEST_F(RecipientPickerTest, ThePickerFitsEachWindowInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {420, 600, 900, 1400}) {
      window->resize(width, 800);
      settle();
      // Starts with one pick, so that the strip of chips is part of what has to fit.
      Answer answer = open(30, kMara, false, {Recipient{.id = kTomas, .name = QStringLiteral("Tomas Reyes")}});
      expectFits(QStringLiteral("recipient_picker_%1_%2")
                     .arg(width)
                     .arg(mode == QorThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
      // Each picker is closed and its answer awaited before the next width, or picker() could find
      // the earlier view.
      shown<TapTarget>(QStringLiteral("recipient-close"))->press();
      answerOf(std::move(answer));
    }
  }
  // The mode outlasts this test, so it is set back for the ones after it.
  setThemeMode(QorThemeMode::system);
}

}  // namespace
}  // namespace qor::test
