// The salary cap meter in each of its states: a division without a cap,
// safe, tight (at exactly the cap), over it, and a cap of 0 with salary
// committed, which is over too. Bars are shown at their end state.
#include "tools/gallery/gallery_registry.h"

#include "app/features/economy/views/cap_meter.h"
#include "lib/ui/layout/layout_builder.h"

#include <QWidget>

namespace qor::gallery {
namespace {

SalaryCapMeter* meter(qint64 committed, std::optional<qint64> cap) {
  auto* m = new SalaryCapMeter(committed, cap);
  m->finishMotion();
  return m;
}

QWidget* meters() {
  using namespace ui;
  auto* page = new QWidget;
  Column{
      padding(16),   gap(12),  meter(5000, std::nullopt), meter(6400, 10000), meter(10000, 10000), meter(12750, 10000),
      meter(100, 0), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration capMeters{QStringLiteral("salary-cap-meter"), meters};

}  // namespace
}  // namespace qor::gallery
