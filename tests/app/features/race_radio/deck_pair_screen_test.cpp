// The deck pairing screen over the demo league: the manager pairs the deck
// that shows K7M2QX, the backend's refusal of HT3WZ9 in its own words, the
// form's rules, a pairing whose answer was lost, and where a code may come
// from (an in-app link fills it, an outside link never does).
#include "app/features/race_radio/screens/deck_pair_screen.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/race_calls/services/deck_api.h"
#include "app/features/race_radio/screens/deck_selftest_screen.h"
#include "app/features/race_tools/screens/race_tools_screen.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_faults.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QUrl>

namespace qor {
void installRaceRadioFeature(FeatureRegistry& registry);
void installRaceToolsFeature(FeatureRegistry& registry);

namespace test {
namespace {

const QString kPairDeck = QStringLiteral("/settings/race-radio/pair-deck");

TEST(DeckCodeAgeTest, SecondsThenWholeMinutes) {
  const std::pair<qint64, const char*> cases[] = {
      {1, "1 second ago"},  {0, "0 seconds ago"},   {59, "59 seconds ago"}, {60, "1 minute ago"},
      {75, "1 minute ago"}, {120, "2 minutes ago"}, {-1, "0 seconds ago"},  {-3600, "0 seconds ago"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(deckCodeAge(seconds), QString::fromUtf8(text)) << seconds;
}

class DeckPairScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installRaceRadioFeature(FeatureRegistry::instance());
    openWindow({900, 900});
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // The app's router at `location`, shown in the window.
  void openAt(const QString& location) {
    signInAs("manager@demo.qorvane.test");
    useSignedInAppRouter(location);
    place(new routing::RouterView(&appRouter(), window.get()));
    ASSERT_TRUE(waitFor([&] { return shown<DeckPairScreen>("deck-pair-screen") != nullptr; }));
    settle();
  }
  DeckPairScreen* screen() const { return shown<DeckPairScreen>("deck-pair-screen"); }
  QLineEdit* codeField() const { return shown<QLineEdit>("deck-pair-code"); }
  void enter(const QString& code) {
    type(QStringLiteral("deck-pair-code"), code);
    settle();
  }
  void next() {
    click(QStringLiteral("deck-pair-submit"));
    ASSERT_TRUE(waitFor([&] { return !screen()->isBusy(); }));
    settle();
  }
  void pairNow() {
    click(QStringLiteral("deck-pair-confirm"));
    ASSERT_TRUE(waitFor([&] { return !screen()->isBusy(); }));
    settle();
  }
  QList<QJsonObject> deckKeysOf(const QString& label) const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QStringLiteral("race_call_keys")))
      if (v.toObject().value(u"label").toString() == label && v.toObject().value(u"kind").toString() == u"streamdeck")
        out << v.toObject();
    return out;
  }
  QJsonObject pairingOf(const QString& code) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("deck_pairings")))
      if (v.toObject().value(u"code").toString() == code) return v.toObject();
    return {};
  }
};

TEST_F(DeckPairScreenTest, TheManagerPairsTheDeckThatShowsK7M2QXAndGoesOnToTestIt) {
  ASSERT_NO_FATAL_FAILURE(openAt(kPairDeck));
  EXPECT_EQ(textOf("deck-pair-title"), "Pair a Stream Deck");
  EXPECT_EQ(textOf("deck-pair-heading"), "Type the code your Stream Deck shows");
  EXPECT_TRUE(codeField()->hasFocus());
  EXPECT_EQ(shown<QLineEdit>("deck-pair-label")->text(), "Stream Deck");
  EXPECT_EQ(textOf("deck-pair-code-counter"), "0 / 6");
  EXPECT_FALSE(enabled("deck-pair-submit"));

  // Lower case, a separator and letters outside the alphabet are dropped at once.
  enter(QStringLiteral("k7m-2"));
  EXPECT_EQ(codeField()->text(), "K7M2");
  EXPECT_EQ(textOf("deck-pair-code-counter"), "4 / 6");
  EXPECT_FALSE(enabled("deck-pair-submit"));
  enter(QStringLiteral("k7m 2qx-io01-ABC"));
  EXPECT_EQ(codeField()->text(), "K7M2QX");
  ASSERT_NO_FATAL_FAILURE(next());
  ASSERT_NE(shown("deck-pair-preview"), nullptr);
  EXPECT_EQ(shown("deck-pair-submit"), nullptr);
  EXPECT_EQ(textOf("deck-pair-preview-model"), "Stream Deck XL \u00b7 QOR plugin 1.4.0");
  EXPECT_EQ(textOf("deck-pair-preview-age"), "The code K7M2QX appeared on it 1 minute ago.");
  EXPECT_TRUE(deckKeysOf(QStringLiteral("Stream Deck at home")).isEmpty());

  type(QStringLiteral("deck-pair-label"), QStringLiteral("  Stream Deck at home "));
  ASSERT_NO_FATAL_FAILURE(pairNow());
  ASSERT_NE(shown("deck-pair-done"), nullptr);
  EXPECT_EQ(shown("deck-pair-form"), nullptr);
  EXPECT_EQ(textOf("deck-pair-done-title"), "Paired \u2014 press ACCEPT on your Stream Deck to finish");
  EXPECT_EQ(textOf("deck-pair-done-text"),
            "Your Stream Deck now shows your name and team: press ACCEPT on it to finish. Stream Deck XL \u00b7 "
            "\"Stream Deck at home\" is now in Call keys as a paired Stream Deck. Revoke it there if the deck is lost "
            "or you sell it, or if you did not mean to pair it.");
  // The backend now holds the deck as the manager's Stream Deck key.
  const QList<QJsonObject> keys = deckKeysOf(QStringLiteral("Stream Deck at home"));
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(keys[0].value(u"rider_id").toString(), currentDeckUserId().value_or(QString()));
  EXPECT_EQ(keys[0].value(u"scope").toString(), "send");
  EXPECT_FALSE(pairingOf(QStringLiteral("K7M2QX")).value(u"paired_at").isNull());

  click(QStringLiteral("deck-pair-test"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/settings/race-radio/deck-test"; }));
  ASSERT_TRUE(waitFor([&] { return shown<DeckSelfTestScreen>("deck-test-screen") != nullptr; }));
  run(appRouter().pop());
  ASSERT_TRUE(waitFor([&] { return screen() != nullptr; }));

  // Pair another: the form again, the code cleared, the name kept.
  click(QStringLiteral("deck-pair-another"));
  settle();
  EXPECT_NE(shown("deck-pair-form"), nullptr);
  EXPECT_EQ(codeField()->text(), "");
  EXPECT_EQ(shown<QLineEdit>("deck-pair-label")->text(), "  Stream Deck at home ");
  // The used code is refused now, in the backend's words.
  enter(QStringLiteral("K7M2QX"));
  ASSERT_NO_FATAL_FAILURE(next());
  EXPECT_EQ(textOf("deck-pair-error"), "That code was already used. Your Stream Deck shows a new one.");
}

TEST_F(DeckPairScreenTest, TheRunOutCodeIsRefusedInTheBackendsWordsAndTheFormKeepsItsRules) {
  ASSERT_NO_FATAL_FAILURE(openAt(kPairDeck));
  enter(QStringLiteral("HT3WZ9"));
  ASSERT_NO_FATAL_FAILURE(next());
  EXPECT_EQ(textOf("deck-pair-error"), "That code has run out. Your Stream Deck shows a new one.");
  EXPECT_EQ(shown("deck-pair-preview"), nullptr);
  EXPECT_NE(shown("deck-pair-submit"), nullptr);

  // Typing clears the error; a preview goes with one edited character.
  enter(QStringLiteral("K7M2QX"));
  EXPECT_EQ(shown("deck-pair-error"), nullptr);
  ASSERT_NO_FATAL_FAILURE(next());
  ASSERT_NE(shown("deck-pair-preview"), nullptr);
  enter(QStringLiteral("K7M2QA"));
  EXPECT_EQ(shown("deck-pair-preview"), nullptr);
  EXPECT_TRUE(enabled("deck-pair-submit"));

  // No name: neither Next nor Pair.
  type(QStringLiteral("deck-pair-label"), QStringLiteral("   "));
  settle();
  EXPECT_FALSE(enabled("deck-pair-submit"));
  type(QStringLiteral("deck-pair-label"), QStringLiteral("Desk deck"));
  enter(QStringLiteral("K7M2QX"));
  ASSERT_NO_FATAL_FAILURE(next());
  type(QStringLiteral("deck-pair-label"), QString());
  settle();
  EXPECT_FALSE(enabled("deck-pair-confirm"));
  type(QStringLiteral("deck-pair-label"), QStringLiteral("Desk deck"));
  settle();

  // Not my deck: the preview and the code go, the name stays; nothing was paired.
  click(QStringLiteral("deck-pair-cancel"));
  settle();
  EXPECT_EQ(shown("deck-pair-preview"), nullptr);
  EXPECT_EQ(codeField()->text(), "");
  EXPECT_EQ(shown<QLineEdit>("deck-pair-label")->text(), "Desk deck");
  EXPECT_TRUE(pairingOf(QStringLiteral("K7M2QX")).value(u"paired_at").isNull());
}

// A pairing whose answer never came may have gone through: the screen asks
// the backend about the same code again and offers Pair only on a fresh
// preview.
TEST_F(DeckPairScreenTest, APairingWhoseAnswerWasLostIsPreviewedAgainBeforePairIsOffered) {
  struct Case {
    FakeFault::Kind drop;
    bool paired;  // the backend paired the deck before the answer was lost
  };
  ASSERT_NO_FATAL_FAILURE(openAt(kPairDeck));
  for (const Case c :
       {Case{FakeFault::Kind::DropAfterHeaders, true}, Case{FakeFault::Kind::DropBeforeHeaders, false}}) {
    SCOPED_TRACE(c.paired ? "paired" : "not paired");
    enter(QStringLiteral("K7M2QX"));
    ASSERT_NO_FATAL_FAILURE(next());
    FakeFault fault;
    fault.kind = c.drop;
    fault.pathPrefix = QStringLiteral("/rest/v1/rpc/fn_deck_pair_confirm");
    fault.times = 1;
    backend.addFault(fault);
    ASSERT_NO_FATAL_FAILURE(pairNow());
    EXPECT_EQ(shown("deck-pair-done"), nullptr);
    EXPECT_EQ(pairingOf(QStringLiteral("K7M2QX")).value(u"paired_at").isNull(), !c.paired);
    if (c.paired) {
      // Used: the deck is paired, and Pair is not offered for the code again.
      EXPECT_EQ(textOf("deck-pair-error"), "That code was already used. Your Stream Deck shows a new one.");
      EXPECT_EQ(shown("deck-pair-preview"), nullptr);
      EXPECT_EQ(deckKeysOf(QStringLiteral("Stream Deck")).size(), 1);
      // Put the seed back for the next case.
      QJsonArray rows = backend.table(QStringLiteral("deck_pairings"));
      for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        row.insert(QStringLiteral("paired_at"), QJsonValue::Null);
        rows[i] = row;
      }
      backend.setTable(QStringLiteral("deck_pairings"), rows);
      click(QStringLiteral("deck-pair-submit"));
      ASSERT_TRUE(waitFor([&] { return !screen()->isBusy(); }));
      settle();
      click(QStringLiteral("deck-pair-cancel"));
      settle();
    } else {
      // Still waiting: a fresh preview, with the failure said, and Pair offered on it.
      EXPECT_EQ(textOf("deck-pair-error"), "That did not work. Check your connection and try again.");
      ASSERT_NE(shown("deck-pair-preview"), nullptr);
      EXPECT_TRUE(enabled("deck-pair-confirm"));
    }
  }
}

TEST_F(DeckPairScreenTest, AnInAppLinkFillsTheCodeAnOutsideOneIsRefusedAndTheRaceToolsListTheDeck) {
  // The hub offers the Stream Deck.
  auto hasDeck = [] {
    for (const RaceToolsScreen::Tool& t : RaceToolsScreen::tools())
      if (t.key == u"race-tools-deck") return t.route == kPairDeck;
    return false;
  };
  EXPECT_TRUE(hasDeck());

  // In the app: the code comes along, in its normal form, and the field waits unfocused.
  ASSERT_NO_FATAL_FAILURE(openAt(kPairDeck + QStringLiteral("?code=k7m-2qx")));
  EXPECT_EQ(codeField()->text(), "K7M2QX");
  EXPECT_FALSE(codeField()->hasFocus());
  EXPECT_TRUE(enabled("deck-pair-submit"));

  // From outside: the link is refused (home), so no code someone sent fills it.
  const QString link = QStringLiteral("qor://open?route=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(kPairDeck + QStringLiteral("?code=K7M2QX")));
  EXPECT_EQ(deepLinkTarget(QUrl(link)), std::optional<QString>(QStringLiteral("/")));
  EXPECT_EQ(allowedRoute(kPairDeck + QStringLiteral("?code=K7M2QX&tab=x")), QStringLiteral("/"));
}

// Pictures of the form with its preview and of the done view at each
// width in both palettes (under QOR_TEST_OUTPUT), and nothing runs past the
// page's right edge.
TEST_F(DeckPairScreenTest, TheScreenFitsEveryWidthInBothPalettes) {
  ASSERT_NO_FATAL_FAILURE(openAt(kPairDeck));
  enter(QStringLiteral("K7M2QX"));
  ASSERT_NO_FATAL_FAILURE(next());
  for (const bool done : {false, true}) {
    if (done) {
      ASSERT_NO_FATAL_FAILURE(pairNow());
    }
    for (const int width : {600, 900, 1400}) {
      for (const bool dark : {true, false}) {
        QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
        window->resize(width, 900);
        settle();
        const QString name =
            QStringLiteral("deck_pair_%1_%2_%3").arg(done ? "done" : "preview").arg(width).arg(dark ? "dark" : "light");
        grabAsShown(name);
        for (QWidget* w : window->findChildren<QWidget*>()) {
          if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QorStateText*>(w))) continue;
          EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width)
              << name.toStdString() << " " << w->objectName().toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace qor
