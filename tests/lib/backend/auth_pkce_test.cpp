/*
 * Checks the PKCE helpers without a client or a network: a generated verifier is hashed into its
 * challenge, and a verifier is written to and read back from its stored text. The recovery flag
 * travels in that text as a suffix, so both stored forms must stay distinguishable.
 */
#include "lib/backend/auth_pkce.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace qor::backend {
namespace {

TEST(AuthPkce, ChallengeIsUnpaddedBase64UrlOfSha256) {
  // The worked example of RFC 7636, appendix B.
  EXPECT_EQ(pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
            QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
  EXPECT_EQ(pkceChallengeMethod(), QStringLiteral("s256"));
}

TEST(AuthPkce, VerifierHasTheAllowedFormAndIsFreshEachTime) {
  const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
  QSet<QString> seen;
  for (int i = 0; i < 50; ++i) {
    const QString v = generatePkceVerifier();
    EXPECT_TRUE(allowed.match(v).hasMatch()) << v.toStdString();
    // 56 bytes are 448 bits; at 6 bits a character that is 74.67, so 75 characters without
    // padding. The 32-byte hash below gives 43 in the same way.
    EXPECT_EQ(v.size(), 75) << "56 bytes in unpadded base64url";
    const QString challenge = pkceChallenge(v);
    EXPECT_EQ(challenge.size(), 43);
    EXPECT_FALSE(challenge.contains(QLatin1Char('=')));
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 50);
}

TEST(AuthPkce, StoredFormCarriesTheRecoveryTag) {
  PkceVerifier recovery{QStringLiteral("abc-DEF_123"), true};
  EXPECT_EQ(recovery.toStored(), QStringLiteral("abc-DEF_123/PASSWORD_RECOVERY"));
  const PkceVerifier back = PkceVerifier::fromStored(recovery.toStored());
  EXPECT_EQ(back.verifier, QStringLiteral("abc-DEF_123"));
  EXPECT_TRUE(back.passwordRecovery);

  const PkceVerifier plain = PkceVerifier::fromStored(QStringLiteral("abc-DEF_123"));
  EXPECT_EQ(plain.verifier, QStringLiteral("abc-DEF_123"));
  EXPECT_FALSE(plain.passwordRecovery);
  // A suffix after the slash is not enough: a different tag leaves the flag unset.
  EXPECT_FALSE(PkceVerifier::fromStored(QStringLiteral("abc/OTHER")).passwordRecovery);
}

}  // namespace
}  // namespace qor::backend
