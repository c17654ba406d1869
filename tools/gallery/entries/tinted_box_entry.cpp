// The kit's tinted box: on the surface with a subtle border, on the light
// surface with the border colour, and an accent tint at 10 % with its 40 %
// border, each around a line of text.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

QWidget* boxes() {
  using namespace ui;
  const auto line = [](const char* text) {
    return qorPlainLabel(QString::fromUtf8(text), QorType::bodyStyle(QorColors::textPrimary()));
  };
  auto* surface = new QorTintedBox(line("Surface, subtle border, radius 10"),
                                   {.fill = &QorColors::surface, .border = &QorColors::borderSubtle});
  auto* light = new QorTintedBox(line("Light surface, border, radius 10"),
                                 {.fill = &QorColors::surfaceLight, .border = &QorColors::border});
  auto* accent = new QorTintedBox(line("Accent at 10 %, border at 40 %, radius 6"),
                                  {.fill = QorTintedBox::tint(&QorColors::accent, 0.10),
                                   .border = QorTintedBox::tint(&QorColors::accent, 0.40),
                                   .radius = 6});
  auto* page = new Page;
  Column{padding(16, 12), gap(12), surface, light, accent, Stretch{}}.into(page);
  return page;
}

const GalleryRegistration tintedBoxEntry{QStringLiteral("tinted-box"), boxes, 200};

}  // namespace
}  // namespace qor::gallery
