// The yes-or-no question dialog over a page: an everyday one, and a
// destructive one whose long yes label stacks the buttons at narrow widths.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"

#include <QLabel>
#include <QPainter>

namespace qor::gallery {
namespace {

// A page on the palette's background that reduces motion while it lives, so
// the dialog is fully shown when the picture is taken.
class QuestionPage : public QWidget {
 public:
  QuestionPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  ~QuestionPage() override { setPlatformReduceMotionForTesting(std::nullopt); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

QWidget* withQuestion(ConfirmDialogTexts texts, ConfirmDialogOptions options) {
  using namespace ui;
  auto* page = new QuestionPage;
  page->resize(800, 420);
  Column{padding(24), gap(12),
         qorPlainLabel(QStringLiteral("Sponsors"), QorType::headingStyle(QorColors::textPrimary())),
         qorPlainLabel(QStringLiteral("Quayside Bank · 2,400 LC a season"),
                       QorType::bodyStyle(QorColors::textSecondary())),
         Stretch{}}
      .into(page);
  QorModal::open(page, qorConfirmDialog(std::move(texts), std::move(options)), {.kind = QorModal::Kind::dialog});
  return page;
}

QWidget* everyday() {
  return withQuestion({.heading = QStringLiteral("Settle Quayside Bank?"),
                       .text = QStringLiteral("This settles the season with Quayside Bank: the sponsor pays by its "
                                              "satisfaction, and may leave if it is too low."),
                       .yes = QStringLiteral("Settle")},
                      {});
}

QWidget* destructive() {
  return withQuestion({.heading = QStringLiteral("Remove your Zwift data and stop reading it?"),
                       .text = QStringLiteral("Your category, rating and any power numbers read are deleted now, and "
                                              "nothing is read again until you switch it back on."),
                       .yes = QStringLiteral("Remove my data and stop reading it"),
                       .no = QStringLiteral("Keep it")},
                      {.yesTone = QorButtonTone::danger});
}

const GalleryRegistration confirmDialogEntry{QStringLiteral("confirm-dialog"), everyday, 420};
const GalleryRegistration confirmDialogDestructiveEntry{QStringLiteral("confirm-dialog-destructive"), destructive, 420};

}  // namespace
}  // namespace qor::gallery
