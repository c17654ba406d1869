/*
 * Holds the process-wide tab selection and two widgets built around it. A ShellTabBuilder listens
 * to the notifier and, when the state belongs to its route prefix and carries a new index,
 * replaces its body with a freshly built one. A ShellTopTabBar does not touch the notifier: a tap
 * goes out through onChange, and the pills change only when setSelected is called. Its form,
 * picker or scrolling pills, is settled in the constructor and stays for the life of the bar.
 */
#include "app/core/shell/app_shell_tab.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

ValueNotifier<AppShellTabState>& appShellTab() {
  // Allocated once and never deleted, so the notifier outlives the widgets connected to it, even
  // while the process shuts down.
  static auto* tab = new ValueNotifier<AppShellTabState>();
  return *tab;
}

ShellTabBuilder::ShellTabBuilder(QString routePrefix, Build build, QWidget* parent)
    : QWidget(parent), prefix_(std::move(routePrefix)), build_(std::move(build)) {
  setObjectName(QStringLiteral("shell-tab-builder"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A state that belongs to another route gives no index, and the page then starts on its first
  // tab.
  index_ = indexFor(appShellTab().value()).value_or(0);
  connect(&appShellTab(), &Notifier::changed, this, [this] {
    const auto next = indexFor(appShellTab().value());
    // A state with the index already shown is ignored, so the body keeps its scroll position and
    // input. With index_ 0, a matching state with index 2 rebuilds; a second one with 2 does
    // nothing.
    if (!next || *next == index_) return;
    index_ = *next;
    rebuild();
  });
  rebuild();
}

std::optional<int> ShellTabBuilder::indexFor(const AppShellTabState& state) const {
  // Compares characters, not path segments, and minds upper and lower case; an empty prefix
  // matches every route.
  if (state.route.startsWith(prefix_)) return state.index;
  return std::nullopt;
}

void ShellTabBuilder::rebuild() {
  if (QWidget* old = body_) {
    // Gone from view at once; deleted later, since what led here may be inside it.
    old->hide();
    layout()->removeWidget(old);
    old->deleteLater();
  }
  // An absent build function, or one that returns null, leaves the page empty. The assignment also
  // drops the pointer to the old body, which lives on until its deferred deletion runs.
  body_ = build_ ? build_(index_) : nullptr;
  if (body_) {
    layout()->addWidget(body_);
    // A child added to a page already on view is not shown by itself.
    body_->show();
  }
}

namespace {

constexpr char16_t kChevronDown = 0xe5cf;

// A pill-shaped tab label; the selected one filled and outlined.
class TabPill : public QWidget {
 public:
  TabPill(QString label, bool selected, QWidget* parent = nullptr)
      : QWidget(parent), label_(std::move(label)), selected_(this, selected ? 1.0 : 0.0) {
    setObjectName(QStringLiteral("shell-tab-pill-face"));
    // The TapTarget around the pill handles the tap, so the face lets mouse events through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QSize sizeHint() const override {
    // Measured at weight 500, the selected weight, even for an unselected pill, so the row does
    // not shift when the selection moves. A label 60 px wide asks for 88 by 32, that is 14 px on
    // each side.
    const QFont f = QorType::font(13, 500);
    return {QFontMetrics(f).horizontalAdvance(label_) + 28, 32};
  }
  // The fill, the outline and the label's colour move over 150 ms.
  void setSelected(bool selected) {
    selected_.setTarget(selected ? 1.0 : 0.0, qorMotion(this, std::chrono::milliseconds(150)));
  }
  double selection() const { return selected_.value(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = selected_.value();
    if (t > 0) {
      QColor line = QorColors::border();
      // The colour's own alpha is scaled, not replaced: a border at alpha 0.4 is drawn at 0.2 when
      // t is 0.5.
      line.setAlphaF(line.alphaF() * t);
      QColor fill = QorColors::surfaceLight();
      fill.setAlphaF(fill.alphaF() * t);
      p.setPen(QPen(line, 1));
      p.setBrush(fill);
      // The half-pixel inset puts the 1 px outline on whole pixels; a radius of half the height
      // makes the ends round.
      p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    }
    // The weight is not blended like the colours, so it switches once, at the halfway point.
    p.setFont(QorType::font(13, t >= 0.5 ? 500 : 400));
    p.setPen(motionLerp(QorColors::textMuted(), QorColors::textPrimary(), t));
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  AnimatedValue<double> selected_;
};

}  // namespace

// picker_ is computed from labels_, which the class declares earlier and so has already been
// filled. A compact bar with five labels still gets pills; with six it gets the picker.
ShellTopTabBar::ShellTopTabBar(QStringList labels, int selected, bool compact, std::function<void(int)> onChange,
                               QWidget* parent)
    : QWidget(parent),
      labels_(std::move(labels)),
      selected_(selected),
      picker_(compact && labels_.size() > 5),
      onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("shell-top-tab-bar"));
  setMinimumHeight(48);
  using namespace ui;
  if (picker_) {
    // An index out of range still shows a label: with six tabs, 9 becomes 5 and -1 becomes 0. The
    // picker form has more than five labels, so the upper bound cannot fall below zero.
    const int shown = std::clamp(selected_, 0, int(labels_.size()) - 1);
    auto* label = new QLabel(labels_.value(shown));
    label->setTextFormat(Qt::PlainText);
    QorType::bodyStyle(QorColors::textPrimary(), 600).applyTo(label);
    auto* chevron = new MaterialIconView(kChevronDown, 18);
    chevron->setFixedSize(18, 18);
    auto* box = Row{padding(12, 0, 8, 0), gap(6), label, chevron}.widget();
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<ShellTopTabBar> guard(this);
    auto* picker = new TapTarget(
        box,
        [guard] {
          if (!guard) return;
          // Copies go into the sheet's builder, so the list does not depend on the bar still being
          // there.
          const QStringList labels = guard->labels_;
          const int current = guard->selected_;
          AdaptiveSheet::show(
              guard,
              [labels, current](AdaptiveSheet* sheet) {
                auto* list = new QWidget;
                auto* col = new QVBoxLayout(list);
                col->setContentsMargins(8, 0, 8, 0);
                for (int i = 0; i < labels.size(); ++i) {
                  auto* text = new QLabel(labels[i]);
                  text->setTextFormat(Qt::PlainText);
                  QorType::bodyStyle(QorColors::textPrimary(), i == current ? 700 : 400).applyTo(text);
                  // Rows that are not current get a zero glyph in the same 24 px box, which keeps
                  // all the labels lined up.
                  auto* check =
                      new MaterialIconView(i == current ? materialicon::check : char16_t(0), 18, QorColors::primary());
                  check->setFixedSize(24, 24);
                  auto* row = Row{padding(12, 0, 12, 0), gap(12), check, grow(text, 1)}.widget();
                  row->setMinimumHeight(48);
                  auto* target = new TapTarget(row, [sheet, i] { sheet->close(i); });
                  target->setObjectName(QStringLiteral("shell-tab-option-%1").arg(i));
                  col->addWidget(target);
                }
                return list;
              },
              {QStringLiteral("Section")},
              [guard](std::optional<QVariant> value) {
                // An empty value means no section was chosen, and onChange is then not called.
                // Otherwise it carries the row index given to close(i).
                if (guard && value && guard->onChange_) guard->onChange_(value->toInt());
              });
        },
        QStringLiteral("Choose section"), {}, 1000);
    picker->setObjectName(QStringLiteral("shell-tab-picker"));
    Row{padding(12, 4, 12, 4), picker, Stretch{}}.into(this);
    return;
  }
  auto* strip = new QWidget;
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(12, 0, 12, 0);
  row->setSpacing(4);
  for (int i = 0; i < labels_.size(); ++i) {
    QPointer<ShellTopTabBar> guard(this);
    auto* pill = new TapTarget(
        new TabPill(labels_[i], i == selected_),
        [guard, i] {
          // The tap only reports the index; selected_ stays as it is until the owner calls
          // setSelected.
          if (guard && guard->onChange_) guard->onChange_(i);
        },
        {}, labels_[i], 1000);
    pill->setObjectName(QStringLiteral("shell-tab-pill"));
    // setSelected finds its pills by object name and matches them by this property.
    pill->setProperty("index", i);
    pill->setProperty("selected", i == selected_);
    row->addWidget(pill);
  }
  row->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(strip);
  scroll->viewport()->setAutoFillBackground(false);
  // Must come after setWidget, which turns the strip's background fill on; a filled strip would
  // cover the translucent band painted by the bar.
  strip->setAutoFillBackground(false);
  scroll->setFixedHeight(48);
  scroll->setObjectName(QStringLiteral("shell-tab-scroll"));
  scroll_ = scroll;
  Column{scroll}.into(this);
  QScrollBar* bar = scroll->horizontalScrollBar();
  // Both signals are needed: a resize can change the range while the value stays put, and
  // scrolling changes only the value.
  connect(bar, &QScrollBar::rangeChanged, this, [this] { updateFades(); });
  connect(bar, &QScrollBar::valueChanged, this, [this] { updateFades(); });
  updateFades();
}

void ShellTopTabBar::setSelected(int index) {
  if (index == selected_) return;
  selected_ = index;
  if (picker_) {
    // The picker shows the selected label: build it again.
    return;
  }
  for (TapTarget* pill : findChildren<TapTarget*>(QStringLiteral("shell-tab-pill"))) {
    const bool on = pill->property("index").toInt() == index;
    pill->setProperty("selected", on);
    // The cast holds because the constructor gives a TabPill to each target with this name.
    // TabPill has no Q_OBJECT, so qobject_cast cannot check it.
    if (auto* face = static_cast<TabPill*>(pill->child())) face->setSelected(on);
  }
}

void ShellTopTabBar::updateFades() {
  if (!scroll_) return;
  const QScrollBar* bar = scroll_->horizontalScrollBar();
  // With a range of 0 to 200, value 0 fades only the end, 80 fades both and 200 only the start.
  // When everything fits the range is 0 to 0 and neither fades.
  fadesStart_ = bar->value() > bar->minimum();
  fadesEnd_ = bar->value() < bar->maximum();
  if (!fadesStart_ && !fadesEnd_) {
    // Removing the effect also deletes it, so the next overflow finds none and makes a new one.
    scroll_->setGraphicsEffect(nullptr);
    return;
  }
  // The row fades out over the outer 4 % at each end that hides more tabs.
  QLinearGradient mask(0, 0, 1, 0);
  // Stops are fractions of the painted area: on a row 400 px wide each fade covers 16 px. Only the
  // mask's alpha counts, so black keeps the pixels and transparent hides them.
  mask.setCoordinateMode(QGradient::ObjectBoundingMode);
  mask.setColorAt(0, fadesStart_ ? Qt::transparent : Qt::black);
  mask.setColorAt(0.04, Qt::black);
  mask.setColorAt(0.96, Qt::black);
  mask.setColorAt(1, fadesEnd_ ? Qt::transparent : Qt::black);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(scroll_->graphicsEffect());
  if (!effect) {
    effect = new FadeEffect(scroll_);
    effect->setObjectName(QStringLiteral("shell-tab-fade"));
    scroll_->setGraphicsEffect(effect);
  }
  // QGraphicsOpacityEffect starts at 0.7, which would dim the whole row; at 1.0 only the mask
  // takes effect.
  effect->setOpacity(1.0);
  effect->setOpacityMask(QBrush(mask));
}

void ShellTopTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor bg = QorColors::background();
  bg.setAlphaF(0.6);
  p.fillRect(rect(), bg);
}

}  // namespace qor
