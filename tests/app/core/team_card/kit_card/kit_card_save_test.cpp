#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_look/team_identity_service.h"

#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_team_identity.h"
#include "tests/support/harness/qt_printers.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
namespace {

const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

class KitCardSaveTest : public test::DemoLeagueServiceTest {
 protected:
  // The stored "kit_card" of the team row, with keys a newer build wrote.
  void storeKitCard(const QJsonObject& kitCard) {
    QJsonArray teams = backend.table(QStringLiteral("teams"));
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject row = teams[i].toObject();
      if (row.value(u"id").toString() != kFlyers) continue;
      QJsonObject design = row.value(u"card_design").toObject();
      design.insert(QStringLiteral("kit_card"), kitCard);
      row.insert(QStringLiteral("card_design"), design);
      teams[i] = row;
    }
    backend.setTable(QStringLiteral("teams"), teams);
  }
  SupabaseTeamIdentityService service;
};

// The designer's save sends its keys merged into the stored object: what
// it does not know survives the round trip through the backend.
TEST_F(KitCardSaveTest, ASaveKeepsTheKeysItDoesNotKnow) {
  test::installFakeTeamIdentity(backend);
  asManager();
  storeKitCard(QJsonObject{{"preset_rider", "sash"}, {"glow", "aurora"},
                           {"back", QJsonObject{{"qr", false}, {"stamp", true}}}});
  const std::optional<TeamIdentity> before = drive(service.fetchIdentity(kFlyers));
  ASSERT_TRUE(before);
  const KitCardSettings read = KitCardSettings::ofIdentity(*before);
  EXPECT_EQ(read.presetOf(KitCardVariant::rider), KitCardPreset::sash);
  EXPECT_FALSE(read.back().qr());

  const KitCardSettings edited = read.withFinish(KitCardVariant::staff, KitCardFinish::holo).toggleStat(KitCardVariant::team, "zrl");
  drive(service.set(kFlyers, kitCardPatch(*before, edited)));
  const std::optional<TeamIdentity> after = drive(service.fetchIdentity(kFlyers));
  ASSERT_TRUE(after && after->kitCard());
  EXPECT_EQ(after->kitCard()->value("glow"), "aurora");
  EXPECT_EQ(after->kitCard()->value("back").toObject().value("stamp"), true);
  EXPECT_EQ(KitCardSettings::ofIdentity(*after), edited);
  // Only "kit_card" was sent: the rest of the look is as it was.
  EXPECT_EQ(after->motto(), before->motto());
  EXPECT_EQ(after->kit(), before->kit());
}

}  // namespace
}  // namespace qor
