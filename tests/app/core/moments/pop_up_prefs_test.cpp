#include "app/core/moments/pop_up_prefs.h"

#include "app/core/moments/qor_moment_kinds.h"
#include "tests/app/core/moments/moments_fixture.h"

namespace qor {
namespace {

using test::MomentsTest;

TEST(PopUpKindTest, SpecKeysMapToTheirKinds) {
  struct Case {
    const char* key;
    std::optional<PopUpKind> kind;
  };
  const Case cases[] = {
      {"offer_received", PopUpKind::offers},
      {"renewal_offered", PopUpKind::offers},
      {"not_in_lineup", PopUpKind::lineup},
      {"zrl_ask", PopUpKind::lineup},
      {"race_live", PopUpKind::raceStart},
      {"podium", PopUpKind::results},
      {"standings_moved", PopUpKind::results},
      {"mail_arrives", PopUpKind::teamMessages},
      {"offer_received_big", std::nullopt},
      {"welcome", std::nullopt},
      {"Podium", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(popUpKindOfSpec(QString::fromUtf8(c.key)), c.kind) << c.key;
}

class PopUpPrefsTest : public MomentsTest {};

TEST_F(PopUpPrefsTest, SwitchesAreStoredPerUserAndOnlyTheLoadedUsersCount) {
  PopUpPrefs& p = PopUpPrefs::instance();
  test::run(p.set(PopUpKind::results, false));
  test::run(p.set(PopUpKind::offers, false));
  EXPECT_EQ(store.getStringList("popups_off:u1"), (QStringList{"offers", "results"}));
  EXPECT_FALSE(p.allowsSpec(moment::podium));
  EXPECT_FALSE(p.allows(PopUpKind::offers));
  EXPECT_TRUE(p.allows(PopUpKind::lineup));
  EXPECT_TRUE(p.allowsSpec(moment::welcome));  // no kind: always allowed

  // Another user signed in and not loaded yet: everything is allowed.
  signInAs(QStringLiteral("u2"));
  EXPECT_TRUE(p.allowsSpec(moment::podium));
  test::run(p.load());
  EXPECT_TRUE(p.off().value().isEmpty());
  EXPECT_EQ(p.loadedFor(), QStringLiteral("u2"));

  signInAs(QStringLiteral("u1"));
  test::run(p.load());
  EXPECT_FALSE(p.allows(PopUpKind::results));
}

TEST_F(PopUpPrefsTest, LoadIgnoresUnknownNamesAndSetLoadsFirstForANewUser) {
  store.setStringList("popups_off:anon", {"lineup", "bogus", "teamMessages"});
  signInAs(std::nullopt);
  test::run(PopUpPrefs::instance().load());
  EXPECT_EQ(PopUpPrefs::instance().off().value(), (PopUpPrefs::KindSet{PopUpKind::lineup, PopUpKind::teamMessages}));

  signInAs(QStringLiteral("u3"));
  store.setStringList("popups_off:u3", {"raceStart"});
  test::run(PopUpPrefs::instance().set(PopUpKind::raceStart, false));  // already off: the same list again
  EXPECT_EQ(store.getStringList("popups_off:u3"), QStringList{"raceStart"});
  test::run(PopUpPrefs::instance().set(PopUpKind::raceStart, true));
  EXPECT_EQ(store.getStringList("popups_off:u3"), QStringList{});
}

}  // namespace
}  // namespace qor
