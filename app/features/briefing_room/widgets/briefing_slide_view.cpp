/*
 * Turns a briefing slide into a list of drawing marks in the slide's own fixed size, then paints
 * that list scaled into a given rectangle. layout() places the header, the caption and the body
 * through a Sketch, which measures texts and appends marks; marks() runs it on first use and keeps
 * the list for painting and lookups. The whiteboard slide takes another path: its list stays empty
 * and a Whiteboard widget is rendered instead. BriefingSlideWidget puts a view on screen, and
 * image() draws one into a picture.
 */
#include "app/features/briefing_room/widgets/briefing_slide_view.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/features/briefing_room/widgets/slide_sketch.h"
#include "app/features/briefing_room/widgets/whiteboard.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

// Frame measures of every slide but the whiteboard.
constexpr double kSide = 32;
// With the header and the 16 px gap after it, a body without a caption starts at 24 + 40 + 16 =
// 80.
constexpr double kTop = 24;
// layout() ends the body here and paint() clips at the same height, so both must use this value.
constexpr double kBottom = 16;
constexpr double kHeaderHeight = 40;

}  // namespace

SlideInks SlideInks::tv(const BusPalette& palette) {
  SlideInks s;
  s.ink = BusPalette::text();
  s.dim = BusPalette::textDim();
  s.faint = BusPalette::textFaint();
  s.accent = palette.team();
  s.good = qorWithOpacity(BusPalette::inkGreen(), 1.0);
  s.alert = BusPalette::live();
  s.wash = QColor(255, 255, 255, 15);
  s.rule = QColor(255, 255, 255, 31);
  // The two ends of the diagonal gradient that paint() draws; the far end is the screen colour
  // moved 35 % towards the primary colour.
  s.background = std::pair{BusPalette::screen(), mix(BusPalette::screen(), palette.primary(), 0.35)};
  return s;
}

// Leaves the background unset, so paint() draws none and the caller has to put the board's white
// underneath.
SlideInks SlideInks::board(const BusPalette& palette) {
  SlideInks s;
  s.ink = BusPalette::inkBlack();
  s.dim = BusPalette::inkMuted();
  s.faint = BusPalette::inkMuted();
  s.accent = palette.ink();
  s.good = BusPalette::inkGreen();
  s.alert = BusPalette::inkRed();
  s.wash = qorWithOpacity(BusPalette::inkBlack(), 0.05);
  s.rule = qorWithOpacity(BusPalette::inkBlack(), 0.14);
  return s;
}

namespace slide_sketch {

// Measuring and painting both take their font from here, so a width measured at layout still fits
// when drawn. Sizes are rounded to whole pixels and are at least 1.
QFont fontOf(const TextRule& rule) {
  QFont f = QorType::font(std::max(1, int(std::lround(rule.size))), rule.weight);
  f.setPixelSize(std::max(1, int(std::lround(rule.size))));
  f.setItalic(rule.italic);
  if (rule.spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, rule.spacing);
  return f;
}

// Breaks a text into the lines to draw. One allowed line gives a single elided line, a larger
// limit elides the last allowed line, and 0 sets no limit. A positive width gives at least one
// line, so an empty text still takes a line's height.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines) {
  // Other users' texts may hold line breaks; a slide line is one paragraph.
  // Nothing longer than a slide can show is laid out, and the cut keeps
  // whole characters.
  QString flat = slide_text::cut(text, 600);
  flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  const QFontMetricsF metrics(font);
  // No room means no lines, which makes text() report a height of 0.
  if (width <= 0) return {};
  if (maxLines == 1) return {metrics.elidedText(flat, Qt::ElideRight, width)};
  QTextLayout layout(flat, font);
  QTextOption option;
  // A word longer than the width is broken inside rather than running past the edge.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QList<std::pair<int, int>> spans;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    spans.append({line.textStart(), line.textLength()});
  }
  layout.endLayout();
  QStringList out;
  for (qsizetype i = 0; i < spans.size(); ++i) {
    // With five lines and a limit of two, the first is kept and everything from the start of the
    // second is elided into one width, so the dots show that text is missing.
    if (maxLines > 0 && i == maxLines - 1 && spans.size() > maxLines) {
      out.append(metrics.elidedText(flat.mid(spans[i].first).trimmed(), Qt::ElideRight, width));
      break;
    }
    out.append(flat.mid(spans[i].first, spans[i].second).trimmed());
  }
  if (out.isEmpty()) out.append(QString());
  return out;
}

double Sketch::widthOf(const QString& text, const TextRule& rule) {
  return QFontMetricsF(fontOf(rule)).horizontalAdvance(text);
}

// Centres the font's ascent and descent in the line: a line of 40 with ascent 24 and descent 8 has
// its baseline at (40 - 32) / 2 + 24 = 28.
double Sketch::baselineBelowTop(const TextRule& rule) {
  const QFontMetricsF m(fontOf(rule));
  return (lineOf(rule) - (m.ascent() + m.descent())) / 2 + m.ascent();
}

// Records the wrapped text and returns the height it takes, so callers can move on below it.
// Without a positive width nothing is recorded and the height is 0.
double Sketch::text(double x, double y, double width, const QString& text, const TextRule& rule, const QString& key) {
  SlideMark m;
  m.kind = SlideMark::Kind::text;
  m.key = key;
  m.font = fontOf(rule);
  m.color = rule.color.value_or(inks_.ink);
  m.lineHeight = lineOf(rule);
  m.align = rule.align;
  m.lines = wrapLines(text, m.font, width, rule.maxLines);
  m.box = QRectF(x, y, std::max(0.0, width), m.lineHeight * double(m.lines.size()));
  const double height = m.box.height();
  if (width > 0) marks_.append(std::move(m));
  return height;
}

// Lets texts of different sizes share a baseline: for a baseline at 100 and an offset of 28 the
// text's top goes to 72.
double Sketch::textOnBaseline(double x, double baseline, double width, const QString& text, const TextRule& rule,
                              const QString& key) {
  return this->text(x, baseline - baselineBelowTop(rule), width, text, rule, key);
}

namespace {

// A note line's layout: the same at measuring and at painting.
QTextLayout* richLayout(QTextLayout& layout, const QFont& font, const QList<QTextLayout::FormatRange>& formats,
                        double width, double lineHeight, int* lines) {
  layout.setFont(font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setFormats(formats);
  layout.beginLayout();
  int n = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Lines sit at a fixed pitch, each centred in its slot: with a pitch of 30, the third line of
    // a font 24 high starts at 60 + 3 = 63.
    line.setPosition(QPointF(0, n * lineHeight + (lineHeight - line.height()) / 2));
    ++n;
  }
  layout.endLayout();
  if (lines) *lines = n;
  return &layout;
}

}  // namespace

// Keeps the text whole instead of storing its broken lines, because the format ranges count
// characters from its start; trimming or replacing line breaks would have to shift them too.
// paintMarks() breaks a text with formats again, at the width of the box set here.
double Sketch::rich(double x, double y, double width, const QString& text,
                    const QList<QTextLayout::FormatRange>& formats, const TextRule& base, const QString& key) {
  SlideMark m;
  m.kind = SlideMark::Kind::text;
  m.key = key;
  m.font = fontOf(base);
  m.color = base.color.value_or(inks_.ink);
  m.lineHeight = lineOf(base);
  m.formats = formats;
  m.lines = {text};
  QTextLayout layout(text);
  int lines = 0;
  richLayout(layout, m.font, formats, width, m.lineHeight, &lines);
  m.box = QRectF(x, y, width, m.lineHeight * std::max(1, lines));
  const double height = m.box.height();
  marks_.append(std::move(m));
  return height;
}

void Sketch::fill(const QRectF& box, const QColor& color, double radius, const QString& key) {
  SlideMark m;
  m.kind = SlideMark::Kind::fill;
  m.key = key;
  m.box = box;
  if (radius > 0)
    m.path.addRoundedRect(box, radius, radius);
  else
    m.path.addRect(box);
  m.brush = color;
  m.color = color;
  marks_.append(std::move(m));
}

void Sketch::ellipse(const QPointF& centre, double radius, const QColor& color, const QString& key) {
  SlideMark m;
  m.kind = SlideMark::Kind::fill;
  m.key = key;
  m.box = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  m.path.addEllipse(m.box);
  m.brush = color;
  m.color = color;
  marks_.append(std::move(m));
}

void Sketch::path(const QPainterPath& path, const QPen& pen, const QBrush& brush, const QString& key) {
  SlideMark m;
  m.kind = SlideMark::Kind::path;
  m.key = key;
  m.path = path;
  m.pen = pen;
  m.brush = brush;
  // The mark's colour is the one that shows: the brush's when no outline is drawn, otherwise the
  // pen's.
  m.color = pen.style() == Qt::NoPen ? brush.color() : pen.color();
  // The path's bounds leave out the pen's width, so the test at the body's bottom ignores half a
  // stroke.
  m.box = path.boundingRect();
  marks_.append(std::move(m));
}

// Finds one label width for a whole list of facts so that their values line up. A widest label of
// 80.3 gives 81 + 16 = 97; one of 140 would give 156 and is held at 150.
double Sketch::labelColumn(const QList<slide_figures::Fact>& facts) {
  double widest = 0;
  for (const slide_figures::Fact& f : facts) widest = std::max(widest, widthOf(f.label, TextRule{14}));
  return std::min(150.0, std::ceil(widest) + 16);
}

// Draws label and value on the baseline of the value's first line. It returns the value's height
// plus a gap of 8, which is how far the next fact has to move down.
double Sketch::fact(double x, double y, double width, const QString& label, const QString& value, double labelWidth) {
  // A long value (a start label, an objective) takes a second line rather
  // than losing its end.
  const TextRule valueRule{18, inks_.ink, 700, 1.25, 0, false, 2};
  const TextRule labelRule{14, inks_.dim};
  const double baseline = y + baselineBelowTop(valueRule);
  textOnBaseline(x, baseline, std::min(labelWidth, width), label, labelRule, QStringLiteral("fact-label"));
  const double h = text(x + labelWidth, y, width - labelWidth, value, valueRule, QStringLiteral("fact:") + label);
  return h + 8;
}

void Sketch::empty(const QRectF& body, const QString& text) {
  const TextRule rule{18, inks_.dim, 500, 1.25, 0, false, 3, Qt::AlignHCenter};
  // Wrapped here with the same rule and limit that text() applies below, as the height must be
  // known before the block can be centred. A block taller than the body starts at its top.
  const QStringList lines = wrapLines(text, fontOf(rule), body.width(), 3);
  const double h = lineOf(rule) * double(lines.size());
  this->text(body.left(), body.top() + std::max(0.0, (body.height() - h) / 2), body.width(), text, rule,
             QStringLiteral("slide-empty"));
}

}  // namespace slide_sketch

BriefingSlideView::BriefingSlideView(BriefingSlide slide, BriefingData data, BriefingExtras extras, MagnetBoard board,
                                     BusPalette palette, std::optional<int> index, std::optional<int> count,
                                     bool onBoard)
    : slide_(std::move(slide)),
      data_(std::move(data)),
      extras_(std::move(extras)),
      board_(std::move(board)),
      palette_(std::move(palette)),
      index_(index),
      count_(count),
      onBoard_(onBoard) {}

SlideInks BriefingSlideView::inks() const {
  return onBoard_ ? SlideInks::board(palette_) : SlideInks::tv(palette_);
}

// The whiteboard slide has its own size whichever look is chosen; only the others depend on
// onBoard_.
QSize BriefingSlideView::size() const {
  if (slide_.kind == SlideKind::board) return kBoardSlide;
  return onBoard_ ? kBoardFrame : kTvSlide;
}

// Although const, the first call fills the cache. The reference points into the list held by this
// view, so it must not outlive it.
const QList<SlideMark>& BriefingSlideView::marks() const {
  if (!marks_) layout();
  return *marks_;
}

// Returns a copy of the first mark with that key. Keys can repeat, as with "fact-label" for every
// fact, and then the earliest drawn wins.
std::optional<SlideMark> BriefingSlideView::mark(const QString& key) const {
  for (const SlideMark& m : marks())
    if (m.key == key) return m;
  return std::nullopt;
}

QStringList BriefingSlideView::texts() const {
  QStringList out;
  for (const SlideMark& m : marks())
    if (m.kind == SlideMark::Kind::text) out.append(m.text());
  return out;
}

void BriefingSlideView::layout() const {
  auto marks = std::make_shared<QList<SlideMark>>();
  // Stored before it is filled; the sketch appends to the same list. For the whiteboard it stays
  // empty but set, so marks() does not lay out again.
  marks_ = marks;
  if (slide_.kind == SlideKind::board) return;
  using namespace slide_sketch;
  const SlideInks inks = this->inks();
  Sketch s(*marks, inks);
  const QSizeF size = this->size();
  const double left = kSide;
  const double right = size.width() - kSide;
  const double width = right - left;

  // Header: the accent bar, the title, the race's name and the counter.
  double y = kTop;
  s.fill(QRectF(left, y + (kHeaderHeight - 28) / 2, 6, 28), inks.accent, 0, QStringLiteral("slide-bar"));
  double x = left + 6 + 12;
  double end = right;
  const TextRule counterRule{14, inks.faint, 700};
  const TextRule titleRule{32, inks.ink, 800, 1.25, 2};
  const TextRule dayRule{14, inks.dim};
  // Title, counter and race name share this baseline, which comes from centring the title's line
  // in the header.
  const double baseline = y + (kHeaderHeight - Sketch::lineOf(titleRule)) / 2 + Sketch::baselineBelowTop(titleRule);
  // The counter is placed first, at the right edge, and needs both numbers; `end` then moves left
  // so that the title and race name keep clear of it.
  if (index_ && count_) {
    const QString counter = slide_figures::counter(*index_, *count_);
    const double w = Sketch::widthOf(counter, counterRule) + 1;
    s.textOnBaseline(end - w, baseline, w, counter, counterRule, QStringLiteral("slide-counter"));
    end -= w + 16;
  }
  const QString title = slide_.label().toUpper();
  const QString day = data_.day.title;
  const double room = std::max(0.0, end - x);
  // Holds back at most 40 % of the room for the race name. In a room of 800 a long name reserves
  // 320, which leaves a long title 800 - 320 - 16 = 464. The extra 1 on measured widths keeps
  // rounding from cutting a text that fits.
  const double dayWidth = std::min(Sketch::widthOf(day, dayRule) + 1, room * 0.4);
  const double titleWidth = std::min(Sketch::widthOf(title, titleRule) + 1, room - (day.isEmpty() ? 0 : dayWidth + 16));
  s.textOnBaseline(x, baseline, titleWidth, title, titleRule, QStringLiteral("slide-title"));
  // The race name follows the title and gets all the room left, not just its reserve: after a
  // title of 200 in a room of 800 that is 584.
  if (!day.isEmpty())
    s.textOnBaseline(x + titleWidth + 16, baseline, std::max(0.0, end - x - titleWidth - 16), day, dayRule,
                     QStringLiteral("slide-race"));
  y += kHeaderHeight;

  // The presenter's own line under the header.
  const QString caption =
      slide_.kind == SlideKind::note ? QString() : slide_text::trimmed(slide_.note.value_or(QString()));
  if (!caption.isEmpty()) {
    y += 8;
    const TextRule captionRule{18, inks.accent, 700, 1.25, 0, false, 2};
    // Measured with the same rule, width and limit as the text drawn below, because the bar is
    // placed by this height.
    const double h =
        Sketch::lineOf(captionRule) * double(wrapLines(caption, fontOf(captionRule), width - 14, 2).size());
    // Bar and caption are centred on each other. A caption 44 high puts the bar 10 lower; one 20
    // high starts 2 below the bar's top.
    s.fill(QRectF(left, y + (std::max(h, 24.0) - 24) / 2, 4, 24), inks.accent, 0, QStringLiteral("slide-caption-bar"));
    s.text(left + 14, y + std::max(0.0, (24 - h) / 2), width - 14, caption, captionRule,
           QStringLiteral("slide-caption"));
    y += std::max(h, 24.0);
  }
  y += 16;

  // A high header and caption can leave no room; the height then stops at 0 rather than going
  // negative.
  const QRectF body(left, y, width, std::max(0.0, size.height() - kBottom - y));
  const SlideContext c{slide_, data_, extras_, board_, palette_, inks, onBoard_};
  // Marks before this index belong to the header and the caption, which the clean-up at the end
  // must not remove.
  const qsizetype bodyStart = marks->size();
  switch (slide_.kind) {
    // Left above already; listed so that the switch names this kind too.
    case SlideKind::board:
      break;
    case SlideKind::race:
      race(s, c, body);
      break;
    case SlideKind::route:
      routeAnalysis(s, c, body);
      break;
    case SlideKind::keyPoints:
      keyPoints(s, c, body);
      break;
    case SlideKind::plan:
      plan(s, c, body);
      break;
    case SlideKind::roles:
      roles(s, c, body);
      break;
    case SlideKind::opponents:
      opponents(s, c, body);
      break;
    case SlideKind::teamStatus:
      teamStatus(s, c, body);
      break;
    case SlideKind::standings:
      standings(s, c, body);
      break;
    case SlideKind::lastRace:
      outcome(s, c, body, extras_.lastRace, QStringLiteral("No previous race on record yet."));
      break;
    case SlideKind::calls:
      calls(s, c, body);
      break;
    case SlideKind::debrief:
      debrief(s, c, body);
      break;
    case SlideKind::note:
      note(s, c, body);
      break;
  }
  // What a body could not fit is left out at the body's bottom, never drawn
  // over the frame: a text that does not fit whole is dropped (half a line
  // reads as a fault), a shape is cut at the bottom when painted.
  for (qsizetype i = marks->size() - 1; i >= bodyStart; --i) {
    const SlideMark& m = (*marks)[i];
    const bool text = m.kind == SlideMark::Kind::text;
    // With the body ending at 700, a text ending at 700.4 stays and one ending at 701 goes. A
    // shape from 690 to 720 stays and is cut when painted; one starting at 700 goes.
    if ((text && m.box.bottom() > body.bottom() + 0.5) || (!text && m.box.top() >= body.bottom() - 0.5))
      marks->removeAt(i);
  }
}

namespace {

void paintMarks(QPainter& p, const QList<SlideMark>& marks, const QRectF& bodyClip) {
  for (const SlideMark& m : marks) {
    // Saved and restored for each mark, so one mark's clip does not reach the next.
    p.save();
    // What runs past the body's bottom is cut there, not drawn over the frame.
    if (m.box.bottom() > bodyClip.bottom() + 0.5) p.setClipRect(bodyClip, Qt::IntersectClip);
    switch (m.kind) {
      case SlideMark::Kind::fill:
      case SlideMark::Kind::path:
        p.setPen(m.pen);
        p.setBrush(m.brush);
        p.drawPath(m.path);
        break;
      case SlideMark::Kind::text:
        p.setFont(m.font);
        p.setPen(m.color);
        if (!m.formats.isEmpty()) {
          QTextLayout layout(m.lines.value(0));
          // Repeats the layout made by Sketch::rich() from the same font, width and line height,
          // so the breaks match the height reserved then.
          slide_sketch::richLayout(layout, m.font, m.formats, m.box.width(), m.lineHeight, nullptr);
          layout.draw(&p, m.box.topLeft());
        } else {
          // The lines were broken at layout; each is drawn as a single line in its own slot so
          // that Qt does not wrap it again.
          for (qsizetype i = 0; i < m.lines.size(); ++i)
            p.drawText(QRectF(m.box.left(), m.box.top() + double(i) * m.lineHeight, m.box.width(), m.lineHeight),
                       int(m.align | Qt::AlignVCenter | Qt::TextSingleLine), m.lines[i]);
        }
        break;
    }
    p.restore();
  }
}

}  // namespace

void BriefingSlideView::paint(QPainter& p, const QRectF& target) const {
  const QSizeF size = this->size();
  if (target.isEmpty()) return;
  if (slide_.kind == SlideKind::board) {
    // A new board is built for each call; BriefingSlideWidget keeps one of its own to avoid this
    // on every repaint.
    const std::unique_ptr<QWidget> board = makeWhiteboard();
    paintWhiteboard(p, board.get(), target);
    return;
  }
  // The smaller ratio keeps the proportions and the slide is centred: a slide of 1000 x 500 in a
  // target of 500 x 500 is drawn at half size with 125 free above and below. That free part is
  // left unpainted.
  const double scale = std::min(target.width() / size.width(), target.height() / size.height());
  p.save();
  p.translate(target.center().x() - size.width() * scale / 2, target.center().y() - size.height() * scale / 2);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF frame(QPointF(0, 0), size);
  // Intersects with the clip the caller may have set instead of replacing it.
  p.setClipRect(frame, Qt::IntersectClip);
  const SlideInks inks = this->inks();
  if (inks.background) {
    QLinearGradient g(frame.topLeft(), frame.bottomRight());
    g.setColorAt(0, inks.background->first);
    g.setColorAt(1, inks.background->second);
    p.fillRect(frame, g);
  }
  // Despite the parameter's name this area also holds the header; its bottom edge is the one that
  // matters for the cut.
  paintMarks(p, marks(), frame.adjusted(kSide, kTop, -kSide, -kBottom));
  p.restore();
}

QImage BriefingSlideView::image(QSize pixels) const {
  // An empty size asks for the slide's own size.
  if (pixels.isEmpty()) pixels = size();
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  // Fills the whole picture first, as paint() leaves the strips beside the slide alone and draws
  // no background in the board look.
  image.fill(onBoard_ || slide_.kind == SlideKind::board ? BusPalette::boardWhite() : BusPalette::screen());
  QPainter p(&image);
  paint(p, QRectF(QPointF(0, 0), QSizeF(pixels)));
  return image;
}

std::unique_ptr<QWidget> BriefingSlideView::makeWhiteboard() const {
  WhiteboardSetup setup(board_, palette_);
  setup.title = data_.day.title.toUpper();
  QStringList subtitle;
  if (!data_.day.startLabel.isEmpty()) subtitle.append(data_.day.startLabel);
  if (!data_.day.placeLine.isEmpty()) subtitle.append(data_.day.placeLine);
  setup.subtitle = subtitle.join(QStringLiteral(" \u00b7 "));
  // The name lookups below capture a copy, so the board stays usable after this view has been
  // replaced or destroyed.
  const BriefingData data = data_;
  setup.shortName = [data](const QString& id) { return magnetName(data.nameOf(id)); };
  setup.initials = [data](const QString& id) { return magnetInitials(data.nameOf(id)); };
  setup.inScene = true;
  setup.compact = false;
  auto board = std::make_unique<Whiteboard>(std::move(setup));
  board->setAttribute(Qt::WA_DontShowOnScreen);
  // Must be the size that paintWhiteboard() scales from.
  board->resize(kBoardSlide);
  return board;
}

void BriefingSlideView::paintWhiteboard(QPainter& p, QWidget* board, const QRectF& target) {
  if (!board || target.isEmpty()) return;
  const QSizeF size = kBoardSlide;
  const double scale = std::min(target.width() / size.width(), target.height() / size.height());
  p.save();
  p.translate(target.center().x() - size.width() * scale / 2, target.center().y() - size.height() * scale / 2);
  p.scale(scale, scale);
  p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
  // The board in the scene draws no frame of its own: its surface is the
  // slide's white.
  p.fillRect(QRectF(QPointF(0, 0), size), BusPalette::boardWhite());
  // Draws without the widget's window background, so the white filled above stays visible.
  board->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.restore();
}

BriefingSlideWidget::BriefingSlideWidget(BriefingSlideView view, QWidget* parent)
    : QWidget(parent), view_(std::move(view)) {
  setObjectName(QStringLiteral("briefing-slide"));
  // Runs the same set-up as a later change: the whiteboard, the accessible name and the size
  // hints.
  setView(view_);
}

void BriefingSlideWidget::setView(BriefingSlideView view) {
  view_ = std::move(view);
  // board_ is set only while a whiteboard slide is shown; paintEvent() picks its path by it, so an
  // old one has to go here.
  board_.reset();
  if (view_.slide().kind == SlideKind::board) board_ = view_.makeWhiteboard();
  setAccessibleName(view_.slide().label());
  updateGeometry();
  update();
}

// Keeps the slide's proportions: a 1600 x 900 slide at a width of 800 gives 450.
int BriefingSlideWidget::heightForWidth(int width) const {
  const QSize size = view_.size();
  return int(std::lround(double(width) * size.height() / size.width()));
}

void BriefingSlideWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Shown on its own, a slide in the board look lies on the board's white.
  if (view_.onBoard() && !board_) {
    const QSizeF size = view_.size();
    const double scale = std::min(width() / size.width(), height() / size.height());
    // The same centred rectangle that paint() works out, so the white lies exactly under the
    // slide.
    const QSizeF shown = size * scale;
    p.fillRect(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
               BusPalette::boardWhite());
  }
  if (board_)
    BriefingSlideView::paintWhiteboard(p, board_.get(), QRectF(rect()));
  else
    view_.paint(p, QRectF(rect()));
}

ScreenContent slideScreenContent(const BriefingSlideView& view) {
  // The widget is created without a parent and holds its own copy of the view; the size passed
  // along is the slide's own, for the receiver to scale from.
  return ScreenContent{new BriefingSlideWidget(view), view.size()};
}

}  // namespace qor
