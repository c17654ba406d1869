// The presets sheet: built-in and own presets applied, own presets saved
// and deleted with their limits (names counted in characters a reader
// sees), the away kit's sheet that only applies, and the sheet opened
// over a window.
#include "app/features/team_look/widgets/kit_designer/presets_sheet.h"

#include "app/core/kit/kit_presets.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/team_look/team_look_test_kit.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace teamlook;

const QString kLimit = QStringLiteral("You can keep up to 5 presets — delete one first");
const QString kBadName = QStringLiteral("Give the preset a name of 1–30 characters");

TeamIdentity withPresets(int count) {
  QList<KitPreset> presets;
  for (int i = 0; i < count; ++i) presets.append({QStringLiteral("Kit %1").arg(i), quarteredLayers()});
  return team().copyWith({.kitPresets = presets});
}

struct Applied {
  KitLayers layers;
  std::optional<KitTemplate> kitTemplate;
};

// A sheet in a shown window, recording what it hands back.
class PresetsSheetTest : public ::testing::Test {
 protected:
  void open(const TeamIdentity& identity, PresetsSheetMode mode = PresetsSheetMode::homeKit) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    sheet = new PresetsSheet(
        identity, [this](const KitLayers& l, std::optional<KitTemplate> t) { applied.push_back({l, t}); },
        [this](const TeamIdentity& id) { changes.push_back(id); }, mode);
    layout->addWidget(sheet);
    window->resize(600, 1400);
    window->show();
    pumpEvents();
  }
  template <class W = QWidget>
  W* find(const QString& key) const {
    return window->findChild<W*>(key);
  }
  void click(const QString& key) {
    QWidget* w = find(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    ASSERT_TRUE(w->isVisible()) << key.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    pumpEvents();  // rows left behind go
  }
  void saveAs(const QString& name) {
    sheet->nameField()->setText(name);
    click(QStringLiteral("designer-preset-save"));
  }
  QStringList ownRowKeys() const {
    QStringList keys;
    for (const TapTarget* t : window->findChildren<TapTarget*>())
      if (t->objectName().startsWith(QStringLiteral("designer-team-preset-")) &&
          !t->objectName().contains(QStringLiteral("delete")))
        keys << t->objectName();
    return keys;
  }
  QString heading() const { return find<QLabel>(QStringLiteral("designer-presets-heading"))->text(); }

  std::unique_ptr<QWidget> window;
  PresetsSheet* sheet = nullptr;
  std::vector<Applied> applied;
  std::vector<TeamIdentity> changes;
};

TEST_F(PresetsSheetTest, WithoutOwnPresetsItCountsNoneAndSaysSo) {
  open(team());
  EXPECT_EQ(heading(), QStringLiteral("Your presets (0/5)"));
  auto* none = find<QLabel>(QStringLiteral("designer-presets-none"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), QStringLiteral("None yet — save the current design to keep it."));
  EXPECT_TRUE(ownRowKeys().isEmpty());
  // All 24 built-in presets, in their order.
  QStringList tiles;
  for (const TapTarget* t : window->findChildren<TapTarget*>())
    if (t->objectName().startsWith(QStringLiteral("designer-preset-"))) tiles << t->objectName();
  QStringList expected;
  for (const KitPresetDef& def : builtInKitPresets()) expected << QStringLiteral("designer-preset-") + def.id;
  EXPECT_EQ(tiles, expected);
  EXPECT_EQ(tiles.size(), 24);
  auto* name = find<QLineEdit>(QStringLiteral("designer-preset-name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->placeholderText(), QStringLiteral("Name, e.g. \"Away 2027\""));
}

TEST_F(PresetsSheetTest, SaveChecksTheLimitThenTheNameInUtf16CodeUnits) {
  const QString thirty = QStringLiteral("A").repeated(30);
  const QString fifteenEmoji = QString::fromUtf8("\xF0\x9F\x9A\xB4").repeated(15);  // 30 UTF-16 units
  const QString sixteenEmoji = QString::fromUtf8("\xF0\x9F\x9A\xB4").repeated(16);  // 32 UTF-16 units
  const QString accented = QStringLiteral("e\u0301").repeated(15);                  // 15 letters, 30 units
  struct Case {
    const char* name;
    int existing;
    QString typed;
    std::optional<QString> saved;  // none: refused
    QString error;
  };
  const Case cases[] = {
      {"30 characters with spaces around", 0, QStringLiteral("  ") + thirty + QStringLiteral("  "), thirty, {}},
      {"15 emoji, 30 units", 0, fifteenEmoji, fifteenEmoji, {}},
      {"15 accented letters, 30 units", 2, accented, accented, {}},
      {"16 emoji, 32 units", 0, sixteenEmoji, std::nullopt, kBadName},
      {"names need not be unique", 1, QStringLiteral("Kit 0"), QStringLiteral("Kit 0"), {}},
      {"only spaces", 0, QStringLiteral("     "), std::nullopt, kBadName},
      {"empty", 3, QString(), std::nullopt, kBadName},
      {"31 characters", 0, QStringLiteral("B").repeated(31), std::nullopt, kBadName},
      {"five kept, good name", 5, QStringLiteral("Sixth"), std::nullopt, kLimit},
      {"five kept, empty name", 5, QString(), std::nullopt, kLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    applied.clear();
    changes.clear();
    const TeamIdentity start = withPresets(c.existing);
    open(start);
    sheet->nameField()->setText(c.typed);  // set directly: the field's own cut is tested apart
    click(QStringLiteral("designer-preset-save"));
    EXPECT_TRUE(applied.empty());
    if (!c.saved) {
      EXPECT_TRUE(changes.empty());
      EXPECT_EQ(sheet->errorText(), c.error);
      EXPECT_EQ(sheet->nameField()->text(), c.typed);  // kept
      EXPECT_EQ(sheet->identity().kitPresets(), start.kitPresets());
      continue;
    }
    ASSERT_EQ(changes.size(), 1u);
    const QList<KitPreset>& presets = changes[0].kitPresets();
    ASSERT_EQ(presets.size(), c.existing + 1);
    EXPECT_EQ(presets.last().name, *c.saved);
    EXPECT_EQ(presets.last().layers, designerLayersOf(start));
    EXPECT_EQ(presets.mid(0, c.existing), start.kitPresets());
    // The identity validates: the name is within its limit too.
    for (const QString& problem : changes[0].validate())
      EXPECT_FALSE(problem.startsWith(QStringLiteral("kit_presets"))) << problem.toStdString();
    EXPECT_EQ(sheet->identity().kitPresets(), presets);
    EXPECT_TRUE(sheet->errorText().isEmpty());
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    EXPECT_EQ(heading(), QStringLiteral("Your presets (%1/5)").arg(c.existing + 1));
    EXPECT_EQ(ownRowKeys().size(), c.existing + 1);
    EXPECT_EQ(find(QStringLiteral("designer-presets-none")), nullptr);
  }
}

TEST_F(PresetsSheetTest, SavingStoresTheOpenedDesignAsLayersEvenForAClassicKit) {
  KitSpec classic;
  classic.kitTemplate = KitTemplate::sash;
  classic.params.angle = 30;
  const TeamIdentity start = withKit(team(), classic);
  open(start);
  saveAs(QStringLiteral("Sash"));
  saveAs(QStringLiteral("Sash again"));
  ASSERT_EQ(changes.size(), 2u);
  const KitLayers expected = presetFor(KitTemplate::sash, classic.zones, classic.params);
  EXPECT_EQ(changes[1].kitPresets()[0].layers, expected);
  EXPECT_EQ(changes[1].kitPresets()[1].layers, expected);
  // Each save builds on the one before: one change each.
  EXPECT_EQ(changes[0].kitPresets().size(), 1);
  EXPECT_EQ(changes[1].kitPresets().size(), 2);
  EXPECT_EQ(changes[1].kit(), start.kit());
}

TEST_F(PresetsSheetTest, TheErrorStaysWhileTypingUntilASaveSucceeds) {
  open(team());
  saveAs(QStringLiteral("   "));
  EXPECT_EQ(sheet->errorText(), kBadName);
  sheet->nameField()->setFocus();
  QTest::keyClicks(sheet->nameField(), QStringLiteral("Away"));
  EXPECT_EQ(sheet->errorText(), kBadName);
  click(QStringLiteral("designer-preset-save"));
  EXPECT_TRUE(sheet->errorText().isEmpty());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kitPresets().last().name, QStringLiteral("Away"));
}

TEST_F(PresetsSheetTest, TheNameFieldStopsAtThirtyCodeUnitsWithoutSplittingACharacter) {
  open(team());
  sheet->nameField()->setFocus();
  QTest::keyClicks(sheet->nameField(), QStringLiteral("C").repeated(35));
  EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("C").repeated(30));
  // 29 letters and an emoji of two units would be 31: the emoji is not cut in half.
  sheet->nameField()->clear();
  const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\xB4");
  sheet->nameField()->setText(QStringLiteral("D").repeated(28));
  sheet->nameField()->setCursorPosition(28);
  sheet->nameField()->insert(emoji + emoji);
  Q_EMIT sheet->nameField()->textEdited(sheet->nameField()->text());
  EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("D").repeated(28) + emoji);
}

TEST_F(PresetsSheetTest, DeletingTheFirstOfThreeRenumbersTheRows) {
  open(withPresets(3));
  EXPECT_EQ(ownRowKeys(), (QStringList{"designer-team-preset-0", "designer-team-preset-1", "designer-team-preset-2"}));
  click(QStringLiteral("designer-team-preset-delete-0"));
  ASSERT_EQ(changes.size(), 1u);
  QStringList names;
  for (const KitPreset& p : changes[0].kitPresets()) names << p.name;
  EXPECT_EQ(names, (QStringList{"Kit 1", "Kit 2"}));
  EXPECT_TRUE(applied.empty());  // the delete button does not apply its row
  EXPECT_EQ(ownRowKeys(), (QStringList{"designer-team-preset-0", "designer-team-preset-1"}));
  EXPECT_EQ(find(QStringLiteral("designer-team-preset-delete-2")), nullptr);
  EXPECT_EQ(heading(), QStringLiteral("Your presets (2/5)"));
  // The next delete starts from the sheet's own identity.
  click(QStringLiteral("designer-team-preset-delete-1"));
  ASSERT_EQ(changes.size(), 2u);
  ASSERT_EQ(changes[1].kitPresets().size(), 1);
  EXPECT_EQ(changes[1].kitPresets()[0].name, QStringLiteral("Kit 1"));
  EXPECT_EQ(find<TapTarget>(QStringLiteral("designer-team-preset-delete-0"))->toolTip(), QStringLiteral("Delete"));
}

TEST_F(PresetsSheetTest, OwnPresetsKeepTheTemplateAndBuiltInOnesSetTheirs) {
  KitSpec kit;
  kit.kitTemplate = KitTemplate::halves;
  kit.zones.insert(KitZone::body, PaletteSlot::accent);
  TeamIdentity start = withKit(team(), kit);
  KitLayers own = quarteredLayers();
  own.front.angle = 90;
  start = start.copyWith({.kitPresets = QList<KitPreset>{{QStringLiteral("R&D <b>kit</b>"), own}}});
  open(start);
  // The name is shown as typed: no markup, no mnemonic.
  auto* row = find<TapTarget>(QStringLiteral("designer-team-preset-0"));
  ASSERT_NE(row, nullptr);
  QStringList texts;
  for (const QLabel* l : row->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("R&D <b>kit</b>")));
  for (const QLabel* l : row->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText);

  click(QStringLiteral("designer-team-preset-0"));
  click(QStringLiteral("designer-preset-hoops"));
  click(QStringLiteral("designer-preset-chest_band"));
  click(QStringLiteral("designer-preset-checker"));
  ASSERT_EQ(applied.size(), 4u);
  EXPECT_EQ(applied[0].layers, own);
  EXPECT_EQ(applied[0].kitTemplate, std::nullopt);
  auto builtIn = [](const char* id) {
    for (const KitPresetDef& def : builtInKitPresets())
      if (def.id == QLatin1String(id)) return def;
    return KitPresetDef{};
  };
  EXPECT_EQ(applied[1].layers, presetFor(KitTemplate::hoops, kit.zones));
  EXPECT_EQ(applied[1].kitTemplate, KitTemplate::hoops);
  EXPECT_EQ(applied[2].layers, builtIn("chest_band").build(kit.zones));
  EXPECT_EQ(applied[2].kitTemplate, KitTemplate::bands);
  EXPECT_EQ(applied[3].kitTemplate, KitTemplate::quarters);
  EXPECT_TRUE(changes.empty());
  // A built-in tile shows its design in the team's colours with its template.
  auto* hoops = find<TapTarget>(QStringLiteral("designer-preset-hoops"));
  EXPECT_EQ(hoops->findChild<KitThumb*>()->painter().key.rendition,
            PresetsSheet::thumbRendition(start, presetFor(KitTemplate::hoops, kit.zones), KitTemplate::hoops));
  EXPECT_EQ(row->findChild<KitThumb*>()->width(), 36);
}

TEST_F(PresetsSheetTest, OnTheAwayKitPresetsOnlyApply) {
  open(withPresets(2), PresetsSheetMode::awayKit);
  EXPECT_EQ(find(QStringLiteral("designer-preset-save")), nullptr);
  EXPECT_EQ(find(QStringLiteral("designer-preset-name")), nullptr);
  EXPECT_EQ(find(QStringLiteral("designer-team-preset-delete-0")), nullptr);
  EXPECT_EQ(find(QStringLiteral("designer-team-preset-delete-1")), nullptr);
  EXPECT_EQ(ownRowKeys().size(), 2);
  EXPECT_EQ(heading(), QStringLiteral("Your presets (2/5)"));
  // Nothing reaches the identity even when asked directly.
  sheet->save();
  sheet->deletePreset(0);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(sheet->identity().kitPresets().size(), 2);
  click(QStringLiteral("designer-team-preset-1"));
  click(QStringLiteral("designer-preset-solid"));
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0].kitTemplate, std::nullopt);
  EXPECT_EQ(applied[1].kitTemplate, KitTemplate::solid);
}

TEST_F(PresetsSheetTest, ThumbnailsCarryTheGeneratedLookOfTheKit) {
  KitSpec zwift;
  zwift.source = KitSource::zwift;
  zwift.zwiftKitId = QStringLiteral("zk-9");
  const KitRendition plain = PresetsSheet::thumbRendition(withKit(team(), zwift), quarteredLayers(), std::nullopt);
  EXPECT_FALSE(plain.v3);
  EXPECT_EQ(plain.layers, quarteredLayers());
  KitSpec generated;
  generated.v3 = QJsonObject{{"pattern", "stripes"}};
  const TeamIdentity identity = withKit(team(), generated);
  const KitRendition r = PresetsSheet::thumbRendition(identity, quarteredLayers(), KitTemplate::hoops);
  ASSERT_TRUE(r.v3);
  EXPECT_EQ(r.v3->design, *generated.v3);
  EXPECT_EQ(r.v3->teamName, identity.name());
  EXPECT_EQ(r.v3->monogram, identity.monogram());
}

// Opened over a window, a pick closes the sheet, then reaches the designer;
// saves leave it open.
class PresetsSheetOpenTest : public ::testing::Test {
 protected:
  void SetUp() override { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

TEST_F(PresetsSheetOpenTest, APickClosesTheSheetBeforeTheLayersAreApplied) {
  QWidget window;
  window.resize(900, 1000);
  window.show();
  pumpEvents();
  std::vector<std::optional<KitTemplate>> applied;
  bool closingWhenApplied = false;
  std::vector<TeamIdentity> changes;
  AdaptiveSheet* sheet = openPresetsSheet(
      &window, team(),
      [&](const KitLayers&, std::optional<KitTemplate> t) {
        applied.push_back(t);
        auto* open = AdaptiveSheet::topmostIn(&window);
        closingWhenApplied = open == nullptr;
      },
      [&](const TeamIdentity& id) { changes.push_back(id); });
  pumpEvents();
  ASSERT_NE(sheet, nullptr);
  auto* list = window.findChild<QScrollArea*>(QStringLiteral("designer-presets-sheet"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->height(), 700);
  auto* title = window.findChild<QorTextLine*>(QStringLiteral("adaptive-sheet-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Presets"));

  auto* content = window.findChild<PresetsSheet*>();
  ASSERT_NE(content, nullptr);
  content->nameField()->setText(QStringLiteral("Keep"));
  content->save();
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_NE(AdaptiveSheet::topmostIn(&window), nullptr);  // still open

  auto* tile = window.findChild<TapTarget*>(QStringLiteral("designer-preset-fade"));
  ASSERT_NE(tile, nullptr);
  tile->press();
  pumpEvents();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], KitTemplate::fade);
  EXPECT_TRUE(closingWhenApplied);
  pumpEvents();
  EXPECT_EQ(window.findChild<PresetsSheet*>(), nullptr);
}

}  // namespace
}  // namespace qor::test
