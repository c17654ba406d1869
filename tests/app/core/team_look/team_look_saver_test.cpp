/*
 * Drives saveTeamLook with a fake uploader, service and renderer, and checks what is uploaded,
 * what is sent and what is cleaned up when a step fails. A full save uploads the pending sponsor
 * logos, then the two kit pictures, sends the look, then uploads the logo and sends its URL in a
 * second call. The fakes record their calls in order, so the tests find a step by its index. The
 * path helpers behind the uploads are tested on their own first.
 */
#include "app/core/team_look/team_look_saver.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "app/core/team_identity/kit/kit_exporter.h"
#include "app/core/team_look/team_identity_service.h"
#include "lib/net/net_errors.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

const QString kTeam = QStringLiteral("t1");

class FakeUploader : public TeamLogoUploader {
 public:
  QCoro::Task<QString> upload(QString teamId, QByteArray, QString kind) override {
    // The count of finished uploads is added to the number, so each stored path is different and a
    // test can predict it: the first upload ends in 000.png, the second in 001.png.
    const QString path = teamAssetUploadPath(teamId, kind, 1767225600000 + uploads.size());
    // failAt is the number of uploads that succeed before the refusal. It is cleared before the
    // throw, so only one upload fails and a later one would go through and show up in uploads.
    if (failAt == uploads.size()) {
      failAt = -1;
      throw Error(QStringLiteral("StorageException"), QStringLiteral("upload refused"));
    }
    uploads.append(path);
    co_return teamAssetsPrefix() + path;
  }
  QCoro::Task<> remove(QStringList paths) override {
    removed.append(paths);
    co_return;
  }
  QStringList uploads;
  QStringList removed;
  int failAt = -1;
};

class FakeService : public TeamIdentityService {
 public:
  QCoro::Task<std::optional<TeamIdentity>> fetchIdentity(QString) override {
    ++fetches;
    if (fetchFails) throw TimeoutError();
    co_return stored;
  }
  QCoro::Task<QJsonObject> set(QString, QJsonObject identity) override {
    // Recorded before the failure is looked up: a refused call still counts, and size() - 1 is the
    // index of the current call.
    sent.append(identity);
    // QHash::value gives a null exception_ptr for a call with no entry, which lets that call
    // succeed.
    if (failures.value(sent.size() - 1)) std::rethrow_exception(failures.value(sent.size() - 1));
    co_return QJsonObject{};
  }
  QCoro::Task<bool> canEdit(QString) override { co_return true; }

  QList<QJsonObject> sent;
  // Indexes start at 0 and run on through the whole test, across several saves.
  QHash<int, std::exception_ptr> failures;  // by call
  std::optional<TeamIdentity> stored;
  int fetches = 0;
  bool fetchFails = false;
};

class FakeRenderer : public KitPictureRenderer {
 public:
  QCoro::Task<KitPictures> render(TeamIdentity, std::optional<QString>, std::optional<QByteArray>) override {
    ++renders;
    co_return KitPictures{"front", "back"};
  }
  int renders = 0;
};

class TeamLookSaverTest : public ::testing::Test {
 protected:
  // The renderer is reached through a static instance, not passed to saveTeamLook. TearDown must
  // reset it, because the fake dies with the fixture.
  void SetUp() override { KitPictureRenderer::setInstanceForTesting(&renderer); }
  void TearDown() override { KitPictureRenderer::setInstanceForTesting(nullptr); }

  // Without a loaded look the saver has nothing to compare with; passing one lets it send only the
  // columns that differ.
  TeamLookSaveResult save(const TeamIdentity& identity, std::optional<QByteArray> logo = std::nullopt,
                          std::optional<TeamIdentity> loaded = std::nullopt) {
    return test::run(saveTeamLook(std::nullopt, identity, logo, &service, kTeam, &uploader, loaded));
  }
  // Gives each sponsor its own name, zone and unsent picture, so each costs one upload. count must
  // be at most 3, the length of zones.
  static TeamIdentity withPendingSponsors(int count) {
    QStringList names;
    KitSpec kit;
    const QList<KitSponsorZone> zones{KitSponsorZone::chest, KitSponsorZone::back, KitSponsorZone::sleeve};
    for (int i = 0; i < count; ++i) {
      names.append(QStringLiteral("S%1").arg(i));
      kit.sponsors.append(KitSponsor(names.last(), {zones[i]}, KitSponsorKind::logo).withPendingPng("png"));
    }
    return TeamIdentity::fallback(QStringLiteral("Harbour Wheelers")).copyWith({.kit = kit, .sponsors = names});
  }

  FakeUploader uploader;
  FakeService service;
  FakeRenderer renderer;
};

TEST(TeamAssetPaths, KindsFoldersAndReplacedFiles) {
  EXPECT_EQ(teamAssetUploadPath("t1", "kit_front", 1767225600123), "t1/kit_front/1767225600123.png");
  // Capitals, digits, hyphens, an empty kind and a trailing newline are all refused, so a kind
  // cannot bend the path it is put into.
  for (const char* kind : {"Logo", "logo2", "kit-front", "", "logo\n"})
    EXPECT_THROW(teamAssetUploadPath("t1", kind, 1), TeamAssetKindError) << kind;
  EXPECT_TRUE(isOwnTeamAssetPath("t1", "t1/logo/1767225600123.png"));
  // t10/ shares its first characters with t1/, so the team must match as a whole folder name. The
  // others break the shape of team, one kind folder and a numeric .png name.
  for (const char* path : {"t2/logo/1.png", "t1/../t2/logo/1.png", "t1/logo/1.jpg", "t1/logo/x.png", "t1/Logo/1.png",
                           "t1/a/b/1.png", "t10/logo/1.png", "t1/logo/1.png\n"})
    EXPECT_FALSE(isOwnTeamAssetPath("t1", path)) << path;
  // The logo path appears twice and counts once; empty strings and the number 4 are skipped. The
  // logo comes before the kit back although QJsonObject sorts its keys, so the result does not
  // follow key order.
  EXPECT_EQ(staleTeamAssetPaths(obj(R"({"previous_logo_path":"t1/logo/1.png","previous_banner_path":"",
      "previous_kit_back":"t1/kit_back/2.png","previous_sponsor_logos":["t1/logo/1.png","t1/sponsor/3.png",
      "t1/sponsor/3.png","",4]})")),
            (QStringList{"t1/logo/1.png", "t1/kit_back/2.png", "t1/sponsor/3.png"}));
  // Values come from the second object: a is equal and drops out, b and c changed, and d stays
  // because a missing key is not the same as null.
  EXPECT_EQ(changedIdentityColumns(obj(R"({"a":1,"b":null,"c":"x"})"), obj(R"({"a":1,"b":2,"c":null,"d":null})")),
            obj(R"({"b":2,"c":null,"d":null})"));
}

TEST_F(TeamLookSaverTest, ASponsorUploadThatFailsUndoesTheEarlierOnes) {
  // The first sponsor logo goes up and the second is refused.
  uploader.failAt = 1;
  const TeamLookSaveResult r = save(withPendingSponsors(2), QByteArray("logo"));
  EXPECT_FALSE(r.saved);
  EXPECT_FALSE(r.logoSaved);
  EXPECT_TRUE(r.error);
  // The logo counts as failed although it was never tried: the fake refuses only once, so an
  // attempt would have made uploads.size() 2.
  EXPECT_TRUE(r.logoError);
  EXPECT_FALSE(r.identity);
  EXPECT_EQ(uploader.removed, uploader.uploads);
  EXPECT_EQ(uploader.uploads.size(), 1);
  EXPECT_TRUE(service.sent.isEmpty());
}

TEST_F(TeamLookSaverTest, AFullSaveUploadsSponsorsKitAndLogoInOrder) {
  const TeamIdentity identity = withPendingSponsors(1).copyWith({.foundedYear = 2020});
  const TeamLookSaveResult r = save(identity, QByteArray("logo"));
  ASSERT_TRUE(r.saved);
  EXPECT_TRUE(r.logoSaved);
  EXPECT_TRUE(r.kitPicturesSaved);
  // One sponsor logo, two kit pictures and the team logo, at indexes 0, 1 to 2, and 3.
  EXPECT_EQ(uploader.uploads.size(), 4);
  EXPECT_TRUE(uploader.uploads[0].contains("/sponsor/"));
  EXPECT_TRUE(uploader.uploads[3].contains("/logo/"));
  // Stops the test here if a call is missing, since the lines below index both entries.
  ASSERT_EQ(service.sent.size(), 2);
  EXPECT_EQ(service.sent[0].value(u"founded_year"), 2020);
  EXPECT_FALSE(service.sent[0].contains(u"banner_url"));  // without a loaded look, nulls are not sent
  EXPECT_EQ(service.sent[0].value(u"kit_front_url"), QJsonValue(QString(teamAssetsPrefix() + uploader.uploads[1])));
  EXPECT_EQ(service.sent[1].keys(), QStringList{"logo_url"});
  ASSERT_TRUE(r.identity);
  EXPECT_EQ(r.identity->logoUrl(), QString(teamAssetsPrefix() + uploader.uploads[3]));
  // The uploaded picture is no longer pending in the returned look.
  EXPECT_FALSE(r.identity->kit().sponsors[0].pendingPng());
  ASSERT_TRUE(r.identity->kit().png);
  EXPECT_TRUE(uploader.removed.isEmpty());
}

TEST_F(TeamLookSaverTest, AnUnchangedLookRendersNothingAndSendsNoColumns) {
  KitSpec kit;
  // With the kit pictures already there and the look equal to the loaded one, there is nothing to
  // render; the service is still called once.
  kit.png = KitPng{teamAssetsPrefix() + "t1/kit_front/1.png", teamAssetsPrefix() + "t1/kit_back/1.png"};
  const TeamIdentity identity = TeamIdentity::fallback(QStringLiteral("A")).copyWith({.kit = kit, .foundedYear = 2020});
  const TeamLookSaveResult r = save(identity, std::nullopt, identity);
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(renderer.renders, 0);
  ASSERT_EQ(service.sent.size(), 1);
  EXPECT_FALSE(service.sent[0].contains(u"founded_year"));
  EXPECT_FALSE(service.sent[0].contains(u"kit_front_url"));
  // A cleared banner is sent as null against the loaded look.
  const TeamIdentity withBanner = TeamIdentity::fromJson(obj(R"({"banner_url":"https://x/b.png"})"), "A");
  save(TeamIdentity::fallback(QStringLiteral("A")).copyWith({.kit = kit}), std::nullopt,
       withBanner.copyWith({.kit = kit}));
  // Index 1 is the second save, as the first made a single call. The kit is the same on both sides
  // there, so it adds no difference.
  EXPECT_TRUE(service.sent[1].contains(u"banner_url"));
  EXPECT_TRUE(service.sent[1].value(u"banner_url").isNull());
}

TEST_F(TeamLookSaverTest, ARefusedSaveRemovesEveryUpload) {
  // The server answered with a refusal, so the outcome is known: all uploads can go without first
  // reading the stored look.
  service.failures.insert(0, std::make_exception_ptr(Error(QStringLiteral("PostgrestException"), QStringLiteral("no"))));
  const TeamLookSaveResult r = save(withPendingSponsors(1));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(uploader.removed, uploader.uploads);  // the sponsor logo and both kit pictures
  EXPECT_EQ(uploader.uploads.size(), 3);
  EXPECT_EQ(service.fetches, 0);
}

TEST_F(TeamLookSaverTest, ASaveOfUnknownOutcomeKeepsWhatTheStoredLookUses) {
  // The connection broke after the save was sent: the server may hold it.
  service.failures.insert(0, std::make_exception_ptr(net::SocketError(net::SocketError::Reason::ConnectionReset, "reset")));
  KitSpec storedKit;
  // These are the paths the fake will hand out for the kit pictures: the sponsor logo takes 000,
  // the front 001 and the back 002. The stored look therefore uses two of the three uploads.
  storedKit.png = KitPng{teamAssetsPrefix() + "t1/kit_front/1767225600001.png",
                         teamAssetsPrefix() + "t1/kit_back/1767225600002.png"};
  service.stored = TeamIdentity::fallback(QStringLiteral("A")).copyWith({.kit = storedKit});
  const TeamLookSaveResult r = save(withPendingSponsors(1));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(service.fetches, 1);
  EXPECT_EQ(uploader.removed, QStringList{uploader.uploads[0]});  // only the sponsor logo the stored look lacks

  // When the look cannot be read either, nothing is removed.
  uploader.uploads.clear();
  uploader.removed.clear();
  // Key 1, because the first save already made call 0 and sent is not cleared.
  service.failures.insert(1, std::make_exception_ptr(TimeoutError()));
  service.fetchFails = true;
  EXPECT_FALSE(save(withPendingSponsors(1)).saved);
  EXPECT_EQ(uploader.uploads.size(), 3);
  EXPECT_TRUE(uploader.removed.isEmpty());
  // A timeout or a reset can come after the server has acted; a connection that never opened
  // cannot have saved anything.
  EXPECT_TRUE(saveOutcomeUnknown(service.failures.value(1)));
  EXPECT_FALSE(saveOutcomeUnknown(std::make_exception_ptr(net::SocketError(net::SocketError::Reason::ConnectFailed, "x"))));
}

TEST_F(TeamLookSaverTest, ARefusedLogoSaveRemovesTheLogo) {
  // Call 0 saves the look and succeeds; call 1, which carries the logo, is refused.
  service.failures.insert(1, std::make_exception_ptr(Error(QStringLiteral("PostgrestException"), QStringLiteral("no"))));
  const TeamLookSaveResult r = save(TeamIdentity::fallback(QStringLiteral("A")), QByteArray("logo"));
  EXPECT_TRUE(r.saved);
  EXPECT_FALSE(r.logoSaved);
  EXPECT_TRUE(r.logoError);
  EXPECT_FALSE(r.error);
  ASSERT_TRUE(r.identity);
  // The returned look must not point to the logo file that is removed below.
  EXPECT_FALSE(r.identity->logoUrl());
  EXPECT_EQ(uploader.removed, QStringList{uploader.uploads.last()});
  EXPECT_TRUE(uploader.uploads.last().contains("/logo/"));
}

}  // namespace
}  // namespace qor
