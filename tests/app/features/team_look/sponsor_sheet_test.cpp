// The sponsor sheet as a user meets it: the checks of "Add to the kit",
// the zones it offers, the league deals, and the logo intake with its race
// between a pick and a deal's logo.
#include "app/features/team_look/widgets/kit_designer/sponsor_sheet.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_components.h"
#include "tests/app/features/team_look/sponsor_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kKey = QStringLiteral("designer-sponsor-");

KitSponsor wordmark(const QString& name, QList<KitSponsorZone> zones, std::optional<QString> deal = {}) {
  return KitSponsor(name, zones, KitSponsorKind::wordmark, {}, false, deal);
}

class SponsorSheetTest : public VirtualTimeTest {
 protected:
  void TearDown() override {
    script->releaseAll();
    pumpEvents();
    window.reset();
    pumpEvents();
  }

  SponsorSheet* open(const TeamIdentity& identity, std::optional<int> position = {},
                     std::optional<QList<LeagueSponsorDeal>> deals = {}, std::optional<KitSponsorCallbacks> cb = {}) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    sheet = new SponsorSheet(identity, position, std::move(deals), cb ? *cb : scriptedCallbacks(script),
                             [this](KitSponsor s) { result = std::move(s); });
    layout->addWidget(sheet);
    layout->addStretch();
    window->resize(560, 1000);
    window->show();
    pumpEvents();
    return sheet;
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  QAbstractButton* button(const QString& suffix) const { return shown<QAbstractButton>(kKey + suffix); }
  void click(const QString& suffix) {
    QAbstractButton* b = button(suffix);
    ASSERT_NE(b, nullptr) << suffix.toStdString();
    ASSERT_TRUE(b->isEnabled()) << suffix.toStdString();
    b->click();
    pumpEvents();
  }
  void typeName(const QString& text) {
    auto* edit = shown<QLineEdit>(kKey + QStringLiteral("name"));
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
  }
  QString errorText() const {
    auto* line = shown<QorStateText>(kKey + QStringLiteral("error"));
    return line ? line->text() : QString();
  }
  QString logoErrorText() const {
    auto* line = shown<QorStateText>(kKey + QStringLiteral("logo-error"));
    return line ? line->text() : QString();
  }
  void tickPermission() {
    auto* box = shown<QCheckBox>(kKey + QStringLiteral("permission"));
    ASSERT_NE(box, nullptr);
    box->setChecked(true);
  }

  std::shared_ptr<SponsorScript> script = std::make_shared<SponsorScript>();
  std::unique_ptr<QWidget> window;
  SponsorSheet* sheet = nullptr;
  std::optional<KitSponsor> result;
};

// Each check of "Add to the kit" in its order; the first that fails shows
// its line and the sheet hands nothing out.
TEST_F(SponsorSheetTest, DoneRefusesTheFirstFailedCheck) {
  struct Case {
    const char* name;
    QStringList card;
    QString typed;
    QList<QString> zones;
    bool logo;
    std::optional<QByteArray> pick;
    bool permission;
    QString error;  // empty: accepted
  };
  const QString thumbs = QString(40, QChar(u'x')).replace(u'x', QStringLiteral("\U0001F44D"));
  // The kit carries Acme on the chest; the card lists Acme and `card`.
  const std::vector<Case> cases = {
      {"empty", {}, "   ", {"back"}, false, {}, false, "Give the sponsor's name"},
      {"41 letters", {}, QString(41, u'a'), {"back"}, false, {}, false, "A sponsor name is 40 characters at most"},
      {"40 emoji are 40 characters", {}, thumbs, {"back"}, false, {}, false, ""},
      {"on the kit, with blanks", {}, "  Acme ", {"back"}, false, {}, false, "Acme is on the kit already"},
      {"fourth card name", {"B", "C"}, "D", {"back"}, false, {}, false,
       "The card already lists 3 sponsors \u2014 remove one first"},
      {"one of the three card names", {"B", "C"}, " B ", {"back"}, false, {}, false, ""},
      {"no zone", {}, "Zeta", {}, false, {}, false, "Pick where it goes on the kit"},
      {"logo without one", {}, "Zeta", {"back"}, true, {}, true, "Pick the logo, or show the name instead"},
      {"logo without permission", {}, "Zeta", {"back", "sleeve"}, true, QByteArray("img"), false,
       "Tick that you have permission to show their logo"},
      {"logo with permission", {}, "Zeta", {"back"}, true, QByteArray("img"), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    result.reset();
    script->picks.clear();
    open(identityWith({wordmark(QStringLiteral("Acme"), {KitSponsorZone::chest})}, QStringList{"Acme"} + c.card));
    typeName(c.typed);
    for (const QString& zone : c.zones) click(QStringLiteral("zone-") + zone);
    if (c.logo) click(QStringLiteral("kind-logo"));
    if (c.pick) {
      click(QStringLiteral("pick"));
      ASSERT_EQ(script->picks.size(), 1);
      script->picks.last().complete(*c.pick);
      pumpEvents();
    }
    if (c.permission) tickPermission();
    click(QStringLiteral("done"));
    EXPECT_EQ(errorText(), c.error);
    EXPECT_EQ(result.has_value(), c.error.isEmpty());
    if (result) {
      EXPECT_EQ(result->name(), c.typed.trimmed());
    }
  }
}

// Typing stops at 40 characters a reader sees, never inside an emoji; a
// deal's longer name fills the field in full and is refused on Done.
TEST_F(SponsorSheetTest, TheNameLimitCountsWhatAReaderSees) {
  open(identityWith({}, {}), std::nullopt,
       QList<LeagueSponsorDeal>{{QStringLiteral("d1"), QString(45, u'n'), std::nullopt}});
  auto* edit = shown<QLineEdit>(kKey + QStringLiteral("name"));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, QString(45, u'a'));
  EXPECT_EQ(edit->text(), QString(40, u'a'));
  edit->clear();
  const QString thumb = QStringLiteral("\U0001F44D");
  for (int i = 0; i < 42; ++i) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, thumb, Qt::NoModifier);
  EXPECT_EQ(edit->text().size(), 80);  // forty whole emoji, no half surrogate
  EXPECT_TRUE(edit->text().endsWith(thumb));

  click(QStringLiteral("deal-d1"));
  EXPECT_EQ(edit->text(), QString(45, u'n'));
  click(QStringLiteral("zone-chest"));
  click(QStringLiteral("done"));
  EXPECT_EQ(errorText(), QStringLiteral("A sponsor name is 40 characters at most"));
  EXPECT_FALSE(result.has_value());
}

TEST_F(SponsorSheetTest, ZonesShowWhoHoldsThemAndStopAtThree) {
  // Beta covers the chest after Alpha: the later sponsor wins the zone.
  const QList<KitSponsor> kit = {wordmark(QStringLiteral("Alpha"), {KitSponsorZone::chest, KitSponsorZone::back}),
                                 wordmark(QStringLiteral("B&eta"), {KitSponsorZone::chest}),
                                 wordmark(QStringLiteral("Gamma"), {KitSponsorZone::sleeve, KitSponsorZone::belly})};
  open(identityWith(kit, {QStringLiteral("Alpha"), QStringLiteral("B&eta"), QStringLiteral("Gamma")}), 2);

  // Editing Gamma: its own zones are chosen, never "used by"; its belly
  // shows on a classic kit because it already uses it.
  EXPECT_EQ(button(QStringLiteral("zone-chest"))->text(), QStringLiteral("Chest \u00b7 used by B&&eta"));
  EXPECT_FALSE(button(QStringLiteral("zone-chest"))->isEnabled());
  EXPECT_EQ(button(QStringLiteral("zone-back"))->text(), QStringLiteral("Back \u00b7 used by Alpha"));
  EXPECT_EQ(button(QStringLiteral("zone-sleeve"))->text(), QStringLiteral("Sleeve"));
  EXPECT_TRUE(button(QStringLiteral("zone-sleeve"))->isChecked());
  EXPECT_TRUE(button(QStringLiteral("zone-belly"))->isChecked());
  EXPECT_EQ(button(QStringLiteral("zone-pockets")), nullptr);
  EXPECT_EQ(button(QStringLiteral("zone-collar")), nullptr);

  click(QStringLiteral("zone-side"));
  EXPECT_EQ(sheet->zones().size(), 3);
  EXPECT_FALSE(button(QStringLiteral("zone-bib"))->isEnabled());
  // A chosen zone can still be turned off, which frees the others.
  click(QStringLiteral("zone-belly"));
  EXPECT_TRUE(button(QStringLiteral("zone-bib"))->isEnabled());
  // Unticked, the belly chip stays where it was, to be ticked again.
  EXPECT_NE(button(QStringLiteral("zone-belly")), nullptr);

  // The name is kept: editing a sponsor under its own name is accepted,
  // with the zones in the kit's zone order.
  click(QStringLiteral("zone-bib"));
  click(QStringLiteral("done"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->name(), QStringLiteral("Gamma"));
  EXPECT_EQ(result->zones(),
            (QList<KitSponsorZone>{KitSponsorZone::sleeve, KitSponsorZone::side, KitSponsorZone::bib}));
}

TEST_F(SponsorSheetTest, AGeneratedKitOffersEveryZone) {
  for (bool generated : {false, true}) {
    open(identityWith({}, {}, generated));
    for (const char* zone : {"belly", "pockets", "collar"})
      EXPECT_EQ(button(QStringLiteral("zone-") + zone) != nullptr, generated) << zone;
    for (const char* zone : {"chest", "back", "sleeve", "side", "bib"})
      EXPECT_NE(button(QStringLiteral("zone-") + zone), nullptr) << zone;
  }
}

TEST_F(SponsorSheetTest, CardNamesNotOnTheKitAreOfferedAsChips) {
  open(identityWith({wordmark(QStringLiteral("Acme"), {KitSponsorZone::chest})},
                    {QStringLiteral("Acme"), QStringLiteral(" Bolt & Co ")}));
  EXPECT_EQ(button(QStringLiteral("card-Acme")), nullptr);
  QAbstractButton* bolt = button(QStringLiteral("card-Bolt & Co"));
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->text(), QStringLiteral("Bolt && Co"));
  bolt->click();
  EXPECT_EQ(sheet->nameText(), QStringLiteral("Bolt & Co"));
}

// Choosing a deal with a logo fills the name, fetches and prepares the logo
// and switches to Logo; the deal link stays only while the name is the deal's.
TEST_F(SponsorSheetTest, ADealFillsTheSheetAndLinksWhileItsNameStays) {
  const QList<LeagueSponsorDeal> deals = {
      {QStringLiteral("d1"), QStringLiteral("Acme"), std::nullopt},
      {QStringLiteral("d2"), QStringLiteral("Bolt & Co"), QStringLiteral("https://cdn.example.com/bolt.png")},
  };
  for (bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "renamed" : "kept");
    result.reset();
    script->fetches.clear();
    open(identityWith({wordmark(QStringLiteral("Acme"), {KitSponsorZone::chest})}, {QStringLiteral("Acme")}),
         std::nullopt, deals);
    // A deal whose name is on the kit already is not offered.
    EXPECT_FALSE(button(QStringLiteral("deal-d1"))->isEnabled());
    QAbstractButton* chip = button(QStringLiteral("deal-d2"));
    EXPECT_EQ(chip->text(), QStringLiteral("Bolt && Co"));
    click(QStringLiteral("deal-d2"));
    EXPECT_TRUE(chip->isChecked());
    EXPECT_EQ(sheet->nameText(), QStringLiteral("Bolt & Co"));
    ASSERT_EQ(script->fetches.size(), 1);
    EXPECT_EQ(script->fetches.at(0).first, QStringLiteral("https://cdn.example.com/bolt.png"));
    EXPECT_TRUE(sheet->isBusy());
    EXPECT_FALSE(button(QStringLiteral("done"))->isEnabled());
    script->fetches[0].second.complete(QByteArray("bolt"));
    pumpEvents();
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_EQ(script->maxBytes, 524288);
    EXPECT_EQ(script->ladder, (QList<int>{1024, 768, 512, 384}));
    EXPECT_EQ(sheet->kind(), KitSponsorKind::logo);
    EXPECT_EQ(sheet->pendingPng(), QByteArray("PNG:bolt"));
    EXPECT_EQ(button(QStringLiteral("pick"))->text(), QStringLiteral("Replace\u2026"));
    auto* preview = shown<SponsorLogoPreview>(QStringLiteral("sponsor-logo-preview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->shows(), SponsorLogoPreview::Shows::pendingImage);

    if (rename) typeName(QStringLiteral("Bolt Cycles"));
    click(QStringLiteral("zone-back"));
    tickPermission();
    click(QStringLiteral("done"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->teamSponsorId(), rename ? std::nullopt : std::optional<QString>(QStringLiteral("d2")));
    ASSERT_NE(result->pendingPng(), nullptr);
    EXPECT_EQ(*result->pendingPng(), QByteArray("PNG:bolt"));
    EXPECT_EQ(result->logoUrl(), std::nullopt);
    EXPECT_TRUE(result->permissionConfirmed());
  }
}

// A pick and a deal's logo run at once: whichever ends last, the sheet ends
// with the logo of the newer choice, and Done waits for both.
TEST_F(SponsorSheetTest, TheNewerIntakeWinsWhicheverEndsLast) {
  const QList<LeagueSponsorDeal> deals = {
      {QStringLiteral("d1"), QStringLiteral("Acme"), QStringLiteral("https://cdn.example.com/acme.png")}};
  struct Case {
    const char* name;
    bool olderEndsFirst;
    QByteArray olderAnswer;
    QByteArray newerAnswer;
    QString logoError;
  };
  const std::vector<Case> cases = {
      {"older ends first", true, "picked", "dealt", ""},
      {"older ends last", false, "picked", "dealt", ""},
      {"older's rejection is dropped", false, "bad", "dealt", ""},
      {"newer's rejection shows", true, "picked", "bad", "That image is too detailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script->picks.clear();
    script->fetches.clear();
    open(identityWith({}, {}), std::nullopt, deals);
    click(QStringLiteral("kind-logo"));
    click(QStringLiteral("pick"));
    ASSERT_FALSE(button(QStringLiteral("pick"))->isEnabled());
    // The deal chips stay open while the pick runs.
    click(QStringLiteral("deal-d1"));
    ASSERT_EQ(script->picks.size(), 1);
    ASSERT_EQ(script->fetches.size(), 1);
    auto older = script->picks.at(0);
    auto newer = script->fetches.at(0).second;
    (c.olderEndsFirst ? older : newer).complete(c.olderEndsFirst ? c.olderAnswer : c.newerAnswer);
    pumpEvents();
    // One intake still runs: no Done, no pick, a spinner for the upload icon.
    EXPECT_TRUE(sheet->isBusy());
    EXPECT_TRUE(button(QStringLiteral("pick"))->icon().isNull());
    EXPECT_FALSE(button(QStringLiteral("done"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("pick"))->isEnabled());
    (c.olderEndsFirst ? newer : older).complete(c.olderEndsFirst ? c.newerAnswer : c.olderAnswer);
    pumpEvents();
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_TRUE(button(QStringLiteral("done"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("pick"))->icon().isNull());
    if (c.newerAnswer == "bad") {
      EXPECT_EQ(sheet->pendingPng(), std::nullopt);
    } else {
      EXPECT_EQ(sheet->pendingPng(), QByteArray("PNG:") + c.newerAnswer);
    }
    EXPECT_EQ(logoErrorText(), c.logoError);
  }
}

// What a pick can end in: nothing on cancel, the rejection's own words,
// "Could not read that image" otherwise; the earlier logo stays.
TEST_F(SponsorSheetTest, APickEndsInTheLogoOrOneLineWhy) {
  struct Case {
    const char* name;
    std::optional<QByteArray> answer;
    bool prepare;
    QString logoError;
    std::optional<QByteArray> png;
  };
  const std::vector<Case> cases = {
      {"cancelled", std::nullopt, true, "", QByteArray("old")},
      {"prepared", QByteArray("new"), true, "", QByteArray("PNG:new")},
      {"rejected", QByteArray("bad"), true, "That image is too detailed", QByteArray("old")},
      {"broken", QByteArray("broken"), true, "Could not read that image", QByteArray("old")},
      {"no preparation", QByteArray("new"), false, "Could not read that image", QByteArray("old")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script->picks.clear();
    const KitSponsor logo =
        KitSponsor(QStringLiteral("Acme"), {KitSponsorZone::chest}, KitSponsorKind::logo, {}, true)
            .withPendingPng("old");
    open(identityWith({logo}, {QStringLiteral("Acme")}), 0, std::nullopt, scriptedCallbacks(script, true, c.prepare));
    EXPECT_EQ(button(QStringLiteral("pick"))->text(), QStringLiteral("Replace\u2026"));
    EXPECT_EQ(button(QStringLiteral("done"))->text(), QStringLiteral("Done"));
    click(QStringLiteral("pick"));
    ASSERT_EQ(script->picks.size(), 1);
    script->picks[0].complete(c.answer);
    pumpEvents();
    EXPECT_EQ(logoErrorText(), c.logoError);
    EXPECT_EQ(sheet->pendingPng(), c.png);
    EXPECT_TRUE(button(QStringLiteral("pick"))->isEnabled());
  }
}

TEST_F(SponsorSheetTest, WithoutAPickerThePickButtonIsOff) {
  open(identityWith({}, {}), std::nullopt, std::nullopt, scriptedCallbacks(script, false));
  click(QStringLiteral("kind-logo"));
  ASSERT_NE(button(QStringLiteral("pick")), nullptr);
  EXPECT_FALSE(button(QStringLiteral("pick"))->isEnabled());
  EXPECT_EQ(button(QStringLiteral("pick"))->text(), QStringLiteral("Pick the logo\u2026"));
}

// The sheet may close while a logo is on its way: the answer is dropped.
TEST_F(SponsorSheetTest, AnIntakeEndingAfterTheSheetWentAwayChangesNothing) {
  open(identityWith({}, {}));
  click(QStringLiteral("kind-logo"));
  click(QStringLiteral("pick"));
  ASSERT_EQ(script->picks.size(), 1);
  window.reset();
  pumpEvents();
  script->picks[0].complete(QByteArray("late"));
  pumpEvents();
  EXPECT_EQ(script->prepared.size(), 0);
  EXPECT_FALSE(result.has_value());
}

// A logo sponsor switched to Name comes back without its logo, its address
// and its permission.
TEST_F(SponsorSheetTest, SwitchingToTheNameDropsTheLogo) {
  const KitSponsor logo(QStringLiteral("Acme"), {KitSponsorZone::chest}, KitSponsorKind::logo,
                        QStringLiteral("https://x.example.com/storage/v1/object/public/team-assets/t/s.png"), true);
  open(identityWith({logo}, {QStringLiteral("Acme")}), 0);
  EXPECT_TRUE(button(QStringLiteral("kind-logo"))->isChecked());
  click(QStringLiteral("kind-wordmark"));
  EXPECT_EQ(shown(kKey + QStringLiteral("pick")), nullptr);
  click(QStringLiteral("done"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->kind(), KitSponsorKind::wordmark);
  EXPECT_EQ(result->logoUrl(), std::nullopt);
  EXPECT_EQ(result->pendingPng(), nullptr);
  EXPECT_FALSE(result->permissionConfirmed());
}

// The sheet at three widths in both palettes (pictures under QOR_TEST_OUTPUT):
// nothing runs past its right edge.
TEST_F(SponsorSheetTest, FitsItsWidthInBothPalettes) {
  const QString style = QApplication::style()->name();
  const QPalette platform = QApplication::palette();
  const QList<LeagueSponsorDeal> deals = {
      {QStringLiteral("d1"), QStringLiteral("Acme Wheels"), std::nullopt},
      {QStringLiteral("d2"), QStringLiteral("Bolt & Co"), QStringLiteral("https://cdn.example.com/b.png")}};
  const QList<KitSponsor> kit = {wordmark(QStringLiteral("Northwind"), {KitSponsorZone::chest})};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QorTheme::apply(QorTheme::forPalette(*palette, qorAccentThemes().front()));
    for (int width : {600, 900, 1400}) {
      open(identityWith(kit, {QStringLiteral("Northwind"), QStringLiteral("Harbour Bank")}, true), std::nullopt,
           deals);
      window->setAutoFillBackground(true);
      click(QStringLiteral("kind-logo"));
      click(QStringLiteral("done"));
      window->resize(std::min(width, 560), 1000);
      pumpEvents();
      for (QWidget* w : sheet->findChildren<QWidget*>())
        if (w->isVisible()) {
          EXPECT_LE(w->mapTo(sheet, QPoint(w->width(), 0)).x(), sheet->width()) << width;
        }
      grabToPng(window.get(), QStringLiteral("sponsor_sheet_%1_%2")
                                  .arg(width)
                                  .arg(palette == &QorPalette::dark() ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::dark());
  QApplication::setStyle(style);
  QApplication::setPalette(platform);
}

}  // namespace
}  // namespace qor::test
