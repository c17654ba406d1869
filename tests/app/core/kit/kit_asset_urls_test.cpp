/*
 * Checks which addresses count as team assets: those that still lie under the bucket's prefix
 * after dot segments are resolved. The path and the yes-or-no answer are tested on the same rows,
 * so the two functions can't drift apart.
 */
#include "app/core/kit/kit_asset_urls.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(TeamAssetUrls, OnlyAddressesThatStayInTheBucketOnceResolvedAreTeamAssets) {
  // Taken from the code under test, so the rows follow whatever prefix it uses.
  const QString prefix = teamAssetsPrefix();
  struct Case {
    QString url;
    // The path inside the bucket without the query, or nullopt when the address is no team asset.
    std::optional<QString> path;
  };
  // The ftp row relies on a prefix that begins with "https:". With another scheme the replacement
  // would change nothing and the row would hold a valid address.
  const Case cases[] = {
      {prefix + QStringLiteral("team-1/logo.png"), QStringLiteral("team-1/logo.png")},
      {prefix + QStringLiteral("team-1/sponsor/1700000000000.png?v=2"), QStringLiteral("team-1/sponsor/1700000000000.png")},
      // Dot segments that stay inside the bucket resolve there.
      {prefix + QStringLiteral("team-1/x/../logo.png"), QStringLiteral("team-1/logo.png")},
      {prefix + QStringLiteral("./team-1/logo.png"), QStringLiteral("team-1/logo.png")},
      // Leaving the bucket, written plainly or escaped, is no team asset.
      {prefix + QStringLiteral("../avatars/u1/me.png"), std::nullopt},
      {prefix + QStringLiteral("team-1/../../private/x.png"), std::nullopt},
      {prefix + QStringLiteral("%2e%2e/avatars/u1/me.png"), std::nullopt},
      {prefix + QStringLiteral("%2E%2E/avatars/u1/me.png"), std::nullopt},
      {prefix + QStringLiteral(".%2e/avatars/u1/me.png"), std::nullopt},
      {prefix + QStringLiteral("team-1%2f..%2f..%2favatars/me.png"), std::nullopt},
      {prefix + QStringLiteral("team-1\\..\\..\\avatars/me.png"), std::nullopt},
      {prefix + QStringLiteral(".."), std::nullopt},
      {prefix + QStringLiteral("."), std::nullopt},
      {prefix, std::nullopt},
      // Another host, scheme or a user name in front never passes.
      {QStringLiteral("https://evil.test/storage/v1/object/public/team-assets/t/logo.png"), std::nullopt},
      {QString(prefix).replace(QStringLiteral("https:"), QStringLiteral("ftp:")) + QStringLiteral("t/logo.png"),
       std::nullopt},
      {QString(), std::nullopt},
  };
  for (const Case& c : cases) {
    // The address is added to the message because the rows share one assertion.
    EXPECT_EQ(teamAssetPathOf(c.url), c.path) << c.url.toStdString();
    EXPECT_EQ(isTeamAssetUrl(c.url), c.path.has_value()) << c.url.toStdString();
  }
}

}  // namespace
}  // namespace qor
