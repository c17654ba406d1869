#pragma once

// How the slide view lays a slide out into marks: text pieces sized by the
// slides' one text rule, fact rows, empty messages, and the bodies of every
// kind. Shared by the view and the body files only.
#include "app/features/briefing_room/widgets/briefing_slide_view.h"
#include "app/features/briefing_room/widgets/slide_bodies.h"

#include <QFontMetricsF>

namespace qor::slide_sketch {

// A slide text: a size and optionally a colour (the ink by default), a line
// height (1.25), a letter spacing and a weight (500).
struct TextRule {
  double size = 14;
  std::optional<QColor> color;
  int weight = 500;
  double lineHeight = 1.25;
  double spacing = 0;
  bool italic = false;
  int maxLines = 1;  // 0: as many as the text needs
  Qt::Alignment align = Qt::AlignLeft;
};

QFont fontOf(const TextRule& rule);

// What every body reads.
struct SlideContext {
  const BriefingSlide& slide;
  const BriefingData& data;
  const BriefingExtras& extras;
  const MagnetBoard& board;
  const BusPalette& palette;
  const SlideInks& inks;
  bool onBoard = false;
};

class Sketch {
 public:
  Sketch(QList<SlideMark>& marks, const SlideInks& inks) : marks_(marks), inks_(inks) {}

  const SlideInks& inks() const { return inks_; }

  // Text with its top left at (x, y) in a column `width` wide: wrapped into
  // at most `maxLines` lines, the last one cut with an ellipsis. The height
  // it takes.
  double text(double x, double y, double width, const QString& text, const TextRule& rule, const QString& key = {});
  // The same, placed so that its first baseline lies at `baseline`.
  double textOnBaseline(double x, double baseline, double width, const QString& text, const TextRule& rule,
                        const QString& key = {});
  // The natural single-line width of a text.
  static double widthOf(const QString& text, const TextRule& rule);
  // The height of one line of a rule.
  static double lineOf(const TextRule& rule) { return rule.size * rule.lineHeight; }
  // Where a first baseline lies below the text's top.
  static double baselineBelowTop(const TextRule& rule);

  // A note line of runs that wraps freely; its height.
  double rich(double x, double y, double width, const QString& text, const QList<QTextLayout::FormatRange>& formats,
              const TextRule& base, const QString& key = {});

  void fill(const QRectF& box, const QColor& color, double radius = 0, const QString& key = {});
  void ellipse(const QPointF& centre, double radius, const QColor& color, const QString& key = {});
  void path(const QPainterPath& path, const QPen& pen, const QBrush& brush, const QString& key = {});

  // A fact row: the label in a column 150 wide (or `labelWidth`), the value
  // in the rest, on one baseline; its height with the 8 below.
  double fact(double x, double y, double width, const QString& label, const QString& value, double labelWidth = 150);
  // The label column of a set of fact rows: 150, or less when every label is
  // short, so that the values keep the room.
  static double labelColumn(const QList<slide_figures::Fact>& facts);
  // A message centred in the body.
  void empty(const QRectF& body, const QString& text);

 private:
  QList<SlideMark>& marks_;
  const SlideInks& inks_;
};

// The lines of a plain text in a font and width: at most `maxLines` (0 for
// no limit), the last cut with an ellipsis when the text goes on.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines);

// Bodies, each filling `body`.
void race(Sketch& s, const SlideContext& c, const QRectF& body);
void routeAnalysis(Sketch& s, const SlideContext& c, const QRectF& body);
void keyPoints(Sketch& s, const SlideContext& c, const QRectF& body);
void plan(Sketch& s, const SlideContext& c, const QRectF& body);
void roles(Sketch& s, const SlideContext& c, const QRectF& body);
void teamStatus(Sketch& s, const SlideContext& c, const QRectF& body);
void opponents(Sketch& s, const SlideContext& c, const QRectF& body);
void standings(Sketch& s, const SlideContext& c, const QRectF& body);
void outcome(Sketch& s, const SlideContext& c, const QRectF& body, const std::optional<RaceOutcome>& outcome,
             const QString& emptyText);
void debrief(Sketch& s, const SlideContext& c, const QRectF& body);
void note(Sketch& s, const SlideContext& c, const QRectF& body);
void calls(Sketch& s, const SlideContext& c, const QRectF& body);

// The stretched profile of the race slide and its key points.
void profile(Sketch& s, const WhiteboardRoute& route, const QRectF& box);
// The profile coloured by gradient.
void gradientProfile(Sketch& s, const StageProfile& profile, const QRectF& box);

}  // namespace qor::slide_sketch
