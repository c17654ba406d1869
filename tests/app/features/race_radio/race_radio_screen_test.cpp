// The race radio page over the demo league: what a rider and the manager
// see, the jump chips, every copy and link control, the kit link that does
// not open, the Stream Deck setup card and the manager's radio profile
// download, which saves a real ZIP.
#include "app/features/race_radio/screens/race_radio_screen.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/race_radio/views/streamdeck_download.h"
#include "app/features/race_radio/views/streamdeck_setup_card.h"
#include "app/features/race_tools/screens/race_tools_screen.h"
#include "lib/routing/router_view.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qor {
// The install functions are declared here by hand, in namespace qor; a changed name or signature
// would show up as a link error.
void installRaceRadioFeature(FeatureRegistry& registry);
void installRaceToolsFeature(FeatureRegistry& registry);

namespace test {
namespace {

// The id that staffTeam() must give for the demo manager.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Detection result for a host that can have a deck, with the other fields left at their defaults.
// It completes without waiting on anything.
QCoro::Task<StreamDeckDetection> noDeck() {
  StreamDeckDetection d;
  d.supported = true;
  co_return d;
}

// Answers the release lookup with a fixed version, so the setup card needs no network.
QCoro::Task<std::optional<StreamDeckPluginRelease>> release150() {
  StreamDeckPluginRelease r;
  r.version = QStringLiteral("1.5.0");
  co_return r;
}

// Finishes at once and calls neither of its arguments, so nothing is installed during a test.
QCoro::Task<> neverInstalls(PluginInstaller::Listener, std::function<bool()>) {
  co_return;
}

// Fixture that opens the page inside the real router over the demo league. The clipboard, link
// launcher, file dialogs and setup card are process-wide hooks pointed at members of this class,
// so SetUp and TearDown have to stay in step: a hook left set would point at a destroyed fixture.
class RaceRadioScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The registry is one shared instance; clearing it first leaves just the two features
    // installed below. The race tools feature is there for the hub test.
    FeatureRegistry::instance().clear();
    installRaceRadioFeature(FeatureRegistry::instance());
    installRaceToolsFeature(FeatureRegistry::instance());
    setClipboardForTesting(&clip);
    setUrlLauncherForTesting(&links);
    setFileDialogsForTesting(&dialogs);
    means.host = DeckHost::windows;
    // These are factories, so every call gets a task of its own.
    means.detect = [] { return noDeck(); };
    means.latest = [] { return release150(); };
    means.install = [](PluginInstaller::Listener l, std::function<bool()> c) {
      return neverInstalls(std::move(l), std::move(c));
    };
    StreamDeckSetupCard::setMeansForTesting(&means);
    // Reduced motion is the default here, so jumps land without an animation. The chip test
    // switches motion on for its scrolling half.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  // Pending work is settled and the window closed before the hooks are cleared, so that no living
  // widget is left using a hook that has gone.
  void TearDown() override {
    settle();
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    StreamDeckSetupCard::setMeansForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    setFileDialogsForTesting(nullptr);
    setUrlLauncherForTesting(nullptr);
    setClipboardForTesting(nullptr);
    leaveDemoLeague();
    // The active palette is global and pictures() changes it, so dark is put back for the next
    // test.
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // Signs in, then builds window, router and view in that order, as the router view needs the
  // router and its parent window. For any other start location it returns null without waiting,
  // and the caller waits for its own screen. The result can also be null when the page did not
  // appear, so callers assert it.
  RaceRadioScreen* openAs(const char* email, int width = 900,
                          const QString& at = QStringLiteral("/settings/race-radio")) {
    signInAs(email);
    openWindow({width, 900});
    useSignedInAppRouter(at);
    place(new routing::RouterView(&appRouter(), window.get()));
    if (at != QStringLiteral("/settings/race-radio")) return nullptr;
    // An expect, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a pointer.
    EXPECT_TRUE(waitFor([&] { return screen() != nullptr; }));
    // The team context arrives after the first frame.
    settle();
    clock.advance(std::chrono::milliseconds(50));
    settle();
    return screen();
  }
  RaceRadioScreen* screen() const { return shown<RaceRadioScreen>("race-radio-screen"); }
  // The assert ends just this helper, not the test that called it; a missing target is recorded as
  // a failure and the test goes on.
  void tap(const QString& key) {
    auto* target = shown<TapTarget>(key);
    ASSERT_TRUE(target) << key.toStdString();
    target->press();
    settle();
  }
  // Jumps to every folding part that exists for the signed-in user, which opens it. Rows are
  // counted after this call, since a closed section may not have built its body yet. The 400 ms on
  // the test clock give the opening time to end.
  void openAll() {
    for (RaceRadioPart part : raceRadioParts())
      if (raceRadioPartFolds(part) && screen()->section(part)) screen()->jump(part);
    settle();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Walks through all parts and counts the chips found by name, so a part without a chip, such as
  // the basics, adds nothing.
  int chipCount() const {
    int n = 0;
    for (RaceRadioPart part : raceRadioParts())
      if (shown(QStringLiteral("race-radio-jump-") + raceRadioPartName(part))) ++n;
    return n;
  }
  // Goes over the full key table, staff key included, so the count tells a rider's list (6) from a
  // staff one (7).
  int keyRows() const {
    int n = 0;
    for (const RadioKeybind& k : radioKeybinds())
      if (shown(QStringLiteral("race-radio-key-") + k.id)) ++n;
    return n;
  }
  int streamDeckRows() const {
    int n = 0;
    for (const StreamDeckButton& b : streamDeckButtons())
      if (shown(QStringLiteral("race-radio-streamdeck-") + b.label)) ++n;
    return n;
  }
  // Joins the texts of the widgets inside the named one. isVisibleTo(w) skips what is hidden
  // within the section but keeps what is merely scrolled out of view. A section that is not shown
  // gives an empty string, so a negative check on it needs a positive one beside it.
  QString sectionText(const QString& key) const {
    QStringList all;
    if (QWidget* w = shown(key))
      for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w))
          if (const QString t = textOfView(c); !t.isEmpty()) all << t;
    return all.join(QLatin1Char('\n'));
  }
  // The whole page and the window, as the app draws them.
  void pictures(const QString& name) {
    // Takes two pictures per palette, the window and the full page. At width 900 the rider's dark
    // window is named race_radio_rider_window_900_dark.
    for (bool dark : {false, true}) {
      QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
      const QString suffix = QStringLiteral("_%1_%2").arg(window->width()).arg(dark ? "dark" : "light");
      grabAsShown(QStringLiteral("race_radio_") + name + QStringLiteral("_window") + suffix);
      // The theme is built from the active palette, so activate() has to run before this.
      QorTheme::apply(QorTheme::forPalette(QorColors::active(), qorAccentThemes().front()));
      settle();
      QWidget* page = screen()->scrollArea()->widget();
      // The page is stretched to its full height so the picture also holds what lies outside the
      // viewport. heightForWidth() is -1 for a widget whose height does not depend on its width;
      // the size hint is used then.
      page->resize(screen()->scrollArea()->viewport()->width(), page->heightForWidth(page->width()) > 0
                                                                    ? page->heightForWidth(page->width())
                                                                    : page->sizeHint().height());
      settle();
      grabToPng(page, QStringLiteral("race_radio_") + name + QStringLiteral("_page") + suffix);
    }
  }

  // The hooks set in SetUp keep the addresses of these members, so they must live until TearDown
  // has cleared them.
  MemoryClipboard clip;
  RecordingUrlLauncher links;
  ScriptedFileDialogs dialogs;
  StreamDeckSetupMeans means;
  // Holds the saved profile and is removed together with the fixture.
  QTemporaryDir dir;
};

TEST_F(RaceRadioScreenTest, ARiderSeesTheRiderPage) {
  RaceRadioScreen* page = openAs("rider@demo.qorvane.test");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->showsStaff());
  EXPECT_EQ(page->staffTeam(), std::nullopt);
  EXPECT_EQ(textOf("race-radio-title"), "Team Radio");
  EXPECT_EQ(chipCount(), 8);
  EXPECT_EQ(shown("race-radio-staff"), nullptr);
  EXPECT_EQ(shown("race-radio-jump-staff"), nullptr);
  // Folded at first; the basics, "On the radio" and the radio check stay open.
  for (RaceRadioPart part : raceRadioParts()) {
    // section() is null for a part this user does not get, such as the staff part, so those are
    // skipped.
    if (RadioSection* s = page->section(part)) {
      EXPECT_EQ(s->isOpen(), !raceRadioPartFolds(part)) << int(part);
    }
  }
  EXPECT_TRUE(shown("race-radio-check"));
  EXPECT_EQ(shown("race-radio-jump-basics"), nullptr);
  EXPECT_EQ(shown("race-radio-jump-talk"), nullptr);
  // The subtitle is the intro cut after its first colon, as radioSectionSummary() does it.
  EXPECT_EQ(page->section(RaceRadioPart::keys)->fold()->options().subtitle,
            "Set them once in the Discord desktop app:");
  openAll();
  // Seven keys less the priority one, and below it eight Stream Deck buttons less the two for
  // staff.
  EXPECT_EQ(keyRows(), 6);
  EXPECT_EQ(streamDeckRows(), 6);
  EXPECT_EQ(shown("streamdeck-download"), nullptr);
  const QString deck = sectionText(QStringLiteral("race-radio-deck-controls"));
  EXPECT_TRUE(deck.contains("RIDER"));
  EXPECT_FALSE(deck.contains("CAPTAIN / DS"));
  QWidget* notes = shown("race-radio-streamdeck-notes");
  ASSERT_TRUE(notes);
  // Riders get three notes; the manager test expects a fourth.
  EXPECT_EQ(notes->findChildren<QLabel*>().size(), 3);
  EXPECT_TRUE(page->section(RaceRadioPart::streamDeck)->fold()->options().subtitle.startsWith("Qorvane Dizuro makes"));
  EXPECT_TRUE(sectionText(QStringLiteral("race-radio-part-streamDeck"))
                  .contains("Your team staff download it here in the app and share it"));
  pictures(QStringLiteral("rider"));
}

TEST_F(RaceRadioScreenTest, TheManagerSeesStaffContentAndDownloadsARadioProfileThatIsAZip) {
  // The whole page is checked at a narrow, a middle and a wide window. Each pass closes the old
  // window first, so lookups cannot find widgets of the pass before.
  for (int width : {600, 900, 1400}) {
    closeWindow();
    RaceRadioScreen* page = openAs("manager@demo.qorvane.test", width);
    ASSERT_TRUE(page);
    // The staff part follows the team context, whose read may still be on its
    // way on a busy machine.
    EXPECT_TRUE(waitFor([&] { return page->showsStaff(); }));
    settle();
    EXPECT_EQ(page->staffTeam(), kHarbour);
    // The rider's eight chips and the one for the staff part.
    EXPECT_EQ(chipCount(), 9);
    EXPECT_TRUE(shown("race-radio-staff"));
    openAll();
    EXPECT_EQ(keyRows(), 7);
    EXPECT_EQ(streamDeckRows(), 8);
    EXPECT_TRUE(sectionText(QStringLiteral("race-radio-deck-controls")).contains("CAPTAIN / DS"));
    EXPECT_EQ(shown("race-radio-streamdeck-notes")->findChildren<QLabel*>().size(), 4);
    EXPECT_TRUE(sectionText(QStringLiteral("race-radio-part-streamDeck"))
                    .contains("Download it here and share it with your riders"));
    pictures(QStringLiteral("manager"));
  }

  // The XL profile of the manager's team, saved where the dialog says.
  const QString name = QStringLiteral("QOR Race Radio - Harbour Flyers (Stream Deck XL).streamDeckProfile");
  const QString path = dir.filePath(name);
  // The answer is queued before the click, because the download asks the dialog for a path while
  // it runs.
  dialogs.enqueue(path);
  // The window of the last pass, 1400 wide, is still open and is used from here on.
  StreamDeckDownload* view = screen()->downloadView();
  ASSERT_TRUE(view);
  click(QStringLiteral("streamdeck-download-xl"));
  // While one profile is being made the other download buttons are disabled. This is checked
  // before the wait below, which lasts until the work is over.
  EXPECT_FALSE(enabled(QStringLiteral("streamdeck-download-plus")));
  ASSERT_TRUE(waitFor([&] { return !view->busyModel(); }));
  settle();
  EXPECT_EQ(shown("streamdeck-download-error"), nullptr) << textOf("streamdeck-download-error").toStdString();
  EXPECT_EQ(textOf("streamdeck-download-done"), StreamDeckDownload::savedText(name));
  ASSERT_EQ(dialogs.requests().size(), 1);
  EXPECT_EQ(dialogs.requests()[0].options.suggestedName, name);
  // Python's zipfile serves as an independent reader of the file, so python3 must be on the path
  // of the machine running the tests.
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  ASSERT_FALSE(python.isEmpty());
  QProcess zip;
  // testzip() reads every member and returns the first damaged name, or None. The path goes in as
  // a separate argument, so its spaces and brackets need no quoting.
  zip.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "assert z.testzip() is None\n"
                                    "names = z.namelist()\n"
                                    "assert any(n.endswith('manifest.json') for n in names), names\n"
                                    "print(len(names))\n"),
                     path});
  ASSERT_TRUE(zip.waitForFinished(30000));
  // A failed assert in the script ends Python with a non-zero code and a trace on standard error,
  // which the message prints.
  EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
  // The script prints the number of entries; text that is no number would become 0 and fail here
  // too.
  EXPECT_GT(zip.readAllStandardOutput().trimmed().toInt(), 2);

  // Cancelling the dialog leaves no saved line, no warnings and no error.
  dialogs.enqueue(std::nullopt);
  click(QStringLiteral("streamdeck-download-mk2"));
  ASSERT_TRUE(waitFor([&] { return !view->busyModel(); }));
  settle();
  // The line from the first, successful download must be gone as well, not just absent for the
  // cancelled one.
  EXPECT_EQ(shown("streamdeck-download-done"), nullptr);
  EXPECT_EQ(shown("streamdeck-download-error"), nullptr);
  EXPECT_TRUE(view->warnings().isEmpty());
}

TEST_F(RaceRadioScreenTest, AChipOpensItsSectionAndScrollsItJustBelowTheTop) {
  RaceRadioScreen* page = openAs("rider@demo.qorvane.test");
  ASSERT_TRUE(page);
  RadioSection* sounds = page->section(RaceRadioPart::sounds);
  EXPECT_FALSE(sounds->isOpen());
  tap(QStringLiteral("race-radio-jump-sounds"));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(sounds->isOpen());
  EXPECT_TRUE(page->opened().contains(RaceRadioPart::sounds));
  QorKeptScrollArea* area = page->scrollArea();
  // The user closes it by its header; a second chip tap opens it again.
  sounds->fold()->toggle();
  settle();
  EXPECT_FALSE(sounds->isOpen());

  // With motion on, the page moves there over 250 ms.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // Starting from the top guarantees a distance to travel, so the check right after the tap can
  // catch the page before it arrives.
  area->verticalScrollBar()->setValue(0);
  tap(QStringLiteral("race-radio-jump-phones"));
  // The section should stop 2 % of the viewport height below the top: with a viewport of 800 and a
  // section at 3000, the target is 3000 - 16 = 2984.
  const int target = page->section(RaceRadioPart::phones)->mapTo(area->widget(), QPoint()).y() -
                     int(area->viewport()->height() * 0.02);
  // The clock has not moved since the tap, so the bar must still be short of its goal. The goal is
  // capped at the bar's maximum, because a part near the end of the page cannot be scrolled all
  // the way up.
  EXPECT_LT(area->verticalScrollBar()->value(), std::min(target, area->verticalScrollBar()->maximum()));
  // Twenty steps of 20 ms make 400 ms, longer than the move. Settling between them lets layout and
  // scrolling work follow each step.
  for (int i = 0; i < 20; ++i) {
    clock.advance(std::chrono::milliseconds(20));
    settle();
  }
  EXPECT_NEAR(area->verticalScrollBar()->value(), std::min(target, area->verticalScrollBar()->maximum()), 2);
}

// With motion reduced the jump lands at once, where the moving one ends,
// though the texts above the part settle their heights after it opened.
TEST_F(RaceRadioScreenTest, WithReducedMotionAJumpLandsAtOnce) {
  RaceRadioScreen* page = openAs("rider@demo.qorvane.test");
  ASSERT_TRUE(page);
  tap(QStringLiteral("race-radio-jump-sounds"));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  QorKeptScrollArea* area = page->scrollArea();
  // Position within the page less the scroll value gives the distance from the top of the
  // viewport.
  const int top =
      page->section(RaceRadioPart::sounds)->mapTo(area->widget(), QPoint()).y() - area->verticalScrollBar()->value();
  EXPECT_NEAR(top, area->viewport()->height() * 0.02, 2);
}

// Uses a section on its own, without the page, to tell the two ways of opening apart: a demand
// from outside and the user's click on the header.
TEST_F(RaceRadioScreenTest, ASectionWithoutADemandOpensOnlyByItsHeader) {
  RadioSectionOptions o;
  o.title = QStringLiteral("Quiet");
  o.body = [] { return QList<QWidget*>{new QWidget}; };
  openWindow({900, 600});
  auto* section = place(new RadioSection(o, true));
  settle();
  // Without an intro the summary is empty.
  EXPECT_EQ(section->fold()->options().subtitle, QString());
  EXPECT_EQ(section->fold()->objectName(), "radio-fold-Quiet");
  // An empty demand asks for nothing, so the section stays closed and its body function has not
  // yet put a body in the fold.
  section->setOpenDemand(std::nullopt);
  settle();
  EXPECT_FALSE(section->isOpen());
  EXPECT_EQ(section->fold()->body(), nullptr);  // not built while closed
  section->fold()->toggle();
  EXPECT_TRUE(section->isOpen());
  section->fold()->toggle();
  EXPECT_FALSE(section->isOpen());
  // A demand also opens a section that the user has just closed by hand.
  section->setOpenDemand(true);
  EXPECT_TRUE(section->isOpen());
}

TEST_F(RaceRadioScreenTest, EveryCopyAndLinkControlDoesItsJob) {
  RaceRadioScreen* page = openAs("manager@demo.qorvane.test");
  ASSERT_TRUE(page);
  openAll();
  struct Copy {
    std::function<void()> press;
    QString clipboard;
    QString snack;
  };
  // These icons are found by tooltip. Hidden ones are passed over, so a match is one the user
  // could press.
  auto iconNamed = [&](const QString& tooltip) -> TapTarget* {
    for (TapTarget* t : window->findChildren<TapTarget*>())
      if (t->toolTip() == tooltip && t->isVisible()) return t;
    return nullptr;
  };
  // Returns the press as a function, so the icon is looked up when the case runs and not while the
  // table is built. The tooltip is captured by value because the parameter is gone by then.
  auto pressIcon = [&](const QString& tooltip) {
    return [&, tooltip] {
      TapTarget* t = iconNamed(tooltip);
      ASSERT_TRUE(t) << tooltip.toStdString();
      t->press();
    };
  };
  const QString kit = raceRadioKitUrl();
  // The manager is staff, so the copied key list must be the long one with the priority line.
  const Copy copies[] = {
      {[&] { click(QStringLiteral("race-radio-copy-keys")); }, radioKeybindsText(true), "Copied the key list"},
      {[&] { click(QStringLiteral("race-radio-copy-link")); }, kit, "Copied the download link"},
      {pressIcon(QStringLiteral("Copy Ctrl+Shift+F11")), "Ctrl+Shift+F11", "Copied Ctrl+Shift+F11"},
      {pressIcon(QStringLiteral("Copy line")), "Include: qor-radio-mic.txt", "Copied the line"},
  };
  for (const Copy& c : copies) {
    c.press();
    settle();
    EXPECT_EQ(clip.text(), c.clipboard);
    EXPECT_EQ(snackText(), c.snack);
    EXPECT_EQ(allShown("snack-bar").size(), 1);  // the one before was taken away
  }
  // Each command line copies its own text.
  int commands = 0;
  for (QWidget* box : window->findChildren<QWidget*>(QStringLiteral("radio-command"))) {
    auto* target = box->findChild<TapTarget*>();
    auto* label = box->findChild<QLabel*>();
    ASSERT_TRUE(target && label);
    target->press();
    settle();
    EXPECT_EQ(clip.text(), label->text());
    // mid(5) drops "Copy " from the tooltip: "Copy line" would leave "line" and give "Copied the
    // line".
    EXPECT_EQ(snackText(), QStringLiteral("Copied the ") + target->toolTip().mid(5));
    ++commands;
  }
  // Without this count the loop would pass even if no command box were found.
  EXPECT_EQ(commands, 5);

  // The kit opens outside the app; when that fails the page says so with
  // the address to copy.
  click(QStringLiteral("race-radio-download"));
  ASSERT_EQ(links.opened().size(), 1);
  EXPECT_EQ(links.opened()[0], QUrl(kit));
  // From here the launcher reports failure, which brings up the message with the address.
  links.setResult(false);
  click(QStringLiteral("race-radio-download"));
  settle();
  EXPECT_EQ(textOf("snack-bar-text"), QStringLiteral("Could not open a browser. Copy the address of the download: ") + kit);

  // The buttons that lead elsewhere.
  const std::pair<const char*, const char*> routes[] = {
      {"race-radio-call-keys", "/settings/race-radio/call-keys"},
      {"streamdeck-setup-pair", "/settings/race-radio/pair-deck"},
      {"streamdeck-setup-test", "/settings/race-radio/deck-test"},
      {"race-radio-report", "/feedback/submit?type=bug_report&title=Team%20Radio:%20"},
  };
  for (const auto& [key, route] : routes) {
    ASSERT_TRUE(shown(QString::fromLatin1(key))) << key;
    click(QString::fromLatin1(key));
    // Navigation finishes later than the click, hence the wait.
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QString::fromLatin1(route); }))
        << key << " -> " << appRouter().currentLocation().toStdString();
    // The next button is on the race radio page, so the router has to be back there before the
    // loop goes on.
    test::run(appRouter().pop());
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/settings/race-radio"; })) << key;
    settle();
  }
}

TEST_F(RaceRadioScreenTest, TheRaceToolsHubOpensThePage) {
  // The start is the hub, so openAs() returns null by design and the result is not used.
  openAs("rider@demo.qorvane.test", 900, QStringLiteral("/race-tools"));
  ASSERT_TRUE(waitFor([&] { return shown<RaceToolsScreen>("race-tools-screen") != nullptr; }));
  settle();
  // The hub's entry must lead to the same location that the other tests open directly.
  tap(QStringLiteral("race-tools-radio"));
  ASSERT_TRUE(waitFor([&] { return screen() != nullptr; }));
  EXPECT_EQ(appRouter().currentLocation(), "/settings/race-radio");
}

}  // namespace
}  // namespace test
}  // namespace qor
