/*
 * Turns a rider card into a row of pills, each a value over its label, on a rounded box that
 * paints its own background. While the card is not loaded the same box comes back wrapped in a
 * skeleton, so the root widget's type and object name depend on that flag. A pill picks its text
 * or placeholder once, in its constructor, so new values need a new strip.
 */
#include "app/features/home/views/radar_stat_strip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

class StripBox : public QWidget {
 public:
  StripBox() { setObjectName(QStringLiteral("home-radar-stats")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, QorColors::background());
  }
};

}  // namespace

StatPill::StatPill(StatPillValue value, QWidget* parent) : QWidget(parent), value_(std::move(value)) {
  using namespace ui;
  // The name carries the label in lower case: a label "Weight" gives "home-radar-stat-weight".
  setObjectName(QStringLiteral("home-radar-stat-") + value_.label.toLower());
  QWidget* shown = nullptr;
  // This looks at the pill's own value and not at the card's loaded flag, so a loaded card can
  // still show a bar.
  if (value_.value) {
    QorTextStyle style{QorType::font(14, 800), value_.color, std::nullopt};
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setText(*value_.value);
    label->setObjectName(QStringLiteral("home-radar-stat-value"));
    label->setAlignment(Qt::AlignHCenter);
    style.applyTo(label);
    shown = label;
  } else {
    shown = qorSkeletonBar({.width = 32, .height = 14, .radius = 4}, this);
  }
  QFont font = QorType::font(12, 500);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);
  label->setText(value_.label);
  label->setAlignment(Qt::AlignHCenter);
  QorTextStyle{font, QorColors::textMuted(), std::nullopt}.applyTo(label);
  Column{align(shown, Qt::AlignHCenter), Space{2}, align(label, Qt::AlignHCenter)}.into(this);
}

QWidget* radarStatStrip(const RadarCardInputs& card) {
  using namespace ui;
  auto* box = new StripBox;
  // A stretch stands before, between and after the pills: five pills get six.
  std::vector<Item> row{Stretch{}};
  for (const StatPillValue& pill : radarStatPills(card)) {
    row.push_back(new StatPill(pill, box));
    row.push_back(Stretch{});
  }
  Row{padding(12, 10), Item(std::move(row))}.into(box);
  // The box is made without a parent, so the caller has to give the result one.
  if (card.loaded) return box;
  auto* skeleton = new QorSkeleton(box, QStringLiteral("Loading rider stats"));
  skeleton->setObjectName(QStringLiteral("home-radar-stats-loading"));
  return skeleton;
}

}  // namespace qor
