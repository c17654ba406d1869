/*
 * Places a list pane, a divider and either a detail pane or a placeholder by setting their
 * geometry directly, without a Qt layout. Resizes, window-class changes and setDetail() end in
 * arrange(), which reads the current class and whether a detail exists, then decides what is
 * visible and where. Both panes are made once in the constructor; a selection swaps only the child
 * inside the detail pane.
 */
#include "app/core/widgets/adaptive/adaptive_scaffold.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_empty_state.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {
constexpr int kListPaneMaxWidth = 392;
constexpr double kListPaneShare = 0.45;

class PaneDivider : public QWidget {
 public:
  explicit PaneDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("adaptive-scaffold-divider"));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::border()); }
};
}  // namespace

AdaptiveScaffold::AdaptiveScaffold(QWidget* list, QWidget* detail, QWidget* parent)
    : QWidget(parent),
      listPane_(WindowClassScope::measure(list, this)),
      detailPane_(WindowClassScope::measure(detail, this)),
      divider_(new PaneDivider(this)) {
  setObjectName(QStringLiteral("adaptive-scaffold"));
  listPane_->setObjectName(QStringLiteral("adaptive-scaffold-list"));
  detailPane_->setObjectName(QStringLiteral("adaptive-scaffold-detail"));
  QorEmptyState::Options empty;
  empty.message = QStringLiteral("Select a mail");
  empty.messageKey = QStringLiteral("mail-empty");
  empty.scrollable = true;
  empty_ = new QorEmptyState(std::move(empty), this);
  empty_->setObjectName(QStringLiteral("adaptive-scaffold-empty"));
  // A scope above the scaffold may change its class without resizing it.
  followWindowClass(this, [this] { arrange(); });
  arrange();
}

QWidget* AdaptiveScaffold::list() const {
  return listPane_->child();
}

QWidget* AdaptiveScaffold::detail() const {
  return detailPane_->child();
}

void AdaptiveScaffold::setDetail(QWidget* detail) {
  // The pane is filled first, because arrange() asks detail() whether to show the pane or the
  // placeholder.
  detailPane_->setChild(detail);
  arrange();
}

// 800 px gives a 360 px list; 1000 px would give 450 and is held at 392.
int AdaptiveScaffold::listPaneWidth(int width) {
  return std::min(int(width * kListPaneShare), kListPaneMaxWidth);
}

QSize AdaptiveScaffold::sizeHint() const {
  return listPane_->sizeHint().expandedTo(QSize(kListPaneMaxWidth * 2, 480));
}

// Zero lets a parent layout shrink the scaffold below its panes' own hints.
QSize AdaptiveScaffold::minimumSizeHint() const {
  return QSize(0, 0);
}

void AdaptiveScaffold::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

void AdaptiveScaffold::arrange() {
  const QRect area = rect();
  const bool hasDetail = detail() != nullptr;
  twoPanes_ = !isCompact(this);
  if (!twoPanes_) {
    QWidget* shown = hasDetail ? static_cast<QWidget*>(detailPane_) : listPane_;
    QWidget* hidden = hasDetail ? static_cast<QWidget*>(listPane_) : detailPane_;
    hidden->hide();
    divider_->hide();
    empty_->hide();
    shown->setGeometry(area);
    shown->show();
    return;
  }
  const int listWidth = listPaneWidth(area.width());
  listPane_->setGeometry(area.x(), area.y(), listWidth, area.height());
  divider_->setGeometry(area.x() + listWidth, area.y(), 1, area.height());
  // The divider takes one pixel: in 800 px the list ends at 360 and the rest starts at 361, 439 px
  // wide. The clamp keeps an area of no width from giving -1.
  const QRect rest(area.x() + listWidth + 1, area.y(), std::max(0, area.width() - listWidth - 1), area.height());
  QWidget* right = hasDetail ? static_cast<QWidget*>(detailPane_) : empty_;
  (hasDetail ? empty_ : static_cast<QWidget*>(detailPane_))->hide();
  right->setGeometry(rest);
  listPane_->show();
  divider_->show();
  right->show();
}

}  // namespace qor
