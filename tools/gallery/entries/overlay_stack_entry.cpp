// The window's overlay stack: the drawer at the end edge and, over it, an
// adaptive sheet in its dialog form, each layer over its own scrim.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qor::gallery {
namespace {

// A page on the palette's background that reduces motion while it lives, so
// the layers are fully shown when the picture is taken.
class StillPage : public QWidget {
 public:
  // The override is global and must be in place before the layers open, which is why
  // overlayStack() creates this page before anything else.
  StillPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// Word wrap lets the long sentence in the sheet break over several lines instead of forcing its
// width on the dialog.
QLabel* line(const QString& text, const QorTextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  style.applyTo(label);
  return label;
}

QWidget* overlayStack() {
  using namespace ui;
  auto* window = new StillPage;
  // The layers are opened further down while the window is still hidden, so it is given a definite
  // size now; a new widget would otherwise still have Qt's default size at that point.
  window->resize(800, 560);
  Column{padding(24), gap(12), line(QStringLiteral("Calendar"), QorType::headingStyle(QorColors::textPrimary())),
         line(QStringLiteral("Stage 4 · Col du Vent · Thursday 19:00"), QorType::bodyStyle(QorColors::textSecondary())),
         line(QStringLiteral("Stage 5 · Harbour loop · Sunday 18:30"), QorType::bodyStyle(QorColors::textSecondary())),
         Stretch{}}
      .into(window);

  QorModal::Options drawer;
  drawer.kind = QorModal::Kind::drawer;
  // Alpha 110 of 255 is about 43% black, so the calendar stays readable behind the drawer.
  drawer.barrier = QColor(0, 0, 0, 110);
  // The order of the two calls is the order of the stack: the drawer opens first and the sheet
  // then comes to lie over it. Swapping them would put the drawer on top.
  QorModal::open(
      window,
      [](QorModal&) -> QWidget* {
        // The content has no existing widget to fill, so the layout is ended with widget(), which
        // gives back a new one, and not with into() as for the window.
        return Column{padding(16), gap(12), line(QStringLiteral("Team hub"), QorType::bodyStyle(QorColors::textPrimary(), 700)),
                      line(QStringLiteral("Line-ups"), QorType::bodyStyle(QorColors::textSecondary())),
                      line(QStringLiteral("Race plans"), QorType::bodyStyle(QorColors::textSecondary())), Stretch{}}
            .widget();
      },
      drawer);

  AdaptiveSheetOptions sheet;
  sheet.title = QStringLiteral("Release rider");
  // Opened on the window and not on the drawer, so the two layers are independent entries in the
  // same stack. Neither builder uses the handle it receives, so the Release button is connected to
  // nothing.
  AdaptiveSheet::show(
      window,
      [](AdaptiveSheet*) -> QWidget* {
        auto* release = new QPushButton(QStringLiteral("Release"));
        qorSetButtonKind(release, QorButtonKind::filled);
        return Column{padding(16, 0, 16, 8), gap(12),
                      line(QStringLiteral("Ana Ruiz leaves the team at once. This cannot be undone."),
                           QorType::bodyStyle(QorColors::textSecondary())),
                      Row{Stretch{}, release}}
            .widget();
      },
      sheet);
  return window;
}

const GalleryRegistration overlayStackEntry{QStringLiteral("overlay-stack"), overlayStack, 560};

}  // namespace
}  // namespace qor::gallery
