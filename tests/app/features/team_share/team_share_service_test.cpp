// The team share service: the lenient status reader, the page address and
// which addresses the share views use, which stored paths a publish may
// remove, and publishing a card against the local backend's demo league
// (Harbour Flyers, whose owner is manager@demo.qorvane.test).
#include "app/core/config/app_flags.h"
#include "app/core/constants/build_settings.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/features/team_share/services/team_share_links.h"
#include "app/features/team_share/services/team_share_service.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
// A second team, whose folder must stay untouched when Harbour Flyers' cards are replaced.
const QString kRidge = QStringLiteral("30000000-0000-4000-8000-000000000002");

// Text that is no JSON object gives an empty object here and not an error, so a typing mistake in
// a case would show up as default values.
QJsonObject object(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(TeamPublicStatusTest, ReadsEveryFieldLeniently) {
  // Each case pairs a server answer with a check of the fields it is about; fields missing from
  // the JSON are left out of the check.
  struct Case {
    const char* json;
    std::function<void(const TeamPublicStatus&)> check;
  };
  const std::vector<Case> cases = {
      {R"({"enabled":"true","show_code":1,"list_riders":true,"can_edit":true})",
       [](const TeamPublicStatus& s) {
         // Only a real JSON true counts as true. The string "true" and the number 1 both read as
         // false, so an odd answer switches nothing on.
         EXPECT_FALSE(s.enabled);
         EXPECT_FALSE(s.showCode);
         EXPECT_TRUE(s.listRiders);
         EXPECT_TRUE(s.canEdit);
       }},
      {R"({"roster":12.9,"opted_in":"12"})",
       [](const TeamPublicStatus& s) {
         // Counts accept numbers and numeric strings, and a fraction is cut off, not rounded: 12.9
         // gives 12. Words, null and a number too large for the field, such as 1e20, give 0.
         EXPECT_EQ(s.roster, 12);
         EXPECT_EQ(s.optedIn, 12);
       }},
      {R"({"roster":"twelve","opted_in":null})",
       [](const TeamPublicStatus& s) {
         EXPECT_EQ(s.roster, 0);
         EXPECT_EQ(s.optedIn, 0);
       }},
      {R"({"roster":1e20})", [](const TeamPublicStatus& s) { EXPECT_EQ(s.roster, 0); }},
      {R"({"slug":"   ","code":"  HF7K  ","division_name":" Pro ","league_status":"league"})",
       [](const TeamPublicStatus& s) {
         // Strings are trimmed, and what is empty afterwards counts as absent. A blank slug
         // therefore gives no page address either.
         EXPECT_EQ(s.slug, std::nullopt);
         EXPECT_EQ(s.pageUrl(), std::nullopt);
         EXPECT_EQ(s.code, QStringLiteral("HF7K"));
         EXPECT_EQ(s.divisionName, QStringLiteral("Pro"));
         // It takes both the status "league" and a division to be a league team. The two cases
         // after this one each lack one of them and come out as manager teams.
         EXPECT_FALSE(s.isManagerTeam());
       }},
      {R"({"league_status":"league"})", [](const TeamPublicStatus& s) { EXPECT_TRUE(s.isManagerTeam()); }},
      {R"({"league_status":"manager","division_name":"Pro"})",
       [](const TeamPublicStatus& s) { EXPECT_TRUE(s.isManagerTeam()); }},
      {R"({"url":"https://example.org/team/x"})",
       [](const TeamPublicStatus& s) { EXPECT_EQ(s.pageUrl(), QStringLiteral("https://example.org/team/x")); }},
      // An address the server names is used only when it is https.
      {R"j({"url":"javascript:alert(1)"})j", [](const TeamPublicStatus& s) { EXPECT_EQ(s.pageUrl(), std::nullopt); }},
      {R"({"url":"http://example.org/x"})", [](const TeamPublicStatus& s) { EXPECT_EQ(s.pageUrl(), std::nullopt); }},
      {R"({"card_at":"yesterday"})", [](const TeamPublicStatus& s) { EXPECT_EQ(s.cardAt, std::nullopt); }},
      {R"({"card_at":"2026-12-31T23:30:00Z"})",
       [](const TeamPublicStatus& s) {
         ASSERT_TRUE(s.cardAt);
         // The time is kept in the machine's own zone, for display. The next line compares in UTC,
         // so the test gives the same result wherever it runs.
         EXPECT_EQ(s.cardAt->timeSpec(), Qt::LocalTime);
         EXPECT_EQ(s.cardAt->toUTC(), QDateTime(QDate(2026, 12, 31), QTime(23, 30), QTimeZone::utc()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    c.check(TeamPublicStatus::fromJson(object(c.json)));
  }
}

TEST(TeamPublicStatusTest, PrintsTheCodeOnlyWhenShownRecruitingAndGiven) {
  struct Case {
    bool showCode, recruiting;
    std::optional<QString> code;
    std::optional<QString> printed;
  };
  const QString code = QStringLiteral("HF7K2M9Q");
  // The first row meets all three conditions and prints the code. The others each take one away,
  // so a condition that was dropped from the code would fail exactly one row.
  for (const Case& c : std::vector<Case>{{true, true, code, code},
                                         {false, true, code, std::nullopt},
                                         {true, false, code, std::nullopt},
                                         {true, true, std::nullopt, std::nullopt}}) {
    TeamPublicStatus s;
    s.showCode = c.showCode;
    s.recruiting = c.recruiting;
    s.code = c.code;
    EXPECT_EQ(s.printableCode(), c.printed) << c.showCode << c.recruiting << c.code.has_value();
  }
}

class TeamShareLinksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Removes just the flag these tests set, so the next test starts with the default and other
    // overrides are left alone.
    AppFlags::debugOverrides().remove(AppFlag::shortTeamLinkLive);
  }
};

TEST_F(TeamShareLinksTest, EncodesTheSlugIntoEitherAddress) {
  // The hosts are taken from the build settings and not written out, so the test holds for
  // whatever addresses a build names.
  const QString website = QUrl(BuildSettings::current().websiteUrl).host();
  const QString updates = QUrl(BuildSettings::current().updateManifestUrl).host();
  AppFlags::debugOverrides()[AppFlag::shortTeamLinkLive] = true;
  EXPECT_EQ(teamShareUrl(QStringLiteral("harbour-flyers")), u"https://" + website + u"/t/harbour-flyers");
  // A slug cannot leave its place in the address: no new segment, query or fragment.
  const QString odd = teamShareUrl(QStringLiteral("../a/b?c#d é"));
  // The slash becomes %2F, the question mark %3F, the hash %23, the space %20, and é its two UTF-8
  // bytes %C3%A9. Dots are left as they are, which does no harm here: with the slashes encoded,
  // ".." is part of a longer segment and does not climb.
  EXPECT_EQ(odd, u"https://" + website + u"/t/..%2Fa%2Fb%3Fc%23d%20%C3%A9");
  EXPECT_EQ(QUrl(odd).path(QUrl::FullyEncoded), QStringLiteral("/t/..%2Fa%2Fb%3Fc%23d%20%C3%A9"));
  EXPECT_FALSE(QUrl(odd).hasQuery());
  EXPECT_FALSE(QUrl(odd).hasFragment());
  AppFlags::debugOverrides()[AppFlag::shortTeamLinkLive] = false;
  // With the flag off the slug travels in the fragment of a fixed page on the updates host. A hash
  // inside the slug is still encoded, so the fragment begins at one place only.
  EXPECT_EQ(teamShareUrl(QStringLiteral("harbour-flyers")), u"https://" + updates + u"/team.html#harbour-flyers");
  EXPECT_EQ(teamShareUrl(QStringLiteral("a#b")), u"https://" + updates + u"/team.html#a%23b");
}

TEST_F(TeamShareLinksTest, UsesOnlyHttpsPagesAndTheBackendsOwnImages) {
  // The scheme may be in capitals, but it must be https with a host and without a user name or
  // password. An address with no scheme and an empty one are refused as well.
  struct Case {
    QString address;
    bool page;
  };
  for (const Case& c : std::vector<Case>{{QStringLiteral("https://qorvane.app/t/x"), true},
                                         {QStringLiteral("HTTPS://qorvane.app/t/x"), true},
                                         {QStringLiteral("http://qorvane.app/t/x"), false},
                                         {QStringLiteral("file:///etc/passwd"), false},
                                         {QStringLiteral("javascript:alert(1)"), false},
                                         {QStringLiteral("https://user:pw@qorvane.app/t/x"), false},
                                         {QStringLiteral("https:///t/x"), false},
                                         {QStringLiteral("qorvane.app/t/x"), false},
                                         {QString(), false}})
    EXPECT_EQ(isHttpsAddress(c.address), c.page) << c.address.toStdString();
  const QString prefix = teamAssetsPrefix();
  // Starting with the right prefix is not enough: the second address does so, yet its ".."
  // segments lead out of the team assets.
  struct Image {
    QString address;
    bool opens;
  };
  for (const Image& c : std::vector<Image>{{prefix + u"team-1/share/1.png", true},
                                           {prefix + u"team-1/../../private/x.png", false},
                                           {QStringLiteral("https://elsewhere.example/team-1/share/1.png"), false},
                                           {QStringLiteral("file:///tmp/card.png"), false}})
    EXPECT_EQ(isShareImageAddress(c.address), c.opens) << c.address.toStdString();
}

TEST(ShareCardPathTest, RemovesOnlyTheTeamsOwnShareCards) {
  // A path is the team's own when it is its encoded id, then "share", then one plain file name.
  // Extra slashes, encoded dots, a trailing newline and an empty name all fail. For team-1 the
  // path team-10/share/1.png fails too, since the id has to match as a whole segment.
  struct Case {
    QString team;
    QString path;
    bool own;
  };
  const QString t = QStringLiteral("team-1");
  for (const Case& c : std::vector<Case>{
           {t, QStringLiteral("team-1/share/1767225600000.png"), true},
           {t, QStringLiteral("team-2/share/1767225600000.png"), false},
           {t, QStringLiteral("team-1/logo/1767225600000.png"), false},
           {t, QStringLiteral("team-1/share/../../team-2/share/1.png"), false},
           {t, QStringLiteral("team-1/share/%2e%2e/1.png"), false},
           {t, QStringLiteral("/team-1/share/1.png"), false},
           {t, QStringLiteral("team-1//share/1.png"), false},
           {t, QStringLiteral("team-1/share/1.png/"), false},
           {t, QStringLiteral("team-1/share/1.png\n"), false},
           {t, QStringLiteral("team-1/share/"), false},
           {QStringLiteral("team-1"), QStringLiteral("team-10/share/1.png"), false},
           {QStringLiteral("a/b"), QStringLiteral("a/b/share/1.png"), false},
           {QStringLiteral("a/b"), QStringLiteral("a%2Fb/share/1.png"), true},
           {QStringLiteral(".."), QStringLiteral("../share/1.png"), false},
           {QString(), QStringLiteral("/share/1.png"), false},
       })
    EXPECT_EQ(isOwnShareCardPath(c.team, c.path), c.own) << c.team.toStdString() << " " << c.path.toStdString();
  // The id is encoded before it becomes a folder, so "a/b" gives the single folder a%2Fb. This
  // matches the table above, where a/b/share/1.png is not the team's own but a%2Fb/share/1.png is.
  EXPECT_EQ(shareCardPath(QStringLiteral("a/b"), 5), QStringLiteral("a%2Fb/share/5.png"));
  // Encoding leaves dots alone, so an id of ".." would still name the parent folder. The path is
  // refused with an error instead of being built.
  EXPECT_THROW(shareCardPath(QStringLiteral(".."), 5), Error);
}

class TeamShareServiceTest : public DemoLeagueServiceTest {
 protected:
  SupabaseTeamShareService service;
  // Counts share cards of every team, not just Harbour Flyers, so a file placed in another team's
  // folder shows up here too. The cast is needed because this method is const and storage() is
  // not.
  QStringList storedCards() const {
    QStringList out;
    for (const QString& path : const_cast<FakeBackend&>(backend).storage().objectPaths(QStringLiteral("team-assets")))
      if (path.contains(u"/share/")) out << path;
    return out;
  }
  // Gathers the paths named in the bodies of the DELETE requests, which carry them in a "prefixes"
  // array. It shows what the service asked for, whether or not the backend carried it out, so a
  // failed removal is counted as well.
  QStringList removalsAsked() const {
    QStringList out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/storage/v1/object/team-assets")))
      if (r.method == "DELETE")
        for (const QJsonValue& p : QJsonDocument::fromJson(r.body).object().value(u"prefixes").toArray())
          out << p.toString();
    return out;
  }
};

TEST_F(TeamShareServiceTest, PublishingStoresANewCardAndRemovesTheOneItReplaced) {
  asManager();
  // The length is given because the bytes are meant as raw data: 0x89, the letters PNG, a space
  // and three more letters make 8.
  const TeamPublicStatus first = drive(service.publishCard(kHarbour, QByteArray("\x89PNG one", 8)));
  ASSERT_EQ(storedCards().size(), 1);
  const QString firstPath = storedCards().front();
  EXPECT_TRUE(firstPath.startsWith(kHarbour + u"/share/")) << firstPath.toStdString();
  ASSERT_TRUE(first.shareCardUrl);
  EXPECT_TRUE(first.shareCardUrl->endsWith(firstPath));
  EXPECT_TRUE(first.cardAt.has_value());
  const auto upload = backend.requestsTo(u"/storage/v1/object/team-assets/" + firstPath);
  ASSERT_FALSE(upload.isEmpty());
  EXPECT_EQ(upload.front().header("Content-Type"), "image/png");
  // The upload does not ask to overwrite. A card gets a new name each time, and an existing file
  // at that name is not to be replaced without notice.
  EXPECT_NE(upload.front().header("x-upsert"), "true");
  // The first publish replaces nothing, so no removal is asked for.
  EXPECT_TRUE(removalsAsked().isEmpty());

  // The file name is built from a number that comes from the time, as in shareCardPath(team, 5)
  // giving 5.png. Moving the clock gives the second card a name of its own.
  clock.advance(std::chrono::seconds(2));
  const TeamPublicStatus second = drive(service.publishCard(kHarbour, QByteArray("\x89PNG two", 8)));
  ASSERT_EQ(storedCards().size(), 1);
  EXPECT_NE(storedCards().front(), firstPath);
  // The removal names exactly the first card's path. With one file left in the bucket, this shows
  // that the old card went and the new one stayed.
  EXPECT_EQ(removalsAsked(), QStringList{firstPath});
  EXPECT_NE(second.shareCardUrl, first.shareCardUrl);
}

TEST_F(TeamShareServiceTest, RemovesOnlyAPreviousCardOfTheTeamsOwnFolder) {
  asManager();
  const QString other = kRidge + u"/share/1767225600000.png";
  // A real file in the other team's folder, so that a wrong removal would be seen in storage and
  // not only in the requests.
  backend.storage().putObject(QStringLiteral("team-assets"), other, "x", "image/png");
  struct Case {
    QJsonValue previous;
    QStringList removed;
  };
  const QString own = kHarbour + u"/share/1.png";
  // The previous path comes from the server's answer and is checked before it is removed. Another
  // team's card, a path that climbs into that folder, a logo, an empty string, a number and null
  // all lead to no removal; the last row is the team's own card and does.
  const std::vector<Case> cases = {
      {QJsonValue(other), {}},
      {QJsonValue(kHarbour + u"/share/../../" + kRidge + u"/share/1767225600000.png"), {}},
      {QJsonValue(kHarbour + u"/logo/1.png"), {}},
      {QJsonValue(QString()), {}},
      {QJsonValue(42), {}},
      {QJsonValue(QJsonValue::Null), {}},
      {QJsonValue(own), {own}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QJsonDocument(QJsonArray{c.previous}).toJson(QJsonDocument::Compact).toStdString());
    // Without this the removals of earlier cases would still be counted in removalsAsked().
    backend.clearRequests();
    // The handler outlives this line, so it captures a copy of the value by itself and not a
    // reference to the loop's case.
    const QJsonValue previous = c.previous;
    backend.onRpc(QStringLiteral("fn_team_set_share_card"),
                  [previous](const QJsonObject&, const FakeRequest&) {
                    return FakeReply::json(QJsonObject{{QStringLiteral("previous_share_card"), previous}});
                  });
    drive(service.publishCard(kHarbour, QByteArray("png")));
    EXPECT_EQ(removalsAsked(), c.removed);
    EXPECT_TRUE(backend.storage().object(QStringLiteral("team-assets"), other).has_value());
    // A little time passes so that the next case uploads under a new name and does not meet the
    // file this one stored.
    clock.advance(std::chrono::milliseconds(5));
  }
}

TEST_F(TeamShareServiceTest, AFailedRecordingLeavesNoImageBehind) {
  asManager();
  // The fault hits the call that records the card, which comes after the upload. The image is
  // therefore already in storage when the publish fails, and that is what has to be cleaned up.
  backend.addFault(FakeFault{FakeFault::Kind::Error, QStringLiteral("/rest/v1/rpc/fn_team_set_share_card"), -1, 0, 400,
                             R"({"code":"P0001","message":"nope","details":null,"hint":null})"});
  EXPECT_EQ(failureCode(service.publishCard(kHarbour, QByteArray("png"))), QStringLiteral("P0001"));
  EXPECT_TRUE(storedCards().isEmpty());
  // The one removal is for the image just uploaded. The server's own error code still reaches the
  // caller, so the clean-up does not hide the reason for the failure.
  EXPECT_EQ(removalsAsked().size(), 1);
  // The fault has to go first, or it would answer the second attempt as well and the handler set
  // below would not be tried.
  backend.clearFaults();
  // An answer that is no object is a failure too, and cleans up the same way.
  backend.onRpc(QStringLiteral("fn_team_set_share_card"),
                [](const QJsonObject&, const FakeRequest&) { return FakeReply::json(QJsonArray{}); });
  // The outcome is wrapped here, so a failure arrives as a value to look at and is not thrown
  // through the test.
  Settled<TeamPublicStatus> out = drive(qor::settle(service.publishCard(kHarbour, QByteArray("png"))));
  EXPECT_TRUE(out.failure);
  EXPECT_TRUE(storedCards().isEmpty());
}

TEST_F(TeamShareServiceTest, AFailedRemovalStillAnswersTheFreshStatus) {
  asManager();
  drive(service.publishCard(kHarbour, QByteArray("one")));
  clock.advance(std::chrono::seconds(1));
  // The removal, the storage call after the recording, fails once.
  backend.onRpc(QStringLiteral("fn_team_set_share_card"), [this](const QJsonObject& args, const FakeRequest&) {
    // The fault is added from inside the recording call because the upload is over by then. Added
    // earlier, it could hit the upload, and the publish would fail at the wrong step.
    backend.addFault(FakeFault{FakeFault::Kind::Error, QStringLiteral("/storage/v1/object/team-assets"), 1, 0, 500,
                               R"({"statusCode":"500","error":"boom","message":"boom"})"});
    QJsonObject answer;
    // The path must lie in the team's own share folder, or no removal would be tried. The file
    // itself need not exist, as the request is meant to fail.
    answer.insert(QStringLiteral("previous_share_card"), QString(kHarbour + u"/share/1.png"));
    answer.insert(QStringLiteral("echo"), args.value(u"p_url"));
    return FakeReply::json(answer);
  });
  const TeamPublicStatus status = drive(service.publishCard(kHarbour, QByteArray("two")));
  // One request was made and not repeated. The publish still succeeds, because the new card is
  // already recorded and a leftover file does not change that.
  EXPECT_EQ(removalsAsked().size(), 1);
  EXPECT_TRUE(status.enabled);
}

TEST_F(TeamShareServiceTest, AnswersThatAreNoObjectFailWithATypeError) {
  asManager();
  // An array, null and a bare number are all valid JSON but hold no status. They have to fail
  // instead of being read as a status full of default values.
  for (const QJsonValue& answer : {QJsonValue(QJsonArray{}), QJsonValue(QJsonValue::Null), QJsonValue(3)}) {
    backend.onRpc(QStringLiteral("fn_team_public_status"),
                  [answer](const QJsonObject&, const FakeRequest&) { return FakeReply::json(answer); });
    Settled<TeamPublicStatus> out = drive(qor::settle(service.status(kHarbour)));
    ASSERT_TRUE(out.failure);
    // The kind is read only if the failure is an Error; for another exception the empty string is
    // returned, and the comparison then fails.
    EXPECT_EQ(withException<Error>(out.failure, [](const Error& e) { return e.kind(); }, QString()),
              QStringLiteral("TypeError"));
  }
}

TEST_F(TeamShareServiceTest, TheLocalBackendLetsOnlyStaffChangeTheTeamsSharing) {
  asRider();
  const TeamPublicStatus seen = drive(service.status(kHarbour));
  EXPECT_TRUE(seen.enabled);
  EXPECT_FALSE(seen.canEdit);
  // 42501 is PostgreSQL's code for insufficient privilege, so the refusal comes from the backend
  // and not from a check in the service.
  EXPECT_EQ(failureCode(service.setPublic(kHarbour, false, false, false)), QStringLiteral("42501"));
  EXPECT_EQ(failureCode(service.publishCard(kHarbour, QByteArray("png"))), QStringLiteral("42501"));
  // A rider sets only his own listing.
  EXPECT_TRUE(drive(service.myListing()).on);
  const MyPublicListing off = drive(service.setMyListing(false));
  EXPECT_FALSE(off.on);
  EXPECT_TRUE(off.teamLists);
  const auto sent = rpcRequests(QStringLiteral("fn_set_my_public_listing"));
  ASSERT_EQ(sent.size(), 2);
  // Reading the listing and setting it go through the same function. A read sends null for p_on,
  // which leaves the choice alone, and a change sends true or false.
  EXPECT_TRUE(sent[0].json().toObject().value(u"p_on").isNull());
  EXPECT_EQ(sent[1].json().toObject().value(u"p_on"), QJsonValue(false));

  asManager();
  const TeamPublicStatus mine = drive(service.status(kHarbour));
  EXPECT_TRUE(mine.canEdit);
  EXPECT_EQ(mine.code, QStringLiteral("HF7K2M9Q"));
  // The three values differ from one another in a way that shows a mix-up: the page on, the code
  // off, the names on. The requests checked below must carry them under the right names.
  const TeamPublicStatus hidden = drive(service.setPublic(kHarbour, true, false, true));
  EXPECT_FALSE(hidden.showCode);
  // With the code switched off the backend does not send it at all, not even to the manager, who
  // was given it in the status just before.
  EXPECT_EQ(hidden.code, std::nullopt);
  // The rider's refused attempt is in the list of requests too, so the manager's call is the last
  // one and not the first.
  const auto set = rpcRequests(QStringLiteral("fn_team_set_public")).last().json().toObject();
  EXPECT_EQ(set.value(u"p_team").toString(), kHarbour);
  EXPECT_EQ(set.value(u"p_enabled"), QJsonValue(true));
  EXPECT_EQ(set.value(u"p_show_code"), QJsonValue(false));
  EXPECT_EQ(set.value(u"p_list_riders"), QJsonValue(true));
}

}  // namespace
}  // namespace qor::test
