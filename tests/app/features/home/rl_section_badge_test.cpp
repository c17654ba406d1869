// The rider-league section's badge pops once as it first shows (on virtual
// time) and stays still with motion reduced.
#include "app/core/feedback/qor_pop.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/features/home/views/rl_section.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

class RlSectionBadgeTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override {
    section.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    DisclosureMemory::instance().resetForTesting();
  }
  QorPop* show(std::optional<QString> badge) {
    RlSectionOptions o;
    o.title = QStringLiteral("Transfers");
    o.badgeText = std::move(badge);
    o.body = [] { return new QLabel(QStringLiteral("body")); };
    section = std::make_unique<RlSection>(std::move(o));
    section->resize(400, 80);
    section->show();
    test::pumpEvents();
    return section->findChild<QorPop*>(QStringLiteral("rl-section-badge"));
  }
  std::unique_ptr<RlSection> section;
};

TEST_F(RlSectionBadgeTest, TheBadgePopsWhenItFirstShows) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    setPlatformReduceMotionForTesting(reduced);
    QorPop* pop = show(QStringLiteral("3 new"));
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->isPopping(), !reduced);
    clock.advance(QorPop::kDuration + 50ms);
    EXPECT_FALSE(pop->isPopping()) << "it settles back";
  }
  EXPECT_FALSE(show(std::nullopt)) << "no badge, nothing pops";
}

}  // namespace
}  // namespace qor
