/*
 * Checks how the parameters of a sign-in link are read. isAuthCallbackUrl only tells whether a
 * link carries auth parameters; AuthCallbackParams::parse merges query and fragment into one set,
 * from which error() builds an AuthError.
 */
#include "lib/backend/auth_callback.h"
#include "lib/backend/backend_errors.h"

#include <gtest/gtest.h>

namespace qor::backend {
namespace {

QUrl link(const char* text) {
  return QUrl(QString::fromUtf8(text));
}

TEST(AuthCallback, RecognisesAuthParametersInQueryOrFragment) {
  struct Case {
    const char* url;
    bool callback;
  };
  // One known name on either side is enough. The refused links show that names must match whole
  // (codes is not code) and that the path alone does not count.
  const Case cases[] = {
      {"qor://auth/callback?code=7d3c1a9e-0b7f-4a51-9d1b-2f1c3e5a7b90", true},
      {"qor://auth/reset-password?code=abc", true},
      {"qor://auth/callback#access_token=t&refresh_token=r&expires_in=3600", true},
      {"qor://auth/callback#error=access_denied", true},
      {"qor://auth/callback?error_code=otp_expired", true},
      {"qor://auth/callback#error_description=Email+link+is+invalid", true},
      {"qor://open?route=%2Fmail%3Fthread%3Dabc", false},
      {"qor://auth/callback", false},
      {"qor://auth/callback?codes=1&access=2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isAuthCallbackUrl(link(c.url)), c.callback) << c.url;
}

TEST(AuthCallback, QueryWinsOverFragmentAndPlusMeansSpace) {
  const auto p = AuthCallbackParams::parse(
      link("qor://auth/callback?code=from-query&type=signup#code=from-fragment&error_description=Email+link%20is+bad"));
  EXPECT_EQ(p.value("code"), "from-query");
  EXPECT_EQ(p.value("type"), "signup");
  // The plus signs and the %20 all become spaces.
  EXPECT_EQ(p.value("error_description"), "Email link is bad");
}

TEST(AuthCallback, ErrorCarriesDescriptionAndCode) {
  const auto p = AuthCallbackParams::parse(link(
      "qor://auth/"
      "callback#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired"));
  ASSERT_TRUE(p.hasError());
  const AuthError e = p.error();
  EXPECT_EQ(e.message(), "Email link is invalid or has expired");
  EXPECT_EQ(e.code(), "otp_expired");
  // otp_expired is no number, so it stays the code and the status falls back to 400. The numeric
  // 401 below becomes the status instead, and the code is then taken from error.
  EXPECT_EQ(e.status(), 400);
  EXPECT_FALSE(e.isRetryable());

  // Older servers put the status in error_code.
  const AuthError old =
      AuthCallbackParams::parse(link("qor://auth/callback#error=unauthorized_client&error_code=401")).error();
  EXPECT_EQ(old.status(), 401);
  EXPECT_EQ(old.code(), "unauthorized_client");
  // The link has no error_description, so this fixed text fills in.
  EXPECT_EQ(old.message(), "Error in URL with unspecified error_description");
}

}  // namespace
}  // namespace qor::backend
