// The team cards outside the designer: who gets which card, the new-signing
// moment with its flying card, and the team look's link to the designer.
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/league/records/team_roster_entry.h"
#include "app/core/moments/new_signing_moment.h"
#include "app/core/moments/qor_moment_heroes.h"
#include "app/features/card_designer/card_designer_api.h"
#include "app/features/card_designer/screens/kit_card_designer_screen.h"
#include "app/features/card_designer/views/new_signing_hero.h"
#include "app/features/peloton/peloton_api.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>

namespace qor::test {
namespace {

// Checks the parts that other screens use, each called directly without router or backend. A
// roster is turned into rider and staff cards, a signing into a moment that can be stored and
// rebuilt, and a progress value from 0 to 1 into one frame of the flying card. Most of it is plain
// values in and out; the exception is the process-wide maker of signing heroes, which the test
// that sets it also clears. The hero and the link card are real widgets, so a QApplication must be
// running.
TeamRosterEntry member(const char* id, const char* name, const char* role, QStringList roles) {
  TeamRosterEntry e;
  e.riderId = QLatin1String(id);
  e.displayName = QLatin1String(name);
  e.role = QLatin1String(role);
  e.roles = std::move(roles);
  return e;
}

TEST(KitCardPeopleTest, RidersRideAndStaffRolesGetStaffCards) {
  const QString team = QStringLiteral("team-1");
  const TeamIdentity identity = TeamIdentity::fromJson({}, QStringLiteral("Harbour Flyers"));
  // Covers each path once: plain riders, a coach and a captain who get both kinds of card, and a
  // manager with two roles who gets staff cards only.
  const QList<TeamRosterEntry> roster{
      member("r1", "Anna", "rider", {}),
      member("r2", "Ben", "rider", {}),
      member("c1", "Cleo", "coach", {QStringLiteral("coach")}),
      member("m1", "Max", "manager", {QStringLiteral("manager"), QStringLiteral("directeur_sportif")}),
      member("k1", "Kai", "captain", {QStringLiteral("captain")}),
  };
  // Anna's number is this team's; Ben's was given for another team; Kai's
  // is this team's too, however large.
  const PelotonExtras extras({},
                             {{QStringLiteral("r1"), {7, team}},
                              {QStringLiteral("r2"), {9, QStringLiteral("other")}},
                              {QStringLiteral("k1"), {12345, team}}},
                             {});
  PelotonTeamEntry entry;
  entry.id = team;
  // The position comes out as an ordinal in the staff card's numbers below, 3 as "3rd".
  entry.position = 3;
  entry.totalPoints = 120;
  entry.tier = 2;
  const KitCardPeople people = kitCardPeopleOf(identity, team, roster, extras, PelotonStatsMap(), entry, std::nullopt);

  QStringList riders, staff;
  for (const KitCardPerson& p : people.riders) riders << p.name;
  // Written as role and name, because there is one card for each staff role and not for each
  // person: Max appears twice, as manager and as DS.
  for (const KitCardPerson& p : people.staff) staff << p.facts.kicker.value_or(QString()) + u':' + p.name;
  EXPECT_EQ(riders, (QStringList{"Anna", "Ben", "Cleo", "Kai"}));
  EXPECT_EQ(staff, (QStringList{"Coach:Cleo", "Manager:Max", "DS:Max", "Captain:Kai"}));
  EXPECT_EQ(people.riders.at(0).facts.number, 7);
  // A number given for another team is left out altogether, so the card shows none and not a wrong
  // one.
  EXPECT_EQ(people.riders.at(1).facts.number, std::nullopt);
  EXPECT_EQ(people.riders.at(3).facts.number, 12345) << "any number given for this team";
  // Five is the whole roster, although only four of them get a rider card.
  EXPECT_EQ(kitCardFactOf(people.staff.first().facts.stats, QStringLiteral("Riders")), "5");  // staff count too
  EXPECT_EQ(kitCardFactOf(people.staff.first().facts.stats, QStringLiteral("Place")), "3rd");
}

TEST(NewSigningMomentTest, OneMomentPerRiderAndTeam) {
  struct Case {
    std::optional<qint64> seasons;
    const char* subtitle;
  };
  // The three spellings of the subtitle: no seasons given leaves the team's name alone, 1 takes
  // the singular and 3 the plural.
  for (const Case& c : {Case{std::nullopt, "Harbour Flyers"}, Case{1, "Harbour Flyers · 1 season"},
                        Case{3, "Harbour Flyers · 3 seasons"}}) {
    const QorBigMomentRequest r =
        newSigningMoment(QStringLiteral("r1"), QStringLiteral("Anna"), QStringLiteral("t1"),
                         QStringLiteral("Harbour Flyers"), c.seasons);
    EXPECT_EQ(r.subtitle, c.subtitle);
    // The key stored seen-keys were written with.
    EXPECT_EQ(r.onceKey, "new-signing:t1:r1");
    EXPECT_EQ(r.title, "New signing: Anna");
    EXPECT_EQ(r.eyebrow, "New signing");
    EXPECT_EQ(r.taskLabel, "See the roster");
    EXPECT_EQ(r.taskRoute, "/my-team");
    EXPECT_EQ(r.awayLabel, "Anna signed for Harbour Flyers");
    EXPECT_EQ(r.awayRoute, "/my-team");
    EXPECT_TRUE(r.people.isEmpty());
  }
  // The same rider signing for another team is a new moment.
  EXPECT_NE(newSigningMoment("r1", "Anna", "t2", "Other").onceKey, newSigningMoment("r1", "Anna", "t1", "X").onceKey);
}

TEST(NewSigningMomentTest, AMomentKeptForTheNextOpenComesBackWithItsCard) {
  QStringList built;
  // The maker outlives this lambda's scope and holds a reference to the local list, so it has to
  // be cleared before the test ends. Returning null is enough here, as only the arguments matter.
  QorMomentHeroes::setNewSigningMaker([&built](QWidget*, QString team, QString name, QString rider, QString riderName) {
    built << team + u'/' + name + u'/' + rider + u'/' + riderName;
    return nullptr;
  });
  const QorBigMomentRequest r = newSigningMoment("r1", "Anna", "t1", "Harbour Flyers", 2);
  ASSERT_TRUE(r.canKeep());
  // A function cannot be written to JSON. The stored moment must carry the ids and names, from
  // which reading it back makes a new hero function.
  const std::optional<QorBigMomentRequest> back = QorBigMomentRequest::fromJson(r.toJson());
  ASSERT_TRUE(back.has_value());
  ASSERT_TRUE(bool(back->hero));
  back->hero(nullptr);
  // Exactly one entry: neither making the moment nor storing and reading it builds a card; only
  // calling hero does.
  EXPECT_EQ(built, QStringList{"t1/Harbour Flyers/r1/Anna"});
  EXPECT_EQ(back->onceKey, r.onceKey);
  QorMomentHeroes::setNewSigningMaker({});
}

TEST(NewSigningHeroTest, TheCardFliesInTurnsAndTheCrestLands) {
  // A frame depends on nothing but the progress passed in, so moments of the flight can be checked
  // in any order and without a clock.
  const auto start = NewSigningHero::frameAt(0);
  EXPECT_EQ(start.opacity, 0);
  EXPECT_TRUE(start.showBack);
  EXPECT_EQ(start.crestOpacity, 0);
  // 160 above its place, turned and at 60 %.
  const QPointF centre = start.card.map(QPointF(0, 0));
  EXPECT_NEAR(centre.y(), -160, 0.01);
  // The length of the transformed x axis gives the scale whatever the rotation: turned by an angle
  // a, it is (0.6 cos a, 0.6 sin a), whose length is 0.6.
  EXPECT_NEAR(std::hypot(start.card.m11(), start.card.m12()), 0.6, 0.01);

  const auto turning = NewSigningHero::frameAt(0.34);
  EXPECT_NEAR(turning.flip, 0.5, 0.05);
  // Halfway through the turn the card has almost no width: a point 50 to the right of its centre
  // lands within 6 of the middle line.
  EXPECT_NEAR(turning.card.map(QPointF(50, 0)).x(), 0, 6);  // edge-on

  const auto facing = NewSigningHero::frameAt(0.45);
  EXPECT_FALSE(facing.showBack);
  // The sheen exists only for a while once the front shows: it is there at 0.45 and gone at 0.6.
  ASSERT_TRUE(facing.sheen.has_value());
  EXPECT_FALSE(NewSigningHero::frameAt(0.6).sheen.has_value());

  const auto end = NewSigningHero::frameAt(1);
  EXPECT_EQ(end.opacity, 1);
  EXPECT_EQ(end.crestScale, 1);
  EXPECT_EQ(end.crestOpacity, 1);
  // The card must end exactly in its place. Either the transform is the identity, or it leaves a
  // sample point where it was, which allows for tiny rounding left over from the turn.
  EXPECT_TRUE(end.card.isIdentity() || end.card.map(QPointF(10, 20)) == QPointF(10, 20));
}

TEST(NewSigningHeroTest, OutsideAMomentTheFinalFrameShowsAndTheDefaultDesignHolds) {
  NewSigningHero hero(QStringLiteral("no-such-team"), QStringLiteral("Harbour Flyers"), QStringLiteral("r1"),
                      QStringLiteral("Anna de Vries"));
  EXPECT_EQ(hero.objectName(), "new-signing-hero");
  EXPECT_EQ(hero.height(), 232);
  // With no moment to drive it, progress stands at 1, so the hero shows its last frame and not the
  // invisible first one.
  EXPECT_EQ(hero.t(), 1);
  // The design of an unknown team cannot be found, so the rider card's defaults are used, trading
  // and holo.
  EXPECT_EQ(hero.design(), KitCardSettings().designFor(KitCardVariant::rider));
  EXPECT_EQ(hero.design().preset, KitCardPreset::trading);
  EXPECT_EQ(hero.design().finish, KitCardFinish::holo);
  EXPECT_EQ(hero.facts().name, "Anna de Vries");
  // Initials come from the first two words, raised to capitals: Anna and de give AD, not AV.
  EXPECT_EQ(hero.facts().initials, "AD");
  EXPECT_EQ(hero.facts().number, std::nullopt);
}

TEST(TeamCardsLinkCardTest, OpensTheTeamsDesigner) {
  TeamCardsLinkCard card(QStringLiteral("30000000-0000-4000-8000-000000000001"));
  EXPECT_EQ(card.location(), "/my-team/cards/30000000-0000-4000-8000-000000000001");
  // The id is percent-encoded to stay one segment of the path. Left bare, the slash would start
  // another segment and the question mark a query. An ordinary id of digits and hyphens comes
  // through unchanged, as above.
  EXPECT_EQ(TeamCardsLinkCard(QStringLiteral("a/b?c")).location(), "/my-team/cards/a%2Fb%3Fc");
  EXPECT_NE(card.findChild<QWidget*>(QStringLiteral("team-cards-link")), nullptr);
}

}  // namespace
}  // namespace qor::test
