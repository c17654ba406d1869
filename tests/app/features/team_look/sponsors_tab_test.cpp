// The kit sponsors tab: its rows, "Add sponsor" up to three, the sheet it
// opens for adding and editing, what it hands the page, and the league
// deals behind "Deal ended".
#include "app/features/team_look/widgets/kit_designer/sponsors_tab.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_components.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_sheet.h"
#include "tests/app/features/team_look/sponsor_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Shared start of the object names the tests look up. The helpers append a suffix: "remove-1"
// finds a row's remove button, and a bare "0" finds the first row itself.
const QString kKey = QStringLiteral("designer-sponsor-");

// Builds a name sponsor without a logo address. The deal becomes its teamSponsorId; left out, the
// sponsor has no deal and so cannot show as ended.
KitSponsor wordmark(const QString& name, QList<KitSponsorZone> zones, std::optional<QString> deal = {}) {
  return KitSponsor(name, zones, KitSponsorKind::wordmark, {}, false, deal);
}

// The fixture takes the page's place around the tab: each identity the tab hands out is recorded
// in changes and then set on the tab again, so rows and buttons reflect the edit. The script
// answers the tab's callbacks, and time is virtual, so a sheet finishes opening or closing only
// when settle() moves the clock.
class KitSponsorsTabTest : public VirtualTimeTest {
 protected:
  // The order matters. The sheet closes first, then the script answers whatever is still waiting,
  // so suspended coroutines finish while the tab exists. Only then is the window destroyed, and
  // the last pump handles events its destruction left behind.
  void TearDown() override {
    closeSheet();
    script->releaseAll();
    pumpEvents();
    window.reset();
    pumpEvents();
  }

  // May be called several times in one test: assigning window destroys the earlier window with its
  // tab, and tab is then pointed at the new one. The changes list is not cleared here, so a test
  // that loops must do that itself.
  KitSponsorsTab* open(const TeamIdentity& identity, KitSponsorCallbacks callbacks, QSize size = {700, 900}) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    tab = new KitSponsorsTab(identity, [this](const TeamIdentity& next) {
      changes << next;
      // The page hands the tab its newest identity.
      tab->setIdentity(next);
    }, std::move(callbacks));
    // The layout makes the window the tab's parent, so the window owns it and the tab member is a
    // plain pointer that is valid only as long as the window.
    layout->addWidget(tab);
    layout->addStretch();
    window->resize(size);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    return tab;
  }
  // Moves the clock once, then pumps several rounds, because a resumed coroutine or a finished
  // animation can queue work that only a later round handles.
  void settle() {
    clock.advance(400ms);  // past a sheet's way in
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // Does nothing without a window or an open sheet, so TearDown can call it whatever state the
  // test ended in.
  void closeSheet() {
    if (AdaptiveSheet* sheet = window ? AdaptiveSheet::topmostIn(window.get()) : nullptr) {
      sheet->close();
      settle();
    }
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  QAbstractButton* button(const QString& suffix) const { return shown<QAbstractButton>(kKey + suffix); }
  // QAbstractButton::click() silently does nothing on a disabled button, so the enabled check
  // turns a dead click into a failure at its cause.
  void click(const QString& suffix) {
    QAbstractButton* b = button(suffix);
    ASSERT_NE(b, nullptr) << suffix.toStdString();
    ASSERT_TRUE(b->isEnabled()) << suffix.toStdString();
    b->click();
    settle();
  }
  SponsorSheet* openSheet() const { return shown<SponsorSheet>(kKey + QStringLiteral("sheet")); }
  // Gives an empty string when no sheet title is showing, so a comparison fails instead of
  // following a null pointer.
  QString sheetTitle() const {
    auto* title = shown<QorTextLine>(QStringLiteral("adaptive-sheet-title"));
    return title ? title->text() : QString();
  }
  // Counts from row 0 up to the first missing number, so it relies on rows being numbered without
  // gaps. After row 1 of three is removed, the old row 2 must become row 1 for the count to be 2.
  int rowCount() const {
    int n = 0;
    while (shown<KitSponsorRow>(kKey + QString::number(n))) ++n;
    return n;
  }

  // Shared because the prepare and deals callbacks hold the script strongly, while the pick and
  // fetch callbacks hold it weakly and just skip recording once it is gone.
  std::shared_ptr<SponsorScript> script = std::make_shared<SponsorScript>();
  std::unique_ptr<QWidget> window;
  KitSponsorsTab* tab = nullptr;
  QList<TeamIdentity> changes;
};

TEST_F(KitSponsorsTabTest, AddSponsorStopsAtThreeAndComesBackAfterARemove) {
  const QStringList card = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  open(identityWith({wordmark("A", {KitSponsorZone::chest}), wordmark("B", {KitSponsorZone::back}),
                     wordmark("C", {KitSponsorZone::sleeve})},
                    card),
       scriptedCallbacks(script));
  EXPECT_EQ(rowCount(), 3);
  EXPECT_FALSE(button(QStringLiteral("add"))->isEnabled());
  auto* full = shown<QorStateText>(kKey + QStringLiteral("full"));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->text(), QStringLiteral("Three sponsors is the most a kit carries."));

  // Position 1 is "B", so "C" moves up into its place.
  click(QStringLiteral("remove-1"));
  // The remove button does not also open the row's sheet.
  EXPECT_EQ(openSheet(), nullptr);
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(rowCount(), 2);
  EXPECT_EQ(tab->identity().kit().sponsors.at(1).name(), QStringLiteral("C"));
  // Its name stays on the card.
  EXPECT_EQ(changes.last().sponsors(), card);
  EXPECT_TRUE(button(QStringLiteral("add"))->isEnabled());
  EXPECT_EQ(shown(kKey + QStringLiteral("full")), nullptr);
}

// "Add sponsor" end to end: the sheet with the deals, the new sponsor on
// the kit and its name on the card once.
TEST_F(KitSponsorsTabTest, AddingPutsTheNameOnTheCardOnce) {
  struct Case {
    const char* name;
    QStringList card;
    QString typed;
    QStringList expectedCard;
  };
  // In the second case the card's " Bolt " counts as the typed "Bolt" once blanks are ignored.
  // Nothing is added, and the card's own spelling keeps its blanks.
  const std::vector<Case> cases = {
      {"new name", {QStringLiteral("Acme")}, "Bolt", {QStringLiteral("Acme"), QStringLiteral("Bolt")}},
      {"already there with blanks", {QStringLiteral(" Bolt ")}, "Bolt", {QStringLiteral(" Bolt ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list outlives each open(), so without this the second case would find two changes where
    // one is expected.
    changes.clear();
    script->deals = {{QStringLiteral("d9"), QStringLiteral("Harbour Bank"), std::nullopt}};
    // The last flag has to be passed: scriptedCallbacks leaves the deals out by default, and the
    // sheet would have none to offer.
    open(identityWith({}, c.card), scriptedCallbacks(script, true, true, true, true));
    click(QStringLiteral("add"));
    ASSERT_NE(openSheet(), nullptr);
    EXPECT_EQ(sheetTitle(), QStringLiteral("Add a sponsor"));
    // Adding offers the league deals.
    EXPECT_NE(button(QStringLiteral("deal-d9")), nullptr);
    shown<QLineEdit>(kKey + QStringLiteral("name"))->setText(c.typed);
    click(QStringLiteral("zone-chest"));
    // The click helper insists on an enabled button, so this also checks that a name and one zone
    // are enough to finish.
    click(QStringLiteral("done"));
    settle();
    EXPECT_EQ(openSheet(), nullptr);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.last().sponsors(), c.expectedCard);
    ASSERT_EQ(changes.last().kit().sponsors.size(), 1);
    EXPECT_EQ(changes.last().kit().sponsors.at(0).name(), QStringLiteral("Bolt"));
    EXPECT_EQ(rowCount(), 1);
  }
}

// Editing opens the sheet under the sponsor's name, without the deals, and
// puts the result in place; dismissing it changes nothing.
TEST_F(KitSponsorsTabTest, EditingReplacesTheSponsorInPlace) {
  // "d1" is the edited sponsor's own deal. "d2" belongs to nobody on the kit, so its absence from
  // the sheet shows that editing offers no deals.
  script->deals = {{QStringLiteral("d1"), QStringLiteral("Acme"), std::nullopt},
                   {QStringLiteral("d2"), QStringLiteral("Other"), std::nullopt}};
  open(identityWith({wordmark("Acme", {KitSponsorZone::chest}, QStringLiteral("d1")),
                     wordmark("Bolt", {KitSponsorZone::back})},
                    {QStringLiteral("Acme"), QStringLiteral("Bolt")}),
       scriptedCallbacks(script, true, true, true, true));
  click(QStringLiteral("0"));
  ASSERT_NE(openSheet(), nullptr);
  EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Acme"));
  EXPECT_EQ(button(QStringLiteral("deal-d2")), nullptr);
  closeSheet();
  EXPECT_TRUE(changes.isEmpty());

  click(QStringLiteral("0"));
  // Selecting a zone adds to those already chosen: chest becomes chest and sleeve.
  click(QStringLiteral("zone-sleeve"));
  click(QStringLiteral("done"));
  settle();
  ASSERT_EQ(changes.size(), 1);
  const QList<KitSponsor>& sponsors = changes.last().kit().sponsors;
  ASSERT_EQ(sponsors.size(), 2);
  EXPECT_EQ(sponsors.at(0).name(), QStringLiteral("Acme"));
  EXPECT_EQ(sponsors.at(0).zones(), (QList<KitSponsorZone>{KitSponsorZone::chest, KitSponsorZone::sleeve}));
  // The deal id is not edited in this test, yet it must survive; losing it would cut the sponsor
  // off from its deal.
  EXPECT_EQ(sponsors.at(0).teamSponsorId(), QStringLiteral("d1"));
  EXPECT_EQ(sponsors.at(1).name(), QStringLiteral("Bolt"));
  EXPECT_EQ(changes.last().sponsors(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Bolt")}));
}

// "Deal ended" shows only once the deals are in, and only for a sponsor
// whose deal is not among them.
TEST_F(KitSponsorsTabTest, DealEndedNeedsLoadedDeals) {
  // One sponsor for each situation: a deal that is in the loaded list, a deal that is missing from
  // it, and no deal at all.
  const QList<KitSponsor> kit = {wordmark("Acme", {KitSponsorZone::chest}, QStringLiteral("d1")),
                                 wordmark("Bolt", {KitSponsorZone::back}, QStringLiteral("gone")),
                                 wordmark("Card", {KitSponsorZone::sleeve})};
  const TeamIdentity identity = identityWith(kit, {QStringLiteral("Acme"), QStringLiteral("Bolt"),
                                                   QStringLiteral("Card")});
  struct Case {
    const char* name;
    bool leagueSponsors;
    bool fails;
    QList<bool> ended;
  };
  // Only a successful load can mark a sponsor as ended. After a failure the missing "gone" deal
  // proves nothing, and outside the league there is no callback to load with, so both cases expect
  // no marks.
  const std::vector<Case> cases = {
      {"loaded", true, false, {false, true, false}},
      {"load failed", true, true, {false, false, false}},
      {"outside the league", false, false, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script->deals = {{QStringLiteral("d1"), QStringLiteral("Acme"), std::nullopt}};
    script->dealsFail = c.fails;
    // A fresh gate for each case, set before open() because the tab starts its load there. The
    // completed gate of the previous case would no longer hold the answer back.
    script->dealsGate = Completer<>();
    script->dealLoads = 0;
    open(identity, scriptedCallbacks(script, true, true, true, c.leagueSponsors));
    // Before the deals arrive no sponsor has ended.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(kKey + "ended-" + QString::number(i)), nullptr) << i;
    // Lets the load go on: the script then either returns its deals or throws, depending on
    // dealsFail. In the last case nothing is waiting on the gate.
    script->dealsGate->complete();
    settle();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(shown(kKey + "ended-" + QString::number(i)) != nullptr, c.ended.at(i)) << i;
    // A new identity from the page does not load them again.
    tab->setIdentity(identity);
    settle();
    // The script counts a load when it starts, before the gate, so a second load caused by
    // setIdentity() would show here as 2.
    EXPECT_EQ(script->dealLoads, c.leagueSponsors ? 1 : 0);
    EXPECT_EQ(shown(kKey + "ended-1") != nullptr, c.ended.at(1));
  }
}

TEST_F(KitSponsorsTabTest, ShowsTheKitSponsorRulesTheIdentityBreaks) {
  // "Ghost" is on the kit but not on the card; a logo sponsor lacks its logo.
  const KitSponsor logo(QStringLiteral("Acme"), {KitSponsorZone::chest}, KitSponsorKind::logo);
  open(identityWith({logo, wordmark("Ghost", {KitSponsorZone::back})}, {QStringLiteral("Acme")}),
       scriptedCallbacks(script));
  QWidget* block = shown(kKey + QStringLiteral("errors"));
  ASSERT_NE(block, nullptr);
  QStringList lines;
  for (auto* line : block->findChildren<QorStateText*>()) lines << line->text();
  // A lower bound, because the two broken rules give at least one message each and may give more.
  EXPECT_GE(lines.size(), 2);
  for (const QString& line : lines)
    EXPECT_TRUE(line.startsWith(u"kit.sponsors") || line.startsWith(u"sponsor_url")) << line.toStdString();

  // The same tab now gets a name sponsor that is also on the card, which mends both problems, so
  // the whole block has to disappear.
  tab->setIdentity(identityWith({wordmark("Acme", {KitSponsorZone::chest})}, {QStringLiteral("Acme")}));
  settle();
  EXPECT_EQ(shown(kKey + QStringLiteral("errors")), nullptr);
}

TEST(SponsorRowTest, ShowsZonesKindAndRemovesWithoutEditing) {
  // Declared before the host, so the counters outlive the row whose callbacks refer to them.
  int taps = 0;
  int removes = 0;
  const KitSponsor sponsor(QStringLiteral("<b>Acme</b>"), {KitSponsorZone::back, KitSponsorZone::chest},
                           KitSponsorKind::logo);
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  // The flag marks the deal as ended and the last argument is the row's position, which is why the
  // names looked up below end in 2.
  auto* row = new KitSponsorRow(sponsor, true, [&] { ++taps; }, [&] { ++removes; }, 2);
  layout->addWidget(row);
  host.resize(400, 80);
  host.show();
  pumpEvents();
  EXPECT_EQ(row->objectName(), QStringLiteral("designer-sponsor-2"));
  // The zones were given as back, then chest, but the subtitle lists chest first: it follows its
  // own zone order, not the sponsor's, and puts the kind last.
  EXPECT_EQ(KitSponsorRow::subtitleOf(sponsor), QStringLiteral("Chest \u00b7 Back \u00b7 Logo"));
  QStringList texts;
  for (auto* line : row->findChildren<QorTextLine*>()) texts << line->text();
  // The name is shown as the characters it is.
  EXPECT_TRUE(texts.contains(QStringLiteral("<b>Acme</b>")));
  EXPECT_NE(row->findChild<QWidget*>(QStringLiteral("designer-sponsor-ended-2")), nullptr);
  auto* remove = row->findChild<QAbstractButton*>(QStringLiteral("designer-sponsor-remove-2"));
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(toolTipShownText(remove->toolTip()), QStringLiteral("Remove from the kit"));
  // The remove button sits inside a row that is clickable itself. Counting both callbacks after
  // each click shows that neither click sets off the other.
  remove->click();
  EXPECT_EQ(removes, 1);
  EXPECT_EQ(taps, 0);
  row->click();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(removes, 1);
}

TEST(SponsorLogoPreviewTest, ShowsThePickedLogoTheAddressOrTheName) {
  const QByteArray png = pngBytes(40, 20);
  const QString url = QStringLiteral("https://cdn.example.com/logo.png");
  struct Case {
    const char* name;
    KitSponsor sponsor;
    SponsorLogoPreview::Shows shows;
  };
  // A picked image wins over an address, and an address counts only for a logo sponsor. With
  // neither to show, the preview falls back to text.
  const std::vector<Case> cases = {
      {"picked", KitSponsor("A", {}, KitSponsorKind::logo, url).withPendingPng(png),
       SponsorLogoPreview::Shows::pendingImage},
      {"uploaded", KitSponsor("A", {}, KitSponsorKind::logo, url), SponsorLogoPreview::Shows::networkImage},
      {"logo without one", KitSponsor("A", {}, KitSponsorKind::logo), SponsorLogoPreview::Shows::text},
      // A name sponsor reads "Aa" even with a logo address.
      {"name with an address", KitSponsor("A", {}, KitSponsorKind::wordmark, url), SponsorLogoPreview::Shows::text},
  };
  for (const Case& c : cases) {
    SponsorLogoPreview preview(c.sponsor, 56);
    EXPECT_EQ(preview.shows(), c.shows) << c.name;
    EXPECT_EQ(preview.size(), QSize(56, 56)) << c.name;
    if (c.shows == SponsorLogoPreview::Shows::pendingImage) {
      // The picked image keeps its own 40 by 20 pixels; it is not scaled to the 56 pixel square of
      // the preview.
      EXPECT_EQ(preview.image().size(), QSize(40, 20));
    }
  }
}

// The tab with its sheet open at three widths in both palettes (pictures
// under QOR_TEST_OUTPUT): the sheet lies within the window.
TEST_F(KitSponsorsTabTest, FitsItsWidthInBothPalettes) {
  // Applying a theme changes the whole application, so style and palette are noted first. The
  // style is kept by name because the style object may be replaced by the theme.
  const QString style = QApplication::style()->name();
  const QPalette platform = QApplication::palette();
  // Chosen to fill the rows: this sponsor has two zones, a picked logo and a deal that is missing
  // from the script's list, so it shows as ended, while the other has a very long name.
  const KitSponsor logo = KitSponsor(QStringLiteral("Harbour Bank"), {KitSponsorZone::chest, KitSponsorZone::back},
                                     KitSponsorKind::logo, {}, true, QStringLiteral("gone"))
                              .withPendingPng(pngBytes(60, 30, QColor(200, 60, 40)));
  const TeamIdentity identity = identityWith(
      {logo, wordmark(QStringLiteral("Northwind Components & Wheels of the Valley"), {KitSponsorZone::sleeve})},
      {QStringLiteral("Harbour Bank"), QStringLiteral("Northwind Components & Wheels of the Valley")}, true);
  script->deals = {{QStringLiteral("d1"), QStringLiteral("Acme Wheels"), std::nullopt}};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QorTheme::apply(QorTheme::forPalette(*palette, qorAccentThemes().front()));
    const QString tone = palette == &QorPalette::dark() ? "dark" : "light";
    for (int width : {600, 900, 1400}) {
      open(identity, scriptedCallbacks(script, true, true, true, true), QSize(width, 900));
      window->setAutoFillBackground(true);
      settle();
      for (QWidget* w : tab->findChildren<QWidget*>())
        if (w->isVisible()) {
          // Maps the point just past each visible widget's right edge into the tab's coordinates.
          // A widget that ends exactly at the edge gives the tab's width, so equality is allowed.
          EXPECT_LE(w->mapTo(tab, QPoint(w->width(), 0)).x(), tab->width()) << width;
        }
      grabToPng(window.get(), QStringLiteral("sponsors_tab_%1_%2").arg(width).arg(tone));
      // No gate is set in this test, so the deals must be in after settling; the sheet opened next
      // needs them for its deal button.
      EXPECT_TRUE(tab->deals().has_value()) << width;
      click(QStringLiteral("add"));
      EXPECT_NE(button(QStringLiteral("deal-d1")), nullptr) << width;
      AdaptiveSheet* sheet = AdaptiveSheet::topmostIn(window.get());
      ASSERT_NE(sheet, nullptr);
      EXPECT_TRUE(window->rect().contains(sheet->panel()->geometry())) << width;
      grabToPng(window.get(), QStringLiteral("sponsors_tab_sheet_%1_%2").arg(width).arg(tone));
      // The next open() destroys this window, so the sheet is closed and settled first.
      closeSheet();
    }
  }
  // Puts the application-wide colours, style and palette back, so tests that run later in the same
  // process do not inherit the light theme.
  QorColors::activate(QorPalette::dark());
  QApplication::setStyle(style);
  QApplication::setPalette(platform);
}

}  // namespace
}  // namespace qor::test
