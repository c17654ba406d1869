// The kit's two-thumb slider: the full span, a narrowed stretch, and one
// whose thumb labels name values outside its ends (a saved range past the data).
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_range_slider.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::surface()); }
};

QWidget* sliders() {
  auto* page = new Page;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 8, 16, 8);
  auto* full = new QorRangeSlider(18, 44);
  auto* narrowed = new QorRangeSlider(100, 600);
  narrowed->setValues(220, 410);
  auto* outside = new QorRangeSlider(100, 600);
  outside->setValues(900, 1000);
  outside->setThumbLabels(QStringLiteral("900"), QStringLiteral("1000"));
  for (QWidget* w : {static_cast<QWidget*>(full), static_cast<QWidget*>(narrowed), static_cast<QWidget*>(outside)})
    column->addWidget(w);
  column->addStretch(1);
  return page;
}

const GalleryRegistration sliderEntry{QStringLiteral("range-slider"), sliders, 170};

}  // namespace
}  // namespace qor::gallery
