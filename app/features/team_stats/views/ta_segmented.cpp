/*
 * Lays out a row of checkable buttons as a single choice and reports a new choice through a
 * callback. selected_ holds the truth: a button flips its own check state when clicked, and
 * restyle() then sets every button from selected_ again. The container paints the bordered
 * surface, and the segments paint their highlight and label over it.
 */
#include "app/features/team_stats/views/ta_segmented.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/notifier.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr int kHeight = 36;
constexpr double kRadius = 10;

// A segment paints itself: the selected one filled in the primary colour.
class Segment : public QPushButton {
 public:
  Segment(const QString& label, bool fill, QWidget* parent) : QPushButton(label, parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kHeight);
    setSizePolicy(fill ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // Measured with the font paintEvent() draws in, not the button's own font. A label 40 wide
    // asks for 68 x 36.
    const QFontMetrics m(QorType::bodyStyle(std::nullopt, 600).font);
    return {m.horizontalAdvance(text()) + 28, kHeight};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Focus and hover share the light fill; the selected segment keeps the primary colour in
    // either case.
    if (isChecked() || hasFocus() || underMouse()) {
      QPainterPath path;
      // The highlight lies 2 px inside the segment, so its corner radius is 2 smaller than that of
      // the surface.
      path.addRoundedRect(r, kRadius - 2, kRadius - 2);
      p.fillPath(path, isChecked() ? QorColors::primary() : QorColors::surfaceLight());
    }
    p.setFont(QorType::bodyStyle(std::nullopt, 600).font);
    p.setPen(isChecked() ? QorColors::onPrimary() : QorColors::textSecondary());
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

}  // namespace

TaSegmented::TaSegmented(const QString& key, const QString& accessibleName, const QStringList& labels,
                         const QStringList& keySuffixes, int selected, std::function<void(int)> chosen, bool fill,
                         QWidget* parent)
    : QWidget(parent), selected_(selected), chosen_(std::move(chosen)) {
  setObjectName(key);
  setAccessibleName(accessibleName);
  // Keeps a layout from stretching the control beyond the width its labels ask for.
  if (!fill) setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  for (int i = 0; i < labels.size(); ++i) {
    auto* segment = new Segment(labels[i], fill, this);
    // When there are fewer suffixes than labels, the index stands in, such as "<key>-2" for the
    // third segment.
    segment->setObjectName(key + QLatin1Char('-') + keySuffixes.value(i, QString::number(i)));
    segment->setChecked(i == selected_);
    // No exclusive group joins the buttons, so the clicked one has already toggled when this runs.
    // Both branches call restyle() for that reason: it checks the right segment again and unchecks
    // the previous one.
    connect(segment, &QPushButton::clicked, this, [this, i] {
      if (i == selected_) {
        restyle();  // a tap on the selected segment keeps it selected
        return;
      }
      // Updated before the callback, so a callback that asks selectedIndex() gets the new index.
      selected_ = i;
      restyle();
      if (chosen_) chosen_(i);
    });
    row->addWidget(segment);
    segments_ << segment;
  }
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { update(); });
}

void TaSegmented::restyle() {
  // setChecked() does not emit clicked, so this cannot call the handler again.
  for (qsizetype i = 0; i < segments_.size(); ++i) segments_[i]->setChecked(i == selected_);
  update();
}

void TaSegmented::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the 1 px border line on whole pixels and inside the widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  p.fillPath(path, QorColors::surface());
  p.setPen(QPen(QorColors::border(), 1));
  p.drawPath(path);
}

void TaSegmented::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) update();
}

}  // namespace qor
