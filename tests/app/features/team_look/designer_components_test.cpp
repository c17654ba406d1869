// The designer's stateless controls: what each shows for its inputs, its
// keys, and what a tap reports.
#include "app/features/team_look/widgets/kit_designer/designer_components.h"

#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/tap_target.h"
#include "tests/app/features/team_look/team_look_test_kit.h"
#include "tests/support/harness/test_helpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace teamlook;

// A shown window holding one control, so that clicks land.
struct Shown {
  // Owns the control as well, because adding it to the window's layout makes the window its
  // parent. A pointer returned by find is valid only as long as this struct lives.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  // Takes over the control. The stretch below it absorbs the spare height, so the control sits at
  // the top instead of being spread over the whole window.
  explicit Shown(QWidget* control, QSize size = {600, 400}) {
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(control);
    layout->addStretch(1);
    window->resize(size);
    window->show();
    // The show and resize events have to be handled before a test goes on: click aims at the
    // centre of a widget's rect, and the KitStage test reads geometry that the layout sets.
    pumpEvents();
  }
  // Searches the whole tree below the window by object name and type; null when nothing matches.
  // The default type is enough for click, which takes any widget.
  template <class W = QWidget>
  W* find(const QString& key) const {
    return window->findChild<W*>(key);
  }
};

// The position is in the widget's own coordinates. A null widget fails the test but leaves only
// this helper, so the caller runs on until its check on the number of reports stops it.
void click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Names come in the order findChildren walks the tree, which for siblings is the order of the
// parent's child list. Comparing the list therefore checks the order of the tiles as well as their
// presence.
QStringList tileKeys(const QWidget* grid) {
  QStringList keys;
  for (const TapTarget* t : grid->findChildren<TapTarget*>()) keys << t->objectName();
  return keys;
}

// Reads the dynamic property of each tile; a tile without it counts as not selected, since an
// invalid QVariant converts to false. Returning a list rather than one key lets a test notice two
// marked tiles.
QStringList selectedKeys(const QWidget* grid) {
  QStringList keys;
  for (const TapTarget* t : grid->findChildren<TapTarget*>())
    if (t->property("selected").toBool()) keys << t->objectName();
  return keys;
}

TEST(KitDesignerTabs, TextIsTheEnumNameAndTheMember) {
  EXPECT_EQ(kitDesignerTabText(KitDesignerTab::parts), QStringLiteral("KitDesignerTab.parts"));
  EXPECT_EQ(kitDesignerTabText(KitDesignerTab::background), QStringLiteral("KitDesignerTab.background"));
  EXPECT_EQ(kitDesignerTabText(KitDesignerTab::figure), QStringLiteral("KitDesignerTab.figure"));
  EXPECT_EQ(kitV3TabText(KitV3Tab::names), QStringLiteral("KitV3Tab.names"));
  EXPECT_EQ(kitV3TabText(KitV3Tab::colours), QStringLiteral("KitV3Tab.colours"));
  // Only some members are spelled out above, so the counts are what notices a member added to or
  // dropped from either enum.
  EXPECT_EQ(enumMembers<KitDesignerTab>().size(), 6);
  EXPECT_EQ(enumMembers<KitV3Tab>().size(), 5);
}

TEST(KitConfirmRow, SubtitleByKitSourceAndATapHandsBackTheToggledKit) {
  struct Case {
    const char* name;
    KitSource source;
    bool confirmed;
    const char* subtitle;
  };
  // The subtitle follows the source alone, so both confirmed states of a source expect the same
  // text. The flag shows only in the box and in the reported kit.
  const Case cases[] = {
      {"zwift, confirmed", KitSource::zwift, true, "Your riders race in this Zwift kit — the team page says so."},
      {"zwift, not confirmed", KitSource::zwift, false, "Your riders race in this Zwift kit — the team page says so."},
      {"custom, confirmed", KitSource::custom, true, "Your riders race in a kit that looks like this."},
      {"custom, not confirmed", KitSource::custom, false, "Your riders race in a kit that looks like this."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitSpec kit;
    kit.source = c.source;
    // Only the Zwift cases carry a kit id. The comparison with the expected kit below then also
    // shows that a tap keeps it.
    if (c.source == KitSource::zwift) kit.zwiftKitId = QStringLiteral("zk-1");
    kit.confirmedInGame = c.confirmed;
    const TeamIdentity before = withKit(team(), kit);
    // Declared before the shown window, so it outlives the row whose callback holds a reference to
    // it.
    std::vector<TeamIdentity> changes;
    Shown shown(new KitConfirmRow(before, [&](const TeamIdentity& id) { changes.push_back(id); }));
    auto* row = shown.find<KitConfirmRow>(QStringLiteral("kit-confirm-in-game"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->box()->isChecked(), c.confirmed);
    EXPECT_EQ(shown.find<QLabel>(QStringLiteral("kit-confirm-in-game-title"))->text(),
              QStringLiteral("This is our in-game kit"));
    EXPECT_EQ(shown.find<QLabel>(QStringLiteral("kit-confirm-in-game-subtitle"))->text(), QString::fromUtf8(c.subtitle));

    click(row);  // anywhere on the row
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kit().confirmedInGame, !c.confirmed);
    // Only the flag changed.
    KitSpec expected = kit;
    expected.confirmedInGame = !c.confirmed;
    EXPECT_EQ(changes[0].kit(), expected);
    // Putting the starting kit back into the reported identity must give the same JSON as before,
    // which shows that the tap changed nothing that is saved outside the kit.
    EXPECT_EQ(changes[0].copyWith({.kit = kit}).toJson(), before.toJson());
  }
}

// The height is five quarters of the width: 36 gives 45, 48 gives 60 and 64 gives 80. Of these
// widths only 64 is wide enough for the shaded picture.
TEST(KitThumb, ItsBoxFollowsTheKitProportionAndItsQualityTheWidth) {
  const KitRendition r = customKitRendition(team());
  struct Case {
    int width;
    int height;
    KitQuality quality;
  };
  for (const Case& c : {Case{36, 45, KitQuality::flat}, Case{48, 60, KitQuality::flat},
                        Case{64, 80, KitQuality::shaded}}) {
    SCOPED_TRACE(c.width);
    KitThumb thumb(r, c.width);
    EXPECT_EQ(thumb.size(), QSize(c.width, c.height));
    EXPECT_EQ(thumb.painter().key.quality, c.quality);
  }
  // A new rendition repaints only when the picture key differs.
  KitThumb thumb(r, 48);
  // The same rendition at the same width gives an equal key, so no repaint may be counted yet.
  thumb.setRendition(r);
  EXPECT_EQ(thumb.repaintRequests(), 0);
  KitSpec kit;
  kit.kitTemplate = KitTemplate::hoops;
  thumb.setRendition(customKitRendition(withKit(team(), kit)));
  EXPECT_EQ(thumb.repaintRequests(), 1);
}

TEST(SectionMap, UsesTheThemeColoursInItsFixedBox) {
  const KitStack stack = KitStack{}.withPartition(KitPartition::tiercedFess);
  // The map has no parent and is never shown, so no layout can size it: the box must be set by the
  // constructor.
  SectionMap map(stack, 2);
  EXPECT_EQ(map.size(), QSize(48, 60));
  EXPECT_EQ(map.painter().stack, stack);
  EXPECT_EQ(map.painter().selected, 2);
  // The test passes in no colours, so the widget itself has to pick all three from the current
  // theme.
  EXPECT_EQ(map.painter().highlight, QorColors::primary());
  EXPECT_EQ(map.painter().fill, QorColors::surfaceLight());
  EXPECT_EQ(map.painter().outline, QorColors::border());
}

TEST(KitStage, HoldsItsChildInsideTheMargin) {
  auto* child = new QWidget;
  // A bare QWidget has no size hint of its own; the minimum gives the layout something definite to
  // place.
  child->setMinimumSize(100, 100);
  Shown shown(new KitStage(child));
  auto* stage = shown.find<KitStage>(QStringLiteral("designer-stage"));
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(child->parentWidget(), stage);
  EXPECT_EQ(child->geometry().topLeft(), QPoint(16, 16));
  // QRect::right() is the last column inside the rectangle, hence the extra 1. A child 168 wide at
  // x 16 has right() 183, and in a stage 200 wide that leaves 200 - 183 - 1 = 16.
  EXPECT_EQ(stage->width() - child->geometry().right() - 1, 16);
}

TEST(PatternGrid, OffersNoneThenEveryPatternAndReportsTheTappedOne) {
  struct Case {
    const char* name;
    std::optional<KitPattern> selected;
    const char* selectedKey;
  };
  const Case cases[] = {{"none selected", std::nullopt, "pg-none"},
                        {"stripes selected", KitPattern::stripes, "pg-stripes"},
                        {"fade selected", KitPattern::fade, "pg-fade"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::optional<KitPattern>> picks;
    Shown shown(new PatternGrid(QStringLiteral("pg"), c.selected, Qt::white, Qt::black, std::nullopt,
                                [&](std::optional<KitPattern> p) { picks.push_back(p); }),
                {900, 600});
    QStringList expected{QStringLiteral("pg-none")};
    // Built from the pattern list itself, so a new pattern is expected in the grid, in list order,
    // without a change here.
    for (KitPattern p : allKitPatterns()) expected << QStringLiteral("pg-") + jsonName(p);
    EXPECT_EQ(tileKeys(shown.window.get()), expected);
    EXPECT_EQ(selectedKeys(shown.window.get()), QStringList{QString::fromLatin1(c.selectedKey)});
    EXPECT_EQ(shown.find<TapTarget>(QStringLiteral("pg-none"))->accessibleName(), QStringLiteral("No pattern"));
    // The key uses the pattern's JSON name while the spoken name is the one for users, and the two
    // can differ, as here.
    EXPECT_EQ(shown.find<TapTarget>(QStringLiteral("pg-lozenges"))->accessibleName(), QStringLiteral("Diamonds"));

    click(shown.find(QStringLiteral("pg-hexmesh")));
    click(shown.find(QStringLiteral("pg-none")));
    click(shown.find(c.selectedKey));  // the selected tile reports too
    ASSERT_EQ(picks.size(), 3u);
    // The optional is compared as a whole, so a wrong nullopt shows as a plain failure instead of
    // being dereferenced.
    EXPECT_EQ(picks[0], KitPattern::hexmesh);
    EXPECT_EQ(picks[1], std::nullopt);
    // With none selected the last two taps hit the same tile, and both must report nullopt.
    EXPECT_EQ(picks[2], c.selected);
  }
}

TEST(EmblemGrid, OffersThePickersChoicesPlusAnUnlistedCurrentSymbolLast) {
  const QStringList offered = EmblemLibrary::pickerChoices().choices;
  // The cases below read offered[1], so a shorter list has to stop the test here.
  ASSERT_GE(offered.size(), 2);
  struct Case {
    const char* name;
    std::optional<QString> current;
    QString lastKey;
    QString selectedKey;
  };
  // This id must stay out of the picker's choices; if it were listed, the grid would have no extra
  // tile to add and the count below would be wrong.
  const QString unlisted = QStringLiteral("retired-wheel");
  const Case cases[] = {
      {"no symbol", std::nullopt, QStringLiteral("designer-emblem-") + offered.last(),
       QStringLiteral("designer-emblem-none")},
      {"a listed symbol", offered[1], QStringLiteral("designer-emblem-") + offered.last(),
       QStringLiteral("designer-emblem-") + offered[1]},
      {"an unlisted symbol", unlisted, QStringLiteral("designer-emblem-") + unlisted,
       QStringLiteral("designer-emblem-") + unlisted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::optional<QString>> picks;
    Shown shown(new EmblemGrid(c.current, [&](std::optional<QString> id) { picks.push_back(id); }), {900, 800});
    const QStringList keys = tileKeys(shown.window.get());
    EXPECT_EQ(keys.first(), QStringLiteral("designer-emblem-none"));
    EXPECT_EQ(keys.last(), c.lastKey);
    // One tile for none, one per choice, and one more for an unlisted symbol: ten choices give 11
    // tiles, or 12 with the unlisted one. An empty current never equals the id, so it adds
    // nothing.
    EXPECT_EQ(keys.size(), offered.size() + 1 + (c.current == unlisted ? 1 : 0));
    EXPECT_EQ(selectedKeys(shown.window.get()), QStringList{c.selectedKey});
    EXPECT_EQ(shown.find<TapTarget>(QStringLiteral("designer-emblem-none"))->accessibleName(),
              QStringLiteral("No symbol"));
    EXPECT_EQ(shown.find<TapTarget>(QStringLiteral("designer-emblem-") + offered[0])->accessibleName(),
              EmblemLibrary::label(offered[0]));

    click(shown.find(QStringLiteral("designer-emblem-") + offered[0]));
    click(shown.find(QStringLiteral("designer-emblem-none")));
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0], offered[0]);
    EXPECT_EQ(picks[1], std::nullopt);
  }
  // An unknown id is announced by itself.
  Shown shown(new EmblemGrid(unlisted, {}), {900, 800});
  // The grid above has an empty callback, so this part only reads the name and taps nothing.
  EXPECT_EQ(shown.find<TapTarget>(QStringLiteral("designer-emblem-") + unlisted)->accessibleName(), unlisted);
}

TEST(TileCaption, BreaksIntoTwoLinesAtMostAndElidesTheRest) {
  const QFont font = QorType::captionStyle().font;
  TileCaption shortOne(QStringLiteral("Plain"), font, Qt::white, 64);
  EXPECT_EQ(shortOne.lines(), QStringList{QStringLiteral("Plain")});
  TileCaption twoLines(QStringLiteral("Diagonal, other way"), font, Qt::white, 64);
  EXPECT_EQ(twoLines.lines().size(), 2);
  // Joining with a space restores the full text, so the break replaced a space and no word was
  // lost or shortened.
  EXPECT_EQ(twoLines.lines().join(u' '), QStringLiteral("Diagonal, other way"));
  TileCaption tooLong(QStringLiteral("A very long label that cannot possibly fit in two lines"), font, Qt::white, 64);
  // Stops the test before the second line is read by index.
  ASSERT_EQ(tooLong.lines().size(), 2);
  // The character is the ellipsis that marks the cut text.
  EXPECT_TRUE(tooLong.lines()[1].endsWith(QChar(0x2026)));
}

}  // namespace
}  // namespace qor::test
