/*
 * Builds a modal sheet around a caller's content and works out where it rests over the window.
 * show() picks the bottom or centred form, runs the builder, wraps the content with frame() and
 * presents the result. From then on restRect() answers for the panel's place and gone() hands the
 * result to the caller. The form is chosen once, from the context's class at opening, and both the
 * frame and the geometry depend on it.
 */
#include "app/core/widgets/adaptive/adaptive_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_fit_scroll_area.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

QorModal::Options sheetOptions(bool bottom) {
  QorModal::Options options;
  options.kind = bottom ? QorModal::Kind::sheet : QorModal::Kind::dialog;
  options.outlined = true;
  return options;
}

class DragHandle : public QWidget {
 public:
  DragHandle() { setFixedHeight(16); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::border());
    // Half of the 36 px bar lies on each side of the middle: in a 400 px strip it runs from 182 to
    // 218.
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 6, 36, 4), 2, 2);
  }
};
}  // namespace

// The handle comes without a parent, so the caller has to place it in a layout or parent it.
QWidget* makeSheetHandle() {
  return new DragHandle;
}

AdaptiveSheet* AdaptiveSheet::show(QWidget* context, Builder builder, AdaptiveSheetOptions options, Done done) {
  QWidget* window = context ? context->window() : nullptr;
  if (!window) {
    // With no window to open over, the caller still hears back, with no value, before show()
    // returns null.
    if (done) done(std::nullopt);
    return nullptr;
  }
  auto* sheet = new AdaptiveSheet(window, isCompact(context), std::move(options), std::move(done));
  QWidget* content = builder ? builder(sheet) : nullptr;
  // The builder already holds the sheet and may close it, so this is checked before anything is
  // framed or presented. Callers must therefore expect null even with a valid context.
  if (sheet->isClosing()) {
    delete content;  // closed from its own builder: it never shows
    return nullptr;
  }
  sheet->present(sheet->frame(content));
  return sheet;
}

AdaptiveSheet::AdaptiveSheet(QWidget* window, bool bottom, AdaptiveSheetOptions options, Done done)
    : QorModal(window, sheetOptions(bottom)), bottom_(bottom), options_(std::move(options)), done_(std::move(done)) {
  setObjectName(QStringLiteral("adaptive-sheet"));
  panel()->setObjectName(QStringLiteral("adaptive-sheet-panel"));
}

QWidget* AdaptiveSheet::frame(QWidget* content) {
  using namespace ui;
  std::vector<Item> items;
  if (bottom_) {
    QWidget* handle = makeSheetHandle();
    handle->setObjectName(QStringLiteral("adaptive-sheet-handle"));
    items.push_back(handle);
  }
  // Without a title and actions there is no header and so no close button, only a small space
  // above the content.
  if (!options_.title.isEmpty() || !options_.actions.empty()) {
    // One line, cut with an ellipsis; empty when only actions are given.
    auto* title = new QorTextLine(options_.title);
    title->setObjectName(QStringLiteral("adaptive-sheet-title"));
    title->setTextFont(QorType::headingStyle().font);
    title->setColor(std::function<QColor()>(&QorColors::textPrimary));  // follows a palette switch
    // The button's callback holds a guarded pointer, so a click that arrives after the sheet is
    // destroyed does nothing.
    QPointer<AdaptiveSheet> guard(this);
    auto* close = TapTarget::icon(
        materialicon::close,
        [guard] {
          if (guard) guard->dismiss(DismissBy::closeButton);
        },
        QStringLiteral("Close"), std::nullopt, QStringLiteral("adaptive-sheet-close"));
    // The button is the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
    connect(this, &QorModal::heldChanged, close, [close](bool held) { close->setEnabled(!held); });
    std::vector<Item> header{padding(16, 8, 8, 0), gap(8), grow(title, 1)};
    for (QWidget* action : options_.actions) header.push_back(action);
    header.push_back(close);
    items.push_back(Row{Item(std::move(header))});
  } else {
    items.push_back(Space{8});
  }
  if (content) {
    if (options_.scrollable) {
      // Its size hint is its content's, so a content that grows (loaded
      // after the sheet opened) asks the sheet's layout again rather than
      // staying at the height it opened with.
      items.push_back(grow(new QorFitScrollArea(content), 1));
    } else {
      items.push_back(grow(content, 1));
    }
  }
  QWidget* framed = Column{padding(0, 0, 0, 16), Item(std::move(items))}.widget();
  // The modal focuses the focus proxy of what it hosts, which is this frame:
  // the field the content names is named again here, so it opens focused.
  if (QWidget* proxy = content ? content->focusProxy() : nullptr) framed->setFocusProxy(proxy);
  return framed;
}

AdaptiveSheet* AdaptiveSheet::topmostIn(const QWidget* window) {
  OverlayStack* stack = OverlayStack::find(window);
  if (!stack) return nullptr;
  const QList<QorModal*> layers = stack->layers();
  // Walks the layers from the last to the first, passing over other kinds of modal and sheets that
  // are already closing.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (auto* sheet = qobject_cast<AdaptiveSheet*>(*it); sheet && !sheet->isClosing()) return sheet;
  return nullptr;
}

QRect AdaptiveSheet::restRect(QSize area) {
  QWidget* p = panel();
  if (bottom_) {
    // The width limits are lifted before the size hint is read, and the sheet spans the whole
    // area. In a 400 x 800 area a hint of 900 is cut to 720, so the sheet starts at y = 80.
    p->setMinimumWidth(0);
    p->setMaximumWidth(QWIDGETSIZE_MAX);
    const int h = std::min(p->sizeHint().height(), int(area.height() * 0.9));
    return QRect(0, area.height() - h, area.width(), h);
  }
  const int w = std::max(0, std::min(options_.maxWidth, area.width() - 48));
  // The width is fixed before the height is asked for, since wrapped content needs a different
  // height at each width. In a 1000 x 700 area with maxWidth 560 and a 400 px hint, the panel
  // rests at (220, 150).
  p->setFixedWidth(w);
  const int h = std::max(0, std::min(p->sizeHint().height(), area.height() - 48));
  return QRect((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

void AdaptiveSheet::gone(const std::optional<QVariant>& value) {
  // The callback is moved to a local first, so it and its captures stay alive while it runs, even
  // if it destroys the sheet.
  if (auto done = std::move(done_)) done(value);
}

}  // namespace qor
