/*
 * Builds the sideways-scrolling row of division chips and the placeholder shown in its stead. Each
 * chip is a painted, mouse-transparent widget inside a tap target, which calls the caller's
 * callback with the chip's id. The selection is fixed at construction: a tap only reports, so
 * showing another chip as selected takes a new selector.
 */
#include "app/features/standings/views/division_selector.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace qor {

namespace {

// One division chip, painted: primary tint and border when selected.
class DivisionChip : public QWidget {
 public:
  DivisionChip(QString label, bool selected) : label_(std::move(label)), selected_(selected) {
    // Presses pass through to the surrounding tap target, which does the reporting.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    // The 28 px are 14 on either side of the label: a 50 px label gives a 78 by 32 chip.
    return {fm.horizontalAdvance(label_) + 28, 32};
  }
  // Measuring and painting share this font, so the bolder selected label still fits its chip.
  QFont font() const { return QorType::font(12, selected_ ? 800 : 600); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on whole pixels. A 78 by 32 chip gets a 77 by 31
    // box with radius 15.5, a full pill.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(path, QorColors::surface());
    QColor border = QorColors::borderSubtle();
    if (selected_) {
      QColor fill = QorColors::primary();
      fill.setAlphaF(0.18);
      // The tint is translucent and needs the surface fill beneath it, or the page behind would
      // show through.
      p.fillPath(path, fill);
      border = QorColors::primary();
      border.setAlphaF(0.6);
    }
    p.setPen(QPen(border, 1));
    p.drawPath(path);
    p.setFont(font());
    p.setPen(selected_ ? QorColors::primary() : QorColors::textSecondary());
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  bool selected_;
};

}  // namespace

DivisionSelector::DivisionSelector(QList<SeasonDivision> divisions, std::optional<QString> selected,
                                   OnSelected onSelected, std::optional<QString> allLabel, QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)) {
  setObjectName(QStringLiteral("division-selector"));
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 6, 0, 6);
  layout->setSpacing(8);
  auto addChip = [&](const QString& key, const QString& label, std::optional<QString> id) {
    // Two empty optionals compare equal, so the all chip is the selected one when no division is
    // chosen. An id that matches no division leaves every chip unselected.
    const bool isSelected = id == selected_;
    // The callback, id and flag are captured by copy because the tap comes after this constructor
    // has returned.
    auto* chip = new TapTarget(new DivisionChip(label, isSelected), [onSelected, id, isSelected] {
      if (!isSelected && onSelected) onSelected(id);
    });
    chip->setObjectName(key);
    chip->setAccessibleName(label);
    layout->addWidget(chip);
  };
  if (!divisions.isEmpty()) {
    if (allLabel) addChip(QStringLiteral("division-all"), *allLabel, std::nullopt);
    for (const SeasonDivision& division : divisions)
      addChip(QStringLiteral("division-") + division.id, division.name, division.id);
  }
  layout->addStretch();
  // Many divisions scroll sideways; the row is never squeezed below its chips.
  row->setMinimumWidth(row->sizeHint().width());
  QScrollArea* scroll = ui::seeThroughScroll(row);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height is read once the chips are in the row, since the size hint depends on them.
  scroll->setFixedHeight(row->sizeHint().height());
  using namespace ui;
  Row{grow(scroll)}.into(this);
  setVisible(!divisions.isEmpty());
}

QWidget* divisionSelectorSkeleton() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 6, 0, 6);
  layout->setSpacing(8);
  // The bars use the unselected chip's font and the same 28 px of padding and 32 px of height, so
  // they come close to the size of real chips with such names.
  const QFontMetrics fm(QorType::font(12, 600));
  for (int i = 1; i <= 3; ++i)
    layout->addWidget(qorSkeletonBar({.width = qreal(fm.horizontalAdvance(QStringLiteral("Division %1").arg(i)) + 28),
                                      .height = 32,
                                      .radius = 16}));
  layout->addStretch();
  auto* block = new QorSkeleton(row, QStringLiteral("Loading divisions"));
  block->setObjectName(QStringLiteral("standings-skeleton-divisions"));
  return block;
}

}  // namespace qor
