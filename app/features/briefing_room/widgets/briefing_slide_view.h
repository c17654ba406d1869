#pragma once

#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/features/briefing_room/models/briefing_slides.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/screen_content.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace qor {

// The colours of one look of a slide: light text on the dark TV screen, or
// marker ink on the white board.
struct SlideInks {
  QColor ink;     // main text
  QColor dim;     // labels, secondary text
  QColor faint;   // the position counter, absent values
  QColor accent;  // the team's colour: bars, numbers, highlights
  QColor good;    // riders in, sprints, easy gradients
  QColor alert;   // riders out, climbs, steep gradients
  QColor wash;    // card backgrounds
  QColor rule;    // unlit dial dots
  // The screen's gradient from the top left to the bottom right; none on the
  // board, whose surface is already white.
  std::optional<std::pair<QColor, QColor>> background;

  static SlideInks tv(const BusPalette& palette);
  static SlideInks board(const BusPalette& palette);

  bool operator==(const SlideInks&) const = default;
};

// One thing a slide draws, in the slide's own coordinates. A slide is laid
// out once into these and then painted, so what it shows (every text as it
// appears, cut or wrapped, and where) can be read without a picture.
struct SlideMark {
  enum class Kind { text, fill, path };

  Kind kind = Kind::text;
  QString key;  // "slide-caption", "slide-counter", "fact:Distance", ...
  QRectF box;
  // Text: the lines as drawn (already cut with an ellipsis where they did
  // not fit), in `font` and `color`, each `lineHeight` pixels high.
  QStringList lines;
  QFont font;
  QColor color;
  double lineHeight = 0;
  Qt::Alignment align = Qt::AlignLeft;
  // A note line: its runs' formats over the joined text, wrapped at paint.
  QList<QTextLayout::FormatRange> formats;
  // Fill and path.
  QPainterPath path;
  QPen pen = Qt::NoPen;
  QBrush brush;

  QString text() const { return lines.join(QLatin1Char(' ')); }
};

// One slide of the briefing deck drawn as a picture of fixed logical size
// (`size`), which the caller scales into the space it has: the slide surface
// on the whiteboard, the bus TV and the presenter's big screen. It reads only
// values the briefing room already holds and keeps no state: make a new one
// whenever something changes.
class BriefingSlideView {
 public:
  static constexpr QSize kBoardSlide{644, 540};
  static constexpr QSize kTvSlide{768, 432};
  static constexpr QSize kBoardFrame{768, 644};

  BriefingSlideView(BriefingSlide slide, BriefingData data, BriefingExtras extras, MagnetBoard board,
                    BusPalette palette, std::optional<int> index, std::optional<int> count, bool onBoard);

  const BriefingSlide& slide() const { return slide_; }
  bool onBoard() const { return onBoard_; }
  // Board look on the board, else the TV look.
  SlideInks inks() const;
  // 644 x 540 for the whiteboard slide, else 768 x 644 on the board and
  // 768 x 432 on the TV.
  QSize size() const;

  // Everything the slide draws, in drawing order. Empty for the whiteboard
  // slide, which is the whiteboard itself.
  const QList<SlideMark>& marks() const;
  // The first mark under a key, or none.
  std::optional<SlideMark> mark(const QString& key) const;
  QStringList texts() const;

  // Paints the slide scaled uniformly and centred into `target`.
  void paint(QPainter& p, const QRectF& target) const;
  // The slide painted into an image of that many pixels (its own size when
  // empty).
  QImage image(QSize pixels = {}) const;

  // The whiteboard slide's view: the read-only board as the slide shows it,
  // laid out at the slide's size.
  std::unique_ptr<QWidget> makeWhiteboard() const;
  // Draws such a board scaled and centred into `target`.
  static void paintWhiteboard(QPainter& p, QWidget* board, const QRectF& target);

 private:
  void layout() const;

  BriefingSlide slide_;
  BriefingData data_;
  BriefingExtras extras_;
  MagnetBoard board_;
  BusPalette palette_;
  std::optional<int> index_;
  std::optional<int> count_;
  bool onBoard_ = false;
  mutable std::shared_ptr<const QList<SlideMark>> marks_;
};

// A widget that shows one slide, scaled to fit and centred; rebuilt by
// `setView` whenever the caller has a new slide.
class BriefingSlideWidget : public QWidget {
 public:
  explicit BriefingSlideWidget(BriefingSlideView view, QWidget* parent = nullptr);

  const BriefingSlideView& view() const { return view_; }
  void setView(BriefingSlideView view);

  QSize sizeHint() const override { return view_.size(); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  BriefingSlideView view_;
  // The whiteboard slide's board, kept off screen and drawn scaled.
  std::unique_ptr<QWidget> board_;
};

// The slide as a screen of the bus scene: the widget at the slide's size.
ScreenContent slideScreenContent(const BriefingSlideView& view);

}  // namespace qor
