#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "tests/support/harness/test_helpers.h"
#include "app/core/theme/material_icon.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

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

  // How the cabinet's filter row looks, in both palettes.
  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    QWidget row;
    row.setAutoFillBackground(true);
    QPalette ground = row.palette();
    ground.setColor(QPalette::Window, QorColors::background());
    row.setPalette(ground);
    auto* layout = new QHBoxLayout(&row);
    const struct {
      const char* label;
      std::optional<char16_t> icon;
    } chips[] = {{"All 6", std::nullopt}, {"League 4", char16_t(0xf20c)}, {"ZRL 1", char16_t(0xe7ef)},
                 {"Team's own 1", char16_t(0xe83a)}};
    for (const auto& c : chips) {
      auto* chip = new QorChoiceChip(QString::fromUtf8(c.label), QStringLiteral("c"), &row);
      if (c.icon) chip->setLeadingIcon(*c.icon);
      chip->setSelected(c.icon == char16_t(0xf20c));
      layout->addWidget(chip);
    }
    layout->addStretch();
    row.resize(600, 60);
    test::grabToPng(&row, QStringLiteral("choice-chips-%1").arg(dark ? "dark" : "light"));
  }
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor
