/*
 * Projects where a team would finish for a chosen score a stage, and shows it as a place, a
 * verdict and a list of score ranges. The constructor works out the needed score and the band of
 * scores once; after that perStage_ is the value the user changes. A tap on minus or plus goes
 * through step() to refresh(), which asks place() and verdict() for new texts and refills the
 * range lines if their section is open. The opener at the end puts the widget in a sheet with its
 * own copy of the input.
 */
#include "app/features/standings/views/promotion_calculator.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/home/home_api.h"
#include "lib/base/checked_number.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kMinus = 0xe15b;  // remove
constexpr char16_t kPlus = 0xe145;   // add
constexpr char16_t kNumberedList = 0xe242;
constexpr char16_t kInfo = 0xe88e;

QLabel* plain(const QString& text, int size, int weight) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(QorType::font(size, weight));
  return label;
}

// A NaN or infinite average gives 0, as llround has no defined result for it. The clamp comes
// before the rounding, so the result stays within 0 and kMostPointsAStage; 41.5 gives 42.
qint64 roundedAverage(double average) {
  if (!std::isfinite(average)) return 0;
  return std::llround(std::clamp(average, 0.0, double(kMostPointsAStage)));
}

}  // namespace

PromotionCalculator::PromotionCalculator(PromotionCalculatorInput input, QWidget* parent)
    : QWidget(parent), in_(std::move(input)) {
  setObjectName(QStringLiteral("promotion-calculator"));
  // Stage scores come from the backend's totals: held to what a stage can give.
  in_.best = std::clamp<qint64>(in_.best, 0, kMostPointsAStage);
  needed_ = pointsToReach(in_.table, in_.teamId, in_.stagesLeft, in_.promotionSpots);
  // The band is taken over the average, the best stage and, when there is one, the needed score;
  // listedRanges() uses its ends as the lowest and highest score to list.
  QList<qint64> values{roundedAverage(in_.average), in_.best};
  if (needed_) values << *needed_;
  band_ = projectionBand(values);
  // The start value is the needed score when that is at least 1, else the rounded average. With
  // needed 45 and average 38 the sheet opens on 45; with needed 0 or none it opens on 38.
  perStage_ =
      std::clamp<qint64>(needed_ && *needed_ >= 1 ? *needed_ : roundedAverage(in_.average), 0, kMostPointsAStage);

  using namespace ui;
  auto* header =
      plain(in_.teamName + QStringLiteral(" \u00b7 ") + ordinal(in_.position) + QStringLiteral(" \u00b7 ") +
                QString::number(in_.points) + QStringLiteral(" pts \u00b7 ") + stagesLeftText(in_.stagesLeft),
            13, 500);
  // These labels start empty; refresh() at the end of the constructor gives them their first text,
  // so it has to come after they exist.
  answer_ = plain(QString(), 22, 800);
  answer_->setObjectName(QStringLiteral("calc-answer"));
  verdict_ = plain(QString(), 14, 700);
  verdict_->setObjectName(QStringLiteral("calc-verdict"));
  number_ = plain(QString(), 36, 800);
  number_->setObjectName(QStringLiteral("calc-per-stage"));
  number_->setAlignment(Qt::AlignCenter);
  auto* caption = plain(QStringLiteral("team points a stage"), 12, 500);
  caption->setAlignment(Qt::AlignCenter);
  const auto stepButton = [this](char16_t icon, const QString& label, const QString& key, int delta) {
    auto* button = TapTarget::icon(
        icon, [this, delta] { step(delta); }, label, QorColors::primary(), key, 24);
    button->setAccessibleName(label);
    return button;
  };
  facts_ = plain(QString(), 12, 500);
  facts_->setObjectName(QStringLiteral("calc-facts"));
  facts_->setAlignment(Qt::AlignCenter);
  // The range lines are built while the section is open; a step rebuilds them.
  auto* ranges = makeFoldingSection(
      QStringLiteral("Points a stage \u2192 where you finish"), kNumberedList,
      needed_ && in_.upName ? QString::number(*needed_) + QStringLiteral(" or more a stage \u2192 promoted")
                            : QStringLiteral("Where each score a stage takes you"),
      QStringLiteral("standings-calc-ranges"), QStringLiteral("calc-ranges-section"), [this] {
        auto* lines = new QWidget;
        lines->setObjectName(QStringLiteral("calc-ranges"));
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // Set before fillRanges(), which returns at once while ranges_ is null. As a QPointer it
        // turns null again when the lines are deleted.
        ranges_ = lines;
        fillRanges();
        return lines;
      });
  auto* how = makeFoldingSection(
      QStringLiteral("How this is worked out"), kInfo, QStringLiteral("If every other team keeps its season average"),
      QStringLiteral("standings-calc-how"), QStringLiteral("calc-how-section"), [] {
        auto* text = plain(QStringLiteral("Every other team scores its season average on each stage "
                                          "that is left; a tie goes to the other team. Real results "
                                          "decide."),
                           12, 500);
        text->setObjectName(QStringLiteral("calc-how"));
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, QorColors::textSecondary());
        text->setPalette(pal);
        return static_cast<QWidget*>(text);
      });
  // The sheet gives its body no side padding of its own: the text keeps 16 px off its edges.
  Column{padding(16, 4, 16, 8),
         gap(12),
         header,
         Column{gap(4), answer_, verdict_},
         Row{gap(12), stepButton(kMinus, QStringLiteral("One point less"), QStringLiteral("calc-minus"), -1),
             grow(Column{number_, caption}),
             stepButton(kPlus, QStringLiteral("One point more"), QStringLiteral("calc-plus"), +1)},
         facts_,
         ranges,
         how}
      .into(this);
  refresh();
}

int PromotionCalculator::place() const {
  return projectFinish(in_.table, in_.teamId, perStage_, in_.stagesLeft);
}

QString PromotionCalculator::verdict() const {
  const int at = place();
  // A zone counts when it has both spots and a division name. With 10 teams and 2 relegation
  // spots, 10 - 2 < place holds for 9th and 10th. Promotion is tested first, so it wins where the
  // zones overlap in a small division.
  const bool promoted = in_.promotionSpots >= 1 && in_.upName && at <= in_.promotionSpots;
  const bool relegated = in_.relegationSpots >= 1 && in_.downName && in_.teamCount - in_.relegationSpots < at;
  if (promoted) return QStringLiteral("Promoted to ") + *in_.upName;
  if (relegated) return QStringLiteral("Relegated to ") + *in_.downName;
  // Without a needed score or a division above there is no target to quote; otherwise the stay
  // text ends with the score that goes up.
  if (!needed_ || !in_.upName)
    return in_.divisionName ? QStringLiteral("Stay in ") + *in_.divisionName : QStringLiteral("Stay in the division");
  return (in_.divisionName ? QStringLiteral("Stay in ") + *in_.divisionName : QStringLiteral("Stay put")) +
         QStringLiteral(" \u00b7 ") + QString::number(*needed_) + QStringLiteral(" a stage goes up");
}

QList<std::pair<QString, int>> PromotionCalculator::listedRanges() const {
  // The band is widened to the current score, so the range the user has stepped to is covered even
  // beyond the average, best and needed scores.
  const qint64 low = std::min(band_.first, perStage_);
  const qint64 high = std::max(band_.second, perStage_);
  QList<ProjectionRange> ranges = projectionRanges(in_.table, in_.teamId, in_.stagesLeft, high, low);
  // Places past the limit are left out: 1 promotion spot gives max(5, 4) = 5, 4 spots give 7.
  const int limit = std::max(5, in_.promotionSpots + 3);
  QList<std::pair<QString, int>> lines;
  bool first = true;  // the lowest range of the list
  for (const ProjectionRange& r : ranges) {
    // Taken before the skip below: if the lowest range is left out, the next one must not be
    // labelled "up to", as the scores under it lead to another place.
    const bool lowest = first;
    first = false;
    if (r.place > limit) continue;
    QString label;
    if (!r.to)
      label = QString::number(r.from) + QStringLiteral(" or more");
    else if (lowest)
      label = QStringLiteral("up to ") + QString::number(*r.to);
    else
      label = QString::number(r.from) + QStringLiteral(" \u2013 ") + QString::number(*r.to);
    // Ranges come lowest first; prepending turns the list to highest first.
    lines.prepend({label, r.place});
  }
  return lines;
}

void PromotionCalculator::step(int delta) {
  perStage_ = std::max<qint64>(0, perStage_ + delta);
  refresh();
}

void PromotionCalculator::refresh() {
  const int at = place();
  answer_->setText(QStringLiteral("You finish ") + ordinal(at));
  verdict_->setText(verdict());
  number_->setText(QString::number(perStage_));
  number_->setAccessibleName(QString::number(perStage_) + QStringLiteral(" team points a stage"));
  // The end total for 120 points with 3 stages left at 40 a stage is 240 pts.
  facts_->setText(QStringLiteral("Your average %1 \u00b7 your best %2 \u00b7 %3 pts at the end")
                      .arg(roundedAverage(in_.average))
                      .arg(in_.best)
                      .arg(saturatingAdd(in_.points, saturatingMul(qint64(in_.stagesLeft), perStage_))));
  fillRanges();
}

void PromotionCalculator::fillRanges() {
  if (!ranges_) return;  // folded: built again when opened
  QLayout* layout = ranges_->layout();
  // takeAt() hands over the item but does not free its widget, so both are freed here: the item at
  // once, the label through the event loop.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // A zone without a division name counts as 0 spots, so rlZoneColor is not asked about a zone the
  // text could not name.
  const int P = in_.upName ? in_.promotionSpots : 0;
  const int R = in_.downName ? in_.relegationSpots : 0;
  for (const auto& [label, rangePlace] : listedRanges()) {
    const std::optional<QColor> zone = rlZoneColor(rangePlace, R, in_.teamCount, P);
    QString text = label + QStringLiteral("    ") + ordinal(rangePlace);
    // The colour itself is not used, just whether the place has one: places up to P get the up
    // arrow, other zone places the down arrow.
    if (zone && P > 0 && rangePlace <= P && in_.upName)
      text += QStringLiteral("    \u2191 ") + *in_.upName;
    else if (zone && in_.downName)
      text += QStringLiteral("    \u2193 ") + *in_.downName;
    auto* line = plain(text, 13, 700);
    line->setMinimumHeight(40);
    layout->addWidget(line);
  }
}

void openPromotionCalculator(QWidget* context, PromotionCalculatorInput input, QString title) {
  AdaptiveSheet::show(
      context, [input](AdaptiveSheet*) { return static_cast<QWidget*>(new PromotionCalculator(input)); },
      AdaptiveSheetOptions{.title = title});
}

}  // namespace qor
