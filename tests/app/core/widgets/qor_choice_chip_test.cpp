#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/material_icon.h"

#include <QImage>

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

// A leading icon takes room before the label and is drawn in the label's
// colour: muted while not selected, the primary colour once selected.
TEST(QorChoiceChipTest, ALeadingIconWidensTheChipAndPaintsInTheLabelsColour) {
  ASSERT_TRUE(materialIconFont(16).has_value()) << "the test needs the shipped icon font";
  QorChoiceChip plain(QStringLiteral("League 3"), QStringLiteral("plain"));
  QorChoiceChip iconed(QStringLiteral("League 3"), QStringLiteral("iconed"));
  iconed.setLeadingIcon(0xf20c);
  EXPECT_EQ(iconed.leadingIcon(), char16_t(0xf20c));
  EXPECT_EQ(plain.leadingIcon(), std::nullopt);
  EXPECT_EQ(iconed.sizeHint().width(), plain.sizeHint().width() + 16 + 6);
  EXPECT_EQ(iconed.sizeHint().height(), plain.sizeHint().height());

  // The icon's square, left of the label: pixels of the label's colour there only with an icon.
  const auto inkAtIcon = [](QorChoiceChip& chip, const QColor& ink) {
    chip.resize(chip.sizeHint());
    QImage image(chip.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    chip.render(&image);
    int hits = 0;
    for (int y = chip.height() / 2 - 8; y < chip.height() / 2 + 8; ++y)
      for (int x = 14; x < 14 + 16; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 40) ++hits;
      }
    return hits;
  };
  EXPECT_GT(inkAtIcon(iconed, QorColors::textMuted()), 10);
  iconed.setSelected(true);
  EXPECT_GT(inkAtIcon(iconed, QorColors::primary()), 10);
}

}  // namespace
}  // namespace qor
