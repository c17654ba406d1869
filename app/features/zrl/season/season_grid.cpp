/*
 * Puts a fixed names column beside a sideways scrolling canvas of races, under a row with the
 * next-race button and the legend. setInputs stores the data and rebuild derives model_ from it,
 * then hands both canvases a pointer to that one model. Taps come back as row and column indices,
 * which the lambdas turn into a race and rider for the owner's actions. scrollToNext moves the
 * scroll bar through the animated value scrollX_.
 */
#include "app/features/zrl/season/season_grid.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/zrl/season/season_grid_canvas.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kSkipNextIcon = 0xe044;  // "skip_next"
constexpr char16_t kEditIcon = 0xe3c9;      // "edit"

QorTextLine* mutedCaption(const QString& text, const QString& key) {
  auto* line = new QorTextLine(text);
  line->setObjectName(key);
  line->setTextFont(QorType::font(12, 600));
  line->setColor(&QorColors::textMuted);
  return line;
}

// The 12 px edit icon and "set by staff": what the cells' small icon means.
QWidget* setByHint() {
  auto* hint = new QWidget;
  hint->setObjectName(QStringLiteral("season-setby-hint"));
  auto* row = new QHBoxLayout(hint);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  // Without the icon font the hint falls back to its words alone.
  if (const auto font = materialIconFont(12)) {
    auto* icon = new QorTextLine(QString(QChar(kEditIcon)));
    icon->setTextFont(*font);
    icon->setColor(&QorColors::textMuted);
    icon->setAccessibleName(QString());
    row->addWidget(icon);
  }
  row->addWidget(mutedCaption(QStringLiteral("set by staff"), QStringLiteral("season-setby-text")));
  return hint;
}

}  // namespace

// scrollX_ is set up in the initializer list, before the body creates the scroll area, so its
// callback tests scroll_ first. Values are rounded to the nearest whole pixel: 99.6 puts the bar
// at 100.
SeasonGrid::SeasonGrid(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), scrollX_(this, 0.0, [this] {
        if (scroll_) scroll_->horizontalScrollBar()->setValue(int(std::lround(scrollX_.value())));
      }) {
  setObjectName(QStringLiteral("season-grid"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  body_ = new QWidget(this);
  column->addWidget(body_);
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(12);

  auto* top = new QWidget(body_);
  auto* flow = new ui::FlowLayout(top);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(16, 8);
  nextChip_ = qorButton(QString(), QStringLiteral("season-next-race"), QorButtonKind::outlined, QorButtonTone::accent,
                        kSkipNextIcon, 18);
  connect(nextChip_, &QPushButton::clicked, this, &SeasonGrid::scrollToNext);
  flow->addWidget(nextChip_);
  flow->addWidget(mutedCaption(
      QStringLiteral("In · ? Maybe · Out · Inj injured · N/A unavailable · – no answer · • picked"),
      QStringLiteral("season-legend")));
  flow->addWidget(setByHint());
  bodyColumn->addWidget(top);

  auto* grid = new QWidget(body_);
  auto* row = new QHBoxLayout(grid);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  names_ = new SeasonNamesCanvas(grid);
  row->addWidget(names_, 0, Qt::AlignTop);
  scroll_ = new QScrollArea(grid);
  scroll_->setObjectName(QStringLiteral("season-grid-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setWidgetResizable(false);
  cells_ = new SeasonCellsCanvas;
  scroll_->setWidget(cells_);
  // QScrollArea fills its content's background; the grid paints on the page's own.
  cells_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  row->addWidget(scroll_, 1, Qt::AlignTop);
  bodyColumn->addWidget(grid);
  // Comes last because rebuild touches the chip, both canvases and the scroll area.
  rebuild();
}

SeasonGrid::~SeasonGrid() = default;

GridCanvas* SeasonGrid::namesCanvas() const {
  return names_;
}

GridCanvas* SeasonGrid::cellsCanvas() const {
  return cells_;
}

void SeasonGrid::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

// model_ is assigned in place, so the canvases' pointers stay valid, but setModel must still run
// on both to resize them and lay out their items again. Both take their height from the same
// model, which keeps names and cells aligned.
void SeasonGrid::rebuild() {
  model_ = SeasonGridModel::build(inputs_.board, inputs_.now, inputs_.places, inputs_.myRiderId);
  body_->setVisible(!model_.isEmpty());
  nextChip_->setVisible(model_.nextIndex.has_value());
  nextChip_->setText(qorButtonLabel(QStringLiteral("Next race · ") + model_.nextLabel));
  names_->setModel(&model_);
  cells_->setModel(
      &model_,
      [this](int r, int i) {
        // The indices come from the canvas's layout, so they are checked against the current model
        // before use.
        if (!inputs_.onCell || r >= model_.rows.size() || i >= model_.races.size()) return;
        // Copies: the action may hand the grid new inputs.
        const CellAction action = inputs_.onCell;
        const ZrlSeasonRace race = model_.races[i];
        const std::optional<QString> rider = model_.rows[r].riderId;
        action(race, rider);
      },
      [this](int i) {
        if (!inputs_.onOpen || i >= model_.races.size()) return;
        const OpenAction action = inputs_.onOpen;
        const ZrlSeasonRace race = model_.races[i];
        action(race);
      });
  // Room for the sideways scroll bar is kept whether it shows or not, so the
  // rows below never move.
  scroll_->setFixedHeight(model_.height() + scroll_->horizontalScrollBar()->sizeHint().height());
  updateGeometry();
}

void SeasonGrid::scrollToNext() {
  if (!model_.nextIndex || !isVisible()) return;
  QScrollBar* bar = scroll_->horizontalScrollBar();
  // The bar cannot go past its maximum, so a race near the end stops short of the left edge: a
  // target of 900 with a maximum of 640 becomes 640. When the races fit without scrolling, the
  // maximum is 0 and the target too.
  const int target = std::clamp(*model_.nextIndex * SeasonGridModel::kColumnWidth, 0, bar->maximum());
  if (qorReduceMotion(this)) {
    scrollX_.jumpTo(target);
    bar->setValue(target);
    return;
  }
  // Starts from where the bar stands now, since a manual scroll does not update scrollX_;
  // otherwise the view could jump back before easing.
  scrollX_.jumpTo(bar->value());
  scrollX_.setTarget(target, kScrollDuration, CubicBezier::easeOut());
}

}  // namespace qor
