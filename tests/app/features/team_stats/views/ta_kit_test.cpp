// The team stats view kit: built from inputs, clicked by key, painted and
// looked at.
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_wtrl.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qor::test {
namespace {

// The page ground behind the sheet, so the pictures show the components as a page does.
class Ground : public QWidget {
 protected:
  // The fill is read from the active palette at paint time, so one ground serves both the dark and
  // the light pictures.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// Holds one window at a time: each call to shown() builds a new one and deletes the last, along
// with the view in it. A pointer from an earlier shown() must not be used after the next call.
class TaKitTest : public ::testing::Test {
 protected:
  // The active palette is shared by the whole process, so each test sets dark first and does not
  // depend on what ran before it.
  void SetUp() override { QorColors::activate(QorPalette::dark()); }
  void TearDown() override {
    // The window goes before the palette is put back, so no shown widget is left to react to the
    // change. A test that switches to light can therefore end without switching back.
    window.reset();
    QorColors::activate(QorPalette::dark());
    pumpEvents();
  }

  // `view` alone in a shown window `width` wide, laid out.
  template <class W>
  W* shown(W* view, int width = 400) {
    window = std::make_unique<Ground>();
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(8, 8, 8, 8);
    // The alignment keeps the view at its own preferred size in the corner. Without it the column
    // would stretch the view across the window, and checks such as the 10 by 10 dot would measure
    // the window instead.
    column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
    window->resize(width, 400);
    window->show();
    // Showing and layout finish through events, so sizes and pixels are read only after these have
    // run.
    pumpEvents();
    return view;
  }

  // Grabbing paints the widget as it is now. The fixed format gives plain, not premultiplied,
  // channels for comparing colours. Image positions match widget coordinates only at a device
  // pixel ratio of 1, because grab() scales with the ratio.
  static QImage imageOf(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

  std::unique_ptr<QWidget> window;
};

// The id is the name in lower case, spaces kept: "Harbour Flyers" gets "harbour flyers". Two
// squads with the same name would share an id. The default gender of 2 is the one the badge test
// below reads as "Open".
Squad squadOf(const QString& name, std::optional<QString> hex, std::optional<int> code, const QString& shade,
              const QString& category, std::optional<int> division, int gender = 2, bool dev = false) {
  Squad s;
  s.id = name.toLower();
  s.name = name;
  s.hex = std::move(hex);
  s.leagueCode = code;
  s.shade = shade;
  s.category = category;
  s.divisionNo = division;
  s.gender = gender;
  s.isDev = dev;
  return s;
}

TEST(LeagueDotColor, TakesOnlyTheExactSixDigitForm) {
  struct Case {
    std::optional<QString> hex;
    std::optional<QColor> color;
  };
  // The rejected entries are near misses: no hash, five, seven or eight digits, a space on either
  // side, a letter beyond F. QColor itself accepts "red" and reads eight digits as alpha plus
  // colour, so parsing with it alone would let both through. The final newline has its own entry
  // because a regular expression ending in $ also matches just before one.
  const QList<Case> cases = {
      {QStringLiteral("#1a2B3c"), QColor(0x1A, 0x2B, 0x3C)},
      {QStringLiteral("#FFFFFF"), QColor(255, 255, 255)},
      {QStringLiteral("#000000"), QColor(0, 0, 0)},
      {QStringLiteral("1A2B3C"), std::nullopt},
      {QStringLiteral("#1A2B3"), std::nullopt},
      {QStringLiteral("#1A2B3C4"), std::nullopt},
      {QStringLiteral(" #1A2B3C"), std::nullopt},
      {QStringLiteral("#1A2B3C "), std::nullopt},
      {QStringLiteral("#1A2B3C\n"), std::nullopt},
      {QStringLiteral("#1G2B3C"), std::nullopt},
      {QStringLiteral("#1A2B3C80"), std::nullopt},
      {QStringLiteral("red"), std::nullopt},
      {QString(), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<QColor> got = leagueDotColor(c.hex);
    // Stops the test when only one side has a colour, so the block below can read both. An entry
    // with an expected colour also has a hex text, which makes c.hex-> valid there.
    ASSERT_EQ(got.has_value(), c.color.has_value()) << c.hex.value_or(QStringLiteral("<none>")).toStdString();
    if (got) {
      EXPECT_EQ(got->rgba(), c.color->rgba()) << c.hex->toStdString();
      EXPECT_EQ(got->alpha(), 255);
    }
  }
}

TEST_F(TaKitTest, SquadDotIsTheLeagueColourOrTheMutedTextColour) {
  auto* league = shown(new SquadDot(QStringLiteral("#E040FB"), 10));
  EXPECT_EQ(league->color(), QColor(0xE0, 0x40, 0xFB));
  EXPECT_EQ(league->size(), QSize(10, 10));
  // The middle of the 10 px dot is far from its smoothed edge, so the colour can be compared
  // exactly.
  EXPECT_EQ(imageOf(league).pixelColor(5, 5), QColor(0xE0, 0x40, 0xFB));

  // Seven digits, so no league colour comes out and the fallback is used. This dot never goes into
  // a window, which is why the test deletes it itself.
  auto* odd = new SquadDot(QStringLiteral("#1A2B3C4"), 10);
  EXPECT_EQ(odd->color(), QorColors::textMuted());
  // The fallback follows the palette.
  QorColors::activate(QorPalette::light());
  qorThemeChanges().notify();
  // textMuted() is looked up again here and now gives the light colour. A dot that had stored the
  // dark one at construction would fail.
  EXPECT_EQ(odd->color(), QorColors::textMuted());
  delete odd;
}

TEST_F(TaKitTest, RosterMeterFillsSlotsAndNamesTheLimit) {
  struct Case {
    int count;
    QString caption;
    int filled;
    QColor state;
    QColor caption_color;
  };
  // Ten riders is full but still allowed: the slots turn to the warning colour while the caption
  // keeps its normal ink. From 11 on, both take the error colour. The slots stop at 10, so 11 and
  // 13 look the same there and only the caption tells them apart.
  const QList<Case> cases = {
      {0, QStringLiteral("0 / 10"), 0, QorColors::primary(), QorColors::textPrimary()},
      {9, QStringLiteral("9 / 10"), 9, QorColors::primary(), QorColors::textPrimary()},
      {10, QStringLiteral("10 / 10 · full"), 10, QorColors::warning(), QorColors::textPrimary()},
      {11, QStringLiteral("11 / 10 · over the WTRL limit"), 10, QorColors::error(), QorColors::error()},
      {13, QStringLiteral("13 / 10 · over the WTRL limit"), 10, QorColors::error(), QorColors::error()},
  };
  for (const Case& c : cases) {
    // Compact may change only the slot size. Captions, colours and the number of filled slots must
    // be the same in both forms.
    for (const bool compact : {false, true}) {
      auto* meter = shown(new RosterLimitMeter(c.count, compact));
      SCOPED_TRACE(c.caption.toStdString() + (compact ? " compact" : ""));
      EXPECT_EQ(meter->caption(), c.caption);
      EXPECT_EQ(meter->accessibleName(), c.caption);
      EXPECT_EQ(meter->captionColor(), c.caption_color);
      EXPECT_EQ(rosterLimitColor(c.count), c.state);
      EXPECT_EQ(meter->slotRect(0).size(), compact ? QSizeF(6, 12) : QSizeF(8, 16));
      // For a QRectF, right() is left plus width, without the one pixel offset of QRect, so this
      // difference is the true 2 px gap.
      EXPECT_EQ(meter->slotRect(1).left() - meter->slotRect(0).right(), 2);
      const QImage image = imageOf(meter);
      for (int i = 0; i < 10; ++i) {
        const QColor at = image.pixelColor(meter->slotRect(i).center().toPoint());
        // Each slot is sampled at its centre, clear of its edges. With 9 riders slots 0 to 8 must
        // have the state colour and slot 9 must not; with 13 all ten have it.
        if (i < c.filled) {
          EXPECT_EQ(at, c.state) << "slot " << i;
        } else {
          // Says only that an empty slot differs from the state colour, not which colour it has.
          EXPECT_NE(at, c.state) << "slot " << i;
        }
      }
    }
  }
}

TEST_F(TaKitTest, SourceTagNamesEverySource) {
  const QList<QPair<StatsSource, QString>> cases = {
      {StatsSource::ours, QStringLiteral("Qorvane Dizuro data")},
      {StatsSource::zwiftPower, QStringLiteral("ZwiftPower results")},
      {StatsSource::captain, QStringLiteral("Entered by your captain")},
      {StatsSource::admin, QStringLiteral("Entered by an admin")},
      {StatsSource::consented, QStringLiteral("Only riders who said yes to sharing")},
      {StatsSource::wtrlLocked, QStringLiteral("WTRL data · waiting for permission")},
  };
  for (const auto& [source, text] : cases) {
    EXPECT_EQ(SourceTag(source).text(), text);
    // The tag puts in the space between its own text and the extra one: "ZwiftPower results" and
    // "· last 10 races" become "ZwiftPower results · last 10 races".
    EXPECT_EQ(SourceTag(source, QStringLiteral("· last 10 races")).text(), text + QStringLiteral(" · last 10 races"));
  }
}

TEST_F(TaKitTest, MarkDotsAreLabelledAndShowTheirSignFromSixteenPixels) {
  const QList<std::tuple<AttendanceMark, QString, QString>> cases = {
      {AttendanceMark::rode, QStringLiteral("Rode"), QString()},
      {AttendanceMark::bench, QStringLiteral("Said yes · bench"), QString()},
      {AttendanceMark::noShow, QStringLiteral("Picked · did not start"), QStringLiteral("!")},
      {AttendanceMark::pending, QStringLiteral("Picked · results not in yet"), QStringLiteral("…")},
      {AttendanceMark::no, QStringLiteral("Said no"), QStringLiteral("–")},
      {AttendanceMark::noAnswer, QStringLiteral("No answer"), QStringLiteral("?")},
      {AttendanceMark::notAsked, QStringLiteral("Not on the squad yet"), QString()},
  };
  for (const auto& [mark, label, sign] : cases) {
    EXPECT_EQ(MarkDot(mark, 14).accessibleName(), label);
    // The limit is compared as a fraction, not rounded: 15.9 shows no sign although it would round
    // to 16. Marks with an empty sign in the list stay without one at 16 as well.
    EXPECT_EQ(MarkDot(mark, 15.9).shownSign(), QString());
    EXPECT_EQ(MarkDot(mark, 16).shownSign(), sign);
  }
  // The "!" of a no-show is painted in the background colour on the error
  // fill at 16 px, and not at all below.
  const auto backgroundPixels = [this](double diameter) {
    auto* dot = shown(new MarkDot(AttendanceMark::noShow, diameter));
    // The widget is 3 px wider than its circle and fractions round up: a diameter of 14 gives 17
    // by 14, and 16 gives 19 by 16.
    EXPECT_EQ(dot->size(), QSize(int(std::ceil(diameter + 3)), int(std::ceil(diameter))));
    const QImage image = imageOf(dot);
    const QColor ground = QorColors::background();
    int n = 0;
    const QRectF circle = dot->circleRect();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // Well inside the ring: the fill, and the sign where there is one.
        if (QLineF(circle.center(), QPointF(x + 0.5, y + 0.5)).length() > circle.width() / 2 - 2.5) continue;
        // The distance above is measured from the pixel's middle, hence the 0.5. Staying 2.5 px
        // inside the edge keeps out the smoothed rim and the ground around it, which would
        // otherwise be counted as part of the sign.
        const QColor c = image.pixelColor(x, y);
        // The three channel differences are added up, and a sum below 60 counts as the background
        // colour. That leaves room for the smoothed strokes of the sign, which seldom hit the
        // exact colour.
        if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                std::abs(c.blue() - ground.blue()) < 60)
          ++n;
      }
    return n;
  };
  EXPECT_EQ(backgroundPixels(14), 0);
  EXPECT_EQ(backgroundPixels(15), 0);
  EXPECT_GT(backgroundPixels(16), 0);
  // A loose bound, since the number of matching pixels depends on how the font draws the sign. It
  // fails when the sign is missing or far smaller at 24 px than at 16.
  EXPECT_GT(backgroundPixels(24), backgroundPixels(16) / 2);
}

TEST_F(TaKitTest, MarkLegendKeysFiveMarksInOrder) {
  auto* legend = shown(new MarkLegend, 600);
  QStringList labels;
  // findChildren() lists sibling widgets in the order they were added to their parent, so the
  // labels also check the order of the key. Pending and not asked have no place in it.
  for (MarkDot* dot : legend->findChildren<MarkDot*>()) {
    labels << dot->accessibleName();
    // Three of these marks do have a sign from 16 px on, so an empty one everywhere means that the
    // key draws its dots below that size.
    EXPECT_TRUE(dot->shownSign().isEmpty());
  }
  EXPECT_EQ(labels, QStringList({"Rode", "Said yes · bench", "Picked · did not start", "Said no", "No answer"}));
}

TEST_F(TaKitTest, TaActionRunsItsActionAndIsDisabledWithoutOne) {
  int runs = 0;
  // The callback refers to the local counter, so no click may reach this button once the test body
  // has ended.
  auto* go = new TaAction(QStringLiteral("Go"), 0xe89e, [&runs] { ++runs; }, true, QStringLiteral("ts-go"));
  // An empty callback is what disables the button; no separate flag is passed for it. The bool
  // before the key chooses between filled and outlined.
  auto* idle = new TaAction(QStringLiteral("Go"), 0xe89e, {}, false, QStringLiteral("ts-idle"));
  shown(ui::Row{ui::gap(8), go, idle}.widget());
  auto* goButton = find<QPushButton>(window.get(), QStringLiteral("ts-go"));
  auto* idleButton = find<QPushButton>(window.get(), QStringLiteral("ts-idle"));
  ASSERT_TRUE(goButton && idleButton);
  EXPECT_TRUE(goButton->isEnabled());
  EXPECT_FALSE(idleButton->isEnabled());
  EXPECT_EQ(qorButtonKind(goButton), QorButtonKind::filled);
  EXPECT_EQ(qorButtonKind(idleButton), QorButtonKind::outlined);
  for (QPushButton* b : {goButton, idleButton}) {
    EXPECT_GE(b->width(), QorSize::tapTarget);
    EXPECT_GE(b->height(), QorSize::tapTarget);
  }
  QTest::mouseClick(goButton, Qt::LeftButton);
  // Both buttons are clicked and the count must still be 1, so the click on the disabled one has
  // no effect.
  QTest::mouseClick(idleButton, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
}

TEST_F(TaKitTest, CardAndPillTakeTheirLookFromThePalette) {
  auto* plain = new TaCard(new QWidget, false, QMargins(12, 8, 12, 8), QStringLiteral("ts-card"));
  auto* emphasised = new TaCard(new QWidget, true);
  EXPECT_EQ(plain->objectName(), QStringLiteral("ts-card"));
  EXPECT_EQ(plain->layout()->contentsMargins(), QMargins(12, 8, 12, 8));
  EXPECT_EQ(plain->fillColor(), QorColors::cardBg());
  EXPECT_EQ(plain->borderColor(), QorColors::cardBorder());
  EXPECT_EQ(emphasised->borderColor(), QorColors::accentBorder());
  // No notification follows this switch. The cards must answer with the new colours at once, so
  // they have to look them up when asked and cannot keep a copy.
  QorColors::activate(QorPalette::light());
  EXPECT_EQ(emphasised->borderColor(), QorColors::accentBorder());
  EXPECT_EQ(plain->fillColor(), QorColors::cardBg());

  TaPill muted(QStringLiteral("Thin"));
  EXPECT_EQ(muted.pillColor(), QorColors::textSecondary());
  // The colour is passed as a function, not as a value, so the pill can ask for it again under
  // another palette.
  TaPill withIcon(QStringLiteral("Thin"), &QorColors::warning, char16_t(0xe002));
  EXPECT_EQ(withIcon.pillColor(), QorColors::warning());
  // Both pills carry the same word, so the 16 px of extra width belong to the icon and its spacing
  // alone.
  EXPECT_EQ(withIcon.sizeHint().width(), muted.sizeHint().width() + 16);
  // The cards were never given a parent, so nothing else would delete them.
  delete plain;
  delete emphasised;
}

TEST_F(TaKitTest, SquadBadgeShowsTheBadgeLineAndCutsIt) {
  const Squad squad =
      squadOf(QStringLiteral("Flyers"), QStringLiteral("#2979FF"), 3, QStringLiteral("Amber"), "B", 2);
  // The flag decides whether the league code is written: with it "3 Amber B2", without it "Amber
  // B2". The last part joins category B and division 2.
  EXPECT_EQ(SquadBadge(squad, true).label(), QStringLiteral("ZRL · Open · 3 Amber B2"));
  EXPECT_EQ(SquadBadge(squad, false).label(), QStringLiteral("ZRL · Open · Amber B2"));
  auto* badge = shown(new SquadBadge(squad, true));
  // This point, 12 px in at half height, lies on the league dot, which must have the squad's own
  // hex colour.
  EXPECT_EQ(imageOf(badge).pixelColor(12, badge->height() / 2), QColor(0x29, 0x79, 0xFF));
  // A minimum below the preferred width lets a narrow row squeeze the badge, and the label is then
  // cut instead of pushing the row wider.
  EXPECT_LT(badge->minimumSizeHint().width(), badge->sizeHint().width());
}

TEST_F(TaKitTest, WtrlLockedCardEndsAfterItsBodyWithoutExtras) {
  const QString body = QStringLiteral("Names, points and the gap to the teams around you come from WTRL.");
  auto* bare = shown(new WtrlLockedCard(QStringLiteral("The other teams come later"), body));
  EXPECT_EQ(bare->objectName(), QStringLiteral("wtrl-locked"));
  EXPECT_TRUE(bare->findChildren<QPushButton*>().isEmpty());
  auto* bodyText = find<QorStateText>(bare, QStringLiteral("wtrl-locked-body"));
  ASSERT_TRUE(bodyText);
  EXPECT_EQ(bodyText->text(), body);
  // Nothing below the body but the box's own padding.
  EXPECT_EQ(bare->height() - bodyText->mapTo(bare, QPoint(0, bodyText->height())).y(), 16);

  auto* open = new TaAction(QStringLiteral("Open on WTRL"), 0xe89e, [] {}, false, QStringLiteral("ts-open-wtrl"));
  auto* full = shown(new WtrlLockedCard(QStringLiteral("The other teams come later"), body, {open}));
  // The button found inside the card must be the very one the action owns, so the card takes in
  // the given widget and does not build another.
  EXPECT_EQ(find<QPushButton>(full, QStringLiteral("ts-open-wtrl")), open->button());
}

// ---- the WTRL fields ----

class WtrlFieldsTest : public TaKitTest {
 protected:
  // The callback writes into a member of this fixture. The window is closed in TearDown, before
  // the members are destroyed, so the fields never outlive the list they report to.
  WtrlFields* fieldsFor(WtrlFieldsValue value) {
    auto* fields = new WtrlFields(leagues(), value, [this](WtrlFieldsChange c) { changes << c; });
    return shown(fields, 500);
  }
  // The codes 3 and 5 differ from the positions 0 and 1, so a control that reported its index in
  // place of the code would be caught. Cobalt has no colour, which is a valid league.
  static QList<ZrlSquadLeague> leagues() {
    return {ZrlSquadLeague{3, QStringLiteral("Amber"), QStringLiteral("#FFB300")},
            ZrlSquadLeague{5, QStringLiteral("Cobalt"), std::nullopt}};
  }
  // Searches the current window on each call, so after a second fieldsFor() it finds the new boxes
  // and not the deleted ones.
  QComboBox* combo(const char* key) { return find<QComboBox>(window.get(), QString::fromLatin1(key)); }
  QList<WtrlFieldsChange> changes;
};

// Counts the fields that hold a value, whatever the value is: a change to isDev = false counts as
// one, the same as true.
int fieldsSet(const WtrlFieldsChange& c) {
  return int(c.gender.has_value()) + int(c.league.has_value()) + int(c.category.has_value()) +
         int(c.division.has_value()) + int(c.isDev.has_value());
}

TEST_F(WtrlFieldsTest, EachControlReportsExactlyItsOwnField) {
  const WtrlFieldsValue start{.gender = 0, .leagueCode = 3, .category = QStringLiteral("B"), .isDev = false,
                              .divisionNo = 2};
  WtrlFields* fields = fieldsFor(start);
  EXPECT_EQ(combo("squad-league")->currentText(), QStringLiteral("3 Amber"));
  EXPECT_EQ(combo("squad-league")->count(), 2);
  EXPECT_EQ(combo("squad-category")->currentText(), QStringLiteral("B"));
  EXPECT_EQ(combo("squad-division")->currentText(), QStringLiteral("2"));

  auto* open = find<QorChoiceChip>(fields, QStringLiteral("squad-gender-open"));
  auto* womens = find<QorChoiceChip>(fields, QStringLiteral("squad-gender-womens"));
  ASSERT_TRUE(open && womens);
  EXPECT_TRUE(womens->isSelected());
  QTest::mouseClick(womens, Qt::LeftButton);  // already chosen: nothing to report
  QTest::mouseClick(open, Qt::LeftButton);
  // activated is the signal for a choice by the user. Emitting it needs no open popup and does not
  // move the box itself. Entry 1 is league code 5, entry 2 of the categories is C, and entry 4 of
  // the divisions is 5, as divisions start at 1.
  Q_EMIT combo("squad-league")->activated(1);
  Q_EMIT combo("squad-category")->activated(2);
  Q_EMIT combo("squad-division")->activated(4);
  QTest::mouseClick(find<QCheckBox>(fields, QStringLiteral("squad-dev")), Qt::LeftButton);

  // Fields not named here stay unset, so the comparison also fails if a control reports a second
  // field. The list starts with gender 2 because the click on the chip already chosen added
  // nothing.
  const QList<WtrlFieldsChange> expected = {
      {.gender = 2}, {.league = 5}, {.category = QStringLiteral("C")}, {.division = 5}, {.isDev = true}};
  EXPECT_EQ(changes, expected);
  for (const WtrlFieldsChange& c : changes) EXPECT_EQ(fieldsSet(c), 1);

  // The fields show the owner's value until it hands a new one back.
  EXPECT_TRUE(womens->isSelected());
  EXPECT_FALSE(find<QCheckBox>(fields, QStringLiteral("squad-dev"))->isChecked());
  EXPECT_EQ(combo("squad-league")->currentText(), QStringLiteral("3 Amber"));
  WtrlFieldsValue next = start;
  // Each change replaces its own field and keeps the rest, so applying the five in turn carries
  // the start value to gender 2, league 5, category C, development squad and division 5.
  for (const WtrlFieldsChange& c : changes) next = c.appliedTo(next);
  EXPECT_EQ(next, (WtrlFieldsValue{.gender = 2, .leagueCode = 5, .category = QStringLiteral("C"), .isDev = true,
                                   .divisionNo = 5}));
  fields->setValue(next);
  EXPECT_TRUE(open->isSelected());
  EXPECT_FALSE(womens->isSelected());
  EXPECT_EQ(combo("squad-league")->currentText(), QStringLiteral("5 Cobalt"));
  EXPECT_EQ(combo("squad-category")->currentText(), QStringLiteral("C"));
  EXPECT_EQ(combo("squad-division")->currentText(), QStringLiteral("5"));
  EXPECT_TRUE(find<QCheckBox>(fields, QStringLiteral("squad-dev"))->isChecked());
  // Clearing the box reports false.
  QTest::mouseClick(find<QCheckBox>(fields, QStringLiteral("squad-dev")), Qt::LeftButton);
  // false is a value here and differs from unset, which would mean that the box was not touched.
  EXPECT_EQ(changes.last(), (WtrlFieldsChange{.isDev = false}));
}

TEST_F(WtrlFieldsTest, ShowsOnlyValuesThatAreAmongTheEntries) {
  // League 7 is not among codes 3 and 5, so its box shows no entry at all instead of falling back
  // to the first. The other boxes are not affected by that.
  fieldsFor({.gender = 2, .leagueCode = 7, .category = QStringLiteral("C"), .isDev = true, .divisionNo = 3});
  EXPECT_EQ(combo("squad-league")->currentIndex(), -1);
  EXPECT_EQ(combo("squad-league")->currentText(), QString());
  EXPECT_EQ(combo("squad-category")->currentText(), QStringLiteral("C"));
  EXPECT_EQ(combo("squad-division")->currentText(), QStringLiteral("3"));

  // Gender 1 selects the open chip just as 2 does. Category E and division 99 are not among the
  // entries and, like the missing league code, leave index -1.
  fieldsFor({.gender = 1, .leagueCode = std::nullopt, .category = QStringLiteral("E"), .divisionNo = 99});
  EXPECT_TRUE(find<QorChoiceChip>(window.get(), QStringLiteral("squad-gender-open"))->isSelected());
  for (const char* key : {"squad-league", "squad-category", "squad-division"})
    EXPECT_EQ(combo(key)->currentIndex(), -1) << key;
  // Neither set of fields reported anything: showing a value, even one that cannot be shown, must
  // not look like an edit by the user.
  EXPECT_TRUE(changes.isEmpty());
}

// ---- the sheet of every component ----

QWidget* sheet() {
  using namespace ui;
  const Squad flyers =
      squadOf(QStringLiteral("Harbour Flyers"), QStringLiteral("#2979FF"), 3, QStringLiteral("Amber"), "B", 2);
  // The odd squad of the sheet: a hex text that is no colour, no league code, division 99 and a
  // development squad, so the fallbacks are seen in the pictures too.
  const Squad women = squadOf(QStringLiteral("Harbour Flyers Women"), QStringLiteral("not a colour"), std::nullopt,
                              QStringLiteral("Cobalt"), "A", 99, 0, true);
  const QList<ZrlSquadLeague> leagues = {ZrlSquadLeague{3, QStringLiteral("Amber"), QStringLiteral("#FFB300")},
                                         ZrlSquadLeague{5, QStringLiteral("Cobalt"), std::nullopt}};
  // auto makes this an initializer_list. Its values live as long as the variable, so both loops
  // below can run over it.
  const auto marks = {AttendanceMark::rode,    AttendanceMark::bench, AttendanceMark::noShow,  AttendanceMark::pending,
                      AttendanceMark::no,      AttendanceMark::noAnswer, AttendanceMark::notAsked};
  std::vector<Item> bigDots;
  // At 20 px the dots carry their signs; the second row at 14 px shows the same marks without
  // them.
  for (AttendanceMark m : marks) bigDots.push_back(new MarkDot(m, 20));
  std::vector<Item> smallDots;
  for (AttendanceMark m : marks) smallDots.push_back(new MarkDot(m, 14));
  auto* cardBody = Column{gap(8),
                          Row{gap(8), new SquadDot(flyers.hex, 10), new SquadDot(women.hex, 10),
                              new TaPill(QStringLiteral("Strong"), &QorColors::success),
                              new TaPill(QStringLiteral("Thin"), &QorColors::warning, char16_t(0xe002)),
                              new TaPill(QStringLiteral("Gap"), &QorColors::error), new TaPill(QStringLiteral("Plain")),
                              Stretch{}},
                          Row{gap(8), new SquadBadge(flyers, true), new SquadBadge(women, false), Stretch{}},
                          new RosterLimitMeter(9), new RosterLimitMeter(10), new RosterLimitMeter(13),
                          new RosterLimitMeter(4, true)}
                       .widget();
  std::vector<Item> tags;
  for (StatsSource s : {StatsSource::ours, StatsSource::zwiftPower, StatsSource::captain, StatsSource::admin,
                        StatsSource::consented, StatsSource::wtrlLocked})
    tags.push_back(new SourceTag(s, s == StatsSource::consented ? std::optional(QStringLiteral("(6 of 9)"))
                                                                : std::nullopt));
  auto* wtrlFields = new WtrlFields(
      leagues, {.gender = 2, .leagueCode = 3, .category = QStringLiteral("B"), .isDev = true, .divisionNo = 2}, {});
  // The finished sheet has no parent yet; the caller must add it to a layout, which then owns it.
  return Column{
      padding(16), gap(16),
      new TaCard(cardBody, false, QMargins(16, 16, 16, 16), QStringLiteral("ts-sheet-card")),
      new TaCard(Column{gap(6), tags}.widget(), true),
      Row{gap(8), new TaAction(QStringLiteral("Recruiting ideas"), 0xe7fe, [] {}, true),
          new TaAction(QStringLiteral("Open Club"), 0xe97a, [] {}, false),
          new TaAction(QStringLiteral("Not now"), 0xe5cd, {}, false), Stretch{}},
      Row{gap(0), bigDots, Stretch{}},
      Row{gap(0), smallDots, Stretch{}},
      new MarkLegend,
      new WtrlLockedCard(QStringLiteral("The other teams come later"),
                         QStringLiteral("Names, points and the gap to the teams around you come from WTRL. We show "
                                        "them once WTRL says yes in writing. Until then: your own place, typed by "
                                        "your captain."),
                         {new TaAction(QStringLiteral("Open on WTRL"), 0xe89e, [] {}, false),
                          new TaAction(QStringLiteral("Enter our place"), 0xe3c9, [] {}, true)}),
      new WtrlLockedCard(QStringLiteral("The other teams come later"), QStringLiteral("No actions below this text.")),
      new TaCard(wtrlFields),
      Stretch{}}
      .widget();
}

TEST_F(TaKitTest, SheetRendersAtThreeWidthsInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    const QString tone = palette->isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (const int width : {600, 900, 1400}) {
      window = std::make_unique<Ground>();
      auto* column = new QVBoxLayout(window.get());
      column->setContentsMargins(0, 0, 0, 0);
      QWidget* built = sheet();
      column->addWidget(built);
      window->resize(width, 1200);
      window->show();
      pumpEvents();
      // Wrapped text makes the height depend on the width, so the layout is asked for the height
      // at this width. The size hint serves only when no item wraps. The first height of 1200 is
      // just for this measuring pass.
      const int tall = column->hasHeightForWidth() ? column->heightForWidth(width) : built->sizeHint().height();
      window->resize(width, std::max(400, tall));
      pumpEvents();
      for (QWidget* w : built->findChildren<QWidget*>()) {
        // Hidden widgets may hold a position from before the last layout, so they are not
        // measured.
        if (!w->isVisible()) continue;
        // Maps the right edge of each widget into the window. The edge lies one past the last
        // pixel, so a widget that ends exactly at 600 in a window of 600 fits.
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << w->metaObject()->className();
      }
      grabAsShownToPng(window.get(), QStringLiteral("team_stats_kit_%1_%2").arg(width).arg(tone), [] { pumpEvents(); });
    }
  }
}

}  // namespace
}  // namespace qor::test
