/*
 * Checks how a stored theme mode, the platform's brightness and the accent become the active
 * palette, and how widgets that already exist take on its colours. The mode, brightness and accent
 * live in process-wide notifiers: a change to one reaches the palette scope, which resolves it,
 * activates a palette if the outcome differs and recolours its subtree. The widget cases build
 * their texts under the dark palette, switch to light and mostly back again. The last tests map
 * dates to seasons, first directly and then through a virtual clock.
 */
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_season.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/prefs.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QVBoxLayout>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace qor {
namespace {

using test::argb;

class ThemeModeTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    ThemeStateTest::SetUp();
    // The store is a member of the fixture, so TearDown takes the pointer back before the member
    // is destroyed.
    setPrefsForTesting(&prefs);
  }
  void TearDown() override {
    setPrefsForTesting(nullptr);
    ThemeStateTest::TearDown();
  }
  MemoryPrefs prefs;
};

TEST_F(ThemeModeTest, LoadTakesOnlyTheThreeExactNames) {
  const struct {
    std::optional<const char*> stored;
    QorThemeMode expected;
  } cases[] = {{"light", QorThemeMode::light},    {"system", QorThemeMode::system}, {"dark", QorThemeMode::dark},
               {"Dark", QorThemeMode::dark},      {"auto", QorThemeMode::dark},     {"", QorThemeMode::dark},
               {std::nullopt, QorThemeMode::dark}};
  for (const auto& c : cases) {
    // Back to dark before each load, so light and system can come only from the stored name.
    qorThemeModeNotifier().setValue(QorThemeMode::dark);
    if (c.stored) {
      prefs.setString(QStringLiteral("qor_theme_mode"), QString::fromLatin1(*c.stored));
    } else {
      prefs.remove(QStringLiteral("qor_theme_mode"));
    }
    test::run(loadThemeModePreference());
    EXPECT_EQ(qorThemeModeNotifier().value(), c.expected) << c.stored.value_or("(missing)");
  }
  // Another type under the key counts as nothing stored.
  prefs.setBool(QStringLiteral("qor_theme_mode"), true);
  test::run(loadThemeModePreference());
  EXPECT_EQ(qorThemeModeNotifier().value(), QorThemeMode::dark);
}

TEST_F(ThemeModeTest, SetSwitchesAtOnceAndStoresTheName) {
  // What the store held when each change was told: the notifier goes first.
  QStringList storedAtChange;
  // The notifier outlives the test; the connection ends with this object, before the list that the
  // lambda writes to is gone.
  QObject context;
  QObject::connect(&qorThemeModeNotifier(), &Notifier::changed, &context, [&] {
    storedAtChange << prefs.getString(QStringLiteral("qor_theme_mode")).value_or(QStringLiteral("-"));
  });
  setThemeMode(QorThemeMode::light);
  EXPECT_EQ(qorThemeModeNotifier().value(), QorThemeMode::light);
  EXPECT_EQ(prefs.getString(QStringLiteral("qor_theme_mode")), QStringLiteral("light"));
  setThemeMode(QorThemeMode::system);
  EXPECT_EQ(prefs.getString(QStringLiteral("qor_theme_mode")), QStringLiteral("system"));
  // At the first change nothing was stored yet, hence the dash; at the second the store still held
  // light, the name from the call before.
  EXPECT_EQ(storedAtChange, (QStringList{"-", "light"}));

  // Set on the notifier directly, which leaves the store at system, so the load has something to
  // bring back.
  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  test::run(loadThemeModePreference());
  EXPECT_EQ(qorThemeModeNotifier().value(), QorThemeMode::system);
}

// The toolkit theme is off here, so a scope switches the palette without touching the
// application-wide style, font and palette that other tests share.
class PaletteScopeTest : public test::ThemeStateTest {
 protected:
  QorPaletteScope::Options options{.applyToolkitTheme = false};
};

TEST_F(PaletteScopeTest, ResolvesTheModeAndActivatesAtOnce) {
  qorPlatformBrightness().setValue(QorBrightness::light);
  EXPECT_EQ(QorPaletteScope::resolve(QorThemeMode::dark), QorBrightness::dark);
  EXPECT_EQ(QorPaletteScope::resolve(QorThemeMode::light), QorBrightness::light);
  EXPECT_EQ(QorPaletteScope::resolve(QorThemeMode::system), QorBrightness::light);

  qorThemeModeNotifier().setValue(QorThemeMode::light);
  // Built after the mode is set: the constructor itself has to activate the palette, as no change
  // follows it.
  QorPaletteScope scope(options);
  EXPECT_EQ(scope.brightness(), QorBrightness::light);
  EXPECT_EQ(&QorColors::active(), &QorPalette::light());
}

TEST_F(PaletteScopeTest, RefreshesOncePerRealChange) {
  QorPaletteScope scope(options);
  QWidget root;
  auto* kept = new QWidget(&root);  // a hidden, kept-alive page
  kept->hide();
  scope.setSubtree(&root);
  int refreshes = 0;
  QObject context;
  QObject::connect(&scope, &QorPaletteScope::refreshed, &context, [&] { ++refreshes; });

  // System with a dark platform resolves to the palette already active.
  qorThemeModeNotifier().setValue(QorThemeMode::system);
  // The count moves when the resolved brightness or the accent differs from the last one; mode
  // system on a dark platform is still dark.
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(QorColors::isDark());

  // The platform turns light at run time.
  qorPlatformBrightness().setValue(QorBrightness::light);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(scope.brightness(), QorBrightness::light);
  EXPECT_EQ(QorColors::background(), argb(0xFFF6F8FA));

  // Light mode keeps the light palette: nothing to refresh.
  qorThemeModeNotifier().setValue(QorThemeMode::light);
  EXPECT_EQ(refreshes, 1);

  // An accent change refreshes with the same palette; Dusk on light is 8250DF.
  qorAccentNotifier().setValue(accentNamed("dusk"));
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(QorColors::primary(), argb(0xFF8250DF));
  EXPECT_EQ(scope.accent().key, QStringLiteral("dusk"));

  // The platform is still light, but mode dark does not depend on it, so this is a real change.
  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  EXPECT_EQ(refreshes, 3);
  EXPECT_TRUE(QorColors::isDark());
  EXPECT_EQ(QorColors::primary(), argb(0xFFA78BFA));
}

// A view that does not rebuild on a switch (a settings card, a home card)
// keeps its labels legible: their token colours follow the palette.
TEST_F(PaletteScopeTest, StyledLabelsTakeTheirTokensColourOfTheNewPalette) {
  QorPaletteScope scope(options);
  QWidget root;
  scope.setSubtree(&root);
  auto* column = new QVBoxLayout(&root);
  QLabel* body = qorPlainLabel(QStringLiteral("Game sounds"), QorType::bodyStyle(std::nullopt, 600));
  QLabel* muted = qorPlainLabel(QStringLiteral("While you were away"), QorType::captionStyle());
  QLabel* fixed = qorPlainLabel(QStringLiteral("Crest"), QorType::bodyStyle(QColor(0x12, 0x34, 0x56)));
  auto* hidden = new QWidget;
  hidden->hide();
  auto* inner = new QVBoxLayout(hidden);
  // warning() is evaluated here, under the dark palette, so the style is given a plain colour
  // value and not a source it could ask again.
  QLabel* warned = qorPlainLabel(QStringLiteral("Due today"), QorType::bodyStyle(QorColors::warning()));
  inner->addWidget(warned);
  // The casts give the list one element type. Adding the widgets to the layout makes them children
  // of root, which puts them in the scope's subtree.
  for (QWidget* w : {static_cast<QWidget*>(body), static_cast<QWidget*>(muted), static_cast<QWidget*>(fixed), hidden})
    column->addWidget(w);
  const auto text = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
  ASSERT_EQ(text(body), QorPalette::dark().textPrimary());

  qorThemeModeNotifier().setValue(QorThemeMode::light);
  EXPECT_EQ(text(body), QorPalette::light().textPrimary()) << "not white on white";
  // captionStyle() is asked again after the switch, so this is the light palette's colour.
  EXPECT_EQ(text(muted), QorType::captionStyle().color);
  EXPECT_EQ(text(warned), QorPalette::light().warning()) << "hidden pages too";
  EXPECT_EQ(text(fixed), QColor(0x12, 0x34, 0x56)) << "a colour that is no token stays";

  // Switching back shows that a label is still tied to its token after its colour was replaced
  // once.
  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  EXPECT_EQ(text(body), QorPalette::dark().textPrimary());
  EXPECT_EQ(text(warned), QorPalette::dark().warning());
}

// The kit's painted texts given a fixed token colour at build time (a tool
// tile's title) read in the new palette too; one that follows a palette
// source, or holds a colour that is no token, is left alone.
TEST_F(PaletteScopeTest, PaintedTextsWithAFixedTokenColourTakeTheNewPalettes) {
  QorPaletteScope scope(options);
  QWidget root;
  scope.setSubtree(&root);
  auto* line = new QorTextLine(QStringLiteral("DS live cockpit"), &root);
  // This is a call, so the line is given the current colour; the line named following is given the
  // function itself and can ask it again.
  line->setColor(QorColors::textPrimary());
  auto* state = new QorStateText(&root);
  state->setText(QStringLiteral("All caught up."));
  state->setColor(QorColors::textSecondary());
  auto* elided = new QorElidedText(QStringLiteral("Pre-race notes"), QorType::bodyStyle(QorColors::textMuted()), 2, &root);
  auto* following = new QorTextLine(QStringLiteral("Race radio"), &root);
  following->setColor(&QorColors::textPrimary);
  auto* crest = new QorTextLine(QStringLiteral("Crest"), &root);
  crest->setColor(QColor(0x12, 0x34, 0x56));
  ASSERT_EQ(line->color(), QorPalette::dark().textPrimary());

  qorThemeModeNotifier().setValue(QorThemeMode::light);
  EXPECT_EQ(line->color(), QorPalette::light().textPrimary()) << "not white on white";
  EXPECT_EQ(state->color(), QorPalette::light().textSecondary());
  EXPECT_EQ(elided->color(), QorPalette::light().textMuted());
  EXPECT_EQ(following->color(), QorPalette::light().textPrimary());
  // An invalid fixed colour means that the switch did not replace the source with a plain value.
  EXPECT_FALSE(following->fixedTextColor().isValid()) << "it still follows its source";
  EXPECT_EQ(crest->color(), QColor(0x12, 0x34, 0x56)) << "a colour that is no token stays";

  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  EXPECT_EQ(line->color(), QorPalette::dark().textPrimary());
  EXPECT_EQ(state->color(), QorPalette::dark().textSecondary());
}

TEST_F(PaletteScopeTest, AppliesTheToolkitThemeOnChange) {
  // The scope below changes these for the whole application, so they are kept to be put back at
  // the end.
  const QPalette before = QApplication::palette();
  const QFont font = QApplication::font();
  const QString style = QApplication::style()->name();
  {
    // Default options, so the toolkit theme is applied, on construction and again on the mode
    // change. The braces end the scope before the old look is restored.
    QorPaletteScope scope;
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), argb(0xFF0D1117));
    qorThemeModeNotifier().setValue(QorThemeMode::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), argb(0xFFF6F8FA));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), argb(0xFF0969DA));
    EXPECT_EQ(QApplication::font().families().value(0), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
    auto* proxy = qobject_cast<QorProxyStyle*>(QApplication::style());
    EXPECT_NE(proxy, nullptr);
    if (proxy) {
      EXPECT_EQ(proxy->baseStyle()->name(), QStringLiteral("fusion"));
      EXPECT_EQ(proxy->settings().buttonBackground, argb(0xFF0969DA));
    }
  }
  // Other tests of this process keep the harness' look.
  if (QStyle* harness = QStyleFactory::create(style)) QApplication::setStyle(harness);
  // After the style, because changing the application's style resets its palette.
  QApplication::setPalette(before);
  QApplication::setFont(font);
}

// Seasons follow the calendar quarters, so the cases take the first and last day of each: 31 March
// is still winter, 1 April is spring.
TEST(QorSeasonTest, SeasonByMonth) {
  const struct {
    QDate date;
    QorSeason season;
  } cases[] = {{QDate(2026, 1, 1), QorSeason::winter},  {QDate(2026, 3, 31), QorSeason::winter},
               {QDate(2026, 4, 1), QorSeason::spring},  {QDate(2026, 6, 30), QorSeason::spring},
               {QDate(2026, 7, 1), QorSeason::summer},  {QDate(2026, 9, 30), QorSeason::summer},
               {QDate(2026, 10, 1), QorSeason::autumn}, {QDate(2026, 12, 31), QorSeason::autumn}};
  for (const auto& c : cases) EXPECT_EQ(qorSeasonOf(c.date), c.season) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(QorSeasonTest, AutoSeasonReadsTheClock) {
  // Noon in UTC keeps the date in the same month in whatever local time zone the season is read.
  VirtualClock clock(fromDateTime(QDateTime(QDate(2026, 8, 15), QTime(12, 0), Qt::UTC)));
  clock.install();
  EXPECT_EQ(qorAutoSeason(), QorSeason::summer);
  clock.setNow(fromDateTime(QDateTime(QDate(2026, 11, 2), QTime(12, 0), Qt::UTC)));
  EXPECT_EQ(qorAutoSeason(), QorSeason::autumn);
}

}  // namespace
}  // namespace qor
