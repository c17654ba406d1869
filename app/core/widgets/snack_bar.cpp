#include "app/core/widgets/snack_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/clock.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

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

}  // namespace

void showSnackBar(QWidget* page, const QString& text) {
  if (!page) return;
  QWidget* window = page->window();
  for (QLabel* old : window->findChildren<QLabel*>(QStringLiteral("snack-bar"), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  new SnackBar(window, text);
}

}  // namespace qor
