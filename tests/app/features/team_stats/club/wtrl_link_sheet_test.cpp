// The WTRL link sheet over a squad of its own and the one way views open a
// squad's WTRL page.
#include "app/features/team_stats/club/wtrl_link_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Opens the sheet against the fixture's fake backend and puts a recorder in place of the browser,
// so a test can read the addresses that would be opened and make opening fail.
class WtrlLinkSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    setUrlLauncherForTesting(&launcher);
    openWindow({900, 1100});
  }
  void TearDown() override {
    // Closing the window ends a sheet that is still open, so its task can finish when it is run on
    // the next line.
    closeWindow();
    if (answer) run(std::move(*answer));
    // The launcher set in SetUp is a pointer to a member of this fixture, so it is taken back
    // before that member is destroyed.
    setUrlLauncherForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // The TeamSquads handed over is empty: the sheet shows what squad holds. A task left in answer
  // is destroyed by the emplace, so a loop must run the old one before it opens the next sheet.
  LinkWtrlSheet* openSheet(Squad squad) {
    answer.emplace(showLinkWtrlSheet(window.get(), std::move(squad), TeamSquads{}));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return shown<LinkWtrlSheet>(QStringLiteral("wtrl-link-sheet"));
  }

  RecordingUrlLauncher launcher;
  std::optional<QCoro::Task<std::optional<bool>>> answer;
};

TEST_F(WtrlLinkSheetTest, AVerifiedSquadStartsUntickedWithBothStepsDone) {
  Squad squad;
  squad.id = QStringLiteral("sq");
  squad.name = QStringLiteral("Harbour Flyers A");
  squad.wtrlUrl = QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour");
  squad.linkStatus = WtrlLinkStatus::verified;
  squad.divisionNo = 2;
  LinkWtrlSheet* sheet = openSheet(squad);
  ASSERT_NE(sheet, nullptr);
  // A verified link does not count as the captain's word: the box is clear and captainConfirms()
  // is false. Even so, saving such a link unchanged sends p_i_am_captain as true, as the first
  // case of the save test expects.
  EXPECT_FALSE(shown<QCheckBox>(QStringLiteral("wtrl-captain-check"))->isChecked());
  EXPECT_FALSE(sheet->captainConfirms());
  EXPECT_NE(shown(QStringLiteral("wtrl-remove")), nullptr) << "a stored address can be removed";
  // Removing sends no address but the same fields; a cleared team id is no key at all.
  EXPECT_FALSE(sheet->sentUrl(true).has_value());
  EXPECT_EQ(sheet->sentUrl(false), QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour"));
  const QJsonObject fields = sheet->sentFields();
  // The squad has a division but no WTRL team id, so one key is there and the other is absent. A
  // key holding null would fail the second check, as contains() looks at the key alone.
  EXPECT_EQ(fields.value(u"division_no").toInt(), 2);
  EXPECT_FALSE(fields.contains(u"wtrl_team_id"));
}

// While a save runs only its buttons wait: the fields stay usable and the
// sheet is not held.
TEST_F(WtrlLinkSheetTest, WhileSavingOnlyTheButtonsWait) {
  Squad squad;
  squad.id = QStringLiteral("sq");
  squad.name = QStringLiteral("Harbour Flyers A");
  squad.wtrlUrl = QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour");
  squad.linkStatus = WtrlLinkStatus::typed;
  LinkWtrlSheet* sheet = openSheet(squad);
  ASSERT_NE(sheet, nullptr);
  // Set before the click, otherwise the reply could arrive before the checks below. The 1 holds
  // back a single reply.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_link_wtrl_team"), 1);
  click(QStringLiteral("wtrl-save"));
  // Once the request is held at the backend the save cannot end until releaseStalled(), so the
  // checks in between all see the saving state.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(sheet->isSaving());
  EXPECT_FALSE(enabled(QStringLiteral("wtrl-save")));
  EXPECT_FALSE(enabled(QStringLiteral("wtrl-remove")));
  EXPECT_FALSE(shown<QLineEdit>(QStringLiteral("wtrl-url"))->isReadOnly());
  EXPECT_TRUE(enabled(QStringLiteral("wtrl-captain-check")));
  EXPECT_FALSE(QorModal::of(sheet)->isHeld());
  backend.releaseStalled();
  // Waits for the save to end, so that TearDown does not close the window in the middle of it.
  ASSERT_TRUE(waitFor([&] { return !sheet->isSaving(); }));
}

TEST_F(WtrlLinkSheetTest, AForeignOrUnsafeAddressOpensWtrlsZrlPageAndAFailureIsTold) {
  // Plain http is not opened as given but replaced by the ZRL page. The second address is kept:
  // its blanks are trimmed and its host is compared and opened in lower case.
  openWtrl(window.get(), QStringLiteral("http://www.wtrl.racing/zrl/teams/harbour"));
  openWtrl(window.get(), QStringLiteral(" https://WWW.WTRL.RACING/zrl/teams/harbour "));
  ASSERT_EQ(launcher.opened().size(), 2);
  EXPECT_EQ(launcher.opened().at(0).toString(), QStringLiteral("https://www.wtrl.racing/zrl/"));
  EXPECT_EQ(launcher.opened().at(1).toString(), QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour"));
  launcher.setResult(false);
  // No address falls back to the ZRL page as well, and because the launcher now reports failure,
  // the snack bar spells that page out for copying.
  openWtrl(window.get(), std::nullopt);
  settle();
  EXPECT_EQ(textOf("snack-bar-text"),
            QStringLiteral("Could not open a browser. Copy the address of WTRL: https://www.wtrl.racing/zrl/"));
}

TEST_F(WtrlLinkSheetTest, SavingKeepsTheCaptainCheckOfALinkItDidNotChange) {
  const QString stored = QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour");
  const struct {
    const char* name;
    WtrlLinkStatus status;
    const char* typedUrl;  // null: the field as it opened
    int clicks;            // clicks on the roster box
    // The value p_i_am_captain must have in the request, not whether a request goes out: all six
    // cases send one.
    bool sent;
  } cases[] = {
      {"a verified link saved unchanged keeps its check", WtrlLinkStatus::verified, nullptr, 0, true},
      {"the same address with blanks round it is the same link", WtrlLinkStatus::verified,
       " https://www.wtrl.racing/zrl/teams/harbour ", 0, true},
      {"a verified squad given another address confirms nothing", WtrlLinkStatus::verified,
       "https://www.wtrl.racing/zrl/teams/other", 0, false},
      {"a box ticked and cleared again is the user's word", WtrlLinkStatus::verified, nullptr, 2, false},
      {"a captain-confirmed link opens ticked", WtrlLinkStatus::captainConfirmed, nullptr, 0, true},
      {"a typed link stays unconfirmed", WtrlLinkStatus::typed, nullptr, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Squad squad;
    squad.id = QStringLiteral("sq");
    squad.name = QStringLiteral("Harbour Flyers A");
    squad.wtrlUrl = stored;
    squad.linkStatus = c.status;
    LinkWtrlSheet* sheet = openSheet(squad);
    ASSERT_NE(sheet, nullptr);
    if (c.typedUrl) type(QStringLiteral("wtrl-url"), QString::fromUtf8(c.typedUrl));
    // Two clicks leave the box clear, just as it opened, yet that case expects false where no
    // click expects true. What counts is that the user touched it, not its final state alone.
    for (int i = 0; i < c.clicks; ++i) click(QStringLiteral("wtrl-captain-check"));
    // Requests pile up over the cases, so the wait below is for one more than before, and last()
    // is then the one of this case.
    const qsizetype before = rpcRequests(QStringLiteral("fn_link_wtrl_team")).size();
    click(QStringLiteral("wtrl-save"));
    ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_link_wtrl_team")).size() > before; }));
    const QJsonObject args = rpcRequests(QStringLiteral("fn_link_wtrl_team")).last().json().toObject();
    // toBool() returns its argument when the value is not a bool. With the opposite of the
    // expected value as the default, a missing key fails the true cases and the false ones alike.
    EXPECT_EQ(args.value(u"p_i_am_captain").toBool(!c.sent), c.sent);
    // The squad is not the backend's: the refusal keeps the sheet open. Close it for the next case.
    ASSERT_TRUE(waitFor([&] { return !sheet->isSaving(); }));
    // The same order as in TearDown, followed by a new window for the next openSheet. Without the
    // reset, TearDown would run the last case's task again.
    closeWindow();
    if (answer) run(std::move(*answer));
    answer.reset();
    openWindow({900, 1100});
  }
}

}  // namespace
}  // namespace qor::test
