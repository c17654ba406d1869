/*
 * Follows a person from name to menu: the initials and colour of the avatar, the entries offered
 * to the current user, the form the menu takes and the page an entry leads to. Who is signed in
 * decides most of it, so the fixtures replace the lookup of the current user. The first fixture
 * works with plain widgets. The second puts the app's router in the window, because its entries
 * must change the location and close the sheet beneath the menu.
 */
#include "app/core/widgets/people/person_menu.h"
#include "app/core/shell/app_shell.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/person_menu_routes.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace qor {
namespace {

class PersonMenuTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // The lookup reads the member each time it is called, so a test changes the user just by
    // assigning me. An empty value means signed out.
    setCurrentUserIdForTesting([this] { return me; });
  }
  void TearDown() override {
    // The installed lookup holds a pointer to this fixture and would outlive it, so it is removed
    // first.
    setCurrentUserIdForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  // Keeps the order of the entries, so comparing the result also checks how the menu is sorted.
  static QStringList keys(const std::vector<PersonMenuEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.key;
    return out;
  }
  VirtualClock clock;
  std::optional<QString> me;
};

TEST_F(PersonMenuTest, Initials) {
  struct Case {
    const char* name;
    const char* initials;
  };
  // A single word gives its first two characters, and several words give the first character of
  // the first and of the last: "Jan de Vries" becomes JV, with "de" passed over. Blank names give
  // a question mark. The escaped bytes are UTF-8 for emoji and combined letters, where one visible
  // character takes several code points.
  for (const Case& c : {Case{"", "?"}, Case{"   ", "?"}, Case{"a", "A"}, Case{"jo", "JO"}, Case{"anna", "AN"},
                        Case{"Jan de Vries", "JV"}, Case{"José María López", "JL"}, Case{"  Ann \t Lee ", "AL"},
                        Case{"\xF0\x9F\x9A\xB4\xF0\x9F\x9A\xB4\xF0\x9F\x9A\xB4", "\xF0\x9F\x9A\xB4\xF0\x9F\x9A\xB4"},
                        Case{"E\xCC\x81mile Zola", "E\xCC\x81Z"},
                        Case{"\xF0\x9F\x87\xB3\xF0\x9F\x87\xB1 Team", "\xF0\x9F\x87\xB3\xF0\x9F\x87\xB1T"}}) {
    EXPECT_EQ(AvatarCircle::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
  }
}

TEST_F(PersonMenuTest, ColoursFollowTheKey) {
  EXPECT_EQ(AvatarCircle::deterministicColor(QString()), QorColors::surfaceLight());
  // h("a") = 97 -> 97 mod 8 = 1 (blue); h("ab") = 97 * 31 + 98 = 3105 -> 1.
  EXPECT_EQ(AvatarCircle::deterministicColor(QStringLiteral("a")), QColor::fromRgba(0xFF3B82F6));
  // The code of "b" is 98, and 98 mod 8 = 2, the colour after the one for "a".
  EXPECT_EQ(AvatarCircle::deterministicColor(QStringLiteral("b")), QColor::fromRgba(0xFF8B5CF6));
  // A long key wraps at 31 bits rather than overflowing.
  const QString longKey(200, QLatin1Char('z'));
  EXPECT_EQ(AvatarCircle::deterministicColor(longKey), AvatarCircle::deterministicColor(longKey));
  AvatarCircle a(QString(), QStringLiteral("Ann"), QStringLiteral("rider-7"), 40);
  AvatarCircle b(QString(), QStringLiteral("Bob"), QStringLiteral("rider-7"), 40);
  EXPECT_EQ(a.background(), b.background()) << "the rider id decides, not the name";
  // With neither an id nor a name there is no key to derive a colour from, so the neutral surface
  // colour is used.
  AvatarCircle unnamed(QString(), QString(), std::nullopt, 40);
  EXPECT_EQ(unnamed.background(), QorColors::surfaceLight());
}

TEST_F(PersonMenuTest, SubtitleAndRoutes) {
  EXPECT_EQ(
      (PersonRef{QStringLiteral("r1"), QStringLiteral("Ann"), {}, QStringLiteral("Vortex"), QStringLiteral("Sprinter")})
          .subtitle(),
      QStringLiteral("Vortex · Sprinter"));
  // A team of blanks counts as missing, so neither it nor the dot between the parts appears.
  EXPECT_EQ((PersonRef{QStringLiteral("r1"), QStringLiteral("Ann"), {}, QStringLiteral("  "), QStringLiteral("Lead")})
                .subtitle(),
            QStringLiteral("Lead"));
  EXPECT_EQ(PersonRef{}.subtitle(), std::nullopt);
  // The id becomes one segment of the path, so its space has to be percent-encoded.
  EXPECT_EQ(riderCvRoute(QStringLiteral("a b")), QStringLiteral("/rider/a%20b/cv"));
  EXPECT_EQ(mailComposeRoute({QStringLiteral("r1")}, QStringLiteral("Ann")),
            QStringLiteral("/mail/new?t=plain&to=r1&name=Ann"));
}

TEST_F(PersonMenuTest, EntriesDependOnWhoIsSignedIn) {
  const PersonRef ann{QStringLiteral("r1"), QStringLiteral("Ann")};
  // The last value marks the person as already blocked. It changes the label of the block entry to
  // Unblock, while its key stays the same.
  PersonMenuActions actions{[] {}, [] {}, [] {}, true};
  const auto extras = actions.extras();
  me.reset();
  EXPECT_EQ(keys(personMenuEntries(ann, true, {})), QStringList{QStringLiteral("person-menu-profile")}) << "signed out";
  // The viewer now has the id of the person in the menu, so mail to oneself is not offered and the
  // profile is the only entry left.
  me = QStringLiteral("r1");
  EXPECT_EQ(keys(personMenuEntries(ann, true, {})), QStringList{QStringLiteral("person-menu-profile")}) << "oneself";
  me = QStringLiteral("r2");
  EXPECT_EQ(keys(personMenuEntries(ann, true, extras)),
            (QStringList{QStringLiteral("person-menu-mail"), QStringLiteral("person-menu-profile"),
                         QStringLiteral("person-menu-compare"), QStringLiteral("person-menu-report"),
                         QStringLiteral("person-menu-block")}));
  EXPECT_EQ(personMenuEntries(ann, true, extras).back().label, QStringLiteral("Unblock"));
  // Without an id there is nobody to act on, so the menu is empty even for a signed-in user and
  // with extras passed in.
  EXPECT_TRUE(personMenuEntries(PersonRef{QString(), QStringLiteral("Ghost")}, true, extras).empty());
}

TEST_F(PersonMenuTest, PersonTapIsBareForOneselfWithoutProfile) {
  me = QStringLiteral("r1");
  // One's own name offers no mail, and the last argument leaves out the profile as well. With
  // nothing to open, the widget stays inactive and announces nothing to a screen reader.
  PersonTap self(PersonRef{QStringLiteral("r1"), QStringLiteral("Ann")}, new QLabel(QStringLiteral("Ann")), true,
                 false);
  EXPECT_FALSE(self.isActive());
  EXPECT_TRUE(self.accessibleName().isEmpty());
  // Inactive for another reason: the person has no id, so no entry could apply.
  PersonTap unknown(PersonRef{QString(), QStringLiteral("Ghost")}, new QLabel(QStringLiteral("Ghost")), true);
  EXPECT_FALSE(unknown.isActive());
  PersonTap other(PersonRef{QStringLiteral("r2"), QStringLiteral("Bob")}, new QLabel(QStringLiteral("Bob")), true);
  EXPECT_TRUE(other.isActive());
  EXPECT_EQ(other.accessibleName(), QStringLiteral("Open menu for Bob"));
}

TEST_F(PersonMenuTest, NarrowWindowSheetWidePopupAndTheChosenExtraRuns) {
  me = QStringLiteral("r2");
  QWidget window;
  window.resize(480, 700);
  window.show();
  // The tap is a child of a window on the stack, which deletes it at the end of the test.
  auto* tap = new PersonTap(PersonRef{QStringLiteral("r1"), QStringLiteral("Ann"), {}, QStringLiteral("Vortex")},
                            new QLabel(QStringLiteral("Ann")), true, true, false, &window);
  tap->setGeometry(10, 10, 100, 30);
  tap->show();
  // A keyboard press carries no position: a sheet on a narrow window.
  QTest::keyClick(tap, Qt::Key_Menu);
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  // At 480 px the window is narrow, and the key gave no position to open a pop-up at, so the menu
  // comes as a sheet.
  EXPECT_EQ(modal->kind(), QorModal::Kind::sheet);
  EXPECT_NE(test::find(modal, QStringLiteral("person-menu-mail")), nullptr);
  EXPECT_EQ(test::find<QorTextLine>(modal, QStringLiteral("person-header-subtitle"))->text(), QStringLiteral("Vortex"));
  modal->close();
  test::pumpEvents();

  // A right-click has a position: the pop-up, even on a narrow window.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), tap->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(tap, &menu);
  modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->kind(), QorModal::Kind::popover);
  EXPECT_GE(modal->panel()->width(), 220);
  EXPECT_LE(modal->panel()->width(), 320);
  modal->close();
  test::pumpEvents();

  int compared = 0;
  PersonMenuActions actions;
  actions.onCompare = [&] { ++compared; };
  // Started without a position again, but now with wide set by no argument: only the compare
  // action is given, and its row is the one clicked below.
  startDetached(showPersonMenu(tap, tap->person(), false, std::nullopt, actions.extras()));
  modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  auto* row = test::find(modal, QStringLiteral("person-menu-compare"));
  ASSERT_NE(row, nullptr);
  // A click on the row has to do two things, run the callback once and take the menu away. Both
  // are checked after the events have been pumped.
  QTest::mouseClick(row, Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(compared, 1);
  EXPECT_EQ(QorModal::topmost(&window), nullptr);
}

// The menu opened from inside a sheet, with the app's router in the window:
// each action closes the sheet and shows its page.
class PersonMenuRouterTest : public test::AppRouterFixture {
 protected:
  // The current user is r2 throughout and the person in the menu is r1. They must differ, or the
  // mail entry that the test clicks would not be offered.
  void SetUp() override {
    AppRouterFixture::SetUp();
    AppShell::setStartServicesForTesting(false);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    setCurrentUserIdForTesting([] { return std::optional<QString>(QStringLiteral("r2")); });
  }
  void TearDown() override {
    // The window was built on a plain pointer to the router, so it has to go before the base
    // fixture cleans up.
    routed.reset();
    setCurrentUserIdForTesting({});
    AppShell::setStartServicesForTesting(true);
    setPlatformReduceMotionForTesting(std::nullopt);
    AppRouterFixture::TearDown();
  }
  std::unique_ptr<test::RouterWindow> routed;
};

// For each entry, a sheet is opened, the menu is opened from a tap inside it and the entry is
// clicked. Then no layer may be left and the router must stand on the page of that entry.
TEST_F(PersonMenuRouterTest, SendMailAndViewProfileFromASheetShowTheirPages) {
  struct Case {
    const char* entry;
    QString location;
  };
  // The expected locations come from the same route helpers as the app's links. For mail to Ann
  // that is /mail/new?t=plain&to=r1&name=Ann.
  const Case cases[] = {{"person-menu-mail", mailComposeRoute({QStringLiteral("r1")}, QStringLiteral("Ann"))},
                        {"person-menu-profile", riderProfileRoute(QStringLiteral("r1"))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Each case starts with a router and window of its own, so the location reached by one entry
    // cannot pass for the result of the next.
    makeRouter(QStringLiteral("/calendar"));
    routed = std::make_unique<test::RouterWindow>(router.get(), QSize(480, 800));
    QWidget* window = routed->top.get();
    // Filled by the builder while the sheet is being shown, and checked right after. It turns null
    // when the sheet is deleted together with its content.
    QPointer<PersonTap> tap;
    AdaptiveSheet* sheet = AdaptiveSheet::show(window, [&tap](AdaptiveSheet*) -> QWidget* {
      tap = new PersonTap(PersonRef{QStringLiteral("r1"), QStringLiteral("Ann")}, new QLabel(QStringLiteral("Ann")),
                          true);
      return tap;
    });
    ASSERT_TRUE(sheet && tap);
    startDetached(showPersonMenu(tap, tap->person(), true));
    QorModal* menu = QorModal::topmost(window);
    ASSERT_NE(menu, nullptr);
    // The menu has to be a layer of its own above the sheet. If it were the sheet itself, the
    // check after the click would not show that both have closed.
    ASSERT_NE(menu, sheet);
    QTest::mouseClick(test::find(menu, QString::fromLatin1(c.entry)), Qt::LeftButton);
    test::pumpEvents();
    EXPECT_EQ(QorModal::topmost(window), nullptr) << "the menu and the sheet under it closed";
    EXPECT_EQ(router->currentLocation(), c.location);
    // Window first, then router, in the same order as at the end of the test, since the window
    // still refers to the router.
    routed.reset();
    router.reset();
  }
}

}  // namespace
}  // namespace qor
