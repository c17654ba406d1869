// Widgets that paint their text through the kit: the block confirmation in
// the app's dialog, the report and "more" buttons, legal links, the mention
// field and the snack bar.
#include "tools/gallery/gallery_registry.h"

#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/legal_link.h"
#include "app/core/messaging/views/mention_text_field.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"

#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// A window on the palette's background that reduces motion while it lives,
// so overlays are fully shown when the picture is taken.
class StillWindow : public QWidget {
 public:
  // The override is not tied to this window, since the call takes none. It is set in the
  // constructor so that it already holds when a page function opens a dialog or snack bar on the
  // new window.
  StillWindow() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  // Passing nullopt clears the override; a value set by someone else before this window was made
  // is not brought back.
  ~StillWindow() override { setPlatformReduceMotionForTesting(std::nullopt); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// The order matters: the window is made first, which reduces motion, then sized, and only then is
// the dialog opened over it. The window is returned, not the dialog, so the picture includes the
// background around it.
QWidget* blockDialog() {
  auto* window = new StillWindow;
  window->resize(800, 480);
  QorModal::Options options;
  options.kind = QorModal::Kind::dialog;
  // The dialog is made by a function because it needs a reference to the modal that holds it, and
  // that modal is created by open().
  QorModal::open(
      window, [](QorModal& modal) { return new BlockRiderDialog(modal, QStringLiteral("Anna Lindqvist")); }, options);
  return window;
}

QWidget* linksAndButtons() {
  using namespace ui;
  auto* window = new StillWindow;
  ReportBlockMenu::Options menu;
  menu.kind = ReportKind::picture;
  menu.itemId = QStringLiteral("pic-1");
  menu.ownerId = QStringLiteral("rider-2");
  auto* field = new MentionTextField;
  auto* typed = new MentionTextField;
  // One mention field stays empty and the other gets its text in a single call, so the page shows
  // both states without key presses.
  typed->setPlainText(QStringLiteral("Great ride today @Anna, see you at the start line on Thursday"));
  Column{padding(24),
         gap(16),
         Row{gap(8), new ReportButton(ReportKind::mail, QStringLiteral("m1"), QStringLiteral("Bo")),
             new ReportBlockMenu(menu), Stretch{}},
         Row{gap(8), new LegalLink(QStringLiteral("Privacy policy"), QStringLiteral("https://example.org/privacy")),
             new LegalLink(QStringLiteral("terms of service"), QStringLiteral("https://example.org/terms"), 12),
             Stretch{}},
         field,
         typed,
         Stretch{}}
      .into(window);
  return window;
}

QWidget* snackBar() {
  // The window has its size before the snack bar is shown on it, so the bar is placed against 800
  // by 200.
  auto* window = new StillWindow;
  window->resize(800, 200);
  showSnackBar(window, QStringLiteral("Anna is blocked."));
  return window;
}

QWidget* errorSnackBar() {
  auto* window = new StillWindow;
  window->resize(800, 200);
  showErrorSnackBar(window, QStringLiteral("Only a league admin can do this."));
  return window;
}

// Where a page function sizes its window, the last argument repeats that height: 480 for the
// dialog, 200 for the snack bars. Change the two together. The links page sets no size of its own
// and has only the 320 given here.
const GalleryRegistration blockDialogEntry{QStringLiteral("block-dialog"), blockDialog, 480};
const GalleryRegistration linksEntry{QStringLiteral("report-legal-mention"), linksAndButtons, 320};
const GalleryRegistration snackBarEntry{QStringLiteral("snack-bar"), snackBar, 200};
const GalleryRegistration errorSnackBarEntry{QStringLiteral("snack-bar-error"), errorSnackBar, 200};

}  // namespace
}  // namespace qor::gallery
