/*
 * Shows a one-line message in a bar floating near a window's bottom edge, around an icon and text
 * or content the caller supplies. A call to show fires the moment and goes through showBar to
 * showContent, which retires earlier bars before it floats the new one. From then on the bar looks
 * after itself: it follows its window's size through an event filter and deletes itself when its
 * timer runs out.
 */
#include "app/core/feedback/qor_moment_line.h"

#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr int kIcon = QorSize::iconMd;
const QString kKeyPrefix = QStringLiteral("moment-line-");

bool isQuietSpec(const QorMomentSpec& spec) {
  return spec.tier == QorMomentTier::quiet || spec.subdued;
}

class LineIcon : public QWidget {
 public:
  LineIcon(bool quiet, QWidget* parent) : QWidget(parent), quiet_(quiet) { setFixedSize(kIcon, kIcon); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (quiet_)
      drawMaterialIcon(p, QRectF(rect()), materialicon::infoOutline, kIcon, QorColors::textMuted(), true);
    else
      drawMaterialIcon(p, QRectF(rect()), materialicon::check, kIcon, QorColors::legible(QorColors::success()));
  }

 private:
  bool quiet_;
};

// The bar: a rounded light surface with a border, floating at the bottom
// centre of its window while its time runs.
class MomentLineBar : public QWidget {
 public:
  MomentLineBar(const QorMomentSpec& spec, QWidget* content) {
    setObjectName(kKeyPrefix + spec.key);
    content->setParent(this);
    ui::Row{ui::padding(QorSpace::s16, QorSpace::s12), content}.into(this);
  }

  // The bar needs its parent before place(), which measures that window, and an explicit show,
  // since Qt hides a widget when setParent is called. Raising it puts it above its siblings,
  // including an older bar still waiting to be deleted.
  void float_(QWidget* window) {
    setParent(window);
    window->installEventFilter(this);
    place();
    QWidget::show();
    raise();
    QPointer<MomentLineBar> self(this);
    timer_ = clock().singleShot(QorMomentLine::kShownFor, [self] {
      if (self) self->deleteLater();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
    p.fillPath(path, QorColors::surfaceLight());
    p.setPen(QPen(QorColors::border(), QorSize::hairline));
    p.drawPath(path);
  }

 private:
  void place() {
    const QWidget* window = parentWidget();
    // The lower bound is applied last and wins: in a 100 px window the bar is still 120 px wide
    // and its x becomes (100 - 120) / 2 = -10, so it overhangs both sides equally.
    const int w = std::max(120, std::min(560, window->width() - 2 * QorSpace::s16));
    setFixedWidth(w);
    // The height of wrapped text depends on the width, so the width is fixed first. When the
    // layout has no such dependency heightForWidth is not positive, and the size hint's height is
    // used.
    setFixedHeight(heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height());
    move((window->width() - width()) / 2, window->height() - height() - QorSpace::s24);
  }

  TimerHandle timer_;
};

}  // namespace

QorMomentLineContent::QorMomentLineContent(QorMomentSpec spec, QString text, QWidget* parent)
    : QWidget(parent), quiet_(isQuietSpec(spec)) {
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("moment-line-text"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(text);
  QorType::bodyStyle(quiet_ ? QorColors::textSecondary() : QorColors::textPrimary()).applyTo(label);
  using namespace ui;
  Row{align(new LineIcon(quiet_, this), Qt::AlignVCenter), Space{QorSpace::s8}, grow(label, 1)}.into(this);
}

QWidget* QorMomentLine::bar(const QorMomentSpec& spec, const QString& text) {
  return new MomentLineBar(spec, new QorMomentLineContent(spec, text));
}

void QorMomentLine::show(QWidget* context, const QorMomentSpec& spec, const QString& text, QWidget* messenger) {
  QorMoments::fire(context, spec, text);
  QWidget* host = messenger ? messenger : (context ? context->window() : nullptr);
  if (host) showBar(host, spec, text);
}

void QorMomentLine::showBar(QWidget* messenger, const QorMomentSpec& spec, const QString& text) {
  showContent(messenger, spec, new QorMomentLineContent(spec, text));
}

void QorMomentLine::showContent(QWidget* messenger, const QorMomentSpec& spec, QWidget* content) {
  // The content belongs to this call from the start, so without a messenger it is deleted rather
  // than leaked.
  if (!messenger) {
    delete content;
    return;
  }
  // Matching by prefix finds the bars of other specs as well as this one's. deleteLater keeps them
  // alive until control returns to the event loop.
  for (QWidget* old : messenger->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (old->objectName().startsWith(kKeyPrefix)) old->deleteLater();
  (new MomentLineBar(spec, content))->float_(messenger);
}

}  // namespace qor
