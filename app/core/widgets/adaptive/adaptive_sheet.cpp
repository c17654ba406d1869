#include "app/core/widgets/adaptive/adaptive_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace qor {

namespace {

class SheetPanel : public QWidget {
 public:
  SheetPanel(bool bottom, QWidget* parent) : QWidget(parent), bottom_(bottom) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, bottom_ ? 12 : -0.5);
    p.drawRoundedRect(r, 16, 16);
  }

 private:
  bool bottom_;
};

class DragHandle : public QWidget {
 public:
  explicit DragHandle(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("adaptive-sheet-handle"));
    setFixedHeight(16);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::border());
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 6, 36, 4), 2, 2);
  }
};
}  // namespace

AdaptiveSheet* AdaptiveSheet::show(QWidget* context, Builder builder, AdaptiveSheetOptions options, Done done) {
  QWidget* window = context ? context->window() : nullptr;
  if (!window) {
    if (done) done(std::nullopt);
    return nullptr;
  }
  auto* sheet = new AdaptiveSheet(window, isCompact(context), std::move(options), std::move(done));
  QWidget* content = builder ? builder(sheet) : nullptr;
  if (sheet->closed_) return nullptr;

  auto* panel = sheet->panel_;
  using namespace ui;
  std::vector<Item> items;
  if (sheet->bottom_) items.push_back(new DragHandle);
  if (!sheet->options_.title.isEmpty() || !sheet->options_.actions.empty()) {
    // One line, cut with an ellipsis; empty when only actions are given.
    auto* title = new QorTextLine(sheet->options_.title);
    title->setObjectName(QStringLiteral("adaptive-sheet-title"));
    title->setTextFont(QorType::headingStyle().font);
    title->setColor(QorColors::textPrimary());
    QPointer<AdaptiveSheet> guard(sheet);
    auto* close = TapTarget::icon(
        materialicon::close,
        [guard] {
          if (guard) guard->close();
        },
        QStringLiteral("Close"), std::nullopt, QStringLiteral("adaptive-sheet-close"));
    std::vector<Item> header{padding(16, 8, 8, 0), gap(8), grow(title, 1)};
    for (QWidget* action : sheet->options_.actions) header.push_back(action);
    header.push_back(close);
    items.push_back(Row{Item(std::move(header))});
  } else {
    items.push_back(Space{8});
  }
  if (content) {
    if (sheet->options_.scrollable) {
      auto* scroll = new QScrollArea;
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidgetResizable(true);
      scroll->setWidget(content);
      scroll->viewport()->setAutoFillBackground(false);
      content->setAutoFillBackground(false);
      items.push_back(grow(scroll, 1));
    } else {
      items.push_back(grow(content, 1));
    }
  }
  Column{padding(0, 0, 0, 16), Item(std::move(items))}.into(panel);
  sheet->place();
  sheet->QWidget::show();
  sheet->raise();
  sheet->setFocus();
  return sheet;
}

AdaptiveSheet::AdaptiveSheet(QWidget* window, bool bottom, AdaptiveSheetOptions options, Done done)
    : QWidget(window), bottom_(bottom), options_(std::move(options)), done_(std::move(done)) {
  setObjectName(QStringLiteral("adaptive-sheet"));
  setFocusPolicy(Qt::StrongFocus);
  panel_ = new SheetPanel(bottom, this);
  panel_->setObjectName(QStringLiteral("adaptive-sheet-panel"));
  window->installEventFilter(this);
  setGeometry(window->rect());
}

AdaptiveSheet* AdaptiveSheet::topmostIn(const QWidget* window) {
  if (!window) return nullptr;
  const auto sheets = window->findChildren<AdaptiveSheet*>(QString(), Qt::FindDirectChildrenOnly);
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
    if (!(*it)->closed_ && (*it)->isVisible()) return *it;
  return nullptr;
}

void AdaptiveSheet::close(std::optional<QVariant> value) {
  if (closed_) return;
  closed_ = true;
  hide();
  deleteLater();
  if (auto done = std::move(done_)) done(std::move(value));
}

bool AdaptiveSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(parent())->rect());
  return false;
}

void AdaptiveSheet::resizeEvent(QResizeEvent*) {
  place();
}

void AdaptiveSheet::place() {
  if (!panel_) return;
  if (bottom_) {
    const int h = std::min(panel_->sizeHint().height(), int(height() * 0.9));
    panel_->setGeometry(0, height() - h, width(), h);
  } else {
    const int w = std::max(0, std::min(options_.maxWidth, width() - 48));
    panel_->setFixedWidth(w);
    const int h = std::min(panel_->sizeHint().height(), height() - 48);
    panel_->setGeometry((width() - w) / 2, (height() - h) / 2, w, std::max(0, h));
  }
}

void AdaptiveSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 140));
}

void AdaptiveSheet::mousePressEvent(QMouseEvent* event) {
  if (!panel_->geometry().contains(event->position().toPoint())) close();
}

bool AdaptiveSheet::focusNextPrevChild(bool next) {
  QWidget* const start = QApplication::focusWidget();
  QWidget* w = start && isAncestorOf(start) ? start : this;
  // The focus chain runs through the whole window: walk it once round and take our next control.
  for (QWidget* first = w;;) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == first) break;
    if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;
}

void AdaptiveSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) return close();
  QWidget::keyPressEvent(event);
}

}  // namespace qor
