// The kit's pop-up menu (its surface box and self-painted entries, one in
// the error colour) and a button while its action runs (the progress ring
// in place of its label) beside the same button at rest.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_button_busy.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_menu_entry.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

QWidget* menuAndBusy() {
  using namespace ui;
  auto* page = new Page;
  // The menu drawn in place: the same widget the pop-up shows, as a child.
  auto* menu = new QorSurfaceMenu(page);
  menu->setWindowFlags(Qt::Widget);
  menu->setObjectName(QStringLiteral("gallery-menu"));
  addQorMenuEntry(menu, QStringLiteral("gallery-menu-report"), QStringLiteral("Report"), &QorColors::textPrimary,
                  QStringLiteral("flag"));
  addQorMenuEntry(menu, QStringLiteral("gallery-menu-block"), QStringLiteral("Block Tomas Reyes"), &QorColors::error,
                  QStringLiteral("block"));
  addQorMenuEntry(menu, QStringLiteral("gallery-menu-archive"), QStringLiteral("Archive"),
                  &QorColors::textSecondary);
  menu->setFixedSize(menu->sizeHint());
  QPushButton* idle = qorButton(QStringLiteral("Send offer"), QStringLiteral("gallery-send"), QorButtonKind::filled);
  QPushButton* busy =
      qorButton(QStringLiteral("Send offer"), QStringLiteral("gallery-send-busy"), QorButtonKind::filled);
  busy->resize(busy->sizeHint());  // as laid out, before its label gives way to the ring
  busy->setEnabled(false);
  qorSetButtonBusy(busy, true, QStringLiteral("Send offer"));
  Column{padding(16, 12), gap(16), Item(menu), Row{gap(12), idle, busy, Stretch{}}, Stretch{}}.into(page);
  return page;
}

const GalleryRegistration menuAndBusyEntry{QStringLiteral("menu-and-busy"), menuAndBusy, 260};

}  // namespace
}  // namespace qor::gallery
