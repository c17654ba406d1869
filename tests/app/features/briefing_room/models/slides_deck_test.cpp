/*
 * Checks a slide deck whose edits chain into new values: toggle, move, goTo and the note edits are
 * called on const decks, and each result is compared with the deck it came from. Two orders matter
 * throughout: slides() holds switched-off slides too, while shown() leaves them out, and current()
 * is a position within the shown ones. Small helpers reduce a deck to id lists and a current id so
 * that expectations stay readable. The later tests cover the text of a note, which parseNote
 * splits into lines and styled runs.
 */
#include "app/features/briefing_room/models/briefing_slides.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Returns a copy, and a default slide when the id is unknown, so a wrong id shows up as a failed
// field comparison rather than a crash.
BriefingSlide find(const SlideDeck& deck, const QString& id) {
  for (const auto& s : deck.slides()) {
    if (s.id == id) return s;
  }
  return {};
}

QStringList ids(const QList<BriefingSlide>& slides) {
  QStringList out;
  for (const auto& s : slides) out << s.id;
  return out;
}

QString currentId(const SlideDeck& deck) {
  const auto slide = deck.currentSlide();
  return slide ? slide->id : QStringLiteral("<none>");
}

// Title and note stay unset here; tests that need them fill all five fields in the order id, kind,
// on, title, note.
BriefingSlide slide(const QString& id, SlideKind kind, bool on = true) {
  return BriefingSlide{id, kind, on, std::nullopt, std::nullopt};
}

// a b(off) c d(off) e, current on "c" (shown position 1).
SlideDeck sample() {
  // Position 1 counts shown slides: a is 0, c is 1 and e is 2. In the full list c has index 2, so
  // a mix-up of the two countings fails the tests that use this deck.
  return SlideDeck({slide("a", SlideKind::board), slide("b", SlideKind::race, false), slide("c", SlideKind::route),
                    slide("d", SlideKind::plan, false), slide("e", SlideKind::roles)},
                   1);
}

// Ids of the automatic slides in standard order. The same order is expected when a stored deck
// lacks some of them, so the repair cases build their lists from slices of this one.
const QStringList kAutomatic{"board", "race", "route", "key_points", "plan", "roles",
                             "opponents", "team_status", "standings", "last_race", "calls"};

TEST(SlideKindTest, KeysLabelsAndExactParsing) {
  // The eleven automatic kinds plus debrief and note.
  EXPECT_EQ(allSlideKinds().size(), 13);
  EXPECT_EQ(slideKindKey(SlideKind::keyPoints), "key_points");
  EXPECT_EQ(slideKindLabel(SlideKind::standings), QString::fromUtf16(u"What\u2019s at stake"));
  EXPECT_EQ(slideKindLabel(SlideKind::calls), "Calls & radio");
  for (const SlideKind kind : allSlideKinds()) EXPECT_EQ(tryParseSlideKind(slideKindKey(kind)), kind);
  // Parsing accepts the stored key, "key_points", but neither the enum's spelling nor another
  // letter case, and a number is not taken as an index into the kinds.
  EXPECT_EQ(tryParseSlideKind(QStringLiteral("keyPoints")), std::nullopt);
  EXPECT_EQ(tryParseSlideKind(QStringLiteral("Board")), std::nullopt);
  EXPECT_EQ(tryParseSlideKind(QJsonValue(3)), std::nullopt);
}

TEST(SlideDeckTest, StandardDecks) {
  const SlideDeck plain = SlideDeck::standard();
  EXPECT_EQ(ids(plain.slides()), kAutomatic);
  EXPECT_EQ(ids(plain.shown()), kAutomatic);
  EXPECT_EQ(plain.current(), 0);

  // The first argument puts a debrief slide in front, where position 0 makes it current; the
  // second, when false, keeps the opponents slide out of the shown ones.
  const SlideDeck debrief = SlideDeck::standard(true, false);
  EXPECT_EQ(debrief.slides().first().kind, SlideKind::debrief);
  EXPECT_EQ(currentId(debrief), "debrief");
  QStringList shown = kAutomatic;
  shown.removeAll("opponents");
  shown.prepend("debrief");
  EXPECT_EQ(ids(debrief.shown()), shown);
}

// Damage has two grades. A wrong outer shape or a duplicate id makes the whole deck unreadable,
// while a single bad entry is dropped and the rest kept.
TEST(SlideDeckTest, ReadsAndRepairsStoredDecks) {
  struct Case {
    const char* name;
    const char* json;
    // When false, fromJson must return no value and the three fields below are not looked at.
    bool readable;
    QStringList slides;  // all slides in order
    QStringList on;      // the shown ones
    QString current;
  };
  // A missing board is inserted in front, switched on; other missing automatic slides go to the
  // end in standard order, switched off. The stored current is applied after that: with race first
  // and current 1, the added board takes position 0 and race is current, not route. Out-of-range
  // numbers are clamped to the shown slides, so 99 with board and race shown gives 1, and -4 gives
  // 0. A fraction or a text counts as 0 instead.
  const QList<Case> cases = {
      {"not an object", "[]", false, {}, {}, {}},
      {"slides not a list", R"({"slides":{}})", false, {}, {}, {}},
      {"duplicate ids", R"({"slides":[{"id":"x","kind":"note"},{"id":"x","kind":"race"}]})", false, {}, {}, {}},
      {"empty list", R"({"slides":[]})", true, kAutomatic, {"board"}, "board"},
      {"unknown kind and bad ids dropped",
       R"({"slides":[{"id":"k","kind":"keyPoints"},{"id":"","kind":"race"},{"id":3,"kind":"race"},7,
                     {"id":"board","kind":"board"}]})",
       true, kAutomatic, {"board"}, "board"},
      {"only boolean false switches off",
       R"({"slides":[{"id":"board","kind":"board","on":0},{"id":"race","kind":"race","on":"false"},
                     {"id":"route","kind":"route","on":null},{"id":"plan","kind":"plan","on":false},
                     {"id":"roles","kind":"roles"}]})",
       true,
       {"board", "race", "route", "plan", "roles", "key_points", "opponents", "team_status", "standings", "last_race",
        "calls"},
       {"board", "race", "route", "roles"}, "board"},
      {"board added in front, calls at the end, no debrief or note added",
       R"({"slides":[{"id":"race","kind":"race"},{"id":"route","kind":"route"},{"id":"key_points","kind":"key_points"},
                     {"id":"plan","kind":"plan"},{"id":"roles","kind":"roles"},{"id":"opponents","kind":"opponents"},
                     {"id":"team_status","kind":"team_status"},{"id":"standings","kind":"standings"},
                     {"id":"last_race","kind":"last_race"}],"current":1})",
       true, kAutomatic, kAutomatic.mid(0, 10), "race"},
      {"a current with a fraction reads as 0", R"({"slides":[{"id":"race","kind":"race"},{"id":"route","kind":"route"}],"current":1.5})",
       true, QStringList{"board", "race", "route"} + kAutomatic.mid(3), {"board", "race", "route"}, "board"},
      {"current as text reads as 0", R"({"slides":[{"id":"race","kind":"race"}],"current":"2"})", true,
       QStringList{"board", "race"} + kAutomatic.mid(2), {"board", "race"}, "board"},
      {"current beyond the end is the last shown",
       R"({"slides":[{"id":"race","kind":"race"},{"id":"n","kind":"note","on":false}],"current":99})", true,
       QStringList{"board", "race", "n"} + kAutomatic.mid(2), {"board", "race"}, "race"},
      {"a huge real current is the last shown", R"({"slides":[{"id":"race","kind":"race"}],"current":1e30})", true,
       QStringList{"board", "race"} + kAutomatic.mid(2), {"board", "race"}, "race"},
      {"a huge integer current is the last shown", R"({"slides":[{"id":"race","kind":"race"}],"current":99999999999})",
       true, QStringList{"board", "race"} + kAutomatic.mid(2), {"board", "race"}, "race"},
      {"negative current is the first", R"({"slides":[{"id":"race","kind":"race"}],"current":-4})", true,
       QStringList{"board", "race"} + kAutomatic.mid(2), {"board", "race"}, "board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // QJsonDocument::object() returns an empty object for an array document, so the array has to
    // be wrapped as such; otherwise the "[]" case would test "{}" instead.
    const QJsonValue value = QJsonDocument::fromJson(QByteArray(c.json)).isArray()
                                 ? QJsonValue(QJsonDocument::fromJson(QByteArray(c.json)).array())
                                 : QJsonValue(QJsonDocument::fromJson(QByteArray(c.json)).object());
    const auto deck = SlideDeck::fromJson(value);
    ASSERT_EQ(deck.has_value(), c.readable);
    // Unreadable cases end here, before the optional is dereferenced.
    if (!deck) continue;
    EXPECT_EQ(ids(deck->slides()), c.slides);
    EXPECT_EQ(ids(deck->shown()), c.on);
    EXPECT_EQ(currentId(*deck), c.current);
  }
}

TEST(SlideDeckTest, ReadsSlideFieldsAndCutsLongNotes) {
  const QString longTitle(300, QLatin1Char('t'));
  QJsonObject stored{{"id", "note-1"}, {"kind", "note"}, {"title", longTitle}, {"note", QString(1500, 'n')}};
  const auto read = BriefingSlide::fromJson(stored);
  ASSERT_TRUE(read);
  // Reading cuts the note at 1000 but leaves a title of 300 whole; the title limit belongs to
  // addNote.
  EXPECT_EQ(read->title, longTitle);
  EXPECT_EQ(read->note->size(), 1000);
  EXPECT_TRUE(read->on);

  // A cut never splits an emoji: 999 letters and a two-unit emoji keep 999.
  stored["note"] = QString(QString(999, 'a') + QString::fromUtf16(u"\U0001F6B4") + "tail");
  // QString counts UTF-16 units, so the emoji takes units 1000 and 1001. A plain cut at 1000 would
  // keep half a surrogate pair.
  EXPECT_EQ(BriefingSlide::fromJson(stored)->note, QString(999, 'a'));

  // A field of the wrong type or null reads as absent and does not make the slide unreadable.
  // Without a title the label falls back to that of the kind.
  stored["title"] = 5;
  stored["note"] = QJsonValue::Null;
  const auto plain = BriefingSlide::fromJson(stored);
  EXPECT_EQ(plain->title, std::nullopt);
  EXPECT_EQ(plain->note, std::nullopt);
  EXPECT_EQ(plain->label(), "Note");
}

TEST(SlideDeckTest, JsonRoundTripsAndEquality) {
  // Each added note goes in right after the current slide and becomes current itself. From the
  // debrief at 0 the first note lands at 1 and the untitled one at 2, so the untitled note is the
  // current slide checked further down.
  const SlideDeck deck = SlideDeck::standard(true)
                             .addNote("  Wind  ", "# Heading\n- **go** early")
                             .setCaption("race", "Flat and fast")
                             .toggle("plan", false)
                             .addNote("", "");
  const QJsonObject json = deck.toJson();
  // Going through real bytes also covers what survives writing and parsing, not just the in-memory
  // object.
  const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
  const auto back = SlideDeck::fromJson(QJsonDocument::fromJson(bytes).object());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, deck);
  // Equal decks must hash alike, or a QHash keyed by decks would miss entries.
  EXPECT_EQ(qHash(*back), qHash(deck));
  EXPECT_NE(deck, deck.next());

  // Optional fields are written only when present; an empty title is written as "".
  const QJsonObject board = find(deck, "board").toJson();
  EXPECT_EQ(board, (QJsonObject{{"id", "board"}, {"kind", "board"}, {"on", true}}));
  const auto emptyNote = deck.currentSlide();
  ASSERT_TRUE(emptyNote);
  EXPECT_EQ(emptyNote->toJson()["title"], QJsonValue(QString()));
  EXPECT_EQ(emptyNote->label(), "Note");
  EXPECT_EQ(json["current"], QJsonValue(deck.current()));

  // Equality compares the position and every field of every slide.
  EXPECT_NE(deck, deck.setCaption("race", "Other"));
  EXPECT_NE(deck, SlideDeck(deck.slides(), deck.current() + 1));
}

TEST(SlideDeckTest, StepsAndJumps) {
  const SlideDeck deck = sample();
  EXPECT_EQ(currentId(deck.next()), "e");
  // Stepping past either end returns an equal deck; there is no wrap-around. From c, next gives e
  // at 2, and a further next stays there.
  EXPECT_EQ(deck.next().next(), deck.next());
  EXPECT_EQ(deck.previous().previous(), deck.previous());
  EXPECT_EQ(currentId(deck.goTo("e")), "e");
  EXPECT_EQ(deck.goTo("b"), deck);        // switched off
  EXPECT_EQ(deck.goTo("missing"), deck);  // unknown
  // With nothing shown there is no valid position: the current slide is empty, and stepping or
  // jumping gives 0 whatever number was passed in.
  const SlideDeck empty({slide("a", SlideKind::board, false)}, 3);
  EXPECT_EQ(empty.currentSlide(), std::nullopt);
  EXPECT_EQ(empty.at(5).current(), 0);
  EXPECT_EQ(empty.next().current(), 0);
}

TEST(SlideDeckTest, ToggleKeepsTheCurrentSlide) {
  struct Case {
    const char* name;
    QString id;
    bool on;
    QString current;
    int position;
  };
  // The position is recounted so that the same slide stays current: with b on, the shown slides
  // are a, b, c, e and c moves from 1 to 2. When c itself goes off, a and e remain, and position 1
  // now means e.
  const QList<Case> cases = {
      {"switching on before the current one", "b", true, "c", 2},
      {"switching on after it", "d", true, "c", 1},
      {"switching off the current moves on", "c", false, "e", 1},
      {"switching off before it", "a", false, "c", 0},
      {"unknown id", "zz", false, "c", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlideDeck toggled = sample().toggle(c.id, c.on);
    EXPECT_EQ(currentId(toggled), c.current);
    EXPECT_EQ(toggled.current(), c.position);
  }
  // Switching off the last shown slide while it is current: the new last one.
  const SlideDeck atEnd = sample().goTo("e").toggle("e", false);
  // Only a and c are left, so the old position 2 is past the end and drops to 1.
  EXPECT_EQ(currentId(atEnd), "c");
  EXPECT_EQ(atEnd.current(), 1);
}

TEST(SlideDeckTest, MovesWithinAllSlides) {
  struct Case {
    const char* name;
    QString id;
    int step;
    QStringList order;
  };
  // Steps count through the full list, switched-off slides included. Moving c down by one only
  // passes d, so its shown position stays 1; moving e up by two puts it before c, whose position
  // becomes 2.
  const QList<Case> cases = {
      {"first up stays", "a", -1, {"a", "b", "c", "d", "e"}},
      {"last down stays", "e", +1, {"a", "b", "c", "d", "e"}},
      {"unknown stays", "x", +1, {"a", "b", "c", "d", "e"}},
      {"current down past an off slide", "c", +1, {"a", "b", "d", "c", "e"}},
      {"off slide up", "d", -1, {"a", "b", "d", "c", "e"}},
      {"two places up, over the current", "e", -2, {"a", "b", "e", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlideDeck moved = sample().move(c.id, c.step);
    EXPECT_EQ(ids(moved.slides()), c.order);
    // The current slide follows its id, not its position.
    EXPECT_EQ(currentId(moved), "c");
  }
  EXPECT_EQ(sample().move("a", -1), sample());
}

TEST(SlideDeckTest, NotesAreAddedEditedAndRemoved) {
  SlideDeck deck({slide("board", SlideKind::board), BriefingSlide{"note-1", SlideKind::note, true, "x", "y"},
                  BriefingSlide{"note-3", SlideKind::note, true, "z", "w"}, slide("race", SlideKind::race)},
                 0);
  // The new id takes the lowest free number: note-1 and note-3 exist, so it is note-2. The title
  // is trimmed and cut to 60, and the body is trimmed.
  const SlideDeck added = deck.addNote(QString(80, 't') + "  ", "  body  ");
  EXPECT_EQ(ids(added.slides()), (QStringList{"board", "note-2", "note-1", "note-3", "race"}));
  EXPECT_EQ(currentId(added), "note-2");
  EXPECT_EQ(added.currentSlide()->title->size(), 60);
  EXPECT_EQ(added.currentSlide()->note, "body");

  // With no current slide to insert after, the note goes to the end and becomes current.
  const SlideDeck nothingShown({slide("board", SlideKind::board, false)}, 0);
  const SlideDeck appended = nothingShown.addNote("T", "N");
  EXPECT_EQ(ids(appended.slides()), (QStringList{"board", "note-1"}));
  EXPECT_EQ(currentId(appended), "note-1");

  // Editing trims like adding does but does not cut the title: 24 + 90 characters remain, well
  // over 60.
  const SlideDeck edited = added.editNote("note-1", "  New title of any length " + QString(90, 'x'), "  text ");
  const BriefingSlide note1 = find(edited, "note-1");
  EXPECT_EQ(note1.title, "New title of any length " + QString(90, 'x'));
  EXPECT_EQ(note1.note, "text");
  EXPECT_EQ(edited.current(), added.current());
  // Editing the text of a slide that is not a note leaves the deck equal.
  EXPECT_EQ(added.editNote("race", "t", "n"), added);

  // Removing the current note makes the following shown slide current.
  const SlideDeck removed = added.removeNote("note-2");
  // note-2 was at shown position 1; once it is gone, the same position holds note-1.
  EXPECT_EQ(ids(removed.slides()), (QStringList{"board", "note-1", "note-3", "race"}));
  EXPECT_EQ(currentId(removed), "note-1");
  // Removing a note before the current slide keeps the current slide.
  EXPECT_EQ(currentId(added.goTo("race").removeNote("note-1")), "race");
  // Automatic slides cannot be removed this way; they can be switched off.
  EXPECT_EQ(added.removeNote("race"), added);
}

TEST(SlideDeckTest, CaptionsOnAutomaticSlidesOnly) {
  // The added note gets the id note-1, which the refused caption below relies on.
  const SlideDeck deck = SlideDeck::standard().addNote("n", "text");
  const SlideDeck captioned = deck.setCaption("race", "  " + QString(200, 'c') + "  ");
  // A caption is stored in the slide's note field, trimmed and cut to 140. A blank one clears the
  // field, so it is absent rather than empty.
  EXPECT_EQ(find(captioned, "race").note->size(), 140);
  EXPECT_EQ(find(captioned.setCaption("race", "   "), "race").note, std::nullopt);
  EXPECT_EQ(deck.setCaption("note-1", "caption"), deck);
  EXPECT_EQ(captioned.current(), deck.current());

  // A cut keeps whole characters: a flag straddling the limit is dropped whole.
  const QString flag = QString::fromUtf16(u"\U0001F1EB\U0001F1F7");
  // The flag is two code points of two units each, filling units 139 to 142. A cut at 140 would
  // fall between them without splitting a surrogate pair, yet leave half a flag, so respecting
  // surrogates alone is not enough.
  const SlideDeck flagged = deck.setCaption("race", QString(138, 'a') + flag);
  EXPECT_EQ(find(flagged, "race").note, QString(138, 'a'));
}

TEST(ParseNoteTest, LinesAndMarkers) {
  struct Case {
    const char* name;
    QString text;
    QList<NoteLine> lines;
  };
  // The two flags of a run are bold, then italic; those of a NoteLine are bullet, then heading.
  const auto plain = [](const QString& t) { return NoteRun{t, false, false}; };
  // Lines are trimmed before the marker is looked for, so "- " becomes "-" and stays text. Empty
  // lines at the end are dropped, those at the start or in the middle kept. In "***word***" the
  // first two stars open bold and the next pair closes it, which leaves "*word" bold and one plain
  // star.
  const QList<Case> cases = {
      {"empty text", "", {}},
      {"heading, bullet and two empty lines",
       "# Wind\n- go *early*\n\n",
       {NoteLine{{plain("Wind")}, false, true}, NoteLine{{plain("go "), NoteRun{"early", false, true}}, true, false}}},
      {"dash directly followed by a word", "-word", {NoteLine{{plain("-word")}, false, false}}},
      {"dash and a space alone", "- ", {NoteLine{{plain("-")}, false, false}}},
      {"two stars alone", "**", {NoteLine{{plain("**")}, false, false}}},
      {"star bullet and carriage returns", "* one\r\n\r\ntwo\r",
       {NoteLine{{plain("one")}, true, false}, NoteLine{}, NoteLine{{plain("two")}, false, false}}},
      {"leading empty lines stay", "\n\nx", {NoteLine{}, NoteLine{}, NoteLine{{plain("x")}, false, false}}},
      {"only one marker", "- # not a heading", {NoteLine{{plain("# not a heading")}, true, false}}},
      {"text after the marker is not trimmed again", "#  wide", {NoteLine{{plain(" wide")}, false, true}}},
      {"unicode spaces trimmed", QString::fromUtf16(u"\u3000\uFEFFtext\u00A0\u2009"),
       {NoteLine{{plain("text")}, false, false}}},
      {"three stars", "***word***",
       {NoteLine{{NoteRun{"*word", true, false}, plain("*")}, false, false}}},
      {"bold and italic runs", "a **b** c *d* e",
       {NoteLine{{plain("a "), NoteRun{"b", true, false}, plain(" c "), NoteRun{"d", false, true}, plain(" e")},
                 false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseNote(c.text), c.lines);
  }
}

TEST(ParseNoteTest, RunsPrintBackAsTheirMarkup) {
  EXPECT_EQ((NoteRun{"go", true, false}).toString(), "**go**");
  EXPECT_EQ((NoteRun{"go", false, true}).toString(), "*go*");
  EXPECT_EQ((NoteRun{"go", false, false}).toString(), "go");
  QString printed;
  // The list is kept in a variable because the loop below refers into it; looping over a member of
  // a temporary would leave that reference dangling before C++23.
  const QList<NoteLine> lines = parseNote("x **bold** and *it* y");
  for (const NoteRun& run : lines.first().runs) printed += run.toString();
  // Joining the runs restores the styled text of a line. Heading and bullet markers are flags of
  // the line, so this sample has none.
  EXPECT_EQ(printed, "x **bold** and *it* y");
}

}  // namespace
}  // namespace qor
