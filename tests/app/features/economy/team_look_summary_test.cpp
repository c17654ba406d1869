#include "app/features/economy/models/team_look_summary.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/team_presets.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The confirm step names the look in words: a preset by its label, the
// background and pattern as words, never the stored names.
TEST(TeamLookSummary, NamesTheLookInWords) {
  const TeamIdentity plain;
  const TeamIdentity ocean = teamPresets().at(3).applyTo(plain);
  const TeamIdentity unknownTemplate =
      plain.copyWith({.templateId = QStringLiteral("retired-look"), .background = CardBackground::mesh,
                      .pattern = CardPattern::hexagon});
  struct Case {
    TeamIdentity identity;
    bool logo;
    const char* text;
  };
  const Case cases[] = {
      {plain, false, "Look: Custom \u00b7 Dark background \u00b7 No pattern"},
      {plain, true, "Look: Custom \u00b7 Dark background \u00b7 No pattern \u00b7 logo"},
      {ocean, false, "Look: Ocean \u00b7 Solid background \u00b7 Stripes pattern"},
      {unknownTemplate, false, "Look: Custom \u00b7 Mesh background \u00b7 Hexagon pattern"},
  };
  for (const Case& c : cases) EXPECT_EQ(teamLookSummary(c.identity, c.logo), QString::fromUtf8(c.text)) << c.text;
}

}  // namespace
}  // namespace qor
