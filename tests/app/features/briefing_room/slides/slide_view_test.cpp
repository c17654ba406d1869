// The slide view: its two inks, the frame (title, counter, caption), the
// body each kind gets, the note's markup, the whiteboard slide, and how every
// kind looks at three sizes in both looks and both app palettes.
#include "app/features/briefing_room/widgets/briefing_slide_view.h"

#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "tests/app/features/briefing_room/slides/slide_fixture.h"
#include "tests/app/features/view_window_fixture.h"

#include <QFontMetricsF>
#include <QTextCharFormat>

namespace qor::test {
namespace {

// Works on its own copy because `setAlpha` changes the colour in place and returns nothing.
QColor alpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

TEST(SlideInksTest, TvAndBoardLooks) {
  const BusPalette palette = BusPalette::of(SlideBriefing::team());
  const SlideInks tv = SlideInks::tv(palette);
  EXPECT_EQ(tv.ink, QColor(0xFFE6EDF3));
  EXPECT_EQ(tv.accent, palette.team());
  EXPECT_EQ(tv.alert, QColor(0xFFF85149));
  EXPECT_EQ(tv.good.alpha(), 255);
  EXPECT_EQ(tv.wash, QColor(255, 255, 255, 15));
  EXPECT_EQ(tv.rule, QColor(255, 255, 255, 31));
  // Has to stop the test when it fails, since the next lines read through the optional.
  ASSERT_TRUE(tv.background);
  EXPECT_EQ(tv.background->first, BusPalette::screen());
  EXPECT_NE(tv.background->second, BusPalette::screen()) << "blended towards the team's primary";
  const SlideInks board = SlideInks::board(palette);
  EXPECT_EQ(board.ink, BusPalette::inkBlack());
  EXPECT_EQ(board.accent, palette.ink());
  EXPECT_EQ(board.dim, BusPalette::inkMuted());
  EXPECT_EQ(board.faint, BusPalette::inkMuted());
  EXPECT_EQ(board.alert, BusPalette::inkRed());
  EXPECT_EQ(board.wash, alpha(BusPalette::inkBlack(), 13));
  EXPECT_EQ(board.rule, alpha(BusPalette::inkBlack(), 36));
  EXPECT_FALSE(board.background);
}

TEST(SlideFrameTest, TitleCounterAndCaption) {
  const SlideBriefing b;
  // One row of the table: the inputs of a view and the two texts its frame should show, with an
  // empty string where no mark is expected.
  struct Case {
    std::optional<int> index, count;
    std::optional<QString> caption;
    SlideKind kind;
    const char* counter;  // "" for none
    const char* shownCaption;
  };
  // The counter needs both numbers: index 2 of 11 shows "3 / 11", while either one missing shows
  // nothing. A caption is trimmed, one of spaces only counts as none, and on a note slide the text
  // is the body and not repeated as a caption.
  for (const Case& c : {Case{2, 11, std::nullopt, SlideKind::race, "3 / 11", ""},
                        Case{std::nullopt, 11, QStringLiteral("  Stay calm  "), SlideKind::race, "", "Stay calm"},
                        Case{0, std::nullopt, QStringLiteral("   "), SlideKind::plan, "", ""},
                        Case{0, 1, QStringLiteral("Only **me**"), SlideKind::note, "1 / 1", ""}}) {
    const BriefingSlideView v = b.view(slideOf(c.kind, c.caption), false, c.index, c.count);
    const std::optional<SlideMark> counter = v.mark(QStringLiteral("slide-counter"));
    // A missing mark gives a null string, which Qt treats as equal to the empty string in the
    // table, so one comparison covers both outcomes.
    EXPECT_EQ(counter ? counter->text() : QString(), QString::fromUtf8(c.counter)) << c.counter;
    const std::optional<SlideMark> caption = v.mark(QStringLiteral("slide-caption"));
    EXPECT_EQ(caption ? caption->text() : QString(), QString::fromUtf8(c.shownCaption)) << c.shownCaption;
    // The bar and the caption must appear or stay away together, otherwise a bar would stand
    // beside nothing.
    EXPECT_EQ(v.mark(QStringLiteral("slide-caption-bar")).has_value(), caption.has_value());
    if (caption) {
      EXPECT_EQ(caption->color, v.inks().accent);
    }
  }
  // Without a title of its own a slide takes the name of its kind; a given title replaces it,
  // trimmed and in capitals, so " Sprint " becomes "SPRINT".
  const BriefingSlideView plan = b.view(slideOf(SlideKind::plan));
  EXPECT_EQ(plan.mark(QStringLiteral("slide-title"))->text(), QStringLiteral("PLAN"));
  EXPECT_EQ(plan.mark(QStringLiteral("slide-race"))->text(), b.data.day.title);
  EXPECT_EQ(b.view(BriefingSlide{QStringLiteral("note-1"), SlideKind::note, true, QStringLiteral(" Sprint "), {}})
                .mark(QStringLiteral("slide-title"))
                ->text(),
            QStringLiteral("SPRINT"));
  // A caption too long for two lines ends in an ellipsis on the second.
  const BriefingSlideView longCaption = b.view(slideOf(SlideKind::race, QString(140, QLatin1Char('w'))));
  // The caption is 140 letters without a space, so there is no word boundary to wrap at and the
  // second line can only come from breaking inside the word.
  const SlideMark caption = *longCaption.mark(QStringLiteral("slide-caption"));
  EXPECT_EQ(caption.lines.size(), 2);
  EXPECT_TRUE(caption.lines.last().endsWith(QChar(0x2026)));
}

// Each kind gets its own body: a text only that body prints, and its empty
// message when the briefing knows nothing for it.
TEST(SlideFrameTest, EachKindDrawsItsBody) {
  // Two briefings run through the same table: the untouched one, and one emptied of route, riders,
  // picks and extras. The day itself stays, so the emptied one still has a title and start.
  const SlideBriefing full;
  SlideBriefing bare;
  // The route is held twice, as facts in `data` and as the whiteboard's route, so both are
  // cleared; otherwise the two would disagree about whether a route is known.
  bare.data.route.reset();
  bare.route = WhiteboardRoute::empty();
  bare.data.starters.clear();
  bare.data.reserves.clear();
  bare.data.riders.clear();
  bare.extras = BriefingExtras{};
  struct Case {
    SlideKind kind;
    const char* full;
    const char* bare;
  };
  // The expected texts follow from the fixture. "Leader · K1 · F" shortens Cleo's role and the KOM
  // 1 and Finish named in her instructions, "KOM 1 · Cat 2 · km 9.0" is Hill with its type and
  // end, and "3rd of 12" is the standing. The radio checklist does not depend on the briefing, so
  // both columns hold the same text.
  for (const Case& c : {
           Case{SlideKind::race, "Line-up", "Route not known"},
           Case{SlideKind::route, "Where it usually splits",
                "Route not known — the ZRL round names no route Qorvane Dizuro has."},
           Case{SlideKind::keyPoints, "KOM 1 · Cat 2 · km 9.0", "No sprints or climbs known for this route."},
           Case{SlideKind::plan, "Ride for Cleo on the last climb; Mara covers the early moves.",
                "No race plan yet — the DS writes it on the race page."},
           Case{SlideKind::roles, "Leader · K1 · F", "Nobody is in the line-up yet."},
           Case{SlideKind::opponents, "Likely leaders", "No start list for this race yet."},
           Case{SlideKind::teamStatus, "In · 2", "— not shared for this race"},
           Case{SlideKind::standings, "3rd of 12", "No standings yet for this race."},
           Case{SlideKind::lastRace, "Stage 6 · Volcano Circuit", "No previous race on record yet."},
           Case{SlideKind::calls, "Radio checklist", "Radio checklist"},
           Case{SlideKind::debrief, "Planned  →  happened", "No result entered yet."},
       }) {
    EXPECT_TRUE(full.view(slideOf(c.kind)).texts().contains(QString::fromUtf8(c.full))) << c.full;
    EXPECT_TRUE(bare.view(slideOf(c.kind)).texts().contains(QString::fromUtf8(c.bare))) << c.bare;
  }
  // The calls slide: six calls, six empty boxes.
  const BriefingSlideView calls = full.view(slideOf(SlideKind::calls));
  int boxes = 0;
  for (const SlideMark& m : calls.marks()) boxes += m.key == QLatin1String("check-box") ? 1 : 0;
  EXPECT_EQ(boxes, 6);
  EXPECT_EQ(calls.mark(QStringLiteral("call"))->text(), QStringLiteral("FOLLOW"));
  // The debrief's podium: 2nd, 1st, 3rd from left to right, the winner's step tallest and in the accent.
  const BriefingSlideView debrief = full.view(slideOf(SlideKind::debrief), true);
  const SlideMark first = *debrief.mark(QStringLiteral("podium-step-1"));
  const SlideMark second = *debrief.mark(QStringLiteral("podium-step-2"));
  // Further left means a smaller x. The steps share one bottom edge, so the greater height of the
  // first step also puts its top higher.
  EXPECT_LT(second.box.left(), first.box.left());
  EXPECT_GT(first.box.height(), second.box.height());
  EXPECT_DOUBLE_EQ(first.box.bottom(), second.box.bottom());
  EXPECT_EQ(first.color, debrief.inks().accent);
  EXPECT_EQ(second.color, debrief.inks().dim);
  // The plan's dials: aggression 4 of 5 lit, in the order of the dials.
  const BriefingSlideView plan = full.view(slideOf(SlideKind::plan));
  int lit = 0;
  int unlit = 0;
  // Keys are compared whole, so a "dial-dot-lit" mark is not counted as a "dial-dot" as well.
  for (const SlideMark& m : plan.marks()) {
    lit += m.key == QLatin1String("dial-dot-lit") ? 1 : 0;
    unlit += m.key == QLatin1String("dial-dot") ? 1 : 0;
  }
  // Three dials of five dots make 15. With 11 lit, 4 must be unlit, which also catches a dial
  // drawn with too many or too few dots.
  EXPECT_EQ(lit, 4 + 2 + 5);
  EXPECT_EQ(unlit, 15 - lit);
}

TEST(SlideFrameTest, NoteMarkup) {
  const SlideBriefing b;
  // A note of blank lines and a note without text must end in the same message instead of an empty
  // body.
  EXPECT_EQ(b.view(slideOf(SlideKind::note, QStringLiteral("\n  \n"))).mark(QStringLiteral("slide-empty"))->text(),
            QStringLiteral("An empty note."));
  EXPECT_EQ(b.view(slideOf(SlideKind::note)).mark(QStringLiteral("slide-empty"))->text(),
            QStringLiteral("An empty note."));
  // One note with a heading, a bullet and a plain line, so each kind of line is tested beside the
  // others. The markers `#`, `-` and `*` must vanish from the shown text, while the HTML tags
  // stay.
  const BriefingSlideView v =
      b.view(slideOf(SlideKind::note, QStringLiteral("# Go *early*\n- stay **left**\nplain <b>x</b>")));
  const SlideMark heading = *v.mark(QStringLiteral("note-heading"));
  EXPECT_EQ(heading.text(), QStringLiteral("Go early"));
  EXPECT_EQ(heading.font.pixelSize(), 32);
  // The heading splits into the runs "Go " and "early". The count is asserted because the lines
  // below index both.
  ASSERT_EQ(heading.formats.size(), 2);
  // Every run of a heading is heavy; the italic one stays italic too.
  EXPECT_EQ(heading.formats[0].format.fontWeight(), 800);
  EXPECT_EQ(heading.formats[1].format.fontWeight(), 800);
  EXPECT_TRUE(heading.formats[1].format.fontItalic());
  const SlideMark bullet = *v.mark(QStringLiteral("note-line"));
  EXPECT_EQ(bullet.text(), QStringLiteral("stay left"));
  // The bullet's first run, "stay ", has the normal weight of a line and the second, "left", the
  // bold one. A heading differs in that both its runs are heavy.
  EXPECT_EQ(bullet.formats[0].format.fontWeight(), 500);
  EXPECT_EQ(bullet.formats[1].format.fontWeight(), 800);
  EXPECT_EQ(v.mark(QStringLiteral("note-bullet"))->color, v.inks().accent);
  EXPECT_GT(bullet.box.left(), heading.box.left()) << "after the bullet";
  EXPECT_TRUE(v.texts().contains(QStringLiteral("plain <b>x</b>"))) << "markup of other kinds is text";
}

TEST(SlideFrameTest, LooksDifferOnlyInColoursAndHeight) {
  const SlideBriefing b;
  for (const SlideKind kind : {SlideKind::race, SlideKind::calls, SlideKind::standings, SlideKind::note}) {
    // A note needs text as its body; for the other kinds the text is the caption, so the frame's
    // caption is compared too.
    const BriefingSlide slide =
        slideOf(kind, kind == SlideKind::note ? QStringLiteral("# Hi\n- one") : QStringLiteral("Go"));
    const BriefingSlideView tv = b.view(slide, false);
    const BriefingSlideView board = b.view(slide, true);
    EXPECT_EQ(tv.size(), QSize(768, 432));
    // The board look is taller by 212 at the same width. Its proportions are those of the
    // whiteboard slide: 768 × 540 / 644 is about 644.
    EXPECT_EQ(board.size(), QSize(768, 644));
    // Asserted because the loop runs over the TV marks and uses the same index in the board marks.
    ASSERT_EQ(tv.marks().size(), board.marks().size()) << int(kind);
    for (qsizetype i = 0; i < tv.marks().size(); ++i) {
      EXPECT_EQ(tv.marks()[i].key, board.marks()[i].key);
      EXPECT_EQ(tv.marks()[i].lines, board.marks()[i].lines);
      // Marks are compared in pairs by position in the list, so both looks must produce them in
      // the same order. Only the top left corner is compared, which leaves the extent of a box
      // free to differ.
      EXPECT_EQ(tv.marks()[i].box.topLeft(), board.marks()[i].box.topLeft());
    }
  }
  // The whiteboard slide is always the board of 644 x 540, without frame or caption.
  for (const bool onBoard : {false, true}) {
    const BriefingSlideView v = b.view(slideOf(SlideKind::board, QStringLiteral("ignored")), onBoard, 0, 3);
    EXPECT_EQ(v.size(), QSize(644, 540));
    EXPECT_TRUE(v.marks().isEmpty());
  }
}

// Adds the layout checks and the counting of marks to the window handling of the base class. The
// tests that draw pictures open a window, place one slide widget in it and then swap the view
// inside that widget.
class SlideViewTest : public ViewWindowTest {
 protected:
  // Some tests open no window, so there may be nothing to close. An open one is closed before the
  // base class takes down its own part.
  void TearDown() override {
    if (window) closeWindow();
    ViewWindowTest::TearDown();
  }

  // No text runs past the slide's margins or below its body, none is wider
  // than its box, and no two texts overlap.
  static void expectFits(const BriefingSlideView& v, const std::string& name) {
    // For the TV size of 768 x 432 this leaves x from 32 to 736 and y down to 416. The top edge is
    // not checked, only left, right and bottom, each with half a unit of tolerance for rounding.
    const QRectF inner = QRectF(QPointF(0, 0), QSizeF(v.size())).adjusted(32, 24, -32, -16);
    const QList<SlideMark>& marks = v.marks();
    for (qsizetype i = 0; i < marks.size(); ++i) {
      const SlideMark& m = marks[i];
      if (m.kind != SlideMark::Kind::text) continue;
      // Carries the slide, the look and the mark's key into each message. The checks here do not
      // stop the test, so one run can report several marks and the message is what tells them
      // apart.
      const std::string what = name + " " + m.key.toStdString();
      EXPECT_GE(m.box.left(), inner.left() - 0.5) << what;
      EXPECT_LE(m.box.right(), inner.right() + 0.5) << what;
      EXPECT_LE(m.box.bottom(), inner.bottom() + 0.5) << what;
      // Text with formats mixes weights and slants, so measuring it with the mark's one font would
      // give a wrong width. Only plain text is measured, line by line, with one unit of slack.
      if (m.formats.isEmpty()) {
        for (const QString& line : m.lines) {
          EXPECT_LE(QFontMetricsF(m.font).horizontalAdvance(line), m.box.width() + 1) << what;
        }
      }
      // Starts after `i`, so each pair of texts is compared once and no text is compared with
      // itself.
      for (qsizetype j = i + 1; j < marks.size(); ++j) {
        if (marks[j].kind != SlideMark::Kind::text) continue;
        const QRectF overlap = m.box.intersected(marks[j].box);
        // Compares the shared area, not mere contact: boxes that only touch have area 0, and a
        // sliver such as 0.1 x 15 = 1.5 still passes. A strip of 1 x 2 does not.
        EXPECT_LT(overlap.width() * overlap.height(), 2.0) << what << " / " << marks[j].key.toStdString();
      }
    }
  }
  static int count(const BriefingSlideView& v, const char* key) {
    int n = 0;
    for (const SlideMark& m : v.marks()) n += m.key == QLatin1String(key) ? 1 : 0;
    return n;
  }
};

TEST_F(SlideViewTest, TheWhiteboardSlideIsTheReadOnlyBoard) {
  const SlideBriefing b;
  const BriefingSlideView v = b.view(slideOf(SlideKind::board));
  // The view hands over a plain `QWidget` that the test owns. The cast shows that it really is a
  // `Whiteboard` and gives access to its setup.
  const std::unique_ptr<QWidget> board = v.makeWhiteboard();
  auto* whiteboard = dynamic_cast<Whiteboard*>(board.get());
  ASSERT_NE(whiteboard, nullptr);
  EXPECT_FALSE(whiteboard->interactive());
  EXPECT_TRUE(whiteboard->setup().inScene);
  EXPECT_FALSE(whiteboard->setup().compact);
  EXPECT_FALSE(whiteboard->setup().moment.inHand);
  EXPECT_FALSE(whiteboard->setup().avatarUrlOf);
  // The title is the day's title in capitals, and the subtitle joins the start label and the place
  // line with a middle dot.
  EXPECT_EQ(whiteboard->setup().title, QStringLiteral("STAGE 7 · HARBOUR LOOP"));
  EXPECT_EQ(whiteboard->setup().subtitle, QStringLiteral("Sat 7 Jun 19:05 Copenhagen · Watopia · Harbour Loop"));
  // The name is looked up by rider id: r2 is Mara Lind, shortened to the first name and an
  // initial.
  EXPECT_EQ(whiteboard->setup().shortName(QStringLiteral("r2")), QStringLiteral("Mara L."));
  EXPECT_EQ(whiteboard->size(), QSize(644, 540));
  // Painted, the board leaves marks on the white.
  const QImage image = v.image(QSize(322, 270));
  // Looks at every third pixel both ways, 108 x 90 = 9720 samples. More than 100 of them must
  // differ from the board's white, which a blank picture would fail without tying the test to
  // exact drawing.
  int inked = 0;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) inked += image.pixelColor(x, y) != BusPalette::boardWhite() ? 1 : 0;
  EXPECT_GT(inked, 100);
  const ScreenContent screen = slideScreenContent(v);
  EXPECT_EQ(screen.size, QSize(644, 540));
  // The screen content comes with a widget that nothing here puts into a window, so the test
  // deletes it itself.
  delete screen.view.data();
}

// Every kind at three widths, on the TV and on the board, in the dark and
// the light app palette: no text runs past the slide's margins or below its
// body, no two texts overlap, and the pictures are written to look at.
TEST_F(SlideViewTest, EverySlideFitsItsFrame) {
  SlideBriefing b;
  // Longer than the slides have room for, to see them cut.
  b.data.day.title = QStringLiteral("Stage 7 · The Very Long Harbour Loop Of The Northern Seas");
  // Reads through two optionals, which works because the fixture sets both the facts and the team.
  b.extras.facts->team->objective = QStringLiteral("Finish the season in the top five teams of the division");
  b.data.riders[0].name = QStringLiteral("Cleopatra Petitjean-Montgomery");
  // The starter holds its own copy of the rider, so the long name has to be set there as well as
  // in the rider list.
  b.data.starters[0].rider.name = b.data.riders[0].name;
  QList<BriefingSlide> slides;
  for (const SlideKind kind : allSlideKinds()) {
    // The note kind is left out of the loop and added below, since its text is the body and needs
    // markup to be worth drawing.
    if (kind == SlideKind::note) continue;
    slides.append(slideOf(kind, QStringLiteral("Watch the wind on the coast road, it splits here every year")));
  }
  slides.append(slideOf(SlideKind::note,
                        QStringLiteral("# Today\n- Stay **together** until the *second* climb\n- Bottles at km 20\n\n"
                                       "Then it is every rider for the leader, and we go all in on the last ramp."),
                        QStringLiteral("The plan in words")));
  openWindow({1400, 900});
  // One widget serves all slides and is given a new view each time, so the test also goes through
  // replacing a shown view with one of another size.
  auto* widget = place(new BriefingSlideWidget(b.view(slides.first())));
  // The stretch takes up the spare height below the widget, which is given a fixed size further
  // down.
  layout->addStretch();
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    // Created after the mode is set and ended with each round of the loop, so no scope from the
    // dark round lives on into the light one.
    QorPaletteScope scope;
    for (const bool onBoard : {false, true}) {
      for (const BriefingSlide& slide : slides) {
        const BriefingSlideView v = b.view(slide, onBoard, 2, 11);
        // Checked once for each slide and look, before the widths: the marks are laid out in the
        // slide's own units and do not depend on the widget's size.
        expectFits(v, slide.id.toStdString() + (onBoard ? " board" : " tv"));
        widget->setView(v);
        for (const int width : {600, 900, 1400}) {
          // The height is asked for after `setView`, because the TV and board looks have different
          // proportions and an earlier answer would belong to the previous view.
          widget->setFixedSize(width, widget->heightForWidth(width));
          settle();
          // The first call to `arg` fills three places at once and the second fills the remaining
          // one with the width. Each slide yields 2 modes x 2 looks x 3 widths = 12 pictures, and
          // slide id, look, mode and width together keep their names apart.
          grabAsShownToPng(widget,
                           QStringLiteral("slide-%1-%2-%3-%4")
                               .arg(slide.id, onBoard ? "board" : "tv", mode == QorThemeMode::dark ? "dark" : "light")
                               .arg(width),
                           [this] { settle(); });
        }
      }
    }
  }
  // Puts the mode back so that later tests do not inherit the light one. The checks above do not
  // stop the test, so a text that does not fit still leads here.
  setThemeMode(QorThemeMode::system);
}

// A ZRL round's race slide carries the round's format, category and division
// before the race day's line: the longer line still fits the slide, on the
// TV and on the board, at three widths in both app palettes.
TEST_F(SlideViewTest, AZrlRoundsRaceSlideFitsItsLongerFormatLine) {
  SlideBriefing b;
  b.data.day.kind = RaceDayKind::zrl;
  b.data.day.id = QStringLiteral("zrl-7");
  b.data.day.detailLine = QStringLiteral("Tuesday evening league");
  ZrlRound round;
  // Taken from the day's id, so the id has to be set first; it ties the round to this race day.
  round.eventId = b.data.day.id;
  round.format = QStringLiteral("race_of_truth");
  round.category = QStringLiteral("B");
  round.league = ZrlLeague::women;
  round.region = ZrlRegion::purple;
  // A two-digit division together with the long format name makes the line longer than a short
  // round would.
  round.divisionNo = 12;
  b.data.day.zrlBoard = ZrlBoard{.rounds = {round}};
  openWindow({1400, 900});
  auto* widget = place(new BriefingSlideWidget(b.view(slideOf(SlideKind::race))));
  layout->addStretch();
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const bool onBoard : {false, true}) {
      const BriefingSlideView v = b.view(slideOf(SlideKind::race), onBoard, 2, 11);
      expectFits(v, onBoard ? "board" : "tv");
      widget->setView(v);
      for (const int width : {600, 900, 1400}) {
        widget->setFixedSize(width, widget->heightForWidth(width));
        settle();
        // The name has no slide id because this test draws a single slide; "zrl" keeps its
        // pictures apart from those of the ordinary race slide.
        grabAsShownToPng(widget,
                         QStringLiteral("slide-race-zrl-%1-%2-%3")
                             .arg(onBoard ? "board" : "tv", mode == QorThemeMode::dark ? "dark" : "light")
                             .arg(width),
                         [this] { settle(); });
      }
    }
  }
  setThemeMode(QorThemeMode::system);
}

// More than the slides have room for: eight starters with long notes, seven
// teams without Zwift data, a long outcome and a long note. What does not
// fit is left out whole; every starter keeps a card.
TEST_F(SlideViewTest, CrowdedSlidesLeaveOutWhatDoesNotFit) {
  SlideBriefing b;
  // The fixture already has riders 0 to 5, so this adds four more, r7 to r10, and brings the list
  // to ten. The eight starters below are its first eight.
  for (int i = 6; i < 10; ++i) {
    LineupRider r;
    r.riderId = QStringLiteral("r%1").arg(i + 1);
    r.name = QStringLiteral("Extra Rider%1 With A Long Family Name").arg(i);
    b.data.riders.append(r);
  }
  b.data.starters.clear();
  for (int i = 0; i < 8; ++i)
    b.data.starters.append(LineupPick{b.data.riders[i], RaceRole::domestique,
                                      QStringLiteral("Route: KOM 1 (km 9.0). Keep the leader out of the wind until the "
                                                     "last climb, then take the bottles back to the car."),
                                      std::nullopt});
  // Emptied together with the start list, so no scores remain for the new teams to be ranked by.
  b.extras.zwift.clear();
  b.extras.startlist.clear();
  // Seven teams of five riders give 35 entries. Their ids run from t0 to t6, none of them the own
  // team "us", so all seven count as opponents.
  for (int t = 0; t < 7; ++t)
    for (int r = 0; r < 5; ++r) {
      StartlistEntry e;
      e.divisionId = QStringLiteral("b");
      e.teamId = QStringLiteral("t%1").arg(t);
      e.teamName = QStringLiteral("The Long Named Cycling Team %1 Of The Harbour").arg(t);
      e.riderId = QStringLiteral("t%1r%2").arg(t).arg(r);
      e.riderName = QStringLiteral("Rider%1 Surname%2").arg(t).arg(r);
      b.extras.startlist.append(e);
    }
  // Adds ten riders, 20th to 29th, to the three the fixture has, which makes 13.
  for (int i = 0; i < 10; ++i)
    b.extras.outcome->riders.append(
        {QStringLiteral("Extra Rider%1 With A Long Family Name").arg(i), QStringLiteral("%1th").arg(20 + i)});
  // Copied after the loop so that the last race has the same 13 riders; copied earlier, it would
  // keep only three.
  b.extras.lastRace = b.extras.outcome;
  QString longNote = QStringLiteral("# Long\n");
  for (int i = 0; i < 30; ++i) longNote += QStringLiteral("- Line %1 of the note with **bold** words\n").arg(i);
  // At 900 wide a board look of 768 x 644 grows in proportion to about 755 high, which the
  // window's 800 can hold.
  openWindow({900, 800});
  auto* widget = place(new BriefingSlideWidget(b.view(slideOf(SlideKind::roles))));
  layout->addStretch();
  for (const bool onBoard : {false, true}) {
    for (const SlideKind kind : {SlideKind::roles, SlideKind::opponents, SlideKind::lastRace, SlideKind::debrief,
                                 SlideKind::note, SlideKind::teamStatus}) {
      const BriefingSlideView v = b.view(
          slideOf(kind, kind == SlideKind::note ? longNote : QStringLiteral("A caption that takes its room")), onBoard);
      const std::string name = slideKindKey(kind).toStdString() + (onBoard ? " board" : " tv");
      expectFits(v, name);
      if (kind == SlideKind::roles) {
        // Starters are not among the things left out: all eight must keep a card and a name, even
        // when their long instructions are cut.
        EXPECT_EQ(count(v, "role-card"), 8) << name;
        EXPECT_EQ(count(v, "role-name"), 8) << name;
      }
      if (kind == SlideKind::opponents) {
        // At least two of the seven teams must be left out, and the footnote has to survive the
        // cutting.
        EXPECT_LE(count(v, "opponent-team"), 5) << name;
        EXPECT_EQ(count(v, "opponents-footnote"), 1) << name;
      }
      if (kind == SlideKind::lastRace) {
        // At most 6 of the 13 riders may be listed, so leaving out whole lines is what keeps the
        // slide within its body.
        EXPECT_LE(count(v, "outcome-line"), 6) << name;
      }
      widget->setView(v);
      widget->setFixedSize(900, widget->heightForWidth(900));
      settle();
      // The mode is not varied in this test, so kind and look are enough to keep the picture names
      // apart.
      grabAsShownToPng(widget, QStringLiteral("slide-crowded-%1-%2").arg(slideKindKey(kind), onBoard ? "board" : "tv"),
                       [this] { settle(); });
    }
  }
}

}  // namespace
}  // namespace qor::test
