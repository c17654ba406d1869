#include "app/features/auth/views/glass_field.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_icon.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace qor {

// The frosted box of the glass look: the overlay colour at 6 % inside a
// hairline of it at 10 %; the accent marks the box while its field has the
// focus.
class GlassField::Box : public QWidget {
 public:
  explicit Box(QLineEdit* edit) : edit_(edit) { setMinimumHeight(56); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = edit_->hasFocus();
    const qreal line = focused ? 1.5 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setBrush(qorWithOpacity(QorColors::overlay(), 0.06));
    p.setPen(QPen(focused ? QorColors::primary() : qorWithOpacity(QorColors::overlay(), 0.10), line));
    p.drawRoundedRect(box, kRadius, kRadius);
  }

 private:
  QLineEdit* edit_;
};

GlassField::GlassField(const QString& label, const QString& name, Options options, QWidget* parent)
    : QWidget(parent), glass_(options.icon != 0), label_(new QLabel(label)), edit_(new QLineEdit) {
  setObjectName(name);
  label_->setTextFormat(Qt::PlainText);
  authkit::keepStyled(label_, [] { return QorType::captionStyle(QorColors::textMuted()); });
  label_->setBuddy(edit_);
  edit_->setObjectName(name + QStringLiteral("-input"));
  edit_->setAccessibleName(label);
  authkit::keepStyled(edit_, [] { return QorType::bodyStyle(); });
  Qt::InputMethodHints hints = Qt::ImhNoAutoUppercase;
  if (options.email) hints |= Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText;
  if (options.digitsOnly) {
    hints |= Qt::ImhDigitsOnly;
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
  }
  if (options.maxLength > 0) edit_->setMaxLength(options.maxLength);
  if (options.password) {
    // Obscured text takes no smart punctuation or predictions.
    hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    edit_->setEchoMode(QLineEdit::Password);
    toggle_ = new QPushButton;
    toggle_->setObjectName(name + QStringLiteral("-toggle"));
    toggle_->setAccessibleName(QStringLiteral("Show password"));
    qorSetButtonKind(toggle_, QorButtonKind::text);
    toggle_->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    // A confirmation field hides its eye (the first field's flips both) and stays as wide as that one.
    QSizePolicy keep = toggle_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    toggle_->setSizePolicy(keep);
    paintToggle();
    connect(&qorThemeChanges(), &Notifier::changed, toggle_, [this] { paintToggle(); });
    connect(toggle_, &QPushButton::clicked, this, [this] { Q_EMIT toggleRequested(); });
  }
  edit_->setInputMethodHints(hints);
  connect(edit_, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(); });
  setFocusProxy(edit_);
  // A press on the label puts the caret in the text (and on the glass box's
  // icon or padding, below), as a text field's whole box promises. Not a
  // focus policy of the field's own: that would put it in the tab chain.
  label_->installEventFilter(this);

  using namespace ui;
  if (!glass_) {
    Column{gap(4), label_, Row{gap(4), grow(edit_), toggle_ ? Item(toggle_) : Item()}}.into(this);
    return;
  }
  // The text sits straight on the box: no field frame, no fill of its own.
  edit_->setFrame(false);
  QPalette clear = edit_->palette();
  clear.setColor(QPalette::Base, Qt::transparent);
  edit_->setPalette(clear);
  edit_->installEventFilter(this);
  auto* icon = new AuthIcon(options.icon, 20, [] { return QorColors::textMuted(); });
  icon->setFixedWidth(20);
  box_ = new Box(edit_);
  box_->installEventFilter(this);
  icon->installEventFilter(this);
  Row{padding(14, 6, toggle_ ? 2 : 14, 6), gap(12), align(icon, Qt::AlignVCenter),
      grow(Column{gap(0), label_, edit_}), toggle_ ? align(toggle_, Qt::AlignVCenter) : Item()}
      .into(box_);
  Column{box_}.into(this);
}

bool GlassField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ && event->type() == QEvent::MouseButtonPress && edit_->isEnabled()) {
    edit_->setFocus(Qt::MouseFocusReason);
    return false;
  }
  if (watched == edit_ && box_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    box_->update();
  return QWidget::eventFilter(watched, event);
}

void GlassField::paintToggle() {
  if (!toggle_) return;
  // The open eye shows the password; the crossed-out one hides it again.
  setMaterialButtonIcon(toggle_, isObscured() ? kIconVisibility : kIconVisibilityOff, 20, QorColors::textMuted());
}

void GlassField::setObscured(bool obscured) {
  edit_->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
  if (!toggle_) return;
  const QString action = obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
  toggle_->setAccessibleName(action);
  paintToggle();
}

}  // namespace qor
