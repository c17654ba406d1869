/*
 * Lists a rider's strongest capacities as fixed rows built once in the constructor.
 * riderCapacities() supplies the scores in order, the constructor cuts the list to the wanted
 * length, and capacityRow() joins an icon, a name, stars and a number for each. The stars and the
 * icon are painted by small local widgets that look up their colours at paint time. The number is
 * rounded for reading, but the stars are counted from the exact score.
 */
#include "app/core/widgets/rider_blocks/rider_capacities_block.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kStar = 13;
constexpr char16_t kStarFilled = 0xe838;   // star
constexpr char16_t kStarOutline = 0xe83a;  // star_border

// Five stars, the first `count` filled in the yellow jersey's colour.
class CapacityStarRow : public QWidget {
 public:
  explicit CapacityStarRow(int count, QWidget* parent = nullptr) : QWidget(parent), count_(count) {
    // Five cells of 13 pixels make 65 by 13; paintEvent() places star i at i * 13, so the two must
    // change together.
    setFixedSize(5 * kStar, kStar);
    setProperty("stars", count);
    setAccessibleName(QString::number(count) + QStringLiteral(" of 5 stars"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < 5; ++i) {
      // With a count of 3, indexes 0 to 2 are filled and 3 and 4 are outlines.
      const bool filled = i < count_;
      drawMaterialIcon(p, QRectF(i * kStar, 0, kStar, kStar), filled ? kStarFilled : kStarOutline, kStar,
                       filled ? QorColors::jerseyYellow() : QorColors::textMuted());
    }
  }

 private:
  int count_;
};

// The specialty's icon in its colour.
class CapacityIcon : public QWidget {
 public:
  explicit CapacityIcon(RiderSpecialty specialty, QWidget* parent = nullptr) : QWidget(parent), specialty_(specialty) {
    setFixedSize(16, 16);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const SpecialtyIcon icon = specialtyIcon(specialty_);
    drawMaterialIcon(p, rect(), icon.codePoint, 16, specialtyColor(specialty_), icon.outlined);
  }

 private:
  RiderSpecialty specialty_;
};

QWidget* capacityRow(const RiderCapacity& capacity) {
  using namespace ui;
  auto* name = new QorTextLine(specialtyLabel(capacity.specialty));
  name->setTextFont(QorType::bodyStyle().font);
  name->setColor(&QorColors::textPrimary);
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Rounded once for both the visible number and the accessible name. The stars below take the raw
  // score, so 69.6 reads 70 but has three stars, as it is under the limit of 70.
  const long long rounded = std::llround(capacity.score);
  auto* score = new QorTextLine(QString::number(rounded));
  score->setTextFont(QorType::font(12, 700));
  score->setColor(&QorColors::textSecondary);
  score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  score->setTabular(true);
  // A fixed width keeps the stars of all rows in one column whether the score has one digit or
  // two.
  score->setFixedWidth(22);
  score->setObjectName(QStringLiteral("capacity-score"));
  auto* stars = new CapacityStarRow(capacityStars(capacity.score));
  stars->setObjectName(QStringLiteral("capacity-stars"));
  QWidget* row = Row{padding(0, 3), new CapacityIcon(capacity.specialty), Space{8}, grow(name), stars, Space{8},
                     score}
                     .widget();
  row->setObjectName(QStringLiteral("capacity-row-") + specialtySqlValue(capacity.specialty));
  row->setFixedHeight(24);
  row->setAccessibleName(specialtyLabel(capacity.specialty) + QStringLiteral(" ") + QString::number(rounded));
  return row;
}

}  // namespace

// The limits are tested from the top down, so the first match wins and each limit belongs to the
// higher step: 70 gives 4, 69.9 gives 3.
int capacityStars(double score) {
  if (score >= 80) return 5;
  if (score >= 70) return 4;
  if (score >= 60) return 3;
  if (score >= 50) return 2;
  return 1;
}

RiderCapacitiesBlock::RiderCapacitiesBlock(const RiderAttributes& attributes, int count, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("capacities"));
  const QList<RiderCapacity> capacities = riderCapacities(attributes);
  // std::clamp needs its upper bound to be no lower than its lower one, hence the inner max for an
  // empty list. With seven capacities a count of 10 becomes 7 and a count of 0 becomes 1.
  const int shown = std::clamp(count, 1, std::max(1, int(capacities.size())));
  std::vector<Item> items;
  // The second test matters for an empty list, where shown is still 1 and capacities[0] would be
  // out of range.
  for (int i = 0; i < shown && i < capacities.size(); ++i) items.push_back(capacityRow(capacities[i]));
  if (!attributes.estimated.isEmpty()) {
    auto* note = new EstimatedNote(QStringLiteral("Partly built on values with no race data yet."),
                                   QStringLiteral("Estimated: no race data behind this value yet."));
    note->setObjectName(QStringLiteral("capacities-estimated-note"));
    items.push_back(Space{6});
    items.push_back(note);
  }
  Column{items}.into(this);
}

}  // namespace qor
