#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// An "&" in a chip's label is escaped against a keyboard shortcut, and the
// chip shows it once: as wide and as drawn as a label that never had one.
TEST(QorChoiceChipTest, AnEscapedAmpersandShowsOnce) {
  QorChoiceChip escaped(qorButtonLabel(QStringLiteral("Trophies & kits")), QStringLiteral("a"));
  QorChoiceChip plain(QStringLiteral("Trophies + kits"), QStringLiteral("b"));
  EXPECT_EQ(escaped.text(), QStringLiteral("Trophies && kits"));
  EXPECT_LT(escaped.sizeHint().width() - plain.sizeHint().width(), 4) << "no room for a second \"&\"";
}

}  // namespace
}  // namespace qor
