// The admin reason: an empty field with its confirming button (disabled),
// and one filled in (the button enabled), on the error tone of a one-way action.
#include "tools/gallery/gallery_registry.h"

#include "app/core/widgets/admin_reason.h"
#include "lib/ui/layout/layout_builder.h"

#include <QWidget>

namespace qor::gallery {
namespace {

QWidget* reasons() {
  using namespace ui;
  auto* page = new QWidget;
  auto* empty = new AdminReasonField;
  auto* emptyConfirm = new AdminReasonButton(empty, QStringLiteral("Pause seasons"), [] {});
  auto* filled = new AdminReasonField;
  filled->editor()->setPlainText(QStringLiteral("Stages 5-10 were rained off"));
  auto* filledConfirm =
      new AdminReasonButton(filled, QStringLiteral("Force complete"), [] {}, QorButtonTone::danger);
  Column{padding(16), gap(16), empty, align(Item(emptyConfirm), Qt::AlignRight), filled,
         align(Item(filledConfirm), Qt::AlignRight), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration adminReason{QStringLiteral("admin-reason"), reasons};

}  // namespace
}  // namespace qor::gallery
