/*
 * Draws the podium from one controller value between 0 and 1: the parts ask for the progress of
 * their own time windows and draw themselves at that stage, so seeking to 1 gives the finished
 * picture. A tick sets the veils of the jersey widgets and requests a repaint, which draws the
 * rest from the same value. The hall is laid out in multiples of one unit, worked out afresh from
 * the current size; only the picture of the steps is cached. The first show starts the run, and a
 * press or Escape ends it early.
 */
#include "app/features/broadcast/views/broadcast_podium.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/honours/trophy_art.h"
#include "app/core/theme/qor_type.h"
#include "app/features/broadcast/views/broadcast_page.h"
#include "app/features/broadcast/views/broadcast_motion.h"
#include "app/features/broadcast/views/broadcast_paint.h"
#include "app/features/broadcast/views/hanging_jersey.h"
#include "app/features/broadcast/views/podium_painters.h"
#include "lib/ui/motion/motion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace qor::broadcast {

namespace {

constexpr double kCompactWidth = 600;

// Where each place's light window and name plate start on the time line.
double placeStart(int place) {
  // The jersey's light and the name plate share these starts, 400 ms apart. With windows of 320 ms
  // the third is lit from 320 to 640, the second from 720 to 1040 and the first from 1120 to 1440,
  // so one jersey is fully lit before the next begins.
  return place == 3 ? 320 : place == 2 ? 720 : 1120;
}

// The name plate: 228 x 52 on wide layouts, 112 x 36 when compact.
constexpr double kWidePlate = 228;
constexpr double kCompactPlate = 112;
// Below this a jersey card's label no longer shrinks to fit; it is cut instead.
constexpr int kSmallestNamePixels = 10;

// What one name plate says and in which type: on wide layouts the rider in
// capitals, letter-spaced, over the team's name; when compact the rider as
// given over the team's tag. Each line is cut with an ellipsis.
struct PlateText {
  double numberW;
  double padLeft;
  double padRight;
  QFont name;
  QFont team;
  QString nameText;
  QString teamText;

  PlateText(const BroadcastPodiumPlace& place, bool compact)
      : numberW(compact ? 24 : 36), padLeft(compact ? 6 : 10), padRight(compact ? 4 : 8) {
    name = QorType::bodyStyle().font;
    name.setWeight(QFont::ExtraBold);
    team = QorType::captionStyle().font;
    if (compact) {
      name.setPixelSize(12);
      team.setPixelSize(10);
    } else {
      name.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    }
    nameText = compact ? place.name : place.name.toUpper();
    teamText = compact ? place.team.tag : place.team.name;
  }
  // The room around the text: the number box, the team's bar and the padding.
  double frame() const { return numberW + 4 + padLeft + padRight; }
  // Where the two lines stand on a plate.
  QRectF textRect(const QRectF& plate) const {
    // The 4 is the team's colour bar between number box and text. A wide frame takes 36 + 4 + 10 +
    // 8 = 58, leaving 170 of a 228 plate for text; a compact one takes 38, leaving 74 of 112.
    // paintPlate draws box and bar with the same widths, so change them together.
    return QRectF(plate.left() + numberW + 4 + padLeft, plate.top(), plate.width() - frame(), plate.height());
  }
};

}  // namespace

// ---- Geometry ----

BroadcastPodium::Geometry::Geometry(QSizeF size_, bool compact_, bool hasJerseys) : size(size_), compact(compact_) {
  const double H = size.height();
  // A wide hall with jerseys keeps 140 free under the floor, because the cards stand there: 48
  // high and 24 above the bottom edge.
  floorY = compact ? H - 8 : (hasJerseys ? H - 140 : H - 56);
  const double top = compact ? 8 : 120;
  const double plate = compact ? 36 : 52;
  // The tallest stack is first place: step 0.55, gap 0.12 and jersey 1.1875 units, about 1.86, so
  // 1.9 leaves a little air below the plate. Across, the steps span 3.55 units, so a quarter of
  // the width fits them. At 960 x 576 with jerseys the floor is at 436 and the unit is min(240,
  // 256 / 1.9), about 134.7. The floor of 1 keeps the sizes positive in a tiny view.
  unit = std::max(1.0, std::min(size.width() / 4, (floorY - top - plate - 8) / 1.9));
}

double BroadcastPodium::Geometry::stepH(int place) const {
  return unit * (place == 1 ? 0.55 : place == 2 ? 0.38 : 0.26);
}

double BroadcastPodium::Geometry::centreX(int place) const {
  const double mid = size.width() / 2;
  // Second stands left of the winner and third right. Centres are 1.2 units apart and steps 1.15
  // wide, which leaves a gap of 0.05 unit between them.
  return place == 2 ? mid - 1.2 * unit : place == 3 ? mid + 1.2 * unit : mid;
}

QRectF BroadcastPodium::Geometry::step(int place) const {
  const double cx = centreX(place);
  return QRectF(QPointF(cx - 0.575 * unit, floorY - stepH(place)), QPointF(cx + 0.575 * unit, floorY));
}

QRectF BroadcastPodium::Geometry::jersey(int place) const {
  const double w = 0.95 * unit;
  const double h = 1.25 * w;
  // The hem hangs 0.12 unit above the rider's own step, so the jerseys rise with the steps and a
  // change in stepH moves jersey and plate too.
  const double bottom = step(place).top() - 0.12 * unit;
  return QRectF(centreX(place) - w / 2, bottom - h, w, h);
}

QRectF BroadcastPodium::Geometry::trophy() const {
  const double a = 0.3 * unit;
  const QRectF first = step(1);
  const double right = first.right() - 0.04 * unit;
  // The box reaches 0.02 unit below the top of the first step. The steps are painted after the
  // trophy, so no gap shows between its foot and the step.
  const double bottom = first.top() + 0.02 * unit;
  return QRectF(right - a, bottom - 1.25 * a, a, 1.25 * a);
}

Trophy stageWinTrophy(QString id, QString title, const QString& stageId) {
  Trophy trophy;
  trophy.id = std::move(id);
  trophy.title = std::move(title);
  trophy.placement = 1;
  trophy.category = QStringLiteral("league");
  trophy.form = QStringLiteral("medal");
  trophy.awardKey = QStringLiteral("league:stage:") + stageId;
  return trophy;
}

// ---- The scene ----

BroadcastPodium::BroadcastPodium(QString kicker, QString title, QList<BroadcastPodiumPlace> places,
                                 QList<PodiumJersey> jerseys, std::optional<Trophy> trophy, QWidget* parent)
    : QWidget(parent),
      kicker_(std::move(kicker)),
      title_(std::move(title)),
      places_(std::move(places)),
      jerseys_(std::move(jerseys)),
      trophy_(std::move(trophy)),
      c_(new QorMomentController(std::chrono::milliseconds(kDurationMs), this)) {
  setObjectName(QStringLiteral("podium-skip"));
  setFocusPolicy(Qt::StrongFocus);
  QStringList spoken;
  // The list is in finishing order, so index + 1 is the place; two riders read as "Podium: 1 A, 2
  // B".
  for (int i = 0; i < places_.size(); ++i) spoken << QString::number(i + 1) + QLatin1Char(' ') + places_[i].name;
  setAccessibleName(QStringLiteral("Podium: ") + spoken.join(QStringLiteral(", ")));
  // Third, second, first: the later ones lie over the earlier.
  for (int place = 3; place >= 1; --place) {
    // With fewer than three riders the slot stays null, and later loops over the jerseys test for
    // that.
    if (place > places_.size()) continue;
    auto* j = new HangingJersey(places_[place - 1].identity, place == 1, this);
    j->setObjectName(QStringLiteral("podium-jersey-") + QString::number(place));
    hanging_[static_cast<size_t>(place - 1)] = j;
  }
  connect(c_, &QorMomentController::ticked, this, [this] { onTick(); });
  // Sets the veils for time 0 at once; without it the jerseys would keep their own starting veil
  // until the first tick.
  onTick();
}

QCoro::Task<> BroadcastPodium::show(QWidget* context, QList<PodiumJersey> jerseys, QString kicker,
                                    QList<BroadcastPodiumPlace> places, QString title,
                                    std::optional<Trophy> trophy) {
  auto* scene = new BroadcastPodium(std::move(kicker), std::move(title), std::move(places), std::move(jerseys),
                                    std::move(trophy));
  BroadcastPage* page =
      BroadcastPage::open(context, scene, QStringLiteral("podium-page"), QStringLiteral("podium-close"));
  if (!page) co_return;
  // The completer is held in the coroutine's own frame, so the wait does not reach through `page`,
  // which may be gone by the time it resumes.
  Completer<> closed = page->closed();
  co_await closed;
}

void BroadcastPodium::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Focus is taken on the first show only, so Escape reaches the scene, but a later show does not
  // pull focus away from another widget.
  if (!shownOnce_) {
    shownOnce_ = true;
    setFocus(Qt::OtherFocusReason);
  }
  // It plays once: never again by itself once it ran or was skipped.
  if (qorReduceMotion(this)) {
    if (c_->value() < 1) c_->finish();
    // The seek covers the case where finish() leaves the value below 1, so the picture is complete
    // whatever the controller's state was.
    if (c_->value() < 1) c_->seek(1);
  } else if (!c_->isRunning() && c_->value() == 0) {
    c_->start();
  }
}

void BroadcastPodium::skip() {
  // At rest at the end there is nothing to skip, so repeated taps do not touch the controller
  // again.
  if (c_->value() >= 1 && !c_->isRunning()) return;
  c_->finish();
  if (c_->value() < 1) c_->seek(1);
}

double BroadcastPodium::value() const {
  return c_->value();
}

bool BroadcastPodium::isRunning() const {
  return c_->isRunning();
}

double BroadcastPodium::seg(double startMs, double lengthMs) const {
  // Turns the value into milliseconds before looking up the window: 0.3 is 1320 ms, which is 200
  // ms into the 320 ms window that starts at 1120. Starts and lengths are therefore real times
  // only as long as the run lasts kDurationMs.
  return windowProgress(c_->value() * kDurationMs, startMs, lengthMs, curve());
}

double BroadcastPodium::lit(int place) const {
  return seg(placeStart(place), 320);
}

double BroadcastPodium::spot() const {
  return seg(1120, 600);
}

double BroadcastPodium::trophyProgress() const {
  // Uses outCubic instead of the shared curve. The window runs from 1300 to 2600 ms, so the trophy
  // has come to rest when the first card starts.
  return windowProgress(c_->value() * kDurationMs, 1300, 1300, outCubic);
}

double BroadcastPodium::plateProgress(int place) const {
  return seg(placeStart(place), 420);
}

double BroadcastPodium::titleProgress() const {
  return seg(100, 400);
}

double BroadcastPodium::cardProgress(int index) const {
  // The cards follow one another by 120 ms. The twelfth, index 11, ends at 2600 + 1320 + 420 =
  // 4340 ms, still inside the 4400 ms run; check this sum when changing any of the times.
  return seg(2600 + 120.0 * index, 420);
}

QRectF BroadcastPodium::sceneRect(QSizeF size) {
  // The cap applies from a height of about 545: a view 500 high gets a hall of 275, one 640 high
  // gets 300 instead of 352.
  if (size.width() < kCompactWidth) return QRectF(0, 0, size.width(), std::min(0.55 * size.height(), 300.0));
  return QRectF(QPointF(0, 0), size);
}

BroadcastPodium::Geometry BroadcastPodium::layoutGeometry() const {
  const QRectF scene = sceneRect(size());
  // Compact is decided on the same width as in sceneRect, so the hall's rectangle and its layout
  // switch together.
  return Geometry(scene.size(), width() < kCompactWidth, !jerseys_.isEmpty());
}

int BroadcastPodium::heightForWidth(int width) const {
  if (width < kCompactWidth) {
    // The hall at its 300 (55 % of the height), then the headline and the cards.
    const int below = 72 + static_cast<int>(jerseys_.size()) * 52 + 16;
    // 300 / 0.55 rounds up to 546, the least height that gives the hall its full 300. Three cards
    // need 300 + 72 + 156 + 16 = 544, so 546 stands; with four the sum, 596, takes over.
    return std::max(static_cast<int>(std::ceil(300 / 0.55)), 300 + below);
  }
  return std::clamp(static_cast<int>(width * 0.6), 420, 620);
}

void BroadcastPodium::onTick() {
  // The veil falls from 0.72 to 0 as the place lights up. The jerseys are widgets of their own, so
  // update() alone would not change their light.
  for (int place = 1; place <= 3; ++place)
    if (HangingJersey* j = hanging_[static_cast<size_t>(place - 1)]) j->setVeil(0.72 * (1 - lit(place)));
  update();
}

void BroadcastPodium::resizeEvent(QResizeEvent*) {
  placeJerseys();
}

void BroadcastPodium::placeJerseys() {
  const Geometry g = layoutGeometry();
  for (int place = 1; place <= 3; ++place)
    if (HangingJersey* j = hanging_[static_cast<size_t>(place - 1)]) j->setGeometry(g.jersey(place).toRect());
}

void BroadcastPodium::mousePressEvent(QMouseEvent* event) {
  skip();
  event->accept();
}

void BroadcastPodium::keyPressEvent(QKeyEvent* event) {
  // Escape is taken only before the end. Afterwards it is ignored, and Qt hands an ignored key to
  // the parent widget, where it can close the page.
  if (event->key() == Qt::Key_Escape && c_->value() < 1) {
    skip();
    event->accept();
    return;
  }
  event->ignore();
}

const QPixmap& BroadcastPodium::steps(const Geometry& g) {
  const QSize size = g.size.toSize();
  if (stepsSize_ != size || stepsUnit_ != g.unit || stepsCache_.isNull()) {
    const qreal dpr = devicePixelRatioF();
    // Drawn in device pixels so the steps stay sharp on dense screens. The minimum of 1 x 1
    // matters because a painter cannot begin on a null pixmap. The returned reference shows new
    // content once a later call redraws the cache.
    stepsCache_ = QPixmap((QSizeF(size) * dpr).toSize().expandedTo(QSize(1, 1)));
    stepsCache_.setDevicePixelRatio(dpr);
    stepsCache_.fill(Qt::transparent);
    QPainter sp(&stepsCache_);
    StepsPainter{g, font().family()}.paint(sp);
    stepsSize_ = size;
    stepsUnit_ = g.unit;
  }
  return stepsCache_;
}

QRectF BroadcastPodium::plateRect(int place) const {
  const Geometry g = layoutGeometry();
  const bool compact = g.compact;
  const double ph = compact ? 36 : 52;
  // Neighbouring steps stand 1.2 units apart: on a hall too narrow for the
  // plate, plates narrow rather than run under the next place's plate and
  // hide its rider.
  const double numberW = compact ? 24 : 36;
  // Centre distance less a gap of 6. At a unit of 134.7 this is about 155.7, so a wide plate
  // narrows from 228; the full width needs a unit of 195.
  const double room = 1.2 * g.unit - 6;
  double pw = std::min(compact ? kCompactPlate : kWidePlate, room);
  // The number box plus 28 is the least width and wins over `room`, so a tiny hall still leaves
  // the text a positive width.
  pw = std::max(numberW + 28, pw);
  const QRectF jersey = g.jersey(place);
  // Keeps the plate 4 inside the hall's sides. The inner max keeps the upper bound from falling
  // below the lower one, for which std::clamp is undefined.
  const double left = std::clamp(jersey.center().x() - pw / 2, 4.0, std::max(4.0, g.size.width() - pw - 4));
  return QRectF(left, jersey.top() - 4 - ph, pw, ph);
}

QString BroadcastPodium::plateName(int place) const {
  if (place < 1 || place > places_.size()) return {};
  const QRectF plate = plateRect(place);
  const PlateText look(places_[place - 1], layoutGeometry().compact);
  const double width = look.textRect(plate).width();
  // Font, width and elision are those paintPlate uses, so the answer matches the painted name;
  // keep the two in step.
  return QFontMetricsF(look.name).elidedText(look.nameText, Qt::ElideRight, width);
}

void BroadcastPodium::paintPlate(QPainter& p, int place, const Geometry& g, const QRectF&) const {
  const double s = plateProgress(place);
  if (s <= 0 || place > places_.size()) return;
  const BroadcastPodiumPlace& pl = places_[place - 1];
  const bool compact = g.compact;
  const QRectF plate = plateRect(place);
  const PlateText look(pl, compact);
  p.save();
  p.setOpacity(s);
  p.translate((1 - s) * -16, 0);
  // Set after the translation, so the clip moves with the plate. At s = 0.5 the plate is 8 left of
  // its place, half opaque, and shows its left half.
  p.setClipRect(QRectF(plate.left(), plate.top(), s * plate.width(), plate.height()));
  const QRectF number(plate.left(), plate.top(), look.numberW, plate.height());
  p.fillRect(number, place == 1 ? gold() : mainText());
  QFont numberFont = (compact ? QorType::bodyStyle() : QorType::headingStyle()).font;
  numberFont.setWeight(QFont::ExtraBold);
  p.setFont(numberFont);
  p.setPen(onPodium());
  p.drawText(number, Qt::AlignCenter, QString::number(place));
  p.fillRect(QRectF(number.right(), plate.top(), 4, plate.height()), pl.team.color);
  const QRectF rest(number.right() + 4, plate.top(), plate.right() - number.right() - 4, plate.height());
  p.fillRect(rest, panel());
  const QRectF text = look.textRect(plate);
  const double nameH = QFontMetricsF(look.name).height();
  const double teamH = QFontMetricsF(look.team).height();
  const double top = text.top() + (text.height() - nameH - teamH) / 2;
  drawElidedLine(p, QRectF(text.left(), top, text.width(), nameH), look.name, mainText(), look.nameText);
  drawElidedLine(p, QRectF(text.left(), top + nameH, text.width(), teamH), look.team, secondaryText(), look.teamText);
  p.restore();
}

void BroadcastPodium::paintTitle(QPainter& p, const QRectF& scene) const {
  const double s = titleProgress();
  if (s <= 0) return;
  const bool compact = width() < kCompactWidth;
  // Compact puts the headline below the hall, above the cards that begin 72 under it. Wide lays it
  // over the hall and keeps 92 free at the right, clear of the page's close button. Only left, top
  // and width of the area are used.
  const QRectF area = compact ? QRectF(16, scene.height() + 16, width() - 32, 200)
                              : QRectF(48, 32, std::max(0.0, width() - 48.0 - 92.0), 200);
  p.save();
  p.setOpacity(s);
  p.translate(0, (1 - s) * 8);
  QFont kickerFont = QorType::captionStyle().font;
  kickerFont.setWeight(QFont::ExtraBold);
  kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
  const double kickerH = QFontMetricsF(kickerFont).height();
  drawElidedLine(p, QRectF(area.left(), area.top(), area.width(), kickerH), kickerFont, secondaryText(),
                 kicker_.toUpper());
  QFont titleFont = (compact ? QorType::headingStyle() : QorType::titleStyle()).font;
  titleFont.setWeight(QFont::ExtraBold);
  drawElidedLines(p, QRectF(area.left(), area.top() + kickerH + 2, area.width(), 0), titleFont, mainText(), title_, 2);
  p.restore();
}

namespace {

QFont cardLabelFont() {
  QFont f = QorType::captionStyle().font;
  f.setWeight(QFont::ExtraBold);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  return f;
}

QString cardLabelText(const PodiumJersey& j) {
  return j.label.toUpper() + QStringLiteral(" JERSEY");
}

// The swatch, its gaps and the card's end take 58 of a card's width.
double cardTextWidth(const QRectF& card) {
  // Made up of 10 before the swatch, 28 for it, 10 after it and 10 at the end; paintCards places
  // them with the same numbers.
  return card.width() - 58;
}

}  // namespace

QRectF BroadcastPodium::cardRect(int index) const {
  const int n = static_cast<int>(jerseys_.size());
  if (index < 0 || index >= n) return {};
  const double cardH = 48;
  if (width() < kCompactWidth)
    return QRectF(16, sceneRect(size()).height() + 72 + index * (cardH + 4), width() - 32, cardH);
  const auto at = [&](int i, double inset) {
    // The guard above ensures n is at least 1. At 960 wide, three cards are (960 - 96 - 16) / 3,
    // about 282.7, with the inset of 48, and 304 with 16.
    const double w = (width() - 2 * inset - 8.0 * (n - 1)) / n;
    return QRectF(inset + i * (w + 8), height() - 24 - cardH, w, cardH);
  };
  // Side by side the cards stand 48 in from the sides; 16 where a label
  // would not fit its card so (a podium in a narrow column of the home).
  const QFontMetricsF label(cardLabelFont());
  // One label that is too wide moves the whole row to the smaller inset, so the cards stay equal
  // in width and do not overlap.
  for (int i = 0; i < n; ++i)
    if (label.horizontalAdvance(cardLabelText(jerseys_[i])) > cardTextWidth(at(i, 48))) return at(index, 16);
  return at(index, 48);
}

QString BroadcastPodium::cardLabel(int index) const {
  if (index < 0 || index >= jerseys_.size()) return {};
  const double width = cardTextWidth(cardRect(index));
  const QString text = cardLabelText(jerseys_[index]);
  return QFontMetricsF(fittingFont(cardLabelFont(), text, width, kSmallestNamePixels))
      .elidedText(text, Qt::ElideRight, width);
}

void BroadcastPodium::paintCards(QPainter& p, const QRectF&) const {
  for (int i = 0; i < jerseys_.size(); ++i) {
    const double s = cardProgress(i);
    if (s <= 0) continue;
    const QRectF card = cardRect(i);
    const PodiumJersey& j = jerseys_[i];
    p.save();
    p.setOpacity(s);
    // The card rises its last 20 pixels while it fades in.
    p.translate(0, (1 - s) * 20);
    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);
    p.fillPath(shape, panel());
    const QRectF swatch(card.left() + 10, card.center().y() - 14, 28, 28);
    QPainterPath sq;
    sq.addRoundedRect(swatch, 6, 6);
    p.fillPath(sq, j.color);
    paintGarment(p, swatch.adjusted(5, 6, -5, -5), onPodium());
    const QRectF text(swatch.right() + 10, card.top(), cardTextWidth(card), card.height());
    const QFont labelFont = cardLabelFont();
    const QFont nameFont = QorType::bodyStyle().font;
    const double lh = QFontMetricsF(labelFont).height();
    const double nh = QFontMetricsF(nameFont).height();
    const double top = text.top() + (text.height() - lh - nh) / 2;
    // A label too wide for its card takes a smaller size before it is cut.
    drawElidedLine(p, QRectF(text.left(), top, text.width(), lh),
                   fittingFont(labelFont, cardLabelText(j), text.width(), kSmallestNamePixels), j.color,
                   cardLabelText(j));
    drawElidedLine(p, QRectF(text.left(), top + lh, text.width(), nh), nameFont, mainText(), j.name);
    p.restore();
  }
}

void BroadcastPodium::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), onPodium());
  const QRectF scene = sceneRect(size());
  const Geometry g = layoutGeometry();
  const QColor winner = places_.isEmpty() ? gold() : places_[0].team.color;
  p.save();
  p.setClipRect(scene);
  HallPainter{g, winner, spot(), c_->value(), {lit(1), lit(2), lit(3)}}.paint(p);
  const double t = trophyProgress();
  if (trophy_ && t > 0) {
    const QRectF box = g.trophy();
    p.save();
    // The clip is set before the translation and so stays still while the medal moves up through
    // it: at t = 0.5 the art is half a box low and its lower half is cut off. Swapping the two
    // lines would carry the clip along and lose the effect of rising out of the step.
    p.setClipRect(box, Qt::IntersectClip);
    p.translate(0, box.height() * (1 - t));
    // The honours area's medal on its engraved plinth, in the winner's colour.
    paintTrophyArt(p, box, *trophy_, winner);
    p.restore();
  }
  // The order makes the depth: steps over the trophy's foot, then the plates, third to first. The
  // jerseys are child widgets, so Qt paints them above all of this.
  p.drawPixmap(QPointF(0, 0), steps(g));
  for (int place = 3; place >= 1; --place) paintPlate(p, place, g, scene);
  p.restore();
  // Painted after the restore, since in a compact view headline and cards lie below the hall and
  // its clip would cut them off.
  paintTitle(p, scene);
  paintCards(p, scene);
}

}  // namespace qor::broadcast
