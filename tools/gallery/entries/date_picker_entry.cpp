// The kit's date and time pickers, each open over a page of its own: a month
// with a help line above it, and a time of day in whole minutes.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_date_picker.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"

#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// A page on the palette's background that reduces motion while it lives, so
// the dialog is fully shown when the picture is taken. Deleting the page
// takes the dialog down, which answers the picker with none.
class PickerPage : public QWidget {
 public:
  PickerPage() {
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    resize(900, 620);
  }
  ~PickerPage() override { setPlatformReduceMotionForTesting(std::nullopt); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

QWidget* datePicker() {
  auto* page = new PickerPage;
  startDetached(pickQorDate(page, QStringLiteral("First race (league date)"), QDate(2026, 1, 1), QDate(2030, 1, 1),
                            QDate(2026, 3, 15)));
  return page;
}

QWidget* timePicker() {
  auto* page = new PickerPage;
  startDetached(pickQorTime(page, QStringLiteral("Start time (league time)"), QTime(20, 0)));
  return page;
}

const GalleryRegistration dateEntry{QStringLiteral("date-picker"), datePicker, 620};
const GalleryRegistration timeEntry{QStringLiteral("time-picker"), timePicker, 360};

}  // namespace
}  // namespace qor::gallery
