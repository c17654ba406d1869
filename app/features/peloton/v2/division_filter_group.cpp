/*
 * Keeps one chosen division and lets it be stepped with arrows or picked from a list. Both ways
 * work with positions in divisionFilterOptions() and end in select(), which stores the choice,
 * shows it and then tells the owner. setValue() goes round select(), so a value coming from the
 * owner is not reported back to it. showCurrent() brings the arrows, the label and the frame in
 * line with current_, and has to follow each change of it.
 */
#include "app/features/peloton/v2/division_filter_group.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/divisions.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kChevronLeft = 0xe5cb;
constexpr char16_t kChevronRight = 0xe5cc;
constexpr char16_t kArrowDown = 0xe313;
constexpr int kBarHeight = 38;
constexpr int kArrowWidth = 32;

// One arrow of the bar: the chevron in the primary text colour, or dimmed
// (muted at 30 %) without action at the end of the options.
class DivisionArrow : public QAbstractButton {
 public:
  DivisionArrow(char16_t icon, const QString& key, const QString& name) : icon_(icon) {
    setObjectName(key);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kArrowWidth, kBarHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without an action the arrow shows no hover or press ink, only the dimmed chevron.
    if (isEnabled()) paintQorPressInk(p, QRectF(rect()).adjusted(2, 2, -2, -2), underMouse(), isDown(), hasFocus());
    const QColor color = isEnabled() ? QorColors::textPrimary() : qorWithOpacity(QorColors::textMuted(), 0.3);
    drawMaterialIcon(p, rect(), icon_, QorSize::iconSm, color);
  }

 private:
  char16_t icon_;
};

// One entry of the drop-down list, 48 px high: the check mark, bold label
// and a primary tint when it is the shown choice.
class DivisionMenuItem : public QAbstractButton {
 public:
  DivisionMenuItem(const QString& label, bool marked, const QString& key) : marked_(marked) {
    setText(label);
    setObjectName(key);
    // The mark is otherwise only painted, so the accessible name has to say it for screen readers.
    setAccessibleName(marked ? label + QStringLiteral(", selected") : label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // Measured in the weight that paintEvent() uses, as the bold label is wider. The 56 covers the
    // marked row's 16 + 12 + 6 + 16 = 50 px with 6 to spare, so a row at its hint width does not
    // cut the label.
    QFont f = QorType::font(14, marked_ ? 700 : 400);
    return {static_cast<int>(QFontMetricsF(f).horizontalAdvance(text())) + 56, 48};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (marked_) p.fillRect(rect(), qorWithOpacity(QorColors::primary(), 0.10));
    paintQorPressInk(p, QRectF(rect()), underMouse(), isDown(), hasFocus());
    double x = 16;
    if (marked_) {
      drawMaterialIcon(p, QRectF(x, 0, 12, height()), materialicon::check, 12, QorColors::primary());
      x += 12 + 6;
    }
    p.setFont(QorType::font(14, marked_ ? 700 : 400));
    p.setPen(marked_ ? QorColors::primary() : QorColors::textPrimary());
    const QRectF box(x, 0, width() - x - 16, height());
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(text(), Qt::ElideRight, box.width()));
  }

 private:
  bool marked_;
};

// The bar's frame: surface, radius 8, the border primary at 50 % while a
// division is chosen, else the subtle border colour.
class DivisionBar : public QWidget {
 public:
  // Holds a pointer to the owner's value instead of a copy: after a change a plain update() is
  // enough, but the value must stay at its address for as long as the bar can paint.
  explicit DivisionBar(const std::optional<QString>* current) : current_(current) {
    setObjectName(QStringLiteral("division-filter-bar"));
    setFixedHeight(kBarHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor border = current_->has_value() ? qorWithOpacity(QorColors::primary(), 0.5) : QorColors::borderSubtle();
    p.setPen(QPen(border, 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }

 private:
  const std::optional<QString>* current_;
};

}  // namespace

const QList<std::optional<QString>>& divisionFilterOptions() {
  // Built once, on the first call. "All" comes first, so index 0 means no filter, and the order of
  // qorDivisions() decides what the arrows step to.
  static const QList<std::optional<QString>> options = [] {
    QList<std::optional<QString>> list{std::nullopt};
    for (const QorDivision& d : qorDivisions()) list << QString::number(d.tier);
    return list;
  }();
  return options;
}

QString divLabel(const std::optional<QString>& value) {
  if (!value) return QStringLiteral("All");
  for (const QorDivision& d : qorDivisions())
    if (QString::number(d.tier) == *value) return d.name;
  // A value without a division, say "99", keeps its own text here while divisionFilterIndex()
  // counts it as 0. The bar then reads "99", the left arrow is off and a step to the right leads
  // to the first tier.
  return *value;
}

int divisionFilterIndex(const std::optional<QString>& value) {
  const qsizetype at = divisionFilterOptions().indexOf(value);
  return at < 0 ? 0 : static_cast<int>(at);
}

// ---- middle ----

DivisionFilterMiddle::DivisionFilterMiddle(QWidget* parent)
    : QAbstractButton(parent), slide_(std::make_unique<Animation>(this)) {
  setObjectName(QStringLiteral("division-filter-menu"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // The size hint is ignored across, so a long name is cut with an ellipsis instead of widening
  // the bar.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setFixedHeight(kBarHeight);
}

DivisionFilterMiddle::~DivisionFilterMiddle() = default;

bool DivisionFilterMiddle::isSliding() const {
  return slide_->isRunning();
}

// The old label is kept before it is overwritten, because paintEvent() fades it out under the new
// one. When a second step comes during a slide, the name that was sliding in becomes the one that
// fades out.
void DivisionFilterMiddle::showLabel(const QString& label, bool chosen, int direction) {
  previous_ = label_;
  label_ = label;
  chosen_ = chosen;
  direction_ = direction < 0 ? -1 : 1;
  setText(label);
  setAccessibleName(QStringLiteral("Division: ") + label);
  // Tests the parameter and not direction_, which has already turned 0 into 1. An unchanged name
  // does not slide either.
  if (direction == 0 || previous_ == label_)
    slide_->finish();
  else
    // Ease-out cubic.
    slide_->start(qorMotion(this, 220ms), CubicBezier{0.33, 1.0, 0.68, 1.0});
  update();
}

QSize DivisionFilterMiddle::sizeHint() const {
  return {120, kBarHeight};
}

void DivisionFilterMiddle::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void DivisionFilterMiddle::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void DivisionFilterMiddle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor primary = QorColors::primary();
  if (chosen_) p.fillRect(rect(), qorWithOpacity(primary, 0.12));
  const QColor side = chosen_ ? qorWithOpacity(primary, 0.25) : QorColors::borderSubtle();
  p.fillRect(QRectF(0, 0, 1, height()), side);
  p.fillRect(QRectF(width() - 1, 0, 1, height()), side);
  paintQorPressInk(p, QRectF(rect()).adjusted(2, 2, -2, -2), hovered_, isDown(), hasFocus());

  // The arrow's 14 px and 8 px of right inset. At 120 px wide the text gets 120 - 10 - 22 - 4 = 84
  // px; the max() keeps the box from turning negative in a very narrow bar.
  const double arrowBox = 14 + 8;
  drawMaterialIcon(p, QRectF(width() - arrowBox, 0, 14, height()), kArrowDown, 14,
                   chosen_ ? primary : QorColors::textMuted());
  const QRectF textBox(10, 0, std::max(0.0, width() - 10 - arrowBox - 4), height());
  QFont font = QorType::font(12, 700);
  p.setFont(font);
  const QFontMetricsF fm(font);
  // A slide that is not running counts as complete, so the label is then drawn opaque and in
  // place. The clamp keeps the value usable as an opacity.
  const double t = slide_->isRunning() ? std::clamp(slide_->progress(), 0.0, 1.0) : 1.0;
  p.save();
  // Keeps the moving name off the list arrow and the left edge.
  p.setClipRect(textBox);
  if (t < 1.0 && !previous_.isEmpty()) {
    p.setOpacity(1.0 - t);
    p.setPen(QorColors::textPrimary());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(previous_, Qt::ElideRight, textBox.width()));
  }
  const QString shown = fm.elidedText(label_, Qt::ElideRight, textBox.width());
  // The new name starts 35 % of its drawn width to one side and closes in as t grows: 80 px wide
  // with direction 1, it is 28 px to the right at t = 0, 14 px at 0.5 and in place at 1. Direction
  // -1 brings it in from the left.
  const double offset = (1.0 - t) * 0.35 * direction_ * fm.horizontalAdvance(shown);
  p.setOpacity(t);
  p.setPen(chosen_ ? primary : QorColors::textPrimary());
  p.drawText(textBox.translated(offset, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
  p.restore();
}

// ---- group ----

DivisionFilterGroup::DivisionFilterGroup(std::optional<QString> value,
                                         std::function<void(std::optional<QString>)> onChanged, QWidget* parent)
    : QWidget(parent), configured_(value), current_(std::move(value)), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("division-filter"));
  auto* heading = new QorTextLine(QStringLiteral("DIVISION"));
  heading->setObjectName(QStringLiteral("division-filter-heading"));
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  heading->setTextFont(font);
  heading->setColor(&QorColors::textMuted);

  // current_ is a member, so its address holds as long as this group does.
  bar_ = new DivisionBar(&current_);
  prev_ = new DivisionArrow(kChevronLeft, QStringLiteral("division-filter-prev"), QStringLiteral("Previous division"));
  next_ = new DivisionArrow(kChevronRight, QStringLiteral("division-filter-next"), QStringLiteral("Next division"));
  middle_ = new DivisionFilterMiddle;
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(prev_);
  // Takes all the width that the two fixed arrows leave: 200 - 2 * 32 = 136 px in a 200 px bar.
  row->addWidget(middle_, 1);
  row->addWidget(next_);
  connect(prev_, &QAbstractButton::clicked, this, [this] { go(-1); });
  connect(next_, &QAbstractButton::clicked, this, [this] { go(+1); });
  connect(middle_, &QAbstractButton::clicked, this, [this] { startDetached(showDropdown()); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(heading);
  column->addSpacing(QorSpace::s8);
  column->addWidget(bar_);
  showCurrent(false);
}

DivisionFilterGroup::~DivisionFilterGroup() = default;

// Tells an owner that repeats its old value from one that sets a new one. If it configured none
// and the user stepped to "1", another none is no news and "1" stays. Once the owner has passed
// "1" back, a later none is new and is shown. An owner must therefore feed picks back, or it
// cannot return to the value it gave last.
void DivisionFilterGroup::setValue(std::optional<QString> value) {
  const bool fresh = value != configured_;
  configured_ = value;
  if (!fresh || value == current_) return;
  current_ = std::move(value);
  showCurrent(false);
}

void DivisionFilterGroup::go(int step) {
  const int last = static_cast<int>(divisionFilterOptions().size()) - 1;
  const int from = currentIndex();
  // At either end the clamp gives back the starting place, and the step ends without a callback.
  const int to = std::clamp(from + step, 0, last);
  if (to == from) return;
  select(divisionFilterOptions().at(to), step < 0 ? -1 : 1);
}

// The order matters: direction_ is read by showCurrent(), and current_ is already new when the
// owner is told. A callback that calls setValue() with the same value therefore only records it
// and causes no second change.
void DivisionFilterGroup::select(std::optional<QString> option, int direction) {
  if (option == current_) return;
  direction_ = direction < 0 ? -1 : 1;
  current_ = option;
  showCurrent(true);
  if (onChanged_) onChanged_(std::move(option));
}

void DivisionFilterGroup::showCurrent(bool animate) {
  const int index = currentIndex();
  const int last = static_cast<int>(divisionFilterOptions().size()) - 1;
  prev_->setEnabled(index > 0);
  next_->setEnabled(index < last);
  // Direction 0 makes the label change at once, for the first display and for values set by the
  // owner.
  middle_->showLabel(divLabel(current_), current_.has_value(), animate ? direction_ : 0);
  bar_->update();
}

QCoro::Task<> DivisionFilterGroup::showDropdown() {
  // The group can be destroyed while the list is open, so this guard is taken before the coroutine
  // first waits.
  QPointer<DivisionFilterGroup> self(this);
  if (bar_->width() <= 0 || bar_->height() <= 0 || !window()) co_return;
  // The anchor is a strip 1 px high, 4 px under the bar, in window coordinates. Equal minimum and
  // maximum widths make the list exactly as wide as the bar.
  const QPoint at = bar_->mapTo(window(), QPoint(0, bar_->height() + 4));
  QorModal::Options options;
  options.kind = QorModal::Kind::popover;
  options.anchor = QRect(at, QSize(bar_->width(), 1));
  options.minWidth = bar_->width();
  options.maxWidth = bar_->width();
  options.outlined = true;
  // A copy for the builder, which then needs nothing from this group.
  const std::optional<QString> shown = current_;
  QorModal* modal = QorModal::open(
      this,
      [shown](QorModal& m) -> QWidget* {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("division-filter-list"));
        auto* col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        QPointer<QorModal> layer(&m);
        const QList<std::optional<QString>>& all = divisionFilterOptions();
        for (int i = 0; i < all.size(); ++i) {
          const std::optional<QString>& option = all[i];
          auto* item = new DivisionMenuItem(option ? divLabel(option) : QStringLiteral("All divisions"),
                                            option == shown,
                                            QStringLiteral("division-filter-item-") +
                                                (option ? *option : QStringLiteral("all")));
          // The row closes the layer with its index and not with its option, because "all" is
          // itself an empty option: index 0 stays distinct from a dismissal, which brings no
          // value.
          QObject::connect(item, &QAbstractButton::clicked, list, [layer, i] {
            if (layer) layer->close(QVariant(i));
          });
          col->addWidget(item);
        }
        return list;
      },
      options);
  const std::optional<QVariant> chosen = co_await modal->result();
  // `self` is tested first, and from here on the group is reached through it rather than through
  // `this`.
  if (!self || !chosen || !chosen->canConvert<int>()) co_return;
  const int index = chosen->toInt();
  if (index < 0 || index >= divisionFilterOptions().size()) co_return;
  // Compared with the choice held now: with index 2 shown, picking 5 slides in from the right and
  // picking 1 from the left. Picking 2 again also gives 1, but select() then returns early.
  const int direction = index < self->currentIndex() ? -1 : 1;
  self->select(divisionFilterOptions().at(index), direction);
}

}  // namespace qor
