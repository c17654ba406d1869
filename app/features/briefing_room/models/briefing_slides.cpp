/*
 * Keeps a briefing's slides as a value: an edit returns a deck and leaves the one it was called on
 * unchanged. The current position counts only slides that are switched on, so edits that can shift
 * it remember the current slide's id, change the list and look the id up again. Reading from JSON
 * drops single unusable slides and adds missing standard ones. Note and caption texts pass through
 * the same trimming and cutting helpers, and note markup is split into lines and styled runs.
 */
#include "app/features/briefing_room/models/briefing_slides.h"

#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace qor {

namespace {

struct KindInfo {
  SlideKind kind;
  const char16_t* key;
  const char16_t* label;
};

// The rows must stand in the order of the SlideKind enumerators, because `info` uses the
// enumerator's value as the index. The same order lays out the standard deck. Keys are written to
// JSON: after a key is changed, slides stored under the old one are dropped on reading.
constexpr KindInfo kKinds[] = {
    {SlideKind::board, u"board", u"Board"},
    {SlideKind::race, u"race", u"Race"},
    {SlideKind::route, u"route", u"Route analysis"},
    {SlideKind::keyPoints, u"key_points", u"Key points"},
    {SlideKind::plan, u"plan", u"Plan"},
    {SlideKind::roles, u"roles", u"Roles"},
    {SlideKind::opponents, u"opponents", u"Opposition"},
    {SlideKind::teamStatus, u"team_status", u"Team status"},
    {SlideKind::standings, u"standings", u"What\u2019s at stake"},
    {SlideKind::lastRace, u"last_race", u"Last race"},
    {SlideKind::calls, u"calls", u"Calls & radio"},
    {SlideKind::debrief, u"debrief", u"Debrief"},
    {SlideKind::note, u"note", u"Note"},
};

const KindInfo& info(SlideKind kind) {
  return kKinds[static_cast<int>(kind)];
}

// A list of its own, since QChar::isSpace does not count U+FEFF, which is trimmed here.
bool isMarkupSpace(char16_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// A value of another type reads like a missing key, while an empty text is kept as a text.
std::optional<QString> optText(const QJsonObject& object, QLatin1StringView key) {
  const QJsonValue value = object.value(key);
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

// The flag goes into the hash so that a missing text and an empty one, which are unequal as
// optionals, can hash differently.
size_t hashOptional(const std::optional<QString>& text, size_t seed) {
  return text ? qHashMulti(seed, true, *text) : qHashMulti(seed, false);
}

int indexOfId(const QList<BriefingSlide>& slides, const QString& id) {
  for (qsizetype i = 0; i < slides.size(); ++i) {
    if (slides[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Edits take this id before they touch the list, because a position loses its meaning once slides
// are moved, hidden or inserted.
std::optional<QString> currentId(const SlideDeck& deck) {
  const auto slide = deck.currentSlide();
  if (!slide) return std::nullopt;
  return slide->id;
}

// Text before, between and after the marked runs of one line.
QList<NoteRun> runsOf(const QString& line) {
  // The dot of the markup excludes every line terminator, not only "\n".
  static const QRegularExpression pattern(
      QStringLiteral(R"(\*\*([^\n\r\x{2028}\x{2029}]+?)\*\*|\*([^\n\r\x{2028}\x{2029}]+?)\*)"));
  // The two-star form stands first in the pattern; otherwise "**a**" would match as an italic
  // "*a". For "a **b** c" the loop gives "a ", a bold "b" and " c".
  QList<NoteRun> runs;
  qsizetype last = 0;
  auto it = pattern.globalMatch(line);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    if (match.capturedStart() > last) runs.append(NoteRun{line.mid(last, match.capturedStart() - last), false, false});
    // Group 1 takes part only in a two-star match; its start is -1 when the single-star form
    // matched.
    if (match.capturedStart(1) >= 0) {
      runs.append(NoteRun{match.captured(1), true, false});
    } else {
      runs.append(NoteRun{match.captured(2), false, true});
    }
    last = match.capturedEnd();
  }
  // Stars without a partner stay in the plain text. An empty line gives no runs at all, which
  // `parseNote` uses to recognise blank lines.
  if (last < line.size()) runs.append(NoteRun{line.mid(last), false, false});
  return runs;
}

}  // namespace

namespace slide_text {

QString trimmed(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && isMarkupSpace(text[start].unicode())) ++start;
  while (end > start && isMarkupSpace(text[end - 1].unicode())) --end;
  return text.mid(start, end - start);
}

QString cut(const QString& text, qsizetype limit) {
  if (text.size() <= limit) return text;
  // Keep the limit in code units, but never end inside a surrogate pair,
  // an emoji sequence or a letter with its accents.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype keep = 0;
  // With a limit of 4, "abc" followed by a two-unit emoji has boundaries at 3 and 5, so 3 units
  // are kept. The finder returns -1 at the end, which also stops the loop. A first character
  // longer than the limit leaves an empty text.
  for (qsizetype next = finder.toNextBoundary(); next > 0 && next <= limit; next = finder.toNextBoundary()) {
    keep = next;
  }
  return text.left(keep);
}

}  // namespace slide_text

const QList<SlideKind>& allSlideKinds() {
  static const QList<SlideKind> kinds = [] {
    QList<SlideKind> all;
    for (const KindInfo& k : kKinds) all.append(k.kind);
    return all;
  }();
  return kinds;
}

QString slideKindKey(SlideKind kind) {
  return QString::fromUtf16(info(kind).key);
}

QString slideKindLabel(SlideKind kind) {
  return QString::fromUtf16(info(kind).label);
}

std::optional<SlideKind> tryParseSlideKind(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QString key = value.toString();
  for (const KindInfo& k : kKinds) {
    if (key == QStringView(k.key)) return k.kind;
  }
  return std::nullopt;
}

// ---- BriefingSlide ----

QString BriefingSlide::label() const {
  // Only notes are labelled by their title; a title stored on another kind does not show here. A
  // blank title falls back to "Note".
  if (kind != SlideKind::note) return slideKindLabel(kind);
  const QString shown = slide_text::trimmed(title.value_or(QString()));
  return shown.isEmpty() ? slideKindLabel(SlideKind::note) : shown;
}

std::optional<BriefingSlide> BriefingSlide::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  const auto kind = tryParseSlideKind(object.value(QLatin1StringView("kind")));
  const auto id = optText(object, QLatin1StringView("id"));
  // Without a known kind and a non-empty id only this slide is refused; the deck's reader goes on
  // with the next one.
  if (!kind || !id || id->isEmpty()) return std::nullopt;
  BriefingSlide slide;
  slide.id = *id;
  slide.kind = *kind;
  const QJsonValue on = object.value(QLatin1StringView("on"));
  // Only a literal false switches a slide off. A missing key, 0 or the text "false" leaves it on.
  slide.on = !(on.isBool() && !on.toBool());
  slide.title = optText(object, QLatin1StringView("title"));
  // Stored texts are cut as well, so the limit also holds for notes that did not come through
  // `addNote`.
  if (auto note = optText(object, QLatin1StringView("note"))) slide.note = slide_text::cut(*note, SlideDeck::kNoteLimit);
  return slide;
}

QJsonObject BriefingSlide::toJson() const {
  QJsonObject object{
      {QStringLiteral("id"), id},
      {QStringLiteral("kind"), slideKindKey(kind)},
      {QStringLiteral("on"), on},
  };
  // Missing texts are left out instead of written as empty ones, so that they read back as
  // missing.
  if (title) object.insert(QStringLiteral("title"), *title);
  if (note) object.insert(QStringLiteral("note"), *note);
  return object;
}

size_t qHash(const BriefingSlide& slide, size_t seed) {
  seed = qHashMulti(seed, slide.id, static_cast<int>(slide.kind), slide.on);
  seed = hashOptional(slide.title, seed);
  return hashOptional(slide.note, seed);
}

// ---- notes ----

QString NoteRun::toString() const {
  const QString b = bold ? QStringLiteral("**") : QString();
  const QString i = italic ? QStringLiteral("*") : QString();
  return b + i + text + i + b;
}

QList<NoteLine> parseNote(const QString& text) {
  QList<NoteLine> lines;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    QString line = slide_text::trimmed(raw);
    NoteLine parsed;
    // Trimming first lets an indented "- go" count as a bullet. The space is part of the marker:
    // "**go**" is no bullet, and a lone "-", whose space was trimmed away, stays plain text.
    if (line.startsWith(QLatin1StringView("- ")) || line.startsWith(QLatin1StringView("* "))) {
      parsed.bullet = true;
      line = line.mid(2);
    } else if (line.startsWith(QLatin1StringView("# "))) {
      parsed.heading = true;
      line = line.mid(2);
    }
    parsed.runs = runsOf(line);
    lines.append(parsed);
  }
  while (!lines.isEmpty() && lines.last().runs.isEmpty()) lines.removeLast();
  // Blank lines between texts remain as lines without runs; only those at the end have been
  // removed.
  return lines;
}

// ---- SlideDeck ----

SlideDeck::SlideDeck(QList<BriefingSlide> slides, int current) : slides_(std::move(slides)), current_(current) {}

// Standard slides use their kind's key as id, and `fromJson` relies on that to see which ones are
// missing. The opponents slide is part of the deck even when not wanted, only switched off, so it
// can be toggled on later.
SlideDeck SlideDeck::standard(bool debrief, bool opponents) {
  QList<BriefingSlide> slides;
  if (debrief) slides.append(BriefingSlide{slideKindKey(SlideKind::debrief), SlideKind::debrief, true, {}, {}});
  for (const SlideKind kind : allSlideKinds()) {
    if (kind == SlideKind::debrief || kind == SlideKind::note) continue;
    const bool on = kind == SlideKind::opponents ? opponents : true;
    slides.append(BriefingSlide{slideKindKey(kind), kind, on, {}, {}});
  }
  return SlideDeck(std::move(slides), 0);
}

std::optional<SlideDeck> SlideDeck::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  const QJsonValue stored = object.value(QLatin1StringView("slides"));
  if (!stored.isArray()) return std::nullopt;
  QList<BriefingSlide> slides;
  QSet<QString> ids;
  for (const QJsonValue& element : stored.toArray()) {
    auto slide = BriefingSlide::fromJson(element);
    if (!slide) continue;
    // A repeated id refuses the whole deck, because slides are addressed by id: a lookup stops at
    // the first match, while a toggle changes each match.
    if (ids.contains(slide->id)) return std::nullopt;
    ids.insert(slide->id);
    slides.append(std::move(*slide));
  }
  const QString board = slideKindKey(SlideKind::board);
  // A missing board is put first and switched on, unlike the other missing slides, which go to the
  // end.
  if (!ids.contains(board)) slides.prepend(BriefingSlide{board, SlideKind::board, true, {}, {}});
  // Missing standard slides are added switched off, so they can be chosen without changing what
  // the stored deck shows. Debrief and notes are optional and are not added.
  for (const SlideKind kind : allSlideKinds()) {
    if (kind == SlideKind::board || kind == SlideKind::debrief || kind == SlideKind::note) continue;
    const QString key = slideKindKey(kind);
    if (!ids.contains(key)) slides.append(BriefingSlide{key, kind, false, {}, {}});
  }
  // Only a whole number is a position; 1.5 and "2" are not. (The JSON
  // parser keeps no difference between 2 and 2.0, so both read as 2.)
  const int current = jsonWholeInteger<int>(object.value(QLatin1StringView("current")), OutOfRange::saturate).value_or(0);
  // The position is clamped only now, when the list is complete: a stored 9 with 4 slides shown
  // becomes 3.
  return SlideDeck(std::move(slides), 0).at(current);
}

QJsonObject SlideDeck::toJson() const {
  QJsonArray slides;
  for (const BriefingSlide& slide : slides_) slides.append(slide.toJson());
  return QJsonObject{{QStringLiteral("slides"), slides}, {QStringLiteral("current"), current_}};
}

QList<BriefingSlide> SlideDeck::shown() const {
  QList<BriefingSlide> on;
  for (const BriefingSlide& slide : slides_) {
    if (slide.on) on.append(slide);
  }
  return on;
}

std::optional<BriefingSlide> SlideDeck::currentSlide() const {
  const QList<BriefingSlide> on = shown();
  if (on.isEmpty()) return std::nullopt;
  // The constructor takes any position, so it is clamped here again before it is used as an index.
  return on[std::clamp(current_, 0, static_cast<int>(on.size()) - 1)];
}

SlideDeck SlideDeck::at(int position) const {
  const auto count = static_cast<int>(shown().size());
  // With nothing shown the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; the position is then 0.
  return SlideDeck(slides_, count == 0 ? 0 : std::clamp(position, 0, count - 1));
}

SlideDeck SlideDeck::next() const {
  // The test avoids overflowing the int. On the last slide `at` clamps the step back, so the deck
  // stays there instead of wrapping round.
  return current_ == std::numeric_limits<int>::max() ? at(current_) : at(current_ + 1);
}

SlideDeck SlideDeck::previous() const {
  return current_ == std::numeric_limits<int>::min() ? at(current_) : at(current_ - 1);
}

SlideDeck SlideDeck::goTo(const QString& id) const {
  const int position = indexOfId(shown(), id);
  // An unknown id and a slide that is switched off both leave the position as it was.
  if (position < 0) return *this;
  return at(position);
}

SlideDeck SlideDeck::toggle(const QString& id, bool on) const {
  const auto remembered = currentId(*this);
  QList<BriefingSlide> slides = slides_;
  for (BriefingSlide& slide : slides) {
    if (slide.id == id) slide.on = on;
  }
  const SlideDeck changed(std::move(slides), current_);
  // With A, B, C shown and C current at 2, hiding A moves the position to 1, still on C. Hiding C
  // itself keeps position 2, which `at` clamps to 1, so B becomes current.
  if (remembered && indexOfId(changed.shown(), *remembered) >= 0) return changed.goTo(*remembered);
  return changed.at(current_);
}

SlideDeck SlideDeck::move(const QString& id, int step) const {
  const int from = indexOfId(slides_, id);
  if (from < 0) return *this;
  // Added in 64 bits so that a large step cannot overflow. The step counts places in the full
  // list, so passing a hidden slide changes nothing on screen; a target outside the list leaves
  // the deck alone.
  const qint64 to = static_cast<qint64>(from) + step;
  if (to < 0 || to >= slides_.size()) return *this;
  const auto remembered = currentId(*this);
  QList<BriefingSlide> slides = slides_;
  slides.move(from, static_cast<qsizetype>(to));
  const SlideDeck changed(std::move(slides), current_);
  return remembered ? changed.goTo(*remembered) : changed;
}

SlideDeck SlideDeck::addNote(const QString& title, const QString& text) const {
  // Takes the lowest free number, so gaps are filled again: beside "note-1" and "note-3" the new
  // note becomes "note-2".
  int n = 1;
  while (indexOfId(slides_, QStringLiteral("note-") + QString::number(n)) >= 0) ++n;
  const QString id = QStringLiteral("note-") + QString::number(n);
  BriefingSlide note{id,
                     SlideKind::note,
                     true,
                     slide_text::cut(slide_text::trimmed(title), kTitleLimit),
                     slide_text::cut(slide_text::trimmed(text), kNoteLimit)};
  QList<BriefingSlide> slides = slides_;
  const auto remembered = currentId(*this);
  // The note goes right behind the current slide in the full list, or to the end when no slide is
  // shown. It is switched on, so `goTo` below can make it the current one.
  const int after = remembered ? indexOfId(slides, *remembered) : -1;
  if (after >= 0) {
    slides.insert(after + 1, std::move(note));
  } else {
    slides.append(std::move(note));
  }
  return SlideDeck(std::move(slides), current_).goTo(id);
}

SlideDeck SlideDeck::editNote(const QString& id, const QString& title, const QString& text) const {
  QList<BriefingSlide> slides = slides_;
  for (BriefingSlide& slide : slides) {
    if (slide.id != id || slide.kind != SlideKind::note) continue;
    slide.title = slide_text::trimmed(title);
    slide.note = slide_text::cut(slide_text::trimmed(text), kNoteLimit);
  }
  // The position can be kept as it is, since editing texts changes neither the order nor which
  // slides are shown.
  return SlideDeck(std::move(slides), current_);
}

SlideDeck SlideDeck::removeNote(const QString& id) const {
  const auto remembered = currentId(*this);
  QList<BriefingSlide> slides = slides_;
  slides.removeIf([&](const BriefingSlide& slide) { return slide.id == id && slide.kind == SlideKind::note; });
  const SlideDeck changed(std::move(slides), current_);
  // Removing another note keeps the current slide. When the current note itself goes, its position
  // stays, so the slide shown after it takes its place, or the new last one when it was at the
  // end.
  if (remembered && *remembered != id) return changed.goTo(*remembered);
  return changed.at(current_);
}

SlideDeck SlideDeck::setCaption(const QString& id, const QString& text) const {
  const QString caption = slide_text::cut(slide_text::trimmed(text), kCaptionLimit);
  QList<BriefingSlide> slides = slides_;
  for (BriefingSlide& slide : slides) {
    if (slide.id != id || slide.kind == SlideKind::note) continue;
    // A caption shares the `note` field with the text of note slides, which is why those are
    // skipped above. A blank caption clears the field, and `toJson` then leaves the key out.
    slide.note = caption.isEmpty() ? std::nullopt : std::optional<QString>(caption);
  }
  return SlideDeck(std::move(slides), current_);
}

size_t qHash(const SlideDeck& deck, size_t seed) {
  seed = qHashMulti(seed, deck.current());
  // Each slide's hash is the seed of the next, so the order of the slides counts too.
  for (const BriefingSlide& slide : deck.slides()) seed = qHash(slide, seed);
  return seed;
}

}  // namespace qor
