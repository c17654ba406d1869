/*
 * Supplies the text style and key point colours of the bus's screens, and the tablet that frames a
 * child widget. The tablet paints its shadow, case and dark screen itself; the child and then the
 * glare lie above that, both set to the same screen rectangle on each resize.
 */
#include "app/features/briefing_room/widgets/briefing_props.h"

#include "app/features/briefing_room/scene/bus_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

// The glare over a tablet's screen: white at 6 % in the top-left corner,
// gone at 35 % of the diagonal. It takes no pointer events.
class TabletGlare : public QWidget {
 public:
  explicit TabletGlare(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient glare(QPointF(0, 0), QPointF(width(), height()));
    // Alpha 15 of 255 is the 6 %; past the last stop the gradient stays transparent.
    glare.setColorAt(0, QColor(255, 255, 255, 15));
    glare.setColorAt(0.35, QColor(255, 255, 255, 0));
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(clip, glare);
  }
};

}  // namespace

QorTextStyle briefingScreenText(double size, std::optional<QColor> color, double letterSpacing, int weight) {
  QorTextStyle style;
  style.font = QorType::font(int(std::lround(size)), weight);
  // Rounded to whole pixels and at least 1, since Qt refuses a pixel size of 0.
  style.font.setPixelSize(std::max(1, int(std::lround(size))));
  if (letterSpacing != 0) style.font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  // Qt 6.4 sets no OpenType features: the figures stay as the face draws them.
  style.color = color.value_or(BusPalette::text());
  style.lineHeight = 1.15;
  return style;
}

QColor pointColor(BoardPointKind kind) {
  switch (kind) {
    case BoardPointKind::sprint:
      return BusPalette::inkGreen();
    case BoardPointKind::kom:
      return BusPalette::inkRed();
    case BoardPointKind::finish:
      break;
  }
  return BusPalette::inkBlack();
}

BriefingTablet::BriefingTablet(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  // The tablet becomes the child's parent and so deletes it; the QPointer turns null if the child
  // goes earlier.
  if (child_) child_->setParent(this);
  glare_ = new TabletGlare(this);
  glare_->raise();
}

// The shadow takes its room at the bottom only: a 400 x 300 tablet has a 386 x 280 screen at (7,
// 7).
QRect BriefingTablet::screenRect() const {
  return rect().adjusted(kBezel, kBezel, -kBezel, -kBezel - kShadow);
}

void BriefingTablet::resizeEvent(QResizeEvent*) {
  const QRect screen = screenRect();
  if (child_) child_->setGeometry(screen);
  glare_->setGeometry(screen);
  // The child and the glare are siblings, so the glare must be on top to be seen.
  glare_->raise();
}

void BriefingTablet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(rect()).adjusted(0, 0, 0, -kShadow);
  // The soft dark shadow below the case.
  for (int i = kShadow; i > 0; --i) {
    QPainterPath shade;
    shade.addRoundedRect(body.translated(0, i).adjusted(-i / 3.0, 0, i / 3.0, 0), 12, 12);
    p.fillPath(shade, QColor(0, 0, 0, 14));
  }
  QPainterPath caseOutline;
  caseOutline.addRoundedRect(body, 12, 12);
  p.fillPath(caseOutline, QColor(0x05, 0x06, 0x08));
  QPainterPath screen;
  screen.addRoundedRect(QRectF(screenRect()), 6, 6);
  p.fillPath(screen, BusPalette::screen());
}

}  // namespace qor
