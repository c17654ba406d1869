// The kit's number stepper: one in the middle of its range, one at its
// lowest (the "Fewer" button off) and one locked while its owner saves.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_stepper.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::surface()); }
};

QWidget* steppers() {
  auto* page = new Page;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 8, 16, 8);
  column->addWidget(new QorStepper(QStringLiteral("Starters per race"), 1, 8, 5, QStringLiteral("gallery-starters")));
  column->addWidget(new QorStepper(QStringLiteral("Reserves"), 0, 6, 0, QStringLiteral("gallery-reserves")));
  auto* locked = new QorStepper(QStringLiteral("Answers due, days before the race"), 1, 14, 2,
                                QStringLiteral("gallery-answer-days"));
  locked->setLocked(true);
  column->addWidget(locked);
  column->addStretch(1);
  return page;
}

const GalleryRegistration stepperEntry{QStringLiteral("stepper"), steppers, 170};

}  // namespace
}  // namespace qor::gallery
