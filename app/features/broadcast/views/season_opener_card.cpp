#include "app/features/broadcast/views/season_opener_card.h"

#include "app/core/feedback/broadcast/broadcast_text.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/theme/qor_type.h"
#include "app/features/broadcast/views/broadcast_motion.h"
#include "app/features/broadcast/views/broadcast_paint.h"
#include "app/features/broadcast/views/profile_painter.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor::broadcast {

namespace {

constexpr QRgb kLightInk = 0xFFF4F6F8;
constexpr QRgb kGrey = 0xFFB4BCC6;
constexpr QRgb kCardBackground = 0xFF0A1420;
constexpr QRgb kStageFill = 0xE6101418;
// The narrowest a stage's thumbnail in the season strip gets, so a short
// stage (or one of no recorded length) stays visible and tappable to the eye.
constexpr double kMinThumbWidth = 18;

QColor ink(QRgb rgb, double alpha = 1) {
  QColor c = QColor::fromRgba(rgb);
  c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
  return c;
}

QFont styled(QFont f, int weight, std::optional<double> spacing = std::nullopt) {
  f.setWeight(static_cast<QFont::Weight>(weight));
  if (spacing) f.setLetterSpacing(QFont::AbsoluteSpacing, *spacing);
  return f;
}

QFont sized(int px, int weight) {
  QFont f = QorType::bodyStyle().font;
  f.setPixelSize(px);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

double lineH(const QFont& f) {
  return QFontMetricsF(f).height();
}

QString km1(double km) {
  return QString::number(km, 'f', 1) + QStringLiteral(" km");
}

QString climb(qint64 m) {
  return thousands(m) + QStringLiteral(" m");
}

// A text drawn at the painter's origin offset; nothing without a painter.
void text(QPainter* p, const QRectF& r, const QFont& f, const QColor& c, const QString& s,
          Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
  if (p) drawElidedLine(*p, r, f, c, s, a);
}

void tabular(QPainter* p, const QRectF& r, const QFont& f, const QColor& c, const QString& s,
             Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
  if (!p) return;
  p->save();
  p->setFont(f);
  p->setPen(c);
  p->setClipRect(r, Qt::IntersectClip);
  drawTabularText(*p, r, a, s);
  p->restore();
}

// The stage badge: a disc in the opener colour with a light ring and the number.
void badge(QPainter* p, QPointF topLeft, double size, qint64 number, const QColor& color) {
  if (!p) return;
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QRectF r(topLeft, QSizeF(size, size));
  p->setPen(QPen(ink(kLightInk), 2));
  p->setBrush(color);
  p->drawEllipse(r.adjusted(1, 1, -1, -1));
  QFont f = styled(QorType::captionStyle().font, 800);
  if (size < 24) f.setPixelSize(std::max(8, static_cast<int>(size * 0.5)));
  p->setFont(f);
  p->setPen(ink(kLightInk));
  drawTabularText(*p, r, Qt::AlignCenter, QString::number(number));
  p->restore();
}

struct Stat {
  QString value;
  QString label;
};

// Stats side by side, wrapping; answers the height.
double stats(QPainter* p, double x0, double y0, double width, const QList<Stat>& list, double gap) {
  const QFont valueFont = styled(QorType::headingStyle().font, 800);
  const QFont labelFont = QorType::captionStyle().font;
  const double h = lineH(valueFont) + lineH(labelFont);
  double x = 0;
  double y = 0;
  for (const Stat& s : list) {
    const double w = std::max(tabularTextWidth(s.value, valueFont), QFontMetricsF(labelFont).horizontalAdvance(s.label));
    if (x > 0 && x + w > width) {
      x = 0;
      y += h + 8;
    }
    tabular(p, QRectF(x0 + x, y0 + y, w + 2, lineH(valueFont)), valueFont, ink(kLightInk), s.value);
    text(p, QRectF(x0 + x, y0 + y + lineH(valueFont), w + 2, lineH(labelFont)), labelFont, ink(kGrey), s.label);
    x += w + gap;
  }
  return y + h;
}

}  // namespace

OpenerMoment openerMomentAt(double t, int n) {
  OpenerMoment m;
  m.head = CubicBezier(0.16, 1.0, 0.3, 1.0)(std::clamp(t / 500, 0.0, 1.0));
  const double b = t - 600;
  if (b >= 0) {
    m.index = std::clamp(static_cast<int>(std::floor(b / 1600)), 0, n);
    m.v = std::clamp((b - 1600.0 * m.index) / 1000, 0.0, 1.0);
  }
  m.e = std::clamp((b - 1600.0 * n) / 600, 0.0, 1.0);
  m.strip = m.e > 0 || m.index >= n;
  return m;
}

SeasonOpenerCard::SeasonOpenerCard(QString name, QString dates, QList<OpenerStage> stages, BroadcastTeam team,
                                   QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      dates_(std::move(dates)),
      stages_(std::move(stages)),
      team_(std::move(team)),
      c_(nullptr) {
  setObjectName(QStringLiteral("season-opener-card"));
  c_ = new QorMomentController(std::chrono::milliseconds(total()), this);
  connect(c_, &QorMomentController::ticked, this, [this] {
    update();
    followMoment();
  });
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAccessibleName(headText());
  setAccessibleDescription(headText());
}

int SeasonOpenerCard::seasonStages() const {
  int n = static_cast<int>(stages_.size());
  for (const OpenerStage& s : stages_) n = std::max(n, s.seasonStages);
  return n;
}

int SeasonOpenerCard::shownStages() const {
  return static_cast<int>(stages_.size());
}

QString SeasonOpenerCard::headText() const {
  const int n = shownStages();
  return QStringLiteral("Grand Départ: ") + name_ + QStringLiteral(", ") + QString::number(n) +
         (n == 1 ? QStringLiteral(" stage, ") : QStringLiteral(" stages, ")) + dates_;
}

QString SeasonOpenerCard::stageText(int index) const {
  const OpenerStage& s = stages_[index];
  return QStringLiteral("Stage ") + QString::number(s.number) + QStringLiteral(" of ") +
         QString::number(seasonStages()) + QStringLiteral(", ") + s.date + QStringLiteral(": ") + s.name +
         QStringLiteral(", ") + s.world + QStringLiteral(", ") + km1(s.km) + QStringLiteral(", ") + climb(s.climbM) +
         QStringLiteral(" of climbing, ") +
         (s.laps == 1 ? QStringLiteral("1 lap") : QString::number(s.laps) + QStringLiteral(" laps"));
}

QString SeasonOpenerCard::stripText() const {
  double km = 0;
  qint64 climbed = 0;
  for (const OpenerStage& s : stages_) {
    km += s.km;
    climbed += s.climbM;
  }
  const int n = shownStages();
  return QStringLiteral("The season: ") + QString::number(n) +
         (n == 1 ? QStringLiteral(" stage, ") : QStringLiteral(" stages, ")) + km1(km) + QStringLiteral(" in all, ") +
         climb(climbed) + QStringLiteral(" climbed");
}

QString SeasonOpenerCard::shownText() const {
  if (stages_.isEmpty()) return headText();
  const OpenerMoment m = moment();
  if (m.strip) return stripText();
  if (ms() < 600) return headText();
  return stageText(m.index);
}

// What a screen reader hears follows what is painted: the head, each stage as
// it comes in, then the strip, each once.
void SeasonOpenerCard::followMoment() {
  const QString now = shownText();
  if (now == spoken_) return;
  spoken_ = now;
  setAccessibleDescription(now);
  announce(this, now);
}

bool SeasonOpenerCard::isPlaying() const {
  return c_->isRunning() && c_->value() < 1;
}

int SeasonOpenerCard::total() const {
  return 2200 + 1600 * static_cast<int>(stages_.size());
}

int SeasonOpenerCard::ms() const {
  return static_cast<int>(c_->value() * total());
}

OpenerMoment SeasonOpenerCard::moment() const {
  return openerMomentAt(ms(), static_cast<int>(stages_.size()));
}

void SeasonOpenerCard::skip() {
  c_->finish();
  if (c_->value() < 1) c_->seek(1);
  update();
  followMoment();
}

void SeasonOpenerCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (qorReduceMotion(this)) {
    skip();
  } else if (!c_->isRunning() && c_->value() == 0) {
    c_->start();
  }
  followMoment();
}

void SeasonOpenerCard::mousePressEvent(QMouseEvent* event) {
  event->accept();
  skip();
}

double SeasonOpenerCard::head(QPainter* p, double width) const {
  const QFont chipFont = styled(QorType::captionStyle().font, 800, 2.0);
  const QString chip = QStringLiteral("GRAND DÉPART");
  const double chipW = QFontMetricsF(chipFont).horizontalAdvance(chip) + 16;
  const double chipH = lineH(chipFont) + 4;
  if (p) {
    p->fillRect(QRectF(0, 0, chipW, chipH), team_.color);
    text(p, QRectF(8, 2, chipW - 16, chipH - 4), chipFont, ink(kLightInk), chip);
  }
  double y = chipH + 4;
  const QFont nameFont = (compact_ ? QorType::titleStyle() : QorType::displayStyle()).font;
  if (p) y += drawElidedLines(*p, QRectF(0, y, width, 0), nameFont, ink(kLightInk), name_, 2);
  else y += QFontMetricsF(nameFont).lineSpacing() * (QFontMetricsF(nameFont).horizontalAdvance(name_) > width ? 2 : 1);
  const int n = shownStages();
  const QFont bodyFont = QorType::bodyStyle().font;
  text(p, QRectF(0, y, width, lineH(bodyFont)), bodyFont, ink(kGrey),
       QString::number(n) + (n == 1 ? QStringLiteral(" stage · ") : QStringLiteral(" stages · ")) + dates_);
  return y + lineH(bodyFont);
}

double SeasonOpenerCard::stageCard(QPainter* p, double width, const OpenerStage& s) const {
  const double inner = width - 32;
  const QFont kickerFont = styled(QorType::captionStyle().font, 800, 1.2);
  const QFont nameFont = styled(QorType::headingStyle().font, 800);
  const QFont bodyFont = QorType::bodyStyle().font;
  const double columnW = inner - 36 - 16;
  const double columnH = lineH(kickerFont) + lineH(nameFont) + lineH(bodyFont);
  const double rowH = std::max(36.0, columnH);
  const QList<Stat> list{{km1(s.km), QStringLiteral("distance")},
                         {climb(s.climbM), QStringLiteral("climbing")},
                         {s.laps == 1 ? QStringLiteral("1 lap") : QString::number(s.laps) + QStringLiteral(" laps"),
                          QStringLiteral("of the route")}};
  const double statsH = stats(nullptr, 0, 0, inner, list, 24);
  const double h = 16 + rowH + 16 + statsH + 16;
  if (!p) return h;
  QPainterPath frame;
  frame.addRoundedRect(QRectF(0, 0, width, h), 12, 12);
  p->fillPath(frame, ink(kStageFill));
  badge(p, QPointF(16, 16 + (rowH - 36) / 2), 36, s.number, team_.color);
  const double cx = 16 + 36 + 16;
  double y = 16 + (rowH - columnH) / 2;
  const QString line1 = QStringLiteral("STAGE ") + QString::number(s.number) + QStringLiteral(" OF ") +
                        QString::number(seasonStages()) + QStringLiteral(" · ") + s.date.toUpper();
  text(p, QRectF(cx, y, columnW, lineH(kickerFont)), kickerFont, team_.color, line1);
  y += lineH(kickerFont);
  text(p, QRectF(cx, y, columnW, lineH(nameFont)), nameFont, ink(kLightInk), s.name);
  y += lineH(nameFont);
  const QString place = s.routeName != s.name && !s.routeName.isEmpty() ? s.world + QStringLiteral(" · ") + s.routeName
                                                                        : s.world;
  text(p, QRectF(cx, y, columnW, lineH(bodyFont)), bodyFont, ink(kGrey), place);
  stats(p, 16, 16 + rowH + 16, inner, list, 24);
  return h;
}

double SeasonOpenerCard::stageView(QPainter* p, double width, int index, double v) const {
  if (index < 0 || index >= stages_.size()) return 0;
  const OpenerStage& s = stages_[index];
  const double k = outCubic(std::clamp(3 * v, 0.0, 1.0));
  const double profileH = compact_ ? 170 : 300;
  const QFont captionFont = QorType::captionStyle().font;
  const QString caption = s.profile.approximate
                              ? QStringLiteral("Approximate profile — from the route's climbs and its total elevation")
                              : QStringLiteral("Recorded ride");
  const double cardW = compact_ ? width : std::min(360.0, width);
  const double cardH = stageCard(nullptr, cardW, s);
  const double plotX = compact_ ? 0 : cardW + 24;
  const double plotY = compact_ ? cardH + 16 : 0;
  const double plotW = std::max(0.0, width - plotX);
  const double h = compact_ ? plotY + profileH + 4 + lineH(captionFont) : std::max(cardH, profileH + 4 + lineH(captionFont));
  if (!p) return h;
  p->save();
  p->setOpacity(k);
  p->translate(-16 * (1 - k), 0);
  stageCard(p, cardW, s);
  p->restore();
  p->save();
  p->translate(plotX, plotY);
  ProfilePainter{s.profile, inOutCubic(v), team_.color, QorType::captionStyle().font, true, compact_, {}, {}}.paint(
      *p, QSizeF(plotW, profileH));
  p->setOpacity(k);
  text(p, QRectF(0, profileH + 4 + (1 - k) * 10, plotW, lineH(captionFont)), captionFont, ink(kGrey, 0.8), caption);
  p->restore();
  return h;
}

double SeasonOpenerCard::strip(QPainter* p, double width) const {
  const QFont capFont = QorType::captionStyle().font;
  const QFont seasonFont = styled(capFont, 800, 1.6);
  double y = 0;
  text(p, QRectF(0, y, width, lineH(seasonFont)), seasonFont, ink(kGrey), QStringLiteral("THE SEASON"));
  y += lineH(seasonFont) + 8;

  // Thumbnails: widths by distance in tenths of a kilometre, each at least
  // kMinThumbWidth, sharing one altitude range.
  const double rowH = compact_ ? 120 : 200;
  const double gap = compact_ ? 3 : 8;
  const int n = shownStages();
  if (n > 0) {
    double lo = 0;
    double hi = 0;
    bool first = true;
    qint64 tenths = 0;
    for (const OpenerStage& s : stages_) {
      const double mn = ProfilePainter::minM(s.profile);
      const double mx = ProfilePainter::maxM(s.profile);
      lo = first ? mn : std::min(lo, mn);
      hi = first ? mx : std::max(hi, mx);
      first = false;
      tenths += std::max<qint64>(0, std::llround(s.km * 10));
    }
    const double usable = std::max(0.0, width - gap * (n - 1));
    const double minW = std::min(kMinThumbWidth, usable / n);
    const double spread = std::max(0.0, usable - minW * n);
    double x = 0;
    const QFont kmFont = sized(12, 600);
    for (const OpenerStage& s : stages_) {
      const qint64 t = std::max<qint64>(0, std::llround(s.km * 10));
      const double w = minW + (tenths > 0 ? spread * static_cast<double>(t) / static_cast<double>(tenths) : spread / n);
      if (p) {
        p->save();
        p->translate(x, y);
        ProfilePainter{s.profile, 1, team_.color, capFont, false, true, lo, hi}.paint(*p, QSizeF(w, rowH));
        p->restore();
        badge(p, QPointF(x, y + rowH + 4), 18, s.number, team_.color);
        if (!compact_)
          tabular(p, QRectF(x + 22, y + rowH + 4, std::max(0.0, w - 22), 18), kmFont, ink(kGrey),
                  QString::number(std::llround(s.km)) + QStringLiteral(" km"));
      }
      x += w + gap;
    }
    y += rowH + 4 + 18;
  }
  const bool anyApproximate =
      std::any_of(stages_.begin(), stages_.end(), [](const OpenerStage& s) { return s.profile.approximate; });
  if (anyApproximate) {
    y += 4;
    const QString note = QStringLiteral(
        "Approximate profiles where no ride is recorded yet — distances and climbing come from the route catalogue");
    if (p) y += drawElidedLines(*p, QRectF(0, y, width, 0), capFont, ink(kGrey, 0.8), note, 3);
    else y += QFontMetricsF(capFont).lineSpacing() *
              std::min(3.0, std::ceil(QFontMetricsF(capFont).horizontalAdvance(note) / std::max(1.0, width)) + 0.0);
  }
  y += 24;

  double km = 0;
  qint64 climbed = 0;
  for (const OpenerStage& s : stages_) {
    km += s.km;
    climbed += s.climbM;
  }
  const QList<Stat> totals{{QString::number(n), QStringLiteral("stages")},
                           {km1(km), QStringLiteral("in all")},
                           {climb(climbed), QStringLiteral("climbed")}};
  const double totalsW = compact_ ? width : std::min(360.0, width);
  const double totalsH = stats(p, 0, y, totalsW, totals, 32);
  const double listX = compact_ ? 0 : totalsW + 24;
  double listY = compact_ ? y + totalsH + 16 : y;
  const double listW = std::max(0.0, width - listX);
  const QFont nameFont = sized(14, 600);
  const QFont smallFont = sized(12, 600);
  for (const OpenerStage& s : stages_) {
    const QString figures = km1(s.km) + QStringLiteral(" · ") + climb(s.climbM);
    const double tx = listX + 20 + 8;
    const double tw = std::max(0.0, listW - 28);
    double rowHeight;
    if (compact_) {
      rowHeight = std::max(20.0, lineH(nameFont) + lineH(smallFont));
      badge(p, QPointF(listX, listY + (rowHeight - 20) / 2), 20, s.number, team_.color);
      text(p, QRectF(tx, listY, tw, lineH(nameFont)), nameFont, ink(kLightInk), s.name);
      tabular(p, QRectF(tx, listY + lineH(nameFont), tw, lineH(smallFont)), smallFont, ink(kGrey),
              s.date + QStringLiteral(" · ") + figures);
    } else {
      rowHeight = std::max(20.0, lineH(nameFont));
      badge(p, QPointF(listX, listY + (rowHeight - 20) / 2), 20, s.number, team_.color);
      const double fw = tabularTextWidth(figures, smallFont) + 2;
      text(p, QRectF(tx, listY, std::max(0.0, tw - fw - 8), rowHeight), nameFont, ink(kLightInk),
           s.name + QStringLiteral(" · ") + s.date);
      tabular(p, QRectF(tx + tw - fw, listY, fw, rowHeight), smallFont, ink(kGrey), figures,
              Qt::AlignRight | Qt::AlignVCenter);
    }
    listY += rowHeight + 4;
  }
  return std::max(y + totalsH, listY);
}

int SeasonOpenerCard::heightForWidth(int width) const {
  compact_ = width < 600;
  const double pad = compact_ ? 16 : 48;
  const double inner = std::max(0.0, width - 2 * pad);
  double lower = strip(nullptr, inner);
  for (int i = 0; i < stages_.size(); ++i) lower = std::max(lower, stageView(nullptr, inner, i, 1));
  return static_cast<int>(std::ceil(pad + head(nullptr, inner) + (compact_ ? 24 : 32) + lower + pad));
}

void SeasonOpenerCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  compact_ = width() < 600;
  QPainterPath frame;
  frame.addRoundedRect(QRectF(rect()), 16, 16);
  p.fillPath(frame, ink(kCardBackground));
  const double pad = compact_ ? 16 : 48;
  const double inner = std::max(0.0, width() - 2 * pad);
  const OpenerMoment m = moment();
  p.save();
  p.translate(pad, pad + 10 * (1 - m.head));
  p.setOpacity(m.head);
  const double headH = head(&p, inner);
  p.restore();
  p.save();
  p.translate(pad, pad + headH + (compact_ ? 24 : 32));
  if (m.strip) {
    p.setOpacity(m.e);
    p.translate(0, 12 * (1 - m.e));
    strip(&p, inner);
  } else {
    stageView(&p, inner, m.index, m.v);
  }
  p.restore();
}

}  // namespace qor::broadcast
