#include "app/features/briefing_room/widgets/briefing_tablets.h"

#include "app/core/kit/kit_painter.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/features/briefing_room/widgets/briefing_avatar.h"
#include "app/features/briefing_room/widgets/briefing_props.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kMargin = 10;

void drawLine(QPainter& p, const QRectF& box, const QString& text, const QorTextStyle& style,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  p.setFont(style.font);
  p.setPen(style.color);
  const QFontMetricsF metrics(style.font);
  p.drawText(box, align | Qt::TextSingleLine, metrics.elidedText(text, Qt::ElideRight, box.width()));
}

// A screen content box: the screen colour when bare, else transparent
// (the tablet's case paints the screen).
class ScreenBox : public QWidget {
 public:
  ScreenBox(bool paintScreen, QWidget* parent = nullptr) : QWidget(parent), paintScreen_(paintScreen) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!paintScreen_) return;
    QPainter p(this);
    p.fillRect(rect(), BusPalette::screen());
  }

 private:
  bool paintScreen_;
};

QWidget* onScreen(QWidget* content, bool bare) {
  auto* box = new ScreenBox(bare);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
  if (bare) return box;
  return new BriefingTablet(box);
}

class RiderCardFace : public QWidget {
 public:
  RiderCardFace(TeamIdentity identity, BusPalette palette, std::optional<RiderCardData> data)
      : identity_(std::move(identity)), palette_(std::move(palette)), data_(std::move(data)) {
    setObjectName(QStringLiteral("rider-card"));
    if (data_ && data_->photoUrl && !data_->photoUrl->trimmed().isEmpty()) {
      avatar_ = new BriefingAvatar(data_->name, data_->photoUrl, 38, palette_.team(), this);
      avatar_->move(kMargin, kMargin);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!data_) {
      drawLine(p, box, QString::fromLatin1(RiderCardTablet::kHint), briefingScreenText(12, BusPalette::textDim(), 0, 500),
               Qt::AlignCenter);
      return;
    }
    // The portrait: the avatar child, or the team's own kit drawn flat.
    double x = box.left();
    if (avatar_) {
      x += 38;
    } else {
      KitPainter kit;
      kit.rendition = customKitRendition(identity_);
      kit.logos = {{KitLogoSlot::chest, KitLogoKind::crest},
                   {KitLogoSlot::sleeve, KitLogoKind::none},
                   {KitLogoSlot::back, KitLogoKind::none}};
      kit.monogram = identity_.tag().value_or(QString());
      kit.crest = kitCrestOf(identity_);
      p.save();
      p.translate(x, box.top());
      kit.paint(p, QSizeF(30, 38));
      p.restore();
      x += 30;
    }
    x += 8;
    // The availability at the right end, after a green dot.
    const QorTextStyle dim = briefingScreenText(12, BusPalette::textDim(), 0, 500);
    double right = box.right();
    if (!data_->availability.isEmpty()) {
      const double w = std::min(QFontMetricsF(dim.font).horizontalAdvance(data_->availability), box.width() / 3);
      drawLine(p, QRectF(right - w, box.top(), w, 38), data_->availability, dim);
      right -= w + 4;
      p.setPen(Qt::NoPen);
      p.setBrush(BusPalette::inkGreen());
      p.drawEllipse(QPointF(right - 3, box.top() + 19), 3, 3);
      right -= 10;
    }
    const double nameWidth = std::max(0.0, right - x);
    drawLine(p, QRectF(x, box.top(), nameWidth, 20), data_->name, briefingScreenText(14, std::nullopt, 0, 800));
    drawLine(p, QRectF(x, box.top() + 20, nameWidth, 18), data_->roleLabel + QStringLiteral(" \u00b7 ") + data_->detail,
             dim);
    // The divider, 8 px above and below.
    const double divider = box.top() + 38 + 8;
    p.fillRect(QRectF(box.left(), divider, box.width(), 1), QColor(255, 255, 255, 15));
    // The reminder at the bottom, the facts' grid between.
    const QorTextStyle faint = briefingScreenText(12, BusPalette::textFaint(), 0, 500);
    const double reminderHeight = 16;
    drawLine(p, QRectF(box.left(), box.bottom() - reminderHeight, box.width(), reminderHeight),
             QString::fromLatin1(RiderCardTablet::kHint), faint);
    const double top = divider + 1 + 8;
    const double gridHeight = box.bottom() - reminderHeight - 4 - top;
    const int count = int(data_->facts.size());
    if (count == 0 || gridHeight <= 0) return;
    const double cellWidth = (box.width() - 4) / 2;
    const double cellHeight = cellWidth / 3.2;
    const int rows = (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
      const int row = i / 2;
      const double y = top + row * (cellHeight + 4);
      if (row >= rows || y + cellHeight > top + gridHeight + 0.5) break;
      const double cx = box.left() + (i % 2) * (cellWidth + 4);
      drawLine(p, QRectF(cx, y, cellWidth, cellHeight / 2), data_->facts[i].first, faint);
      drawLine(p, QRectF(cx, y + cellHeight / 2, cellWidth, cellHeight / 2), data_->facts[i].second,
               briefingScreenText(14, std::nullopt, 0, 700));
    }
  }

 private:
  TeamIdentity identity_;
  BusPalette palette_;
  std::optional<RiderCardData> data_;
  BriefingAvatar* avatar_ = nullptr;
};

class PlanFace : public QWidget {
 public:
  PlanFace(BusPalette palette, DialMap dials, QList<PlanTabletPhase> phases, std::optional<QString> badge,
           QString emptyText)
      : palette_(std::move(palette)),
        dials_(std::move(dials)),
        phases_(std::move(phases)),
        badge_(std::move(badge)),
        empty_(std::move(emptyText)) {
    setObjectName(QStringLiteral("plan-tablet"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double headerHeight = 16;
    drawLine(p, QRectF(box.left(), box.top(), box.width(), headerHeight), QStringLiteral("RACE PLAN"),
             briefingScreenText(12, BusPalette::textDim(), 1.2, 700));
    if (badge_)
      drawLine(p, QRectF(box.left(), box.top(), box.width(), headerHeight), *badge_,
               briefingScreenText(12, BusPalette::inkGreen(), 0, 700), Qt::AlignRight | Qt::AlignVCenter);
    const QRectF body(box.left(), box.top() + headerHeight + 6, box.width(), box.height() - headerHeight - 6);
    if (dials_.empty() && phases_.isEmpty()) {
      drawLine(p, QRectF(body.left(), body.top(), body.width(), 16), empty_,
               briefingScreenText(12, BusPalette::textDim(), 0, 500));
      return;
    }
    const bool both = !dials_.empty() && !phases_.isEmpty();
    const double columnWidth = both ? (body.width() - 12) / 2 : body.width();
    double x = body.left();
    if (!dials_.empty()) {
      paintDials(p, QRectF(x, body.top(), columnWidth, body.height()));
      x += columnWidth + 12;
    }
    if (!phases_.isEmpty()) paintPhases(p, QRectF(x, body.top(), columnWidth, body.height()));
  }

 private:
  void paintDials(QPainter& p, const QRectF& column) const {
    const QList<PlanDial>& all = allPlanDials();
    const int shown = std::min(int(all.size()), PlanTablet::rowsThatFit(int(column.height()), PlanTablet::kDialRow));
    const double dots = 5 * 7 + 4 * 3;
    for (int i = 0; i < shown; ++i) {
      const double y = column.top() + i * PlanTablet::kDialRow;
      drawLine(p, QRectF(column.left(), y, std::max(0.0, column.width() - dots - 6), PlanTablet::kDialRow),
               planDialLabel(all[i]), briefingScreenText(12, BusPalette::textDim(), 0, 500));
      const auto it = dials_.find(all[i]);
      const int value = it == dials_.end() ? 0 : it->second;
      p.setPen(Qt::NoPen);
      for (int j = 1; j <= 5; ++j) {
        p.setBrush(value >= j ? palette_.team() : QColor(255, 255, 255, 31));
        const double cx = column.right() - dots + (j - 1) * 10 + 3.5;
        p.drawEllipse(QPointF(cx, y + PlanTablet::kDialRow / 2.0), 3.5, 3.5);
      }
    }
  }
  void paintPhases(QPainter& p, const QRectF& column) const {
    const int shown = std::min(int(phases_.size()), PlanTablet::rowsThatFit(int(column.height()), PlanTablet::kPhaseRow));
    for (int i = 0; i < shown; ++i) {
      const double y = column.top() + i * PlanTablet::kPhaseRow;
      const QorTextStyle number = briefingScreenText(12, palette_.team(), 0, 800);
      const double numberWidth = QFontMetricsF(number.font).horizontalAdvance(QString::number(i + 1));
      drawLine(p, QRectF(column.left(), y, numberWidth, 14), QString::number(i + 1), number);
      const double x = column.left() + numberWidth + 6;
      const double w = std::max(0.0, column.right() - x);
      drawLine(p, QRectF(x, y, w, 14), phases_[i].name, briefingScreenText(12, std::nullopt, 0, 700));
      drawLine(p, QRectF(x, y + 14, w, 14), phases_[i].starts, briefingScreenText(12, BusPalette::textFaint(), 0, 500));
    }
  }

  BusPalette palette_;
  DialMap dials_;
  QList<PlanTabletPhase> phases_;
  std::optional<QString> badge_;
  QString empty_;
};

}  // namespace

QWidget* RiderCardTablet::card(const TeamIdentity& identity, const BusPalette& palette,
                               const std::optional<RiderCardData>& data) {
  return new RiderCardFace(identity, palette, data);
}

QWidget* RiderCardTablet::build(const TeamIdentity& identity, const BusPalette& palette,
                                const std::optional<RiderCardData>& data, bool bare) {
  return onScreen(card(identity, palette, data), bare);
}

int PlanTablet::rowsThatFit(int height, int rowHeight) {
  if (rowHeight <= 0) return 1;
  return std::max(1, height / rowHeight);
}

QWidget* PlanTablet::build(const BusPalette& palette, const DialMap& dials, const QList<PlanTabletPhase>& phases,
                           const std::optional<QString>& badge, const QString& emptyText, bool bare) {
  return onScreen(new PlanFace(palette, dials, phases, badge, emptyText), bare);
}

}  // namespace qor
