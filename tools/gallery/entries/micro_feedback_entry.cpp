// Micro feedback: a save button before and during its "Saved" confirmation, and the "NEW" chip.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_new_chip.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/theme/qor_button_style.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QWidget>

namespace qor::gallery {
namespace {

// The counter decides the state: QorSaved starts at 3 around the button, and moving it to 4 after
// construction is what puts the second copy into its confirmation, while the first copy keeps its
// starting value.
QWidget* saveButton(bool saved) {
  auto* button = new QPushButton(QStringLiteral("Save line-up"));
  qorSetButtonKind(button, QorButtonKind::outlined);
  auto* wrap = new QorSaved(button, 3);
  if (saved) wrap->setCounter(4);
  return wrap;
}

QWidget* micro() {
  using namespace ui;
  auto* page = new QWidget;
  Column{padding(16), gap(16), Row{gap(16), saveButton(false), saveButton(true), Stretch{}},
         Row{align(new QorNewChip, Qt::AlignVCenter), Stretch{}}, Stretch{}}
      .into(page);
  return page;
}

// The constructor runs during static initialization, when no QApplication exists yet, so it is
// given the function and not a finished widget.
const GalleryRegistration microFeedback{QStringLiteral("micro-feedback"), micro};

}  // namespace
}  // namespace qor::gallery
