// The Zwift kit picker: the grid filling when the catalogue arrives, the
// count, the filters, kits without a drawing and the request for one, the
// detail in a sheet on compact windows and in a panel on wider ones, and the
// sheet that answers with the kit used.
#include "app/core/feature/screen_registry.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/team_look/widgets/zwift_kit_picker/kit_look_controls.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_card.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_picker.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/team_look/zwift_kit_test_catalogue.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QUrl>
#include <QUrlQuery>

namespace qor::test {
namespace {

class ZwiftKitPickerTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    catalogue = std::make_unique<TestKitCatalogue>();
    ZwiftKitPicker::setNavigateForTesting([this](QWidget*, const QString& location) { navigated << location; });
  }
  void TearDown() override {
    closeWindow();
    ZwiftKitPicker::setNavigateForTesting({});
    catalogue.reset();
    ViewWindowTest::TearDown();
  }
  void loadCatalogue() {
    ::qor::test::run(ZwiftKitCatalog::instance().ensureLoaded(), &clock);
    ASSERT_TRUE(ZwiftKitCatalog::instance().isLoaded());
    settle();
  }

  ZwiftKitPicker* open(int width, std::optional<QString> selectedId = std::nullopt) {
    openWindow({width, 760});
    picker = place(new ZwiftKitPicker(identityWithKit(zwiftKit("sprint-leader")), std::move(selectedId),
                                      [this](const QString& id) { picked << id; }));
    settle();
    return picker;
  }
  // The ids of the cards shown, in grid order (top to bottom, left to right).
  QStringList cardIds() const {
    QList<ZwiftKitCard*> cards;
    for (ZwiftKitCard* c : window->findChildren<ZwiftKitCard*>())
      if (c->isVisible()) cards << c;
    std::sort(cards.begin(), cards.end(), [](ZwiftKitCard* a, ZwiftKitCard* b) {
      return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList out;
    for (ZwiftKitCard* c : cards) out << c->kit().id;
    return out;
  }
  bool chipSelected(const char* key) const {
    auto* chip = shown<KitChoiceChip>(QString::fromLatin1(key));
    return chip && chip->isSelected();
  }
  void search(const QString& text) {
    type(QStringLiteral("kit-picker-search"), text);
    settle();
  }
  static QCoro::Task<> showInto(QPointer<QWidget> context, std::shared_ptr<std::optional<std::optional<QString>>> out) {
    const std::optional<QString> id =
        co_await ZwiftKitPicker::show(context, identityWithKit(zwiftKit("sprint-leader")), QStringLiteral("team-volt"));
    *out = id;
  }
  void passTheMotion() {
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  std::unique_ptr<TestKitCatalogue> catalogue;
  ZwiftKitPicker* picker = nullptr;
  QStringList picked;
  QStringList navigated;
};

TEST_F(ZwiftKitPickerTest, SaysLoadingUntilTheCatalogueArrivesThenFillsItself) {
  ASSERT_FALSE(ZwiftKitCatalog::instance().isLoaded());
  // The catalogue's answer comes back through the event loop: until it is
  // handled the picker has no data.
  openWindow({900, 760});
  picker = new ZwiftKitPicker(identityWithKit(zwiftKit("sprint-leader")), std::nullopt,
                              [this](const QString& id) { picked << id; });
  layout->addWidget(picker);
  ASSERT_FALSE(ZwiftKitCatalog::instance().isLoaded());
  EXPECT_EQ(picker->findChild<QLabel*>("kit-picker-count")->text(), "Loading kits…");
  EXPECT_TRUE(picker->findChildren<ZwiftKitCard*>().isEmpty());
  loadCatalogue();
  settle();
  EXPECT_EQ(textOf("kit-picker-count"), "6 kits");
  EXPECT_EQ(cardIds(), (QStringList{"sprint-leader", "climb-leader", "polka-leader", "basic-blue", "team-volt",
                                    "mystery-kit"}));
  EXPECT_EQ(textOf("kit-picker-licence"),
            "Kit names are Zwift's; renditions are Qorvane Dizuro approximations, not official artwork; Qorvane "
            "Dizuro is not affiliated with Zwift.");
}

TEST_F(ZwiftKitPickerTest, ACatalogueThatCannotBeReadStillReadsLoadingWithAnEmptyGrid) {
  ZwiftKitCatalog::instance().resetForTesting(QStringLiteral("/nonexistent/index.json"),
                                              QStringLiteral("/nonexistent/renditions.json"));
  open(900);
  ASSERT_TRUE(waitFor([] { return ZwiftKitCatalog::instance().hasFailed(); }));
  settle();
  EXPECT_EQ(textOf("kit-picker-count"), "Loading kits…");
  EXPECT_TRUE(cardIds().isEmpty());
}

TEST_F(ZwiftKitPickerTest, CountsResultsAsTheSearchChanges) {
  open(900);
  loadCatalogue();
  // The field: its hint and a search icon, no clear button.
  auto* field = shown<QLineEdit>(QStringLiteral("kit-picker-search"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholderText(), "Search kits");
  EXPECT_FALSE(field->isClearButtonEnabled());
  EXPECT_EQ(field->actions().size(), 1) << "the search icon alone";
  struct Case {
    const char* text;
    const char* count;
    QStringList ids;
  };
  const Case cases[] = {
      {"green", "1 kit", {"sprint-leader"}},
      {"  LEADER ", "3 kits", {"sprint-leader", "climb-leader", "polka-leader"}},
      // Kits whose text starts with the search come first.
      {"b", "2 kits", {"basic-blue", "climb-leader"}},
      {"nothing like it", "No kit matches", {}},
      {"", "6 kits", {"sprint-leader", "climb-leader", "polka-leader", "basic-blue", "team-volt", "mystery-kit"}},
  };
  for (const Case& c : cases) {
    search(QString::fromLatin1(c.text));
    EXPECT_EQ(textOf("kit-picker-count"), QString::fromLatin1(c.count)) << c.text;
    EXPECT_EQ(cardIds(), c.ids) << c.text;
  }
}

TEST_F(ZwiftKitPickerTest, CategoryAndDrawnOnlyCombineAndAllKeepsDrawnOnly) {
  open(900);
  loadCatalogue();
  EXPECT_TRUE(chipSelected("kit-filter-all"));
  EXPECT_NE(shown("kit-filter-default"), nullptr);
  click("kit-filter-leader");
  click("kit-filter-drawn");
  settle();
  EXPECT_TRUE(chipSelected("kit-filter-leader"));
  EXPECT_FALSE(chipSelected("kit-filter-all"));
  EXPECT_TRUE(chipSelected("kit-filter-drawn"));
  EXPECT_EQ(cardIds(), (QStringList{"sprint-leader", "climb-leader"}));
  EXPECT_EQ(textOf("kit-picker-count"), "2 kits");

  // Tapping the selected category keeps it.
  click("kit-filter-leader");
  settle();
  EXPECT_TRUE(chipSelected("kit-filter-leader"));
  EXPECT_EQ(cardIds(), (QStringList{"sprint-leader", "climb-leader"}));

  click("kit-filter-all");
  settle();
  EXPECT_TRUE(chipSelected("kit-filter-all"));
  EXPECT_FALSE(chipSelected("kit-filter-leader"));
  EXPECT_TRUE(chipSelected("kit-filter-drawn"));
  EXPECT_EQ(cardIds(), (QStringList{"sprint-leader", "climb-leader", "basic-blue", "team-volt"}));

  click("kit-filter-default");
  click("kit-filter-drawn");
  settle();
  EXPECT_EQ(cardIds(), QStringList{"basic-blue"});
  EXPECT_EQ(textOf("kit-picker-count"), "1 kit");
}

TEST_F(ZwiftKitPickerTest, WidePanelShowsTheTappedKitAndUsesIt) {
  open(900, QStringLiteral("no-such-kit"));
  loadCatalogue();
  ASSERT_TRUE(picker->showsSidePanel());
  // A selected id the catalogue does not know leaves the hint.
  EXPECT_EQ(textOf("kit-picker-hint"), "Tap a kit to preview it");
  EXPECT_EQ(shown("kit-use"), nullptr);

  click("kit-card-basic-blue");
  settle();
  EXPECT_EQ(shown("kit-picker-hint"), nullptr);
  EXPECT_EQ(textOf("kit-detail-category"), "Default");
  EXPECT_NE(shown("kit-detail-colours"), nullptr);
  EXPECT_EQ(shown("kit-request"), nullptr);  // a drawn kit is only used
  EXPECT_TRUE(shown<ZwiftKitCard>("kit-card-basic-blue")->isSelected());
  EXPECT_FALSE(shown<ZwiftKitCard>("kit-card-sprint-leader")->isSelected());
  EXPECT_TRUE(picked.isEmpty());  // a tap only selects on wide windows
  EXPECT_EQ(topLayer(), nullptr);

  click("kit-use");
  EXPECT_EQ(picked, QStringList{"basic-blue"});

  // The selection stays through a new search that hides the kit and one that shows it again.
  search("leader");
  search("");
  EXPECT_TRUE(shown<ZwiftKitCard>("kit-card-basic-blue")->isSelected());
}

TEST_F(ZwiftKitPickerTest, AKitWithoutADrawingIsBadgedAndCanBeRequested) {
  open(900);
  loadCatalogue();
  EXPECT_TRUE(shown<ZwiftKitCard>("kit-card-polka-leader")->showsNotDrawnBadge());
  EXPECT_FALSE(shown<ZwiftKitCard>("kit-card-sprint-leader")->showsNotDrawnBadge());

  const ZwiftKit polka = *ZwiftKitCatalog::instance().byId(QStringLiteral("polka-leader"));
  EXPECT_EQ(ZwiftKitPicker::kitRequestTitle(polka), "Kit rendition request: Polka Leader (polka-leader)");
  // The undrawn kit paints as the neutral kit of the palette in use.
  EXPECT_EQ(shown<ZwiftKitCard>("kit-card-polka-leader")->pictureKey().rendition,
            KitRendition::undrawnKit(QorColors::isDark()));

  click("kit-card-polka-leader");
  settle();
  ASSERT_NE(shown("kit-use"), nullptr);
  click("kit-request");
  ASSERT_EQ(navigated.size(), 1);
  const QUrl url(navigated.first());
  EXPECT_EQ(url.path(), "/feedback/submit");
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItemValue("type"), "feature_request");
  EXPECT_EQ(query.queryItemValue("title", QUrl::FullyDecoded), "Kit rendition request: Polka Leader (polka-leader)");
  EXPECT_TRUE(picked.isEmpty());

  // Names and ids travel encoded: "&" and "#" do not cut the title short.
  ZwiftKit odd;
  odd.id = QStringLiteral("salt&pepper#1");
  odd.name = QStringLiteral("Salt & Pepper?");
  const QUrlQuery oddQuery(QUrl(ZwiftKitPicker::kitRequestLocation(odd)));
  EXPECT_EQ(oddQuery.queryItems().size(), 2);
  EXPECT_EQ(oddQuery.queryItemValue("title", QUrl::FullyDecoded),
            "Kit rendition request: Salt & Pepper? (salt&pepper#1)");
}

TEST_F(ZwiftKitPickerTest, CompactWindowsOpenTheDetailInASheetThatKeepsTheSelection) {
  openWindow({420, 800});
  loadCatalogue();
  auto result = std::make_shared<std::optional<std::optional<QString>>>();
  startDetached(showInto(window.get(), result));
  passTheMotion();
  ASSERT_NE(topLayer(), nullptr);
  EXPECT_EQ(textOf("adaptive-sheet-title"), "Zwift kit");
  auto* shownPicker = window->findChild<ZwiftKitPicker*>();
  ASSERT_NE(shownPicker, nullptr);
  EXPECT_FALSE(shownPicker->showsSidePanel());
  EXPECT_TRUE(shown<ZwiftKitCard>("kit-card-team-volt")->isSelected());

  // The detail opens over the picker; dismissing it keeps the tapped kit selected and picks nothing.
  click("kit-card-climb-leader");
  passTheMotion();
  ASSERT_NE(topLayer(), nullptr);
  EXPECT_NE(topLayer()->findChild<QWidget*>("kit-use"), nullptr);
  EXPECT_EQ(topLayer()->findChild<QorTextLine*>("adaptive-sheet-title")->text(), "Climb Leader");
  topLayer()->dismiss(QorModal::DismissBy::escape);
  passTheMotion();
  EXPECT_EQ(shownPicker->selectedId(), "climb-leader");
  EXPECT_TRUE(shown<ZwiftKitCard>("kit-card-climb-leader")->isSelected());
  EXPECT_FALSE(shown<ZwiftKitCard>("kit-card-team-volt")->isSelected());
  EXPECT_FALSE(result->has_value());

  // Using a kit from its detail closes both sheets with its id.
  click("kit-card-sprint-leader");
  passTheMotion();
  click("kit-use");
  ASSERT_TRUE(waitFor([&] { return result->has_value(); }));
  EXPECT_EQ(**result, "sprint-leader");
  passTheMotion();
  EXPECT_EQ(topLayer(), nullptr);
}

TEST_F(ZwiftKitPickerTest, ARequestFromTheDetailSheetClosesTheSheetsFirst) {
  openWindow({420, 800});
  loadCatalogue();
  auto result = std::make_shared<std::optional<std::optional<QString>>>();
  startDetached(showInto(window.get(), result));
  passTheMotion();
  click("kit-card-mystery-kit");
  passTheMotion();
  click("kit-request");
  ASSERT_TRUE(waitFor([&] { return result->has_value(); }));
  EXPECT_FALSE(**result);
  passTheMotion();
  EXPECT_EQ(topLayer(), nullptr);
  ASSERT_EQ(navigated.size(), 1);
  EXPECT_EQ(QUrlQuery(QUrl(navigated.first())).queryItemValue("title", QUrl::FullyDecoded),
            "Kit rendition request: Mystery Kit (mystery-kit)");
}

TEST_F(ZwiftKitPickerTest, DismissingThePickerAnswersNone) {
  openWindow({900, 800});
  loadCatalogue();
  auto result = std::make_shared<std::optional<std::optional<QString>>>();
  startDetached(showInto(window.get(), result));
  passTheMotion();
  click("kit-card-sprint-leader");
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return result->has_value(); }));
  EXPECT_FALSE(**result);
}

// The picker in its sheet as the app draws it at four widths in both
// palettes (pictures under QOR_TEST_OUTPUT), a kit selected (its detail
// sheet open over the picker on the compact window).
TEST_F(ZwiftKitPickerTest, FitsItsSheetInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {420, 600, 900, 1400}) {
      openWindow({width, 820});
      loadCatalogue();
      auto result = std::make_shared<std::optional<std::optional<QString>>>();
      startDetached(showInto(window.get(), result));
      passTheMotion();
      click("kit-card-polka-leader");
      passTheMotion();
      // Everything but the filter row, which scrolls sideways, lies within the sheet.
      QWidget* panel = topLayer()->panel();
      QWidget* filters = window->findChild<QWidget*>("kit-picker-filters");
      EXPECT_TRUE(window->rect().contains(panel->geometry())) << width;
      for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isVisible() || filters->isAncestorOf(w)) continue;
        EXPECT_LE(w->mapTo(panel, QPoint(w->width(), 0)).x(), panel->width()) << width << w->objectName().toStdString();
      }
      grabAsShown(
          QStringLiteral("zwift_kit_picker_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      closeWindow();
    }
  }
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
