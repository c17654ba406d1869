/*
 * Builds the labels and buttons of the sign-in forms and looks after their changing state. Styles
 * are passed as functions and applied again on each theme change, so widgets need not be rebuilt.
 * A button's busy state is not stored anywhere: the spinner found among its direct children is the
 * state. Helpers for navigation, first focus and tab order complete the set.
 */
#include "app/features/auth/views/auth_form_kit.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/notifier.h"
#include "app/core/widgets/qor_spinner.h"
#include "lib/routing/router.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qor::authkit {

namespace {

// Keeps a child centred in its parent as the parent is resized; it goes with the child.
class CentredInParent : public QObject {
 public:
  // Being a child of the centred widget, the filter is destroyed with it, and Qt then removes it
  // from the parent.
  CentredInParent(QWidget* child, QWidget* parent) : QObject(child), child_(child), parent_(parent) {
    parent->installEventFilter(this);
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent_ && event->type() == QEvent::Resize) place();
    // The event is only observed; returning true would keep the parent from handling its own
    // resize.
    return false;
  }

 private:
  void place() {
    // A 22 by 22 child in a 300 by 48 parent lands at (139, 13).
    child_->move((parent_->width() - child_->width()) / 2, (parent_->height() - child_->height()) / 2);
  }
  QWidget* child_;
  QWidget* parent_;
};

}  // namespace

void keepStyled(QWidget* widget, StyleFn style) {
  style().applyTo(widget);
  // The widget is the connection's context, so the connection ends with it and the captured
  // pointer is never used after its death.
  QObject::connect(&qorThemeChanges(), &Notifier::changed, widget, [widget, style] { style().applyTo(widget); });
}

QLabel* label(const QString& text, StyleFn style, Qt::Alignment alignment, const QString& name) {
  auto* l = new QLabel(text);
  if (!name.isEmpty()) l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setAlignment(alignment);
  keepStyled(l, std::move(style));
  return l;
}

QLabel* title(const QString& text, Qt::Alignment alignment) {
  return label(
      text, [] { return QorType::headingStyle(std::nullopt, 800); }, alignment, QStringLiteral("auth-title"));
}

QLabel* subtitle(const QString& text, Qt::Alignment alignment) {
  return label(
      text, [] { return QorType::bodyStyle(QorColors::textSecondary()); }, alignment, QStringLiteral("auth-subtitle"));
}

QPushButton* button(const QString& text, const QString& name, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  qorSetButtonKind(b, kind);
  return b;
}

namespace {

// The text button of a lead and its action: drawn over the text button's own
// ground (hover, press, focus), the lead in the secondary text colour, the
// action bold in the primary colour, both read anew at every paint.
class LeadLinkButton : public QPushButton {
 public:
  LeadLinkButton(QString lead, QString action) : lead_(std::move(lead)), action_(std::move(action)) {
    // The button's own text stays empty because the two parts are painted by hand, so the name has
    // to be given explicitly.
    setAccessibleName(lead_ + action_);
    qorSetButtonKind(this, QorButtonKind::text);
  }

  // The base hint knows nothing of the painted words, so their width is measured here, each part
  // in its own font. A lead of 80 and an action of 100 pixels give 80 + 100 + 24 = 204.
  QSize sizeHint() const override {
    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const int width = QFontMetrics(plain).horizontalAdvance(lead_) + QFontMetrics(bold).horizontalAdvance(action_);
    const QSize ground = QPushButton::sizeHint();
    return {width + 2 * kInset, std::max(ground.height(), QFontMetrics(bold).height() + kInset)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base class paints the ground first; the words go on top of it.
    QPushButton::paintEvent(event);
    QPainter p(this);
    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const int leadWidth = QFontMetrics(plain).horizontalAdvance(lead_);
    const int width = leadWidth + QFontMetrics(bold).horizontalAdvance(action_);
    const int left = (this->width() - width) / 2;
    p.setFont(plain);
    p.setPen(QorColors::textSecondary());
    p.drawText(QRect(left, 0, leadWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, lead_);
    p.setFont(bold);
    p.setPen(QorColors::primary());
    p.drawText(QRect(left + leadWidth, 0, width - leadWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, action_);
  }

 private:
  static constexpr int kInset = 12;
  QString lead_;
  QString action_;
};

}  // namespace

QPushButton* leadLinkButton(const QString& lead, const QString& action, const QString& name) {
  auto* b = new LeadLinkButton(lead, action);
  b->setObjectName(name);
  return b;
}

QPushButton* mainButton(const QString& text, const QString& name) {
  QPushButton* b = button(text, name, QorButtonKind::filled);
  b->setMinimumHeight(48);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

QWidget* busySpinner(const QPushButton* button) {
  return button->findChild<QorSpinner*>(QString(), Qt::FindDirectChildrenOnly);
}

// Safe to repeat in either state: a second busy call finds the spinner and adds none, and a call
// with false and no spinner deletes null, which does nothing.
void setBusy(QPushButton* button, bool busy, const QString& label) {
  button->setEnabled(!busy);
  button->setAccessibleName(label);
  QWidget* spinner = busySpinner(button);
  if (!busy) {
    // Deleted at once rather than later, so the next busySpinner() call no longer finds it.
    delete spinner;
    button->setText(label);
    return;
  }
  button->setText(QString());
  if (spinner) return;
  // The rotating dots show at once (a paceline would leave the button blank
  // for its first 600 ms), in the colour the disabled label had.
  spinner = new QorSpinner(kButtonSpinner, QorStyles::button(qorButtonKind(button)).disabledForeground, true, button);
  // Clicks on the spinner fall through to the disabled button.
  spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The size must be settled before centring, since only a resize of the button triggers another
  // placement.
  spinner->adjustSize();
  new CentredInParent(spinner, button);
  spinner->show();
}

void go(QWidget* from, const QString& location, std::any extra) {
  if (routing::Router* router = routing::Router::of(from)) router->go(location, std::move(extra));
}

void focusOnArrival(QWidget* field) {
  // Queued on the field itself: the call waits for the event loop and is dropped if the field is
  // destroyed first.
  QMetaObject::invokeMethod(
      field,
      [field] {
        if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

// Links neighbours from first to last, as Qt needs for a chain; a list of one or none does
// nothing.
void chainTabOrder(const QList<QWidget*>& widgets) {
  for (qsizetype i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

}  // namespace qor::authkit
