// Event links from the backend open only when they are Zwift's own https
// pages, on the stage page, in the briefing and in mail alike, and every link
// goes through the house's launcher.
#include "app/core/stages/stage_results_api.h"
#include "app/features/race_plan/models/briefing_facts.h"
#include "app/features/stage_page/views/briefing/briefing_cards.h"
#include "app/features/stage_page/views/profile/route_link_out.h"
#include "lib/ui/url_launcher.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TEST(EventLinks, OnlyZwiftsOwnHttpsPagesOpen) {
  const std::pair<const char*, bool> cases[] = {
      {"https://www.zwift.com/events/view/4512873", true},
      {" https://zwift.com:443/events/view/1 ", true},
      {"https://user:pw@evil.example/", false},
      {"https://user:pw@www.zwift.com/events/view/1", false},
      {"https://zwift.com.evil.example/", false},
      {"https://evilzwift.com/events/view/1", false},
      {"https://www.zwift.com:8443/events/view/1", false},
      {"http://www.zwift.com/events/view/1", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& [link, opens] : cases) {
    StageDivisionInfo stage;
    stage.zwiftEventUrl = QString::fromLatin1(link);
    EXPECT_EQ(stage.zwiftEventUri().has_value(), opens) << link;
    FactsDivision briefing;
    briefing.zwiftEventUrl = QString::fromLatin1(link);
    EXPECT_EQ(briefing.zwiftEventUri().has_value(), opens) << link;
  }
}

TEST(EventLinks, RouteAndBriefingLinksGoThroughTheLauncher) {
  RecordingUrlLauncher launcher;
  // The launcher is set for the whole process and this one is a local, so it has to be taken out
  // again before the test returns.
  setUrlLauncherForTesting(&launcher);
  EXPECT_TRUE(run(RouteLinkOut::defaultOpener()(QUrl(QStringLiteral("https://zwiftinsider.com/route/x")))));
  EXPECT_FALSE(run(RouteLinkOut::defaultOpener()(QUrl(QStringLiteral("file:///etc/passwd")))));
  defaultBriefingLinkOpener()(QUrl(QStringLiteral("https://www.zwift.com/events/view/1")));
  defaultBriefingLinkOpener()(QUrl(QStringLiteral("javascript:alert(1)")));
  setUrlLauncherForTesting(nullptr);
  // Of the four calls only the two https links are in the list, in the order they were made; the
  // file: and javascript: ones left no entry.
  EXPECT_EQ(launcher.opened(), (QList<QUrl>{QUrl(QStringLiteral("https://zwiftinsider.com/route/x")),
                                            QUrl(QStringLiteral("https://www.zwift.com/events/view/1"))}));
}

}  // namespace
}  // namespace qor::test
