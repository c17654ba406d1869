// The moment toast: with a body, and with a long title cut after two lines.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_moment_toast.h"
#include "lib/ui/layout/layout_builder.h"

#include <QWidget>

namespace qor::gallery {
namespace {

QWidget* toasts() {
  using namespace ui;
  auto* page = new QWidget;
  // Both callbacks are empty lambdas, so nothing the toast reports has an effect here, and the
  // route is only sample data.
  auto* withBody = new QorMomentToast(
      {.key = QStringLiteral("mail:1"),
       .title = QStringLiteral("Offer from Bravo Cycling"),
       .body = QStringLiteral("Two seasons, starting next round"),
       .route = QStringLiteral("/mail/1")},
      [] {}, [] {});
  // The body is left out of the designated initializers and keeps its default, so this toast has a
  // title alone, long enough to need more than two lines.
  auto* longTitle = new QorMomentToast(
      {.key = QStringLiteral("mail:2"),
       .title = QStringLiteral("Result in: Stage 4 of the Spring Classic, Alpine Works took third place after a "
                               "long breakaway and a sprint to the line in the rain"),
       .route = QStringLiteral("/mail/2")},
      [] {}, [] {});
  // The closing Stretch takes the spare height, so both toasts stay together at the top.
  Column{padding(16), gap(16), align(withBody, Qt::AlignHCenter), align(longTitle, Qt::AlignHCenter), Stretch{}}.into(
      page);
  return page;
}

const GalleryRegistration momentToast{QStringLiteral("moment-toast"), toasts};

}  // namespace
}  // namespace qor::gallery
