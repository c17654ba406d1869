#include "app/core/widgets/snack_bar.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/clock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace std::chrono_literals;

namespace qor {

namespace {

// A label that keeps itself at the bottom centre of its window and goes
// away when its time is up.
class SnackBar : public QLabel {
 public:
  SnackBar(QWidget* window, const QString& text) : QLabel(window) {
    setObjectName(QStringLiteral("snack-bar"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setFont(QorType::font(14));
    setMargin(14);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QorColors::surfaceLight());
    pal.setColor(QPalette::WindowText, QorColors::textPrimary());
    setPalette(pal);
    window->installEventFilter(this);
    place();
    show();
    raise();
    QPointer<SnackBar> self(this);
    timer_ = clock().singleShot(4s, [self] {
      if (self) self->deleteLater();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return QLabel::eventFilter(watched, event);
  }

 private:
  void place() {
    const QWidget* window = parentWidget();
    const int w = std::min(560, window->width() - 32);
    setFixedWidth(std::max(w, 120));
    adjustSize();
    move((window->width() - width()) / 2, window->height() - height() - 24);
  }

  TimerHandle timer_;
};

// A bar with an action that waits for the user: no timer.
class ActionSnackBar : public QWidget {
 public:
  ActionSnackBar(QWidget* window, const QString& text, const QString& actionLabel, std::function<void()> onAction)
      : QWidget(window) {
    setObjectName(QStringLiteral("snack-bar"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("snack-bar-text"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(QorType::font(14));
    auto* action = new QPushButton(actionLabel, this);
    action->setObjectName(QStringLiteral("snack-bar-action"));
    qorSetButtonKind(action, QorButtonKind::text);
    auto* close = new QPushButton(QStringLiteral("Dismiss"), this);
    close->setObjectName(QStringLiteral("snack-bar-close"));
    qorSetButtonKind(close, QorButtonKind::text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QorSpace::s16, QorSpace::s4, QorSpace::s8, QorSpace::s4);
    row->setSpacing(QorSpace::s8);
    row->addWidget(label, 1);
    row->addWidget(action);
    row->addWidget(close);
    QPointer<ActionSnackBar> self(this);
    connect(action, &QPushButton::clicked, this, [self, onAction = std::move(onAction)] {
      if (self) self->deleteLater();
      if (onAction) onAction();
    });
    connect(close, &QPushButton::clicked, this, [self] {
      if (self) self->deleteLater();
    });
    window->installEventFilter(this);
    place();
    show();
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surfaceLight());
  }

 private:
  void place() {
    const QWidget* window = parentWidget();
    const int w = std::min(560, window->width() - 32);
    setFixedWidth(std::max(w, 120));
    adjustSize();
    move((window->width() - width()) / 2, window->height() - height() - 24);
  }
};

void removeOld(QWidget* window) {
  for (QWidget* old : window->findChildren<QWidget*>(QStringLiteral("snack-bar"), Qt::FindDirectChildrenOnly))
    old->deleteLater();
}

}  // namespace

void showSnackBar(QWidget* page, const QString& text) {
  if (!page) return;
  QWidget* window = page->window();
  removeOld(window);
  new SnackBar(window, text);
}

void showSnackBar(QWidget* page, const QString& text, const QString& actionLabel, std::function<void()> onAction) {
  if (!page) return;
  QWidget* window = page->window();
  removeOld(window);
  new ActionSnackBar(window, text, actionLabel, std::move(onAction));
}

}  // namespace qor
