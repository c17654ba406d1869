#include "app/main/view_controller_deep_links.h"

#include "abi/host_interface.h"
#include "lib/base/log.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

std::optional<QString> fromRecord(const std::string& bytes, std::uint32_t id = QOR_DEEP_LINK_COPY_DATA_ID) {
  return forwardedLinkFromCopyData(id, bytes.data(), bytes.size());
}

TEST(ForwardedLink, OnlyANulTerminatedUtf8RecordUnderTheDeepLinkIdWithinTheLimitIsTaken) {
  const std::string nul(1, '\0');
  EXPECT_EQ(fromRecord("qor://open?route=%2Fmail" + nul), QStringLiteral("qor://open?route=%2Fmail"));
  EXPECT_EQ(fromRecord("qor://x/\xc3\xa9" + nul), QStringLiteral("qor://x/\u00e9"));

  EXPECT_EQ(fromRecord("qor://open" + nul, 0x401), std::nullopt);    // another identifier
  EXPECT_EQ(fromRecord("qor://open"), std::nullopt);                 // no NUL at the end
  EXPECT_EQ(fromRecord("qor://a" + nul + "b" + nul), std::nullopt);  // a NUL inside
  EXPECT_EQ(fromRecord("qor://\xff" + nul), std::nullopt);           // not UTF-8
  EXPECT_EQ(fromRecord("qor://\xed\xa0\x80" + nul), std::nullopt);   // an encoded surrogate
  EXPECT_EQ(fromRecord(nul), std::nullopt);                          // nothing but the NUL
  EXPECT_EQ(forwardedLinkFromCopyData(QOR_DEEP_LINK_COPY_DATA_ID, nullptr, 5), std::nullopt);

  // A 100 KB link is a link like any other; only a record beyond the bound is refused.
  const std::string longLink = "qor://open?x=" + std::string(100 * 1024, 'a');
  EXPECT_EQ(fromRecord(longLink + nul), QString::fromStdString(longLink));
  EXPECT_GE(QOR_MAX_FORWARDED_LINK_BYTES, 1024u * 1024u);
  const std::string atLimit = std::string(QOR_MAX_FORWARDED_LINK_BYTES - 1, 'a') + nul;
  EXPECT_TRUE(fromRecord(atLimit).has_value());
  EXPECT_EQ(fromRecord("a" + atLimit), std::nullopt);
}

TEST(ForwardedLink, GoesToTheListenerWithoutALineOfItsOwnAndIsNeverLoggedWithout) {
  LogCapture logs;
  deliverForwardedLink(QStringLiteral("qor://auth-callback?code=s3cret"));
  EXPECT_EQ(logs.lines().size(), 1);
  EXPECT_FALSE(logs.contains(u"s3cret"));
  EXPECT_FALSE(logs.contains(u"auth-callback"));

  QStringList heard;
  setDeepLinkListener([&heard](const QString& link) { heard << link; });
  logs.clear();
  deliverForwardedLink(QStringLiteral("qor://open?route=%2Fteam"));
  setDeepLinkListener(nullptr);
  EXPECT_EQ(heard, QStringList{QStringLiteral("qor://open?route=%2Fteam")});
  // The deep-link service logs what it receives, once.
  EXPECT_TRUE(logs.lines().isEmpty());
}

}  // namespace
}  // namespace qor
