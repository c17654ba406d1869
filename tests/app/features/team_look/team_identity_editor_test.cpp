// The team identity editor driven as a user drives it (clicks and typing by
// the controls' keys), checking what its host receives: the opened look,
// presets and shuffle, colours, pattern and opacity, logo intake, motto and
// founded year, and the "More" tile, with the page kept in place on edits.
#include "app/core/team_identity/logo_intake.h"
#include "app/core/team_identity/team_presets.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/team_look/services/logo_file_pick.h"
#include "app/features/team_look/widgets/identity_editor/identity_editor_controls.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace qor::test {
namespace {

// Every edit the page reports lands in received or logos in arrival order, so a test reads the
// newest state with last() and proves silence with an empty list. GoogleTest builds a new fixture
// object for each test, so both lists start empty and the counters start at zero.
class TeamIdentityEditorTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The scripted dialogs go in before the window opens and come out after it is closed, so the
    // page has them for its whole life.
    setFileDialogsForTesting(&files);
    openWindow({900, 1400});
  }
  void TearDown() override {
    settle();
    closeWindow();
    setFileDialogsForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // The plain look most tests open with. They rely on what it leaves unset: no pattern (so no
  // opacity row), no accent, no logo, and rank, zrs and evaluation as the stats switched on.
  TeamIdentity start() const {
    TeamIdentity base = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
    TeamIdentityChanges c;
    c.secondaryHex = QStringLiteral("#FFC107");
    return base.copyWith(c);
  }
  // Wires the host's side of the editor to the fixture. The callbacks capture this, so an editor
  // built from these arguments must be gone before the fixture is.
  TeamIdentityEditor::Args argsFor(const TeamIdentity& identity) {
    TeamIdentityEditor::Args args;
    args.preview.id = QStringLiteral("t1");
    args.preview.name = identity.name();
    args.preview.stars = 1;
    args.identity = identity;
    args.onIdentity = [this](const TeamIdentity& i) { received << i; };
    // An entry without a value means the logo was removed, so the size of the list counts removals
    // as well as new pictures.
    args.onLogo = [this](std::optional<QByteArray> png) { logos << png; };
    args.prepareLogo = [this](const QByteArray& file) {
      // The count goes up before the wait below, which lets a test see that preparation has begun
      // while it is still held.
      ++prepared;
      preparedOn = QThread::currentThread();
      // A large picture, slow to shrink: held until the test lets it go (on
      // the UI thread, as it ran before, the hold gives up after a while).
      if (hold) hold->tryAcquire(1, 10000);
      return prepareLogoPng(file, kLogoMaxPngBytes, kLogoSizeLadder);
    };
    return args;
  }
  TeamIdentityEditorView* open(const TeamIdentity& identity) { return open(argsFor(identity)); }
  // Builds the page inside a scroll area, which takes ownership of it. The editor's parent is the
  // viewport and the parent of that is the scroll area, so deleting the widget two parents up
  // removes the whole page.
  TeamIdentityEditorView* open(const TeamIdentityEditor::Args& args) {
    auto* scroll = new QScrollArea;
    // Lets the page follow the width of the window, which the tests that resize it depend on.
    scroll->setWidgetResizable(true);
    editor = new TeamIdentityEditorView(args);
    scroll->setWidget(editor);
    place(scroll);
    settle();
    return editor;
  }
  // A failed ASSERT leaves this helper only and the calling test goes on, so later checks may fail
  // as well when a tile is missing.
  void clickTile(const QString& key) {
    auto* tile = shown<QAbstractButton>(key);
    ASSERT_NE(tile, nullptr) << key.toStdString();
    tile->click();
    settle();
  }
  // The section needs time to open, so the test clock is moved on 400 ms before the tiles inside
  // are looked up.
  void openMore() {
    click(QStringLiteral("look-more"));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // The file object is destroyed on return, which flushes and closes it, so the bytes are on disk
  // before the caller hands the path to a dialog.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  // False means either not selected or not on show, so a test that needs the tile to be there has
  // to check that separately.
  bool tileSelected(const QString& key) {
    auto* tile = shown<LookTile>(key);
    return tile && tile->isSelected();
  }
  QLineEdit* field(const QString& key) { return shown<QLineEdit>(key); }

  ScriptedFileDialogs files;
  QTemporaryDir dir;
  // The page opened last, owned by its scroll area. It dangles once a test deletes that area,
  // until open() is called again.
  TeamIdentityEditorView* editor = nullptr;
  QList<TeamIdentity> received;
  QList<std::optional<QByteArray>> logos;
  // Written on the thread that prepares the logo and read by the test, hence atomic, like the
  // thread pointer below.
  std::atomic<int> prepared = 0;
  std::atomic<QThread*> preparedOn = nullptr;
  // Null lets preparation run straight through. A test that wants it blocked points this at its
  // own semaphore before picking a file.
  QSemaphore* hold = nullptr;
};

TEST_F(TeamIdentityEditorTest, StoredOpacityIsClampedOnOpenSilentlyAndHandedOnOnlyWithTheFirstChange) {
  struct Case {
    double stored;
    int step;
    const char* text;
  };
  for (const Case& c : {Case{0.5, 8, "40%"}, Case{0.9, 8, "40%"}, Case{0.0, 1, "5%"}, Case{0.15, 3, "15%"}}) {
    SCOPED_TRACE(c.stored);
    TeamIdentityChanges ch;
    ch.pattern = CardPattern::stripes;
    ch.patternOpacity = c.stored;
    // The list is shared by all the cases, and the count of exactly one below holds only if each
    // starts with it empty.
    received.clear();
    open(start().copyWith(ch));
    EXPECT_EQ(shown<QSlider>("look-opacity")->value(), c.step);
    EXPECT_EQ(textOf("look-opacity-text"), QString::fromLatin1(c.text));
    EXPECT_TRUE(received.isEmpty());
    // Nothing says what became of a stored value out of range.
    EXPECT_EQ(shown("look-opacity-clamped"), nullptr);
    // The background has nothing to do with opacity, but an edit hands on the whole look, so the
    // clamped value travels with it: a stored 0.5 arrives as 0.40.
    clickTile("look-background-solid");
    ASSERT_EQ(received.size(), 1);
    EXPECT_DOUBLE_EQ(received.last().patternOpacity(), std::clamp(c.stored, 0.05, 0.40));
    // Takes the whole page away, scroll area included, so that lookups by key in the next round
    // find the new page and not this one.
    delete editor->parentWidget()->parentWidget();
  }
}

TEST_F(TeamIdentityEditorTest, OpacityRowFollowsThePatternAndKeepsItsValue) {
  open(start());
  EXPECT_EQ(shown("look-opacity-row"), nullptr);
  click("look-pattern-dots");
  settle();
  ASSERT_NE(shown("look-opacity-row"), nullptr);
  // Step 6 of 5% each is 0.30. The host's copy is read right after this with no settle, so the
  // edit has to arrive within the call.
  shown<QSlider>("look-opacity")->setValue(6);
  EXPECT_DOUBLE_EQ(received.last().patternOpacity(), 0.30);
  EXPECT_EQ(textOf("look-opacity-text"), "30%");
  // Going back to no pattern hides the row but must not reset the opacity, so that choosing a
  // pattern again can start from 30%.
  click("look-pattern-none");
  settle();
  EXPECT_EQ(shown("look-opacity-row"), nullptr);
  EXPECT_EQ(received.last().pattern(), CardPattern::none);
  EXPECT_DOUBLE_EQ(received.last().patternOpacity(), 0.30);
}

// A preset tile is 88 x 88 at every width of the page: a name the tile cannot
// hold ("Midnight Ember") is cut on one line with an ellipsis, and the tooltip
// names it whole.
TEST_F(TeamIdentityEditorTest, PresetTilesAreSquareAndCutALongNameWithAnEllipsis) {
  open(start());
  int cut = 0;
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 1400);
    settle();
    for (const TeamPreset& preset : teamPresets()) {
      SCOPED_TRACE(preset.id.toStdString() + " at " + std::to_string(width));
      auto* tile = shown<LookTile>(QStringLiteral("look-preset-") + preset.id);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->size(), QSize(88, 88));
      const QString caption = tile->shownCaption();
      const QFontMetrics metrics(tile->captionFont());
      // The inset counts on both sides, and the width is measured in the tile's own caption font,
      // since another font would give another width.
      EXPECT_LE(metrics.horizontalAdvance(caption), 88 - 2 * LookTile::kCaptionInset);
      if (caption != preset.label) {
        ASSERT_TRUE(caption.endsWith(QChar(0x2026))) << caption.toStdString();
        // The ellipsis is a single character, so chopping one off leaves the kept part, which must
        // be the beginning of the full name.
        EXPECT_TRUE(preset.label.startsWith(caption.chopped(1))) << caption.toStdString();
        ++cut;
      }
      EXPECT_EQ(toolTipShownText(tile->toolTip()), preset.label);
    }
  }
  // If no caption had been cut, the ellipsis checks in the loop would never have run and the test
  // would pass without proving them.
  EXPECT_GT(cut, 0) << "the demo's longest preset name does not fit 88 px";
}

TEST_F(TeamIdentityEditorTest, PresetsMarkTheirTileAndShuffleNeverRepeatsThePreset) {
  open(start());
  clickTile("look-preset-ocean");
  ASSERT_FALSE(received.isEmpty());
  EXPECT_EQ(received.last().templateId(), QStringLiteral("ocean"));
  EXPECT_EQ(received.last().primaryHex(), "#0E7C86");
  EXPECT_EQ(received.last().pattern(), CardPattern::stripes);
  EXPECT_TRUE(tileSelected("look-preset-ocean"));
  EXPECT_FALSE(tileSelected("look-preset-alpine"));

  // A repeated preset might turn up only now and then, so one shuffle would prove little; thirty
  // in a row make it hard to miss.
  for (int i = 0; i < 30; ++i) {
    // Taken before the click, because the shuffle replaces the editor's identity. In the first
    // round this is ocean.
    const std::optional<QString> before = editor->identity().templateId();
    click("look-shuffle");
    const std::optional<QString> after = received.last().templateId();
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);
    EXPECT_TRUE(tileSelected("look-preset-" + *after));
  }
}

TEST_F(TeamIdentityEditorTest, ColourRowsShowTheirHexAndTheAccentCanGoBackToTheAppAccent) {
  TeamIdentityChanges c;
  c.secondaryHex = QStringLiteral("zz12");  // not a colour: shown as typed, upper-cased
  open(start().copyWith(c));
  auto* secondary = editor->findChild<ColourRow*>();
  ASSERT_NE(secondary, nullptr);
  // The rows come in the order primary, secondary, accent. The pointers are used again after the
  // edits below, so the rows have to be updated in place and not rebuilt.
  QList<ColourRow*> rows = editor->findChildren<ColourRow*>();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0]->shownText(), "#0D1117");
  EXPECT_EQ(rows[1]->shownText(), "ZZ12");
  EXPECT_EQ(rows[1]->color(), QorColors::primary());  // the fallback, the app accent
  EXPECT_EQ(rows[2]->shownText(), "App accent");
  // The clear button is there only while the accent has a colour of its own: missing here, clicked
  // after Apply sets red, and gone again once cleared.
  EXPECT_EQ(shown("look-colour-accent-clear"), nullptr);
  EXPECT_EQ(shown("look-colour-primary-clear"), nullptr);

  // The sheet: closed without Apply changes nothing; Apply on pure red gives #FF0000.
  clickTile("look-colour-accent");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  auto* picker = window->findChild<HueRingPicker*>();
  ASSERT_NE(picker, nullptr);
  picker->setColor(Qt::blue);
  topLayer()->close();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(received.isEmpty());

  clickTile("look-colour-accent");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // Looked up again because the first sheet was closed, and the old pointer may no longer lead to
  // a live picker.
  picker = window->findChild<HueRingPicker*>();
  ASSERT_NE(picker, nullptr);
  picker->setColor(QColor(255, 0, 0));
  click("look-colour-apply");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // Exactly one look: neither the blue that was abandoned nor setting red in the picker reached
  // the host, just the Apply.
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received.last().accentHex(), QStringLiteral("#FF0000"));
  EXPECT_EQ(rows[2]->shownText(), "#FF0000");

  click("look-colour-accent-clear");
  settle();
  EXPECT_EQ(received.last().accentHex(), std::nullopt);
  EXPECT_EQ(shown("look-colour-accent-clear"), nullptr);
}

TEST_F(TeamIdentityEditorTest, TheHueRingTurnsTheHueAndTheSquarePicksTheShade) {
  open(start());
  clickTile("look-colour-primary");
  expectLayerFits(QStringLiteral("team_identity_colour_sheet"));
  auto* picker = window->findChild<HueRingPicker*>();
  ASSERT_NE(picker, nullptr);
  // Pure red has full saturation and value, so the click on the ring changes the hue alone and the
  // result can be compared exactly: hue 0 becomes 180, which is cyan.
  picker->setColor(QColor(255, 0, 0));
  // These sums repeat the picker's own geometry, so they must change along with it. The ring fills
  // the shorter side less 4 pixels, and a point 10 pixels in from its edge lies on the band.
  const int side = std::min(picker->width(), picker->height()) - 4;
  const int left = (picker->width() - side) / 2;
  const int middle = picker->height() / 2;
  // The ring's left point is the hue half-way round: cyan at full shade.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(left + 10, middle));
  EXPECT_EQ(colourHexText(picker->color()), "#00FFFF");
  // The square's bottom edge is black, whatever the hue.
  const int squareHalf = int((side / 2.0 - 26) / std::sqrt(2.0));
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, middle + squareHalf - 1));
  // The click lands one pixel inside the edge, so the value is close to zero but need not be
  // exactly zero.
  EXPECT_LT(picker->color().valueF(), 0.02);
  // Its top right corner is the hue itself.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2 + squareHalf - 1, middle - squareHalf + 1));
  EXPECT_GT(picker->color().hsvSaturationF(), 0.98);
  EXPECT_GT(picker->color().valueF(), 0.98);
  // Black has no hue of its own, so the picker must have kept the cyan by itself through the click
  // on the bottom edge for it to come back here.
  EXPECT_NEAR(picker->color().hsvHueF(), 0.5, 0.01);
  click("look-colour-apply");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(hexToColor(received.last().primaryHex())->hsvHue(), 180);
}

// The secondary set here differs from the primary #0D1117 by at most 3 in each channel, which is
// too close to tell apart. The preset then replaces both colours and the warning goes.
TEST_F(TeamIdentityEditorTest, ContrastWarningShowsForClosePrimaryAndSecondaryOnly) {
  TeamIdentityChanges close;
  close.secondaryHex = QStringLiteral("#101418");
  open(start().copyWith(close));
  EXPECT_NE(shown("look-contrast-warning"), nullptr);
  clickTile("look-preset-classic-black");  // black and gold
  EXPECT_EQ(shown("look-contrast-warning"), nullptr);
}

// A stored look may still hold the banner background. It opens without a tile for it, so no tile
// is marked until another background is chosen.
TEST_F(TeamIdentityEditorTest, BackgroundGridNeverOffersBanner) {
  TeamIdentityChanges c;
  c.background = CardBackground::banner;
  open(start().copyWith(c));
  EXPECT_EQ(shown("look-background-banner"), nullptr);
  int tiles = 0;
  // Goes through every name in the enum instead of a fixed list, so a background added later is
  // tried too and changes the count below if the grid offers it.
  for (qsizetype i = 0; i < qsizetype(EnumNames<CardBackground>::names.size()); ++i) {
    const QString key = "look-background-" + enumName(CardBackground(i));
    if (shown(key)) ++tiles;
    EXPECT_FALSE(tileSelected(key));
  }
  EXPECT_EQ(tiles, 8);
  clickTile("look-background-mesh");
  EXPECT_EQ(received.last().background(), CardBackground::mesh);
  EXPECT_TRUE(tileSelected("look-background-mesh"));
}

TEST_F(TeamIdentityEditorTest, FoundedYearMessagesShowUnderTheFieldAndInTheList) {
  open(start());
  type("look-founded", "199");
  settle();
  // The year goes to the host although it is out of range: the editor reports the error but does
  // not hold the edit back.
  ASSERT_EQ(received.last().foundedYear(), 199);
  // The upper bound comes from the test clock in local time, not from the machine's date, so the
  // expected message matches whatever year the clock is set to.
  const QString year = QString::number(toDateTime(clock.now()).toLocalTime().date().year());
  const QString message = "founded_year: must be between 1990 and " + year;
  EXPECT_EQ(textOf("look-founded-error"), message);
  EXPECT_TRUE(textsOf("look-error").contains(message));
  EXPECT_NE(shown("look-errors"), nullptr);

  // A paste keeps its digits, four at most.
  type("look-founded", "19a9 x52");
  // The digits of the typed text are 1, 9, 9, 5 and 2; the first four are kept and the last is
  // dropped.
  EXPECT_EQ(field("look-founded")->text(), "1995");
  EXPECT_EQ(received.last().foundedYear(), 1995);
  EXPECT_EQ(shown("look-founded-error"), nullptr);

  type("look-founded", "");
  settle();
  EXPECT_EQ(received.last().foundedYear(), std::nullopt);
  EXPECT_EQ(shown("look-founded-error"), nullptr);
  EXPECT_EQ(shown("look-errors"), nullptr);
  EXPECT_EQ(field("look-founded")->placeholderText(), year);
}

// The limit is 60 code units. After 59 letters the cyclist would need units 60 and 61, so it is
// left out whole and the counter stops at 59. After 58 letters it fits exactly, and the c behind
// it is dropped.
TEST_F(TeamIdentityEditorTest, MottoCountsUtf16UnitsAndCutsPastesWithoutSplittingACharacter) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\xB4");  // a cyclist: two code units
  struct Case {
    QString typed;
    QString kept;
    const char* counter;
  };
  const QString sixty(60, u'a');
  for (const Case& c : {Case{QString(100, u'x'), QString(60, u'x'), "60/60"}, Case{sixty, sixty, "60/60"},
                        Case{QString(59, u'b') + emoji + "c", QString(59, u'b'), "59/60"},
                        Case{QString(58, u'b') + emoji + "c", QString(58, u'b') + emoji, "60/60"}}) {
    SCOPED_TRACE(c.typed.toStdString());
    open(start());
    QLineEdit* motto = field("look-motto");
    motto->setFocus();
    motto->selectAll();
    motto->insert(c.typed);  // a paste over the whole text
    settle();
    EXPECT_EQ(motto->text(), c.kept);
    EXPECT_EQ(motto->cursorPosition(), c.kept.size());
    EXPECT_EQ(textOf("look-motto-counter"), QString::fromLatin1(c.counter));
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.last().motto(), c.kept);
    // Checks each look received, not just the last, so an overlong motto must not reach the host
    // even for a moment before it is cut.
    for (const TeamIdentity& i : received) EXPECT_LE(i.motto().value_or(QString()).size(), 60);
    delete editor->parentWidget()->parentWidget();
    received.clear();
  }
  open(start());
  // The host gets the motto without the blanks around it, and one made of blanks alone counts as
  // no motto at all.
  type("look-motto", "  Wind at our backs ");
  EXPECT_EQ(received.last().motto(), QStringLiteral("Wind at our backs"));
  type("look-motto", "   ");
  EXPECT_EQ(received.last().motto(), std::nullopt);
}

TEST_F(TeamIdentityEditorTest, EditsKeepTheFieldBeingTypedInAndTheOpenMoreTile) {
  open(start());
  openMore();
  QLineEdit* motto = field("look-motto");
  motto->setFocus();
  QTest::keyClicks(motto, "Onward");
  settle();
  // The preset changes colours and pattern between two bursts of typing. The field must come
  // through with its text and cursor, so that the next keys continue the same motto.
  clickTile("look-preset-forest");
  motto->setFocus();
  QTest::keyClicks(motto, " still");
  settle();
  EXPECT_EQ(field("look-motto"), motto);  // the same field, not a rebuilt one
  EXPECT_EQ(window->focusWidget(), motto);  // the window keeps it as its focus (offscreen windows need not be active)
  EXPECT_EQ(motto->text(), "Onward still");
  EXPECT_EQ(received.last().templateId(), QStringLiteral("forest"));
  EXPECT_EQ(received.last().motto(), QStringLiteral("Onward still"));
  EXPECT_TRUE(editor->findChild<QorCollapsibleSection*>()->isOpen());
  EXPECT_NE(shown("look-icon-crown"), nullptr);
}

TEST_F(TeamIdentityEditorTest, LogoPickReplaceRejectAndRemove) {
  TeamIdentityChanges c;
  c.logoUrl = QStringLiteral("https://example.test/storage/v1/object/public/team-assets/t1/logo/1.png");
  const TeamIdentity withUrl = start().copyWith(c);

  open(start());
  EXPECT_EQ(textOf("look-logo-title"), "No logo — the tag monogram is shown");
  EXPECT_EQ(shown<QPushButton>("look-logo-pick")->text(), "Upload logo");
  EXPECT_EQ(shown("look-logo-remove"), nullptr);

  // Cancelled: nothing changes, nothing is shown.
  files.enqueue(std::nullopt);
  click("look-logo-pick");
  settle();
  EXPECT_TRUE(logos.isEmpty());
  EXPECT_EQ(shown("look-logo-error"), nullptr);

  // The answer is queued before the click, because the dialog takes it as soon as the button asks
  // for a file.
  files.enqueue(writeFile("logo.png", pngBytes(64, 64)));
  click("look-logo-pick");
  // Preparation finishes on another thread, so settling once may be too early; the test waits for
  // the result itself.
  ASSERT_TRUE(waitFor([this] { return !logos.isEmpty(); }));
  settle();
  ASSERT_TRUE(logos.last());
  EXPECT_TRUE(QImage::fromData(*logos.last()).width() == 64);
  EXPECT_EQ(textOf("look-logo-title"), "Logo");
  EXPECT_EQ(shown<QPushButton>("look-logo-pick")->text(), "Replace");
  EXPECT_NE(shown("look-logo-remove"), nullptr);
  const QByteArray firstPng = *logos.last();

  // A rejected file keeps the pending logo and tells the host nothing.
  files.enqueue(writeFile("notes.png", QByteArray("not an image at all")));
  click("look-logo-pick");
  // The file is read on a pool thread: its refusal comes back from there.
  ASSERT_TRUE(waitFor([this] { return !textOf("look-logo-error").isEmpty(); }));
  settle();
  // Still the one entry from the good file: the refusal shows in the page but is not reported as a
  // logo change.
  EXPECT_EQ(logos.size(), 1);
  EXPECT_EQ(editor->pendingLogo(), firstPng);
  EXPECT_FALSE(textOf("look-logo-error").isEmpty());

  // Remove clears the bytes and the stored address in one step.
  click("look-logo-remove");
  settle();
  // Removal is reported through both callbacks: an empty logo through one and a look without an
  // address through the other.
  EXPECT_EQ(logos.last(), std::nullopt);
  EXPECT_EQ(received.last().logoUrl(), std::nullopt);
  EXPECT_EQ(shown("look-logo-error"), nullptr);
  EXPECT_EQ(shown("look-logo-remove"), nullptr);

  delete editor->parentWidget()->parentWidget();
  // A stored address is enough to count as a logo, even with no new bytes pending, so the title
  // and the remove button appear at once.
  open(withUrl);
  EXPECT_EQ(textOf("look-logo-title"), "Logo");
  EXPECT_NE(shown("look-logo-remove"), nullptr);
}

TEST_F(TeamIdentityEditorTest, AHugePickedFileIsRefusedBeforeItIsRead) {
  open(start());
  const QString path = dir.filePath("huge.png");
  {
    // The inner block closes the file before it is picked. At one byte over the limit it is the
    // smallest file that must be refused.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kLogoFileMaxBytes + 1));  // sparse: nothing to read
  }
  files.enqueue(path);
  click("look-logo-pick");
  settle();
  // No wait is needed here, unlike for an unreadable picture: the size is checked before any work
  // is handed to the pool.
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(logos.isEmpty());
  EXPECT_EQ(textOf("look-logo-error"), "That file is too large — 16 MB max");
  EXPECT_TRUE(enabled("look-logo-pick"));
}

TEST_F(TeamIdentityEditorTest, ALogoIsPreparedOffTheUiThreadWithASpinnerAndASecondPickDoesNothing) {
  open(start());
  files.enqueue(writeFile("a.png", pngBytes(1600, 1600)));
  // A second answer is ready on purpose: if the second pick got through, it would find a file and
  // show up in the number of dialog requests.
  files.enqueue(writeFile("b.png", pngBytes(48, 48)));
  QSemaphore gate;
  hold = &gate;
  // However the test ends, the pool thread is let go.
  const auto letGo = qScopeGuard([&gate, this] {
    hold = nullptr;
    gate.release(4);
    settle();
  });
  click("look-logo-pick");
  // While the picture is prepared the page stays live: the spinner turns,
  // the pick button is off, and a second tap does nothing.
  ASSERT_TRUE(waitFor([this] { return prepared == 1; }));
  settle();
  EXPECT_TRUE(editor->logoBusy());
  EXPECT_NE(shown("look-logo-spinner"), nullptr);
  EXPECT_FALSE(enabled("look-logo-pick"));
  // Called directly, because a click on the disabled button would do nothing anyway and would not
  // show that the editor itself refuses a second pick.
  editor->pickLogo();
  settle();
  EXPECT_EQ(files.requests().size(), 1);
  EXPECT_TRUE(logos.isEmpty());
  // One permit matches the one that the held preparation is waiting for.
  gate.release();
  ASSERT_TRUE(waitFor([this] { return !logos.isEmpty(); }));
  settle();
  hold = nullptr;
  EXPECT_NE(preparedOn.load(), QThread::currentThread()) << "the intake ran on a pool thread";
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(logos.size(), 1);
  ASSERT_TRUE(logos.first().has_value());
  EXPECT_TRUE(logos.first()->startsWith("\x89PNG"));
  EXPECT_FALSE(editor->logoBusy());
  EXPECT_EQ(shown("look-logo-spinner"), nullptr);
  EXPECT_TRUE(enabled("look-logo-pick"));
}

TEST_F(TeamIdentityEditorTest, MoreTileIconLayoutShapeAndStats) {
  open(start());
  EXPECT_EQ(shown("look-icon-star"), nullptr);  // closed when the page opens
  openMore();
  clickTile("look-icon-lightning");
  EXPECT_EQ(received.last().icon(), CardIcon::lightning);
  EXPECT_TRUE(tileSelected("look-icon-lightning"));
  EXPECT_EQ(toolTipShownText(shown("look-icon-lightning")->toolTip()), "lightning");
  click("look-layout-centered");
  EXPECT_EQ(received.last().layout(), CardLayout::centered);
  click("look-badge-shape-hex");
  EXPECT_EQ(received.last().badgeShape(), TeamBadgeShape::hex);

  // rank, zrs, evaluation on at start: switched on in the order tapped.
  clickTile("look-stat-evaluation");
  // Evaluation is on at the start, so the first tap takes it off. The next tap puts it back at the
  // end, and jersey later goes in behind it in the same way.
  EXPECT_EQ(received.last().visibleStats(), (QList<CardStat>{CardStat::rank, CardStat::zrs}));
  clickTile("look-stat-evaluation");
  EXPECT_EQ(received.last().visibleStats(), (QList<CardStat>{CardStat::rank, CardStat::zrs, CardStat::evaluation}));
  clickTile("look-stat-rank");
  EXPECT_EQ(received.last().visibleStats(), (QList<CardStat>{CardStat::zrs, CardStat::evaluation}));
  clickTile("look-stat-jersey");
  EXPECT_EQ(received.last().visibleStats(),
            (QList<CardStat>{CardStat::zrs, CardStat::evaluation, CardStat::jersey}));
}

// An entry with nothing filled in gives N/A, except for evaluation, which shows one star. Nine
// stars are capped at five, and the zrs total is rounded to one decimal, so 812.46 reads 812.5.
TEST(CardStatFigure, ShowsEachStatOfTheTeam) {
  PelotonTeamEntry none;
  PelotonTeamEntry full;
  full.position = 4;
  full.zrsTotal = 812.46;
  full.stars = 9;
  full.kitColor = QStringLiteral("#1565C0");
  full.commitment = QStringLiteral("Twice a week");
  struct Case {
    CardStat stat;
    const PelotonTeamEntry* team;
    QString figure;
  };
  for (const Case& c : {Case{CardStat::rank, &none, "N/A"}, Case{CardStat::rank, &full, "#4"},
                        Case{CardStat::zrs, &none, "N/A"}, Case{CardStat::zrs, &full, "812.5"},
                        Case{CardStat::evaluation, &none, QString(QChar(0x2605))},
                        Case{CardStat::evaluation, &full, QString(5, QChar(0x2605))},
                        Case{CardStat::jersey, &none, "N/A"}, Case{CardStat::jersey, &full, "#1565C0"},
                        Case{CardStat::commitment, &none, "N/A"}, Case{CardStat::commitment, &full, "Twice a week"}}) {
    EXPECT_EQ(cardStatFigure(c.stat, *c.team), c.figure) << enumName(c.stat).toStdString();
  }
}

// The emoji takes two units, so the result can be one shorter than the limit: "ab" and the emoji
// cut to 3 gives just "ab", while a limit of 4 keeps it all. The emoji alone cut to 1 leaves
// nothing.
TEST(CutToUtf16Units, NeverSplitsASurrogatePair) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\xB4");
  struct Case {
    QString text;
    int limit;
    QString cut;
  };
  for (const Case& c : {Case{"abc", 5, "abc"}, Case{"abcdef", 3, "abc"}, Case{"ab" + emoji, 3, "ab"},
                        Case{"ab" + emoji, 4, "ab" + emoji}, Case{emoji, 1, ""}, Case{"abc", 0, ""}}) {
    EXPECT_EQ(cutToUtf16Units(c.text, c.limit), c.cut) << c.text.toStdString() << " " << c.limit;
  }
}

TEST(ColourHexText, IsSixUpperCaseDigitsOfTheRgb) {
  EXPECT_EQ(colourHexText(QColor(255, 0, 0)), "#FF0000");
  // Small channel values keep their leading zeros, so the text has six digits even for a nearly
  // black colour.
  EXPECT_EQ(colourHexText(QColor(0, 0, 0x0a)), "#00000A");
  EXPECT_EQ(colourHexText(QColor(0x12, 0xab, 0xcd, 10)), "#12ABCD");  // no alpha
}

TEST_F(TeamIdentityEditorTest, InstalledBuilderRendersInBothPalettes) {
  // The builder is installed for the whole process, so it is taken out again at the end and does
  // not carry over into other tests.
  TeamIdentityEditor::install(makeTeamIdentityEditorView);
  TeamIdentityChanges c;
  c.pattern = CardPattern::chevron;
  c.motto = QStringLiteral("Out of the harbour, into the wind");
  c.sponsors = QStringList{QStringLiteral("Harbourline")};
  const TeamIdentity identity = start().copyWith(c);
  for (const int width : {360, 600, 900, 1400})
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      // Activated before the page is built, so that the page is made and drawn under the palette
      // named in its picture.
      QorColors::activate(*palette);
      window->resize(width, 2000);
      QWidget* made = TeamIdentityEditor::make(argsFor(identity));
      ASSERT_NE(made, nullptr);
      auto* scroll = new QScrollArea;
      scroll->setWidgetResizable(true);
      scroll->setWidget(made);
      place(scroll);
      openMore();
      settle();
      // The card keeps its proportions, narrowed where the page is narrow.
      QWidget* card = shown("look-preview-card");
      ASSERT_NE(card, nullptr);
      // This holds only when the card is at most 320 wide; a wider one would be compared with 320
      // and fail.
      EXPECT_EQ(card->width(), std::min(320, card->width()));
      // Whole-number division rounds down: 320 wide gives 200 high, and 300 wide gives 187.
      EXPECT_EQ(card->height(), card->width() * 200 / 320);
      // Nothing runs past the page's right edge (the preset strip scrolls sideways).
      for (QWidget* w : made->findChildren<QWidget*>())
        if (w->isVisible() && qobject_cast<QAbstractButton*>(w) && !w->objectName().startsWith("look-preset-")) {
          // The button's right edge is measured in the page's own coordinates, with one pixel of
          // slack.
          EXPECT_LE(w->mapTo(made, QPoint(w->width(), 0)).x(), made->width() + 1)
              << width << " " << w->objectName().toStdString();
        }
      grabAsShown(QStringLiteral("team_identity_editor_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      // Deletes the page as well, since the scroll area owns it, so the next width and palette
      // start with a new one.
      delete scroll;
    }
  // The palette is shared too, and the last round may not be the one later tests expect, so dark
  // is set explicitly.
  QorColors::activate(QorPalette::dark());
  TeamIdentityEditor::install({});
}

}  // namespace
}  // namespace qor::test
