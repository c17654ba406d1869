#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a slide of the briefing deck shows. The order is the order of the
// standard deck and of the kinds that reading a stored deck adds.
enum class SlideKind {
  board,
  race,
  route,
  keyPoints,
  plan,
  roles,
  opponents,
  teamStatus,
  standings,
  lastRace,
  calls,
  debrief,
  note,
};

// Every kind, in declaration order.
const QList<SlideKind>& allSlideKinds();
// The stored key of a kind ("key_points"): what the deck JSON holds.
QString slideKindKey(SlideKind kind);
// The kind's title in the editor, the slide header and the live slide report.
QString slideKindLabel(SlideKind kind);
// The kind whose key equals the value exactly (case-sensitive), or none.
std::optional<SlideKind> tryParseSlideKind(const QJsonValue& value);

// One slide of the deck, a value. For a note slide `title` and `note` are the
// note's title and markup text; for every other kind `note` is the
// presenter's caption and `title` is only carried along.
struct BriefingSlide {
  QString id;
  SlideKind kind = SlideKind::board;
  bool on = true;
  std::optional<QString> title;
  std::optional<QString> note;

  // The kind's label; a note slide's trimmed title, or "Note" when blank.
  QString label() const;

  // None when the value is not an object, has no non-empty "id" or an
  // unknown "kind"; a note longer than 1000 code units is cut.
  static std::optional<BriefingSlide> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  bool operator==(const BriefingSlide&) const = default;
};

size_t qHash(const BriefingSlide& slide, size_t seed = 0);

// One run of note text: plain, bold or italic (never both).
struct NoteRun {
  QString text;
  bool bold = false;
  bool italic = false;

  // The run as the markup it came from ("**x**", "*x*" or "x").
  QString toString() const;

  bool operator==(const NoteRun&) const = default;
};

// One line of a note: its runs and whether it is a bullet or a heading.
struct NoteLine {
  QList<NoteRun> runs;
  bool bullet = false;
  bool heading = false;

  bool operator==(const NoteLine&) const = default;
};

// The small markup of note slides: "- " or "* " starts a bullet, "# " a
// heading, "**bold**" and "*italic*" mark runs. Trailing empty lines are
// dropped; empty lines before and between stay as lines without runs.
QList<NoteLine> parseNote(const QString& text);

// The slide deck, an immutable value: every operation returns a new deck.
// `current` is a position within the shown (switched-on) slides.
class SlideDeck {
 public:
  static constexpr int kTitleLimit = 60;
  static constexpr int kNoteLimit = 1000;
  static constexpr int kCaptionLimit = 140;

  SlideDeck() = default;
  // The slides as given; `current` as given (use at() to clamp it).
  SlideDeck(QList<BriefingSlide> slides, int current);

  // The board and the automatic slides from race to calls, all on except
  // the opposition when `opponents` is false; a debrief slide first when
  // `debrief` is true.
  static SlideDeck standard(bool debrief = false, bool opponents = true);

  // None when the value is not an object with a "slides" array, or when two
  // readable slides share an id. Unreadable slides are dropped, a missing
  // board slide is added in front (on) and missing automatic kinds at the
  // end (off); "current" counts only when it is an integer literal.
  static std::optional<SlideDeck> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  const QList<BriefingSlide>& slides() const { return slides_; }
  int current() const { return current_; }
  QList<BriefingSlide> shown() const;
  std::optional<BriefingSlide> currentSlide() const;

  // The same slides with `current` clamped into the shown slides.
  SlideDeck at(int position) const;
  SlideDeck next() const;
  SlideDeck previous() const;
  // The first shown slide with that id made current; the receiver when none.
  SlideDeck goTo(const QString& id) const;
  // Switches every slide with that id; the current slide stays current
  // while it is still shown.
  SlideDeck toggle(const QString& id, bool on) const;
  // Moves the slide by `step` places within all slides; the receiver when
  // it is missing or would leave the deck.
  SlideDeck move(const QString& id, int step) const;
  // A new note slide after the current one (or at the end), made current.
  SlideDeck addNote(const QString& title, const QString& text) const;
  SlideDeck editNote(const QString& id, const QString& title, const QString& text) const;
  SlideDeck removeNote(const QString& id) const;
  // The caption of an automatic slide; a blank caption removes it.
  SlideDeck setCaption(const QString& id, const QString& text) const;

  bool operator==(const SlideDeck&) const = default;

 private:
  QList<BriefingSlide> slides_;
  int current_ = 0;
};

size_t qHash(const SlideDeck& deck, size_t seed = 0);

namespace slide_text {
// White space as the note markup trims it (Unicode spaces and the BOM).
QString trimmed(const QString& text);
// The longest start of whole user-perceived characters that is at most
// `limit` UTF-16 code units long; the text itself when it fits.
QString cut(const QString& text, qsizetype limit);
}  // namespace slide_text

}  // namespace qor
