/*
 * Checks which links launchUrl passes on to the system and what it logs. The fixture puts a
 * recording launcher in place of the real one, so no browser or mail program opens, and a test can
 * see what was handed over. LogCapture holds the log lines written while it lives, so a fresh one
 * for each link keeps the counts apart.
 */
#include "lib/ui/url_launcher.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

class UrlLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { setUrlLauncherForTesting(&recorder); }
  // The recorder is a member of the fixture and dies with it, so the global pointer must be
  // cleared first. The test of the default launcher relies on this too.
  void TearDown() override { setUrlLauncherForTesting(nullptr); }
  RecordingUrlLauncher recorder;
};

TEST_F(UrlLauncherTest, OpensHttpHttpsAndMailtoLinks) {
  const QStringList allowed = {
      "https://qorvane.example/league?x=1#top", "http://example.com",         "HTTPS://EXAMPLE.COM/Path",
      "mailto:support@example.com?subject=Hi",  "MailTo:someone@example.com", "mailto:?subject=no%20recipient",
  };
  for (const QString& link : allowed) {
    SCOPED_TRACE(link.toStdString());
    LogCapture logs;
    EXPECT_TRUE(launchUrl(QUrl(link)));
    EXPECT_TRUE(logs.lines().isEmpty());
  }
  // The recorder gathers over the whole loop. The size is asserted first because first() needs an
  // element.
  ASSERT_EQ(recorder.opened().size(), allowed.size());
  EXPECT_EQ(recorder.opened().first(), QUrl("https://qorvane.example/league?x=1#top"));
}

// The URL launcher refuses "file:" and "javascript:" links, and every other
// scheme, with a log line that names the scheme and nothing of the link.
TEST_F(UrlLauncherTest, RefusesEverythingElseWithALogLine) {
  // Scheme names are logged in lower case, however they were typed. The two http and https entries
  // show that an allowed scheme is not enough without a host, and links without a scheme are
  // logged as "(none)".
  const QList<std::pair<QString, QString>> refused = {
      {"file:///etc/passwd", "file"},
      {"FILE:///C:/Windows/System32/calc.exe", "file"},
      {"javascript:alert(document.cookie)", "javascript"},
      {"JavaScript:alert(1)", "javascript"},
      {"data:text/html,<script>alert(1)</script>", "data"},
      {"ftp://example.com/file", "ftp"},
      {"smb://server/share", "smb"},
      {"qorvane://auth-callback?code=secret-code", "qorvane"},
      {"vbscript:msgbox", "vbscript"},
      {"http:no-host-token", "http"},
      {"https://", "https"},
      {"/relative/path?token=secret-code", "(none)"},
      {"", "(none)"},
  };
  for (const auto& [link, scheme] : refused) {
    SCOPED_TRACE(link.toStdString());
    LogCapture logs;
    EXPECT_FALSE(launchUrl(QUrl(link)));
    ASSERT_EQ(logs.lines().size(), 1);
    EXPECT_EQ(logs.lines().first(), "[UrlLauncher] refused a link with scheme " + scheme);
    EXPECT_FALSE(logs.lines().first().contains("secret"));
  }
  EXPECT_TRUE(recorder.opened().isEmpty());
}

TEST_F(UrlLauncherTest, ASystemFailureIsReportedAndLogged) {
  recorder.setResult(false);
  LogCapture logs;
  EXPECT_FALSE(launchUrl(QUrl("https://example.com/?token=secret-code")));
  // The link did reach the launcher; the failure is its answer, unlike a refusal, where nothing is
  // handed over.
  EXPECT_EQ(recorder.opened().size(), 1);
  EXPECT_EQ(logs.lines(), QStringList{"[UrlLauncher] the system could not open a https link"});
}

TEST(UrlLauncherGlobalTest, TheDefaultOpensThroughTheSystem) {
  // The cast on a pointer gives null for another type, so a launcher left behind by a test would
  // fail here.
  EXPECT_NE(dynamic_cast<SystemUrlLauncher*>(&urlLauncher()), nullptr);
}

}  // namespace
}  // namespace qor
