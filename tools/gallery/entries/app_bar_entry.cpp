// The kit's page top bars.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_text_line.h"

namespace qor::gallery {
namespace {

QWidget* appBar() {
  auto* title = new QorTextLine(QStringLiteral("Pair a Stream Deck"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(QorColors::textPrimary());
  auto* bar = new QorAppBar(title);
  bar->setFixedWidth(420);
  return bar;
}

// A page that saves: its title and "Save", the spinner while a save runs.
QWidget* saveBar() {
  auto* bar = new QorSaveBar(QStringLiteral("Team look"), {QStringLiteral("look-title"), QStringLiteral("look-save"),
                                                           QStringLiteral("look-save-spinner")});
  bar->setState(true, false, true);
  bar->setFixedWidth(420);
  return bar;
}

const GalleryRegistration entry{QStringLiteral("app-bar"), appBar};
const GalleryRegistration saveEntry{QStringLiteral("save-bar"), saveBar};

}  // namespace
}  // namespace qor::gallery
