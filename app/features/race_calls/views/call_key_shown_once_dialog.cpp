/*
 * Shows a secret in a modal panel with one button to copy it and one to close.
 * showCallKeyShownOnce() gives showQorDialog() a builder, which calls buildDialog() with the modal
 * to fill, and the coroutine waits until that dialog call finishes. The secret is passed on by
 * value to the builder and to the copy handler, so neither depends on the caller's string staying
 * alive.
 */
#include "app/features/race_calls/views/call_key_shown_once_dialog.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kContentCopy = 0xe14d;
constexpr char16_t kWarningAmber = 0xf083;

// The framed box the secret sits in, full width.
class SecretBox : public QWidget {
 public:
  // Putting the content into the box's layout also makes the box its owner.
  explicit SecretBox(QWidget* content) {
    using namespace ui;
    Column{padding(QorSpace::s12), content}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }
};

QLabel* secretLabel(const QString& secret) {
  QFont font = QorType::font(13, 600);
  // The fixed-width family goes first and the theme's own families stay behind it as fallbacks.
  font.setFamilies(QStringList{QStringLiteral("monospace")} + font.families());
  // One unbroken line: a key split over lines is easily copied wrong, so
  // the dialog grows to hold it.
  auto* label = new QLabel(secret);
  label->setObjectName(QStringLiteral("call-key-secret"));
  // Without this QLabel guesses the format, and a text that looks like markup would be rendered
  // instead of shown character by character.
  label->setTextFormat(Qt::PlainText);
  QorTextStyle{font, QorColors::textPrimary(), {}}.applyTo(label);
  // The minimum is the measured width of the whole text plus 2 px of slack, so a secret 400 px
  // wide asks for 402 and the layout may not squeeze it. It must be measured with the same font
  // the label is given.
  label->setMinimumWidth(QFontMetrics(font).horizontalAdvance(secret) + 2);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The label speaks for itself; the secret goes into no accessible name,
  // description or tooltip of its own.
  label->setAccessibleName(QStringLiteral("Your new key"));
  label->setAccessibleDescription(QString());
  label->setToolTip(QString());
  return label;
}

QWidget* buildDialog(QorModal& modal, const QString& label, const QString& secret) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("call-key-shown-once"));
  auto* title = qorFlowLabel(QStringLiteral("Your key for ") + label, QorType::headingStyle(QorColors::textPrimary()),
                             QStringLiteral("call-key-shown-once-title"));
  auto* warning = qorFlowLabel(QStringLiteral("Anyone with this key can send calls as you \u2014 keep it in your deck "
                                              "only. You will not see it again."),
                               QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("call-key-warning"));
  auto* copy = qorButton(QStringLiteral("Copy key"), QStringLiteral("call-key-copy"), QorButtonKind::outlined,
                         QorButtonTone::accent, kContentCopy);
  auto* done = qorButton(QStringLiteral("Done"), QStringLiteral("call-key-done"), QorButtonKind::filled);
  // The handlers hold guarded pointers, which turn null when the modal or the button is destroyed,
  // and test them before use.
  QPointer<QorModal> owner(&modal);
  QPointer<QPushButton> copyButton(copy);
  // `panel` is the context object, so the connection, and the copy of the secret held in the
  // lambda, go away with the panel.
  QObject::connect(copy, &QPushButton::clicked, panel, [copyButton, secret] {
    clipboard().setText(secret);
    // The clipboard is filled before this test, so the copy succeeds even if the button is gone,
    // and "Copied" appears only after the text was handed over.
    if (!copyButton) return;
    copyButton->setText(QStringLiteral("Copied"));
    copyButton->setAccessibleName(QStringLiteral("Copied"));
    setMaterialButtonIcon(copyButton, materialicon::check, 18,
                          QorStyles::button(QorButtonKind::outlined).toned(QorColors::primary()).foreground);
  });
  QObject::connect(done, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close();
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s16),
         title,
         new SecretBox(secretLabel(secret)),
         Row{gap(QorSpace::s8), align(new QorIconGlyph(kWarningAmber, 20, QorColors::warning()), Qt::AlignTop),
             grow(warning)},
         new QorDialogActions({copy, done})}
      .into(panel);
  // This is a floor only; a long secret pushes the panel wider through its label's minimum width.
  panel->setMinimumWidth(320);
  return panel;
}

}  // namespace

// Label and secret are taken by value because the coroutine outlives the call that starts it;
// references to the caller's strings could dangle while the dialog is open.
QCoro::Task<> showCallKeyShownOnce(QWidget* context, QString label, QString secret) {
  QorModal::Builder builder = [label, secret](QorModal& modal) { return buildDialog(modal, label, secret); };
  co_await showQorDialog(context, std::move(builder), /*barrierDismissible=*/false);
}

}  // namespace qor
