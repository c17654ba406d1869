// The app's tab bar, as the pages with tabs use it: sharing the width, and
// starting at the leading edge with a count badge on a tab; and the buttons
// at a dialog's foot, side by side and stacked.
#include "tools/gallery/gallery_registry.h"

#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_tab_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

QorTabBar* tabs(std::initializer_list<const char*> labels, bool expanding, int current) {
  auto* bar = new QorTabBar;
  for (const char* label : labels) bar->addTab(QString::fromUtf8(label));
  bar->setExpanding(expanding);
  bar->setCurrentIndex(current);
  return bar;
}

QWidget* tabBars() {
  auto* w = new QWidget;
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  column->addWidget(tabs({"Overview", "Briefing", "Race plan", "Start list", "Results"}, true, 2));
  auto* hub = tabs({"Overview", "Active", "History", "Offers"}, false, 0);
  auto* badge = new QLabel(QStringLiteral("3"));
  hub->setTabButton(3, QTabBar::RightSide, badge);
  column->addWidget(hub);
  column->addWidget(tabs({"Today", "Roster", "Tactics", "Training", "Numbers"}, false, 1));
  column->addStretch(1);
  return w;
}

QWidget* dialogActions() {
  auto* w = new QWidget;
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(24);
  column->addWidget(
      new QorDialogActions({new QPushButton(QStringLiteral("Cancel")), new QPushButton(QStringLiteral("Release"))}));
  auto* narrow = new QorDialogActions({new QPushButton(QStringLiteral("Keep the contract")),
                                       new QPushButton(QStringLiteral("Break contract and pay the penalty"))});
  narrow->setMaximumWidth(260);
  column->addWidget(narrow);
  column->addStretch(1);
  return w;
}

const GalleryRegistration kTabBar{QStringLiteral("tab-bar"), tabBars};
const GalleryRegistration kDialogActions{QStringLiteral("dialog-actions"), dialogActions};

}  // namespace
}  // namespace qor::gallery
