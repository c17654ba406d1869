// Moment lines: a good outcome with its tick and a quiet one with the information icon.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "lib/ui/layout/layout_builder.h"

#include <QWidget>

namespace qor::gallery {
namespace {

QWidget* lines() {
  using namespace ui;
  auto* page = new QWidget;
  Column{padding(16), gap(16), QorMomentLine::bar(moment::offerSent, QStringLiteral("Offer sent to Ann Rider")),
         QorMomentLine::bar(moment::offerEnded, QStringLiteral("The offer ended without an answer")), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration momentLine{QStringLiteral("moment-line"), lines};

}  // namespace
}  // namespace qor::gallery
