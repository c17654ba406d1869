// The kit's reorderable list, as a sheet puts a handful of items in order:
// each row with its label, the two arrows and its own switch, the first and
// last arrows dead; and the switch alone, on and off, enabled and not.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_reorder_list.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_line.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::surface()); }
};

// Rows that follow their own arrows, as an owner does.
class OrderedList : public Page {
 public:
  OrderedList() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    list_ = new QorReorderList(QStringLiteral("gallery-"), [this](const QString& id, int step) {
      const qsizetype at = items_.indexOf(id);
      const qsizetype to = at + step;
      if (at < 0 || to < 0 || to >= items_.size()) return;
      items_.move(at, to);
      refresh();
    });
    column->addWidget(list_);
    column->addStretch(1);
    refresh();
  }

 private:
  void refresh() {
    std::vector<QorReorderList::Row> rows;
    for (const QString& item : items_) {
      auto* label = new QorTextLine(item);
      label->setTextFont(QorType::font(14, 400));
      const bool off = item.startsWith(QStringLiteral("Opposition"));
      label->setColor(off ? &QorColors::textMuted : &QorColors::textPrimary);
      auto* on = new QorSwitch;
      on->setChecked(!off);
      rows.push_back({item, label, {on}});
    }
    list_->setRows(std::move(rows));
  }

  QStringList items_{QStringLiteral("Board"), QStringLiteral("Race"),
                     QStringLiteral("Route analysis with a long name that has to end in an ellipsis somewhere"),
                     QStringLiteral("Opposition"), QStringLiteral("Calls & radio")};
  QorReorderList* list_ = nullptr;
};

QWidget* switches() {
  auto* page = new Page;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(16, 8, 16, 8);
  for (const auto& [checked, enabled] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
    auto* s = new QorSwitch;
    s->setChecked(checked);
    s->setEnabled(enabled);
    row->addWidget(s);
  }
  row->addStretch(1);
  return page;
}

const GalleryRegistration listEntry{QStringLiteral("reorder-list"), [] { return new OrderedList; }, 0};
const GalleryRegistration switchEntry{QStringLiteral("switch"), switches, 60};

}  // namespace
}  // namespace qor::gallery
