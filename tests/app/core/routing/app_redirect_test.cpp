/*
 * Checks the navigation rules as plain functions, without a router or a window. computeRedirect
 * and legacyRedirect each run over a table of cases, and signOutRedirect has a direct test at the
 * end. All three answer with an optional location, where an empty optional means that the rule
 * leaves the navigation alone. Retired paths appear in both tables, because computeRedirect
 * rewrites them too once its sign-in and onboarding checks have let the navigation through.
 */
#include "app/core/routing/app_redirect.h"
#include "app/core/account/onboarding_status_service.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using Query = QHash<QString, QString>;
constexpr auto kUnknown = OnboardingStatus::unknown;
constexpr auto kNeeded = OnboardingStatus::needed;
constexpr auto kDone = OnboardingStatus::done;

// One row of the table. The rows fill the fields by position, so a field added in the middle
// shifts the values of every row. The path and the query are kept apart, as the rule takes them.
struct RedirectCase {
  const char* name;
  QString path;
  bool signedIn;
  OnboardingStatus status;
  bool loading;
  Query query;
  std::optional<QString> expected;
};

// Differs from "/" so that a redirect to the home cannot be confused with one to the root page.
const QString kLeagueHome = QStringLiteral("/league");

class ComputeRedirectTable : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(ComputeRedirectTable, DecidesWhereTheNavigationGoes) {
  const RedirectCase& c = GetParam();
  // The generated test names carry only the index of a row, so the row's own name is streamed to
  // tell which one failed.
  EXPECT_EQ(computeRedirect(c.path, kLeagueHome, c.signedIn, c.status, c.loading, c.query), c.expected) << c.name;
}

// The empty optional: the rule has no other place for this navigation.
const std::optional<QString> stay;
// The result holds a value whatever the text is, so it never compares equal to stay.
std::optional<QString> to(const char* location) {
  return QString::fromUtf8(location);
}

// The rows fix the order of the checks. The open pages come first: "/auth/forgot-password" stays
// even with onboarding needed. Being signed out comes before the retired paths, so "/messages"
// leads to "/login" and not to "/mail". Needed onboarding comes before them as well: "/results"
// leads to "/onboarding", but to "/standings" once it is done. The loading flag counts on a
// sign-in page with an unknown status: "/login" stays while loading and goes to "/league" when
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeRedirectTable,
    ::testing::Values(
        // Always open, whoever is signed in.
        RedirectCase{"callback signed out", "/auth/callback", false, kUnknown, false, {}, stay},
        RedirectCase{"reset signed out", "/auth/reset-password", false, kUnknown, false, {}, stay},
        RedirectCase{"forgot signed out", "/auth/forgot-password", false, kUnknown, false, {}, stay},
        RedirectCase{"forgot signed in, onboarding needed", "/auth/forgot-password", true, kNeeded, false, {}, stay},
        RedirectCase{"callback signed in, done", "/auth/callback", true, kDone, false, {}, stay},
        // Signed out.
        RedirectCase{"login signed out", "/login", false, kUnknown, false, {}, stay},
        RedirectCase{"register signed out", "/register", false, kUnknown, false, {}, stay},
        RedirectCase{"verify sent signed out", "/auth/verify-email-sent", false, kUnknown, false, {}, stay},
        RedirectCase{"invite signed out", "/invite/AB12-cd", false, kUnknown, false, {}, stay},
        RedirectCase{"bare invite path signed out", "/invite", false, kUnknown, false, {}, to("/login")},
        RedirectCase{"onboarding signed out", "/onboarding", false, kUnknown, false, {}, to("/login")},
        RedirectCase{"mail signed out", "/mail", false, kDone, false, {}, to("/login")},
        RedirectCase{"home signed out", "/", false, kUnknown, false, {}, to("/login")},
        RedirectCase{"legacy path signed out", "/messages", false, kUnknown, false, {}, to("/login")},
        RedirectCase{"other auth page signed out", "/auth/other", false, kUnknown, false, {}, to("/login")},
        // Signed in on an auth page.
        RedirectCase{"login while status loads", "/login", true, kUnknown, true, {}, stay},
        RedirectCase{"register while status loads", "/register", true, kUnknown, true, {}, stay},
        RedirectCase{"login, status unknown, not loading", "/login", true, kUnknown, false, {}, to("/league")},
        RedirectCase{"login, needed", "/login", true, kNeeded, false, {}, to("/onboarding")},
        RedirectCase{"login, needed, loading flag ignored", "/login", true, kNeeded, true, {}, to("/onboarding")},
        RedirectCase{"login, done", "/login", true, kDone, false, {}, to("/league")},
        RedirectCase{"verify sent, done", "/auth/verify-email-sent", true, kDone, false, {}, to("/league")},
        // Signed in elsewhere.
        RedirectCase{"needed on home", "/", true, kNeeded, false, {}, to("/onboarding")},
        RedirectCase{"needed on intervals", "/onboarding/intervals", true, kNeeded, false, {}, to("/onboarding")},
        RedirectCase{"needed on discord", "/onboarding/discord", true, kNeeded, false, {}, to("/onboarding")},
        RedirectCase{"needed on invite", "/invite/abc", true, kNeeded, false, {}, to("/onboarding")},
        RedirectCase{"needed on onboarding", "/onboarding", true, kNeeded, false, {}, stay},
        RedirectCase{"done on onboarding", "/onboarding", true, kDone, false, {}, to("/league")},
        RedirectCase{"done on discord", "/onboarding/discord", true, kDone, false, {}, stay},
        RedirectCase{"unknown on onboarding", "/onboarding", true, kUnknown, false, {}, stay},
        RedirectCase{"unknown and loading is never held back", "/mail", true, kUnknown, true, {}, stay},
        RedirectCase{"done on a legacy path", "/results", true, kDone, false, {}, to("/standings")},
        RedirectCase{"unknown on a legacy path", "/tactics", true, kUnknown, true, {}, to("/next-race")},
        RedirectCase{"needed wins over a legacy path", "/results", true, kNeeded, false, {}, to("/onboarding")},
        RedirectCase{"done on a plain page", "/standings", true, kDone, false, {}, stay}));

// Has no session fields, since a retired path is rewritten from its path and query alone. An empty
// expected means that the path is not retired.
struct LegacyCase {
  QString path;
  Query query;
  std::optional<QString> expected;
};

class LegacyRedirectTable : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyRedirectTable, RewritesRetiredPaths) {
  const LegacyCase& c = GetParam();
  // QString has no output operator for standard streams, hence the conversion.
  EXPECT_EQ(legacyRedirect(c.path, c.query), c.expected) << c.path.toStdString();
}

// In these rows only "/messages" carries part of the query over: a thread that is not empty,
// encoded so that "a b&c=d" stays one value. "/stages" with tab=2 becomes a bare "/next-race". An
// id after "/rider-cv/" may be 1 to 64 characters long: 64 times "a" is rewritten, 65 times is
// not. An underscore, a percent escape, a further segment or a trailing line break also leaves the
// path as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyRedirectTable,
    ::testing::Values(
        LegacyCase{"/races", {}, to("/next-race")}, LegacyCase{"/race-day", {}, to("/next-race")},
        LegacyCase{"/stage-prep", {}, to("/next-race")}, LegacyCase{"/stages", {{"tab", "2"}}, to("/next-race")},
        LegacyCase{"/results", {}, to("/standings")}, LegacyCase{"/league-table", {}, to("/standings")},
        LegacyCase{"/schedule", {{"date", "2025-01-01"}}, to("/calendar")},
        LegacyCase{"/messages", {{"thread", "t42"}}, to("/mail?thread=t42")},
        // The thread is encoded as a query value.
        LegacyCase{"/messages", {{"thread", "a b&c=d"}}, to("/mail?thread=a%20b%26c%3Dd")},
        LegacyCase{"/messages", {{"thread", ""}}, to("/mail")}, LegacyCase{"/messages", {}, to("/mail")},
        LegacyCase{"/messages", {{"other", "1"}}, to("/mail")},
        // The notices have no page of their own: their old address is Mail.
        LegacyCase{"/notifications", {}, to("/mail")}, LegacyCase{"/notifications", {{"id", "n1"}}, to("/mail")},
        LegacyCase{"/comms", {{"thread", "7"}}, to("/mail?folder=messages")}, LegacyCase{"/team", {}, to("/my-team")},
        LegacyCase{"/economy", {}, to("/finances")}, LegacyCase{"/membership", {}, to("/finances")},
        LegacyCase{"/management", {}, to("/")}, LegacyCase{"/tactics", {}, to("/next-race")},
        LegacyCase{"/performance", {}, to("/perf-feedback")}, 
        // The gallery has its own page again.
        LegacyCase{"/gallery", {}, std::nullopt},
        LegacyCase{"/admin/tickets/77", {}, to("/admin?tab=tickets")},
        LegacyCase{"/admin/tickets/", {}, to("/admin?tab=tickets")},
        // Only the tickets' old pages are retired, and only under their slash.
        LegacyCase{"/admin/tickets", {}, std::nullopt},
        LegacyCase{"/admin/seasons", {}, std::nullopt},
        LegacyCase{"/admin/race-builder", {}, std::nullopt},
        LegacyCase{"/admin/seasons/build", {{"step", "basics"}}, std::nullopt},
        LegacyCase{"/economy/ledger/9", {}, to("/finances")}, LegacyCase{"/economy/contract/abc", {}, to("/contracts")},
        // Not retired: the path without its slash, or a longer word.
        LegacyCase{"/economy/create-team", {}, std::nullopt}, LegacyCase{"/economy/contract-system", {}, std::nullopt},
        LegacyCase{"/rider-cv/Ab-9", {}, to("/rider/Ab-9/cv")},
        LegacyCase{"/rider-cv/" + QString(64, 'a'), {}, QString("/rider/" + QString(64, 'a') + "/cv")},
        LegacyCase{"/rider-cv/" + QString(65, 'a'), {}, std::nullopt}, LegacyCase{"/rider-cv/a_b", {}, std::nullopt},
        LegacyCase{"/rider-cv/a%20b", {}, std::nullopt}, LegacyCase{"/rider-cv/", {}, std::nullopt},
        LegacyCase{"/rider-cv/abc/more", {}, std::nullopt}, LegacyCase{"/rider-cv/abc\n", {}, std::nullopt},
        // Equality is on the whole path.
        LegacyCase{"/races/1", {}, std::nullopt}, LegacyCase{"/Races", {}, std::nullopt},
        LegacyCase{"/mail", {}, std::nullopt}, LegacyCase{"/", {}, std::nullopt}));

// A sign-out leaves the pages the rule keeps open to signed-out visitors only
// where the visitor is someone who came by a link (an invite); the sign-in
// and always-open pages stay (the reset page signs out on its own way to
// "/login"), and every other page is left by the rule itself.
TEST(SignOutRedirect, LeavesAnInvitePageForTheSignInPage) {
  // The code after the slash is what makes this an invite page. It is not carried over to the
  // sign-in page.
  EXPECT_EQ(signOutRedirect(QStringLiteral("/invite/RDG4M8WX")), to("/login"));
  // The bare "/invite" belongs in this list because it is no invite link: the first table shows
  // that computeRedirect already sends a signed-out visitor from it to "/login". An answer here is
  // needed just for a page which that rule would let a signed-out visitor keep.
  for (const char* path : {"/login", "/register", "/auth/verify-email-sent", "/auth/reset-password",
                           "/auth/callback", "/", "/calendar", "/invite"})
    EXPECT_EQ(signOutRedirect(QString::fromLatin1(path)), std::nullopt) << path;
}

}  // namespace
}  // namespace qor
