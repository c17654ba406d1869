// The WTRL link sheet over a squad of its own and the one way views open a
// squad's WTRL page.
#include "app/features/team_stats/club/wtrl_link_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class WtrlLinkSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    setUrlLauncherForTesting(&launcher);
    openWindow({900, 1100});
  }
  void TearDown() override {
    closeWindow();
    if (answer) run(std::move(*answer));
    setUrlLauncherForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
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
  EXPECT_FALSE(shown<QCheckBox>(QStringLiteral("wtrl-captain-check"))->isChecked());
  EXPECT_FALSE(sheet->captainConfirms());
  EXPECT_NE(shown(QStringLiteral("wtrl-remove")), nullptr) << "a stored address can be removed";
  // Removing sends no address but the same fields; a cleared team id is no key at all.
  EXPECT_FALSE(sheet->sentUrl(true).has_value());
  EXPECT_EQ(sheet->sentUrl(false), QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour"));
  const QJsonObject fields = sheet->sentFields();
  EXPECT_EQ(fields.value(u"division_no").toInt(), 2);
  EXPECT_FALSE(fields.contains(u"wtrl_team_id"));
}

TEST_F(WtrlLinkSheetTest, AForeignOrUnsafeAddressOpensWtrlsZrlPageAndAFailureIsTold) {
  openWtrl(window.get(), QStringLiteral("http://www.wtrl.racing/zrl/teams/harbour"));
  openWtrl(window.get(), QStringLiteral(" https://WWW.WTRL.RACING/zrl/teams/harbour "));
  ASSERT_EQ(launcher.opened().size(), 2);
  EXPECT_EQ(launcher.opened().at(0).toString(), QStringLiteral("https://www.wtrl.racing/zrl/"));
  EXPECT_EQ(launcher.opened().at(1).toString(), QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour"));
  launcher.setResult(false);
  openWtrl(window.get(), std::nullopt);
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Could not open WTRL."));
}

}  // namespace
}  // namespace qor::test
