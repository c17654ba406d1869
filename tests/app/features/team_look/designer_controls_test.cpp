/*
 * Builds the designer's input controls without showing a window and checks what they offer, mark
 * and report. Identities are made by teamWith from a JSON colour map, so a test chooses the filled
 * palette slots by the keys it inserts. Child widgets are found by the key given to the control
 * plus a suffix, and callbacks append to local lists that are declared before the control and so
 * outlive it. The slider tests rest on one conversion: a position is the value's distance from the
 * minimum, divided by the size of a step. The strip is checked by its painted pixels.
 */
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/team_identity/team_identity.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonObject>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The name and tag are fixed, so identities made here from different maps differ in their colours
// alone.
TeamIdentity teamWith(QJsonObject colors) {
  return TeamIdentity::fromJson({{"colors", colors}}, QStringLiteral("Quorum Dynamo"), {.tag = QStringLiteral("QD")});
}

// Shared by the tests. One that needs more slots inserts them into its own copy.
const QJsonObject kThree{{"primary", "#1B2A4A"}, {"secondary", "#E63946"}, {"accent", "#F4D35E"}};

template <class W = QWidget>
W* shownIn(QWidget* root, const QString& name) {
  for (W* w : root->findChildren<W*>(name))
    if (w->isVisibleTo(root)) return w;
  return nullptr;
}

// A row of palette choices: which choices it offers, how it marks the
// selection and what a tap reports.
TEST(PaletteRowTest, OffersTheSetSlotsAfterTheNonePillAndReportsTaps) {
  QJsonObject four = kThree;
  four.insert("tertiary", "#2A9D8F");
  // Leaves a gap: the fifth slot is set while the fourth is absent. The row must skip the missing
  // one and still offer the last.
  QJsonObject fifthOnly = kThree;
  fifthOnly.insert("quaternary", "#F1FAEE");
  struct Case {
    const char* name;
    QJsonObject colors;
    std::optional<QString> noneLabel;
    QStringList keys;
  };
  const QList<Case> cases{
      {"three colours, labelled none",
       kThree,
       QStringLiteral("Team colour"),
       {"p-none", "p-primary", "p-secondary", "p-accent"}},
      {"three colours, no none", kThree, std::nullopt, {"p-primary", "p-secondary", "p-accent"}},
      {"a fourth colour",
       four,
       QStringLiteral("None"),
       {"p-none", "p-primary", "p-secondary", "p-accent", "p-tertiary"}},
      {"a fifth without a fourth", fifthOnly, std::nullopt, {"p-primary", "p-secondary", "p-accent", "p-quaternary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::optional<PaletteSlot>> picks;
    PaletteRow row(
        QStringLiteral("p"), teamWith(c.colors), PaletteSlot::secondary,
        [&](std::optional<PaletteSlot> s) { picks.push_back(s); }, c.noneLabel);
    QStringList keys;
    for (QAbstractButton* b : row.findChildren<QAbstractButton*>()) keys << b->objectName();
    // The list holds every button in the row, so a surplus button fails as surely as a missing
    // one.
    EXPECT_EQ(keys, c.keys);
    auto* secondary = row.findChild<QAbstractButton*>(QStringLiteral("p-secondary"));
    ASSERT_TRUE(secondary);
    EXPECT_TRUE(secondary->isChecked());
    EXPECT_EQ(secondary->toolTip(), QStringLiteral("Secondary"));
    // The pill exists only in the cases that give it a label; the comparison of keys above has
    // already checked that.
    if (auto* none = row.findChild<QAbstractButton*>(QStringLiteral("p-none"))) {
      EXPECT_FALSE(none->isChecked());
      none->click();
    }
    // The last key names a colour slot in every case. With a none label the picks are nullopt and
    // then that slot; without one there is just the slot.
    row.findChild<QAbstractButton*>(c.keys.last())->click();
    ASSERT_FALSE(picks.empty());
    if (c.noneLabel) {
      EXPECT_EQ(picks.front(), std::nullopt);
    }
    EXPECT_TRUE(picks.back().has_value());
  }
}

TEST(PaletteRowTest, WithoutASelectionOnlyTheNonePillIsMarked) {
  QJsonObject four = kThree;
  four.insert("tertiary", "#2A9D8F");
  PaletteRow row(
      QStringLiteral("p"), teamWith(four), std::nullopt, [](auto) {}, QStringLiteral("Auto"));
  // Checks each button both ways: the none pill must be marked and no colour may be.
  for (QAbstractButton* b : row.findChildren<QAbstractButton*>())
    EXPECT_EQ(b->isChecked(), b->objectName() == QLatin1String("p-none")) << b->objectName().toStdString();
  EXPECT_EQ(row.findChild<QAbstractButton*>(QStringLiteral("p-tertiary"))->toolTip(), QStringLiteral("Fourth"));
}

// Snap chips are marked within a millionth of their value; the slider shows
// the value clamped, the value text reads it unchanged.
TEST(SnapSliderTest, MarksTheSnapWithinAMillionthAndClampsOnlyThePosition) {
  struct Case {
    double value;
    const char* marked;  // nullptr: none
    int position;
  };
  // The range 0 to 359 has 359 steps, so a position is a whole degree. 44.9999999 is a
  // ten-millionth off 45, so its chip is marked and the slider rounds to 45; 46 is too far from a
  // snap. 400 and -20 stop at the ends, 359 and 0.
  const QList<Case> cases{{45, "45°", 45}, {44.9999999, "45°", 45}, {46, nullptr, 46},
                          {0, "0°", 0},    {400, nullptr, 359},     {-20, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    QList<double> formatted;
    SnapSlider s(
        QStringLiteral("a"), QStringLiteral("Angle"), c.value, 0, 359, 359,
        [&](double v) {
          // Records what the control hands to the formatter, which shows whether it was clamped
          // first.
          formatted << v;
          return QString::number(v);
        },
        {{0, QStringLiteral("0°")}, {45, QStringLiteral("45°")}, {90, QStringLiteral("90°")}}, [](double) {});
    for (const char* label : {"0°", "45°", "90°"}) {
      auto* chip = s.findChild<DesignerChip*>(QStringLiteral("a-snap-") + QString::fromUtf8(label));
      ASSERT_TRUE(chip);
      // A null marked means that none of the three chips may be selected.
      EXPECT_EQ(chip->isSelected(), c.marked && QString::fromUtf8(c.marked) == QString::fromUtf8(label)) << label;
    }
    EXPECT_EQ(s.findChild<QSlider*>(QStringLiteral("a-slider"))->value(), c.position);
    ASSERT_FALSE(formatted.isEmpty());
    // For 400 the formatter must be given 400, although the slider stands at 359.
    EXPECT_EQ(formatted.first(), c.value);
  }
}

TEST(SnapSliderTest, SliderStepsAndChipsReportRawValues) {
  QList<double> reported;
  SnapSlider s(
      QStringLiteral("t"), QStringLiteral("Tiling"), 1.0, 0.5, 3.0, 25, [](double) { return QString(); },
      {{0.5, QStringLiteral("×0.5")}, {2.0, QStringLiteral("×2")}}, [&](double v) { reported << v; });
  auto* slider = s.findChild<QSlider*>(QStringLiteral("t-slider"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->maximum(), 25);
  // 25 steps over 0.5 to 3.0 make a step of 0.1, so 1.0 lies (1.0 - 0.5) / 0.1 = 5 steps up.
  EXPECT_EQ(slider->value(), 5);
  slider->setValue(6);
  s.findChild<DesignerChip*>(QStringLiteral("t-snap-×2"))->click();
  ASSERT_EQ(reported.size(), 2);
  // Step 6 is computed as 0.5 + 6 * 0.1, which may miss 1.1 by a rounding error. The chip reports
  // its own stored value, so that one is compared exactly.
  EXPECT_NEAR(reported[0], 1.1, 1e-12);
  EXPECT_EQ(reported[1], 2.0);

  // Showing a value while the owner keeps the slider does not call back.
  s.setValue(2.0);
  // The count must stay at 2: an owner that answers a report by calling setValue would otherwise
  // be called again by its own update.
  EXPECT_EQ(reported.size(), 2);
  // (2.0 - 0.5) / 0.1 = 15.
  EXPECT_EQ(slider->value(), 15);
  EXPECT_TRUE(s.findChild<DesignerChip*>(QStringLiteral("t-snap-×2"))->isSelected());
  EXPECT_FALSE(s.findChild<DesignerChip*>(QStringLiteral("t-snap-×0.5"))->isSelected());
}

TEST(SnapSliderTest, WithoutSnapsShowsNoChips) {
  SnapSlider s(
      QStringLiteral("d"), QStringLiteral("Density"), 0.4, 0, 1, 10,
      [](double v) -> QString { return QString::number(std::llround(v * 100)) + QStringLiteral(" %"); }, {},
      [](double) {});
  EXPECT_TRUE(s.findChildren<DesignerChip*>().isEmpty());
  auto* label = s.findChild<DesignerLabel*>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->title(), QStringLiteral("Density"));
  // The text is the formatter's result: 0.4 * 100 rounds to 40.
  EXPECT_EQ(label->value(), QStringLiteral("40 %"));
}

TEST(DesignerLabelTest, ShowsTheValueOnlyWhenGiven) {
  DesignerLabel plain(QStringLiteral("Colour slots"));
  EXPECT_EQ(plain.title(), QStringLiteral("Colour slots"));
  EXPECT_TRUE(plain.value().isEmpty());
  // Outside text stays plain text.
  DesignerLabel valued(QStringLiteral("Pattern"), QStringLiteral("<b>Fade</b>"));
  EXPECT_EQ(valued.value(), QStringLiteral("<b>Fade</b>"));
  // A QLabel left on automatic format would detect the tags and render them as bold text.
  EXPECT_EQ(valued.findChild<QLabel*>(QStringLiteral("designer-label-value"))->textFormat(), Qt::PlainText);
}

// The strip shows one hard-edged band per colour, left to right.
TEST(PaletteStripTest, PaintsEqualBandsInOrder) {
  const QList<QColor> colors{QColor("#FF0000"), QColor("#00FF00"), QColor("#0000FF"), QColor("#FFFF00")};
  PaletteStrip strip(colors);
  // Four bands of 8 by 16 logical pixels.
  EXPECT_EQ(strip.size(), QSize(32, 16));
  const QImage image = strip.grab().toImage();
  // The grabbed image is in device pixels, so logical positions have to be scaled before a pixel
  // is read.
  const qreal dpr = image.devicePixelRatio();
  for (int i = 0; i < 4; ++i) {
    // The middle of band i: for i = 2 that is 20 in logical pixels, or 40 at a ratio of 2.
    const int x = int((i * 8 + 4) * dpr);
    EXPECT_EQ(image.pixelColor(x, int(8 * dpr)).rgb(), colors[i].rgb()) << i;
  }
  // Band edges are hard: the last pixel of band 0 and the first of band 1.
  EXPECT_EQ(image.pixelColor(int(7 * dpr), int(8 * dpr)).rgb(), colors[0].rgb());
  EXPECT_EQ(image.pixelColor(int(8 * dpr), int(8 * dpr)).rgb(), colors[1].rgb());
}

TEST(KitV3SmallSizesTest, ShowsTheKitLargeMediumAndSmallOverTheCaption) {
  KitV3SmallSizes sizes(teamWith(kThree));
  EXPECT_EQ(sizes.objectName(), QStringLiteral("v3-small-sizes"));
  QList<QSize> boxes;
  for (KitSwatch* s : sizes.findChildren<KitSwatch*>()) boxes << s->size();
  // The list is compared in child order, so the sizes must also be added from large to small.
  EXPECT_EQ(boxes, (QList<QSize>{KitSwatch::boxOf(KitSwatchSize::l), KitSwatch::boxOf(KitSwatchSize::m),
                                 KitSwatch::boxOf(KitSwatchSize::s)}));
  QStringList texts;
  for (QLabel* l : sizes.findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Card · row · swatch")));
}

}  // namespace
}  // namespace qor::test
