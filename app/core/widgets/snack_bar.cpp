#include "app/core/widgets/snack_bar.h"

#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/overlay_stack.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/base/clock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace qor {

namespace {

// Keeps a bar at the bottom centre of its window, as wide as the window
// allows up to 560 px, following the window's resizes, on the palette's band.
// A sheet or dialog of the window's overlay stack that reaches the bar's place
// (a bottom sheet always does) keeps the bar above its panel (or below it),
// so that the bar never lies over the layer's buttons; a layer with no room
// beside it has the bar over it where it covers none of its controls. It
// follows the panel as it comes, moves and goes.
template <class Base>
class WindowBottomBar : public Base {
 public:
  explicit WindowBottomBar(QWidget* window) : Base(window), stack_(OverlayStack::of(window)) {
    window->installEventFilter(this);
    if (stack_) QObject::connect(stack_, &OverlayStack::changed, this, [this] {
      watchPanels();
      place();
    });
    watchPanels();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window's resizes, and a watched panel's moves, resizes, shows and hides.
    const QEvent::Type type = event->type();
    const bool panelMoved = watched != this->parent() && (type == QEvent::Move || type == QEvent::Show ||
                                                         type == QEvent::Hide);
    if (type == QEvent::Resize || panelMoved) place();
    return Base::eventFilter(watched, event);
  }
  void paintBand(QPainter& p) { p.fillRect(this->rect(), QorColors::surfaceLight()); }
  void place() {
    const QWidget* window = this->parentWidget();
    const int w = std::min(560, window->width() - 32);
    this->setFixedWidth(std::max(w, 120));
    this->adjustSize();
    const int x = (window->width() - this->width()) / 2;
    const int h = this->height();
    const QRect resting(x, window->height() - h - 24, this->width(), h);
    const QList<QRect> panels = layerPanels();
    const auto clearOfPanels = [&panels](const QRect& at) {
      for (const QRect& panel : panels)
        if (panel.intersects(at.adjusted(0, 0, 0, kLayerGap))) return false;
      return true;
    };
    // At rest, or just above (then below) a panel that reaches the bar's place.
    QList<QRect> places{resting};
    for (const QRect& panel : panels) {
      places << QRect(x, panel.top() - kLayerGap - h, this->width(), h);
      places << QRect(x, panel.bottom() + kLayerGap + 1, this->width(), h);
    }
    const QRect inside = window->rect().adjusted(0, kLayerGap, 0, -kLayerGap);
    for (const QRect& at : places) {
      if (inside.contains(at) && clearOfPanels(at)) {
        this->move(at.topLeft());
        return;
      }
    }
    // No room beside the layers: the bar stands over a layer where it covers
    // none of its controls (its title's close button, its fields, its
    // actions), as low as it can.
    const QList<QRect> controls = layerControls();
    for (int y = resting.top(); y >= kLayerGap; y -= 4) {
      const QRect at(x, y, this->width(), h);
      if (std::none_of(controls.cbegin(), controls.cend(),
                       [&at](const QRect& c) { return c.intersects(at.adjusted(0, -4, 0, 4)); })) {
        this->move(at.topLeft());
        return;
      }
    }
    this->move(resting.topLeft());
  }

 private:
  static constexpr int kLayerGap = 12;

  // The layers that stand where the bar would: sheets and dialogs. A pop-over
  // is a small menu at its anchor and the drawer a column at an edge.
  static bool covers(const QorModal* layer) {
    return layer->kind() != QorModal::Kind::popover && layer->kind() != QorModal::Kind::drawer;
  }
  // The shown panels of the layers that stand where the bar would.
  QList<const QWidget*> coveringPanels() const {
    QList<const QWidget*> out;
    if (!stack_) return out;
    for (const QorModal* layer : stack_->layers()) {
      const QWidget* panel = layer->panel();
      if (covers(layer) && layer->isVisible() && panel && panel->isVisible()) out << panel;
    }
    return out;
  }
  QList<QRect> layerPanels() const {
    QList<QRect> out;
    const QWidget* window = this->parentWidget();
    for (const QWidget* panel : coveringPanels()) {
      const QRect r(panel->mapTo(window, QPoint(0, 0)), panel->size());
      if (!r.isEmpty()) out << r;
    }
    return out;
  }
  // What a user acts on inside the layers' panels, in the window's terms:
  // buttons, fields, choices and any other widget that takes the Tab key
  // (a scrolling body is a container, not a control).
  QList<QRect> layerControls() const {
    QList<QRect> out;
    const QWidget* window = this->parentWidget();
    for (const QWidget* panel : coveringPanels()) {
      for (const QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                             qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                             qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                             qobject_cast<const QAbstractSlider*>(w) ||
                             ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QAbstractScrollArea*>(w) &&
                              !(w->parentWidget() && qobject_cast<const QAbstractScrollArea*>(w->parentWidget())));
        if (!control) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!r.isEmpty()) out << r;
      }
    }
    return out;
  }
  // Watches the panels of the layers now open.
  void watchPanels() {
    if (stack_) {
      for (QorModal* layer : stack_->layers()) {
        QWidget* panel = layer->panel();
        if (!panel || !covers(layer) || watched_.contains(panel)) continue;
        panel->installEventFilter(this);
        watched_.append(panel);
      }
    }
    watched_.removeAll(QPointer<QWidget>());
  }

  QPointer<OverlayStack> stack_;
  QList<QPointer<QWidget>> watched_;
};

// A label that keeps itself at the bottom centre of its window and goes
// away when its time is up. It paints its band and text itself in the
// colours of the active palette, so a palette switch repaints it right.
class SnackBar : public WindowBottomBar<QLabel> {
 public:
  // A plain message, a warning (on the warning colour) or a failure (on the error colour).
  enum class Tone { plain, warning, failure };

  SnackBar(QWidget* window, const QString& text, Tone tone = Tone::plain,
           std::optional<std::chrono::milliseconds> shownFor = std::nullopt)
      : WindowBottomBar(window), tone_(tone), failure_(tone == Tone::failure) {
    setObjectName(QStringLiteral("snack-bar"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setFont(QorType::font(14));
    setMargin(14);
    place();
    show();
    raise();
    QPointer<SnackBar> self(this);
    const std::chrono::milliseconds duration = shownFor.value_or(failure_ ? 8s : 4s);
    timer_ = clock().singleShot(duration, [self] {
      if (self) self->deleteLater();
    });
  }

  bool isFailure() const { return failure_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor pen = QorColors::textPrimary();
    if (tone_ == Tone::failure) {
      p.fillRect(rect(), QorColors::error());
      // The dark palette's error red is light: its page colour reads on it, white does not.
      pen = QorColors::active().isDark() ? QorColors::background() : QColor(Qt::white);
    } else if (tone_ == Tone::warning) {
      const QColor ground = QorColors::warning();
      p.fillRect(rect(), ground);
      // The amber is light in the dark palette and dark in the light one.
      const QColor dark(0x1a, 0x1a, 0x1a);
      pen = qorLowestContrast(dark, {ground}) >= qorLowestContrast(Qt::white, {ground}) ? dark : QColor(Qt::white);
    } else {
      paintBand(p);
    }
    p.setFont(font());
    p.setPen(pen);
    p.drawText(contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin())),
               int(alignment()) | Qt::TextWordWrap, text());
  }

 private:
  Tone tone_ = Tone::plain;
  bool failure_ = false;
  TimerHandle timer_;
};

// A bar with an action that waits for the user: no timer.
class ActionSnackBar : public WindowBottomBar<QWidget> {
 public:
  // Without an action label there is no action button; with `closeIcon`
  // the close button is the kit's close icon rather than "Dismiss".
  ActionSnackBar(QWidget* window, const QString& text, const QString& actionLabel, std::function<void()> onAction,
                 std::optional<std::chrono::milliseconds> duration = std::nullopt, bool closeIcon = false)
      : WindowBottomBar(window) {
    setObjectName(QStringLiteral("snack-bar"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("snack-bar-text"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(QorType::font(14));
    auto* close = new QPushButton(closeIcon ? QString() : QStringLiteral("Dismiss"), this);
    close->setObjectName(QStringLiteral("snack-bar-close"));
    qorSetButtonKind(close, QorButtonKind::text);
    if (closeIcon) {
      close->setAccessibleName(QStringLiteral("Close"));
      close->setMinimumSize(44, 44);
      setMaterialButtonIcon(close, materialicon::close, 20, QorColors::textPrimary());
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QorSpace::s16, QorSpace::s4, QorSpace::s8, QorSpace::s4);
    row->setSpacing(QorSpace::s8);
    row->addWidget(label, 1);
    QPointer<ActionSnackBar> self(this);
    if (!actionLabel.isEmpty()) {
      auto* action = new QPushButton(actionLabel, this);
      action->setObjectName(QStringLiteral("snack-bar-action"));
      qorSetButtonKind(action, QorButtonKind::text);
      row->addWidget(action);
      connect(action, &QPushButton::clicked, this, [self, onAction = std::move(onAction)] {
        if (self) self->deleteLater();
        if (onAction) onAction();
      });
    }
    row->addWidget(close);
    connect(close, &QPushButton::clicked, this, [self] {
      if (self) self->deleteLater();
    });
    place();
    show();
    raise();
    if (duration)
      timer_ = clock().singleShot(*duration, [self] {
        if (self) self->deleteLater();
      });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintBand(p);
  }

 private:
  TimerHandle timer_;
};

void removeOld(QWidget* window) {
  for (QWidget* old : window->findChildren<QWidget*>(QStringLiteral("snack-bar"), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  for (QWidget* bar : window->findChildren<QWidget*>())
    if (bar->property("qorSnackBar").toBool()) bar->deleteLater();
}

}  // namespace

void hideSnackBar(QWidget* page) {
  if (page) removeOld(page->window());
}

QWidget* showSnackBar(QWidget* page, const QString& text) {
  if (!page) return nullptr;
  QWidget* window = page->window();
  removeOld(window);
  return new SnackBar(window, text);
}

void showErrorSnackBar(QWidget* page, const QString& text) {
  showErrorSnackBar(page, text, 8s);
}

namespace {

// A coloured bar in place of the window's message, marked for the tests by `mark`.
void showToneBar(QWidget* page, const QString& text, SnackBar::Tone tone, const char* mark,
                 std::optional<std::chrono::milliseconds> duration) {
  if (!page) return;
  QWidget* window = page->window();
  removeOld(window);
  auto* bar = new SnackBar(window, text, tone, duration);
  bar->setProperty(mark, true);
}

}  // namespace

void showErrorSnackBar(QWidget* page, const QString& text, std::chrono::milliseconds duration) {
  showToneBar(page, text, SnackBar::Tone::failure, "qorSnackFailure", duration);
}

void showWarningSnackBar(QWidget* page, const QString& text) {
  showToneBar(page, text, SnackBar::Tone::warning, "qorSnackWarning", std::nullopt);
}

QWidget* showSnackBar(QWidget* page, const QString& text, const QString& actionLabel, std::function<void()> onAction) {
  if (!page) return nullptr;
  QWidget* window = page->window();
  removeOld(window);
  return new ActionSnackBar(window, text, actionLabel, std::move(onAction));
}

QWidget* showTimedSnackBar(QWidget* page, const QString& text, const QString& actionLabel, std::function<void()> onAction,
                           std::chrono::milliseconds duration) {
  if (!page) return nullptr;
  QWidget* window = page->window();
  removeOld(window);
  return new ActionSnackBar(window, text, actionLabel, std::move(onAction), duration);
}

QWidget* showClosableSnackBar(QWidget* page, const QString& text, std::chrono::milliseconds duration,
                              const QString& actionLabel, std::function<void()> onAction) {
  if (!page) return nullptr;
  QWidget* window = page->window();
  removeOld(window);
  return new ActionSnackBar(window, text, actionLabel, std::move(onAction), duration, /*closeIcon=*/true);
}

}  // namespace qor
