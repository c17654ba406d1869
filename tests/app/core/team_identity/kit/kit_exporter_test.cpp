/*
 * Renders a team's kit to front and back PNGs through a fake image fetcher, and checks when the
 * fingerprint of those pictures changes. The helpers build one identity with a crest logo and two
 * sponsor logos. The render test makes the second sponsor's download fail, while the fingerprint
 * test varies one input at a time against the same base.
 */
#include "app/core/team_identity/kit/kit_exporter.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/team_identity/team_identity.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/support/harness/test_helpers.h"

#include <QBuffer>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
namespace {

QByteArray png(const QImage& image) { return test::pngBytes(image); }

QString asset(const char* name) {
  return teamAssetsPrefix() + QStringLiteral("team-1/") + QString::fromLatin1(name);
}

// The logo URL goes in beside the JSON, as a value of the team and not of its design. Only the
// primary colour can be varied, which lets a test change a single input.
TeamIdentity identityWith(QJsonObject kit, const QString& colour = QStringLiteral("#1D3557")) {
  QJsonObject json{{"colors", QJsonObject{{"primary", colour}, {"secondary", "#E63946"}, {"accent", "#F1FAEE"}}},
                   {"crest", QJsonObject{{"mode", "logo"}}},
                   {"kit", kit}};
  return TeamIdentity::fromJson(json, QStringLiteral("Harbour Wheelers"),
                                {.tag = QStringLiteral("HW"), .logoUrl = asset("logo.png")});
}

QJsonObject kitWithSponsors() {
  return QJsonObject{{"source", "custom"},
                     {"template", "halves"},
                     {"logos", QJsonObject{{"chest", "crest"}}},
                     {"sponsors", QJsonArray{QJsonObject{{"name", "Vela"},
                                                         {"zones", QJsonArray{"chest"}},
                                                         {"kind", "logo"},
                                                         {"logo_url", asset("sponsor/1700000000000.png")}},
                                             QJsonObject{{"name", "Gone"},
                                                         {"zones", QJsonArray{"back"}},
                                                         {"kind", "logo"},
                                                         {"logo_url", asset("sponsor/1700000000001.png")}}}}};
}

TEST(KitExporter, RendersFrontAndBackWithFetchedImagesAndSkipsFailedOnes) {
  QStringList fetched;
  const QByteArray logo = png(test::testSponsorLogo());
  // The fetcher is a coroutine, so it takes the URL by value to keep it alive in its own frame. It
  // records into a local by reference, so the render has to finish before this test returns.
  AppKitPictureRenderer renderer([&](QString url) -> QCoro::Task<std::optional<QByteArray>> {
    fetched.append(url);
    if (url.endsWith(QStringLiteral("1700000000001.png"))) co_return std::nullopt;  // a 404
    co_return logo;
  });
  const KitPictures pictures = test::run(renderer.render(identityWith(kitWithSponsors()), std::nullopt));
  // The crest logo is asked for first, then the sponsors in their listed order, each once. The
  // failed download is still in the list because the URL is recorded before the result is chosen.
  EXPECT_EQ(fetched,
            (QStringList{asset("logo.png"), asset("sponsor/1700000000000.png"), asset("sponsor/1700000000001.png")}));
  const QImage front = QImage::fromData(pictures.front, "PNG");
  const QImage back = QImage::fromData(pictures.back, "PNG");
  EXPECT_EQ(front.size(), QSize(512, 640));
  EXPECT_EQ(back.size(), QSize(512, 640));
  EXPECT_EQ(front.pixelColor(0, 0).alpha(), 0);
  // Halves (shaded): the right half is the pattern colour on the front, the left on the back.
  EXPECT_GT(front.pixelColor(400, 500).red(), 180);
  // The primary #1D3557 has a red value of 29, the secondary and accent have 230 and 241, so the
  // limits 80 and 180 tell them apart with room for shading. The columns 112 and 400 mirror each
  // other in a 512 px wide picture.
  EXPECT_LT(front.pixelColor(112, 500).red(), 80);
  EXPECT_GT(back.pixelColor(112, 500).red(), 180);
  EXPECT_LT(back.pixelColor(400, 500).red(), 80);
}

TEST(KitExporter, FetchesOnlyTheBackendsTeamAssets) {
  for (const QString& url : {QStringLiteral("https://evil.test/storage/v1/object/public/team-assets/t/logo.png"),
                             QStringLiteral("file:///etc/passwd"), QString()})
    EXPECT_FALSE(test::run(fetchTeamAsset(nullptr, url))) << url.toStdString();
}

TEST(KitPictureFingerprint, ChangesWithWhatChangesThePictures) {
  const TeamIdentity base = identityWith(kitWithSponsors());
  QJsonObject confirmed = kitWithSponsors();
  confirmed.insert(QStringLiteral("confirmed_in_game"), true);
  // The in-game confirmation is a status that does not show in the pictures, so it must not make
  // them count as outdated.
  EXPECT_EQ(kitPictureFingerprint(base), kitPictureFingerprint(identityWith(confirmed)));
  EXPECT_NE(kitPictureFingerprint(base), kitPictureFingerprint(identityWith(kitWithSponsors(), "#000000")));
  QJsonObject generated = kitWithSponsors();
  generated.insert(QStringLiteral("v3"), QJsonObject{{"pattern", "stripes"}});
  TeamIdentity renamed = identityWith(generated);
  const QString before = kitPictureFingerprint(renamed);
  renamed = renamed.copyWith({.name = QStringLiteral("Harbour Wheelers II")});
  // A new name alone has to change the fingerprint of this kit, with colours, template and
  // sponsors left as they were.
  EXPECT_NE(kitPictureFingerprint(renamed), before);
}

}  // namespace
}  // namespace qor
