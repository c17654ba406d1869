// The demo league's newcomer links her Zwift ID from the home's get-started
// card, through the app's Zwift ID dialog and the local backend's claim: a
// League team that had invited that ID reaches her, and she applies to a
// League team, through the real screens.
#include "app/core/widgets/step_row.h"
#include "tests/app/features/joining/newcomer_home_fixture.h"

#include <QLineEdit>

using namespace std::chrono_literals;

namespace qor {
namespace {

const QString kZwiftAsk = QStringLiteral("34000000-0000-4000-8000-000000000002");  // Ridge Runners, by Zwift ID
const QString kRidgeRunners = QStringLiteral("30000000-0000-4000-8000-000000000002");
constexpr qint64 kInvitedZwiftId = 5550133;

class NewcomerZwiftFlowTest : public test::NewcomerHomeE2eTest {
 protected:
  // The newcomer on the home, its get-started card offering to link a Zwift ID.
  void openHome() {
    NewcomerHomeE2eTest::openHome([&] {
      StepRow* row = shown<StepRow>(QStringLiteral("gs-zwift"));
      return row && row->isTappable();
    });
  }
  // Links `zwiftId` from the get-started card, as she would: the row, the dialog, Save.
  void linkZwiftId(qint64 zwiftId) {
    StepRow* row = shown<StepRow>(QStringLiteral("gs-zwift"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 3, row->height() / 2));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-id-field")) != nullptr; }));
    auto* field = shown<QLineEdit>(QStringLiteral("zwift-id-field"));
    field->setFocus();
    QTest::keyClicks(field, QString::number(zwiftId));
    click(QStringLiteral("zwift-save-btn"));
    ASSERT_TRUE(waitFor([&] { return !rpcArgs(QStringLiteral("fn_claim_my_zwift_id")).isEmpty(); }));
    clock.advance(1s);
    settle();
  }
  bool appliedTo(const QString& team) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_applications"))) {
      const QJsonObject a = v.toObject();
      if (a.value("rider_id").toString() == test::kNewcomer && a.value("team_id").toString() == team &&
          a.value("status").toString() == u"pending")
        return true;
    }
    return false;
  }
};

// Ridge Runners invited the Zwift ID before any account held it: the ask
// waits for that ID, and reaches her once she links it.
TEST_F(NewcomerZwiftFlowTest, LinkingHerZwiftIdBringsTheInvitationByThatIdAndHerYesApplies) {
  QJsonArray expected = backend.table(QStringLiteral("team_expected"));
  for (qsizetype i = 0; i < expected.size(); ++i) {
    QJsonObject r = expected.at(i).toObject();
    if (r.value("id").toString() == kZwiftAsk) r.insert("rider_id", QJsonValue::Null);
    expected.replace(i, r);
  }
  backend.setTable(QStringLiteral("team_expected"), expected);
  openHome();
  EXPECT_EQ(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr) << "not hers while she has no Zwift ID";

  linkZwiftId(kInvitedZwiftId);
  EXPECT_EQ(rpcArgs(QStringLiteral("fn_claim_my_zwift_id")).last(), (QJsonObject{{"p_zwift_id", kInvitedZwiftId}}));
  EXPECT_EQ(row(QStringLiteral("riders"), "id", test::kNewcomer).value("zwift_id").toInteger(), kInvitedZwiftId);
  EXPECT_EQ(row(QStringLiteral("team_expected"), "id", kZwiftAsk).value("rider_id").toString(), test::kNewcomer);
  EXPECT_EQ(snackText(), QString()) << "no failure line";
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-") + kZwiftAsk) != nullptr; }));
  EXPECT_EQ(labelText(QStringLiteral("invite-ask-title-") + kZwiftAsk), "Ridge Runners invited you to join");
  ASSERT_TRUE(waitFor([&] {
    StepRow* zwift = shown<StepRow>(QStringLiteral("gs-zwift"));
    return zwift && zwift->isDone();
  }));

  // One application waits at a time: her pending one to another team goes first.
  QJsonArray kept;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
    if (v.toObject().value("rider_id").toString() != test::kNewcomer) kept.append(v);
  backend.setTable(QStringLiteral("team_applications"), kept);
  click(QStringLiteral("invite-ask-yes-") + kZwiftAsk);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-applied-") + kZwiftAsk) != nullptr; }));
  EXPECT_TRUE(appliedTo(kRidgeRunners));
}

TEST_F(NewcomerZwiftFlowTest, SheLinksAZwiftIdThenAppliesToALeagueTeamOnTheJoinPage) {
  withdrawNewcomersApplication();
  openHome();
  linkZwiftId(5550200);
  EXPECT_EQ(row(QStringLiteral("riders"), "id", test::kNewcomer).value("zwift_id").toInteger(), 5550200);
  // Her status is now read from her claim: the ID, waiting for the league's check.
  ZwiftIdApi::instance().invalidate();
  const std::optional<ZwiftIdStatus> status = test::run(ZwiftIdApi::instance().myStatus(true));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->zwiftId, 5550200);
  EXPECT_EQ(status->state, ZwiftIdState::pending);

  appRouter().go(QStringLiteral("/join"));
  const QString apply = QStringLiteral("apply-") + test::kCopperValley + QStringLiteral("-button");
  ASSERT_TRUE(waitFor([&] {
    auto* button = shown<QPushButton>(apply);
    return button && button->isEnabled();
  }));
  click(apply);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("my-application")) != nullptr; }));
  EXPECT_TRUE(appliedTo(test::kCopperValley));
}

}  // namespace
}  // namespace qor
