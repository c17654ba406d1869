/*
 * Builds yes-or-no questions as a sheet or a dialog and turns the way the layer closes into a
 * bool. A builder fills the layer it is handed; its two buttons close that layer with true or
 * false, and the awaiting coroutine reads the value back. The builders hold copies of their texts,
 * and the buttons reach the layer through a weak pointer, so neither leans on the caller's
 * variables or on the layer outliving a click.
 */
#include "app/core/widgets/confirm_sheet.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace qor {

QCoro::Task<bool> confirmInSheet(QWidget* context, ConfirmSheetTexts texts) {
  auto confirm = showQorSheet<bool>(context, [texts](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* content = new QWidget;
    content->setObjectName(texts.sheetKey);
    QFont headingFont = QorType::headingStyle().font;
    headingFont.setWeight(QFont::Bold);
    QPushButton* yes = qorButton(texts.yes, texts.yesKey, QorButtonKind::filled, QorButtonTone::danger);
    QPushButton* keep = qorButton(QStringLiteral("Keep it"), texts.keepKey, QorButtonKind::text);
    yes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    keep->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Turns null when the layer is destroyed, so a click handled after that does nothing instead
    // of calling into a freed object.
    QPointer<QorModal> layer(&modal);
    QObject::connect(yes, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close(QVariant(true));
    });
    QObject::connect(keep, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close(QVariant(false));
    });
    Column{padding(20),
           gap(QorSpace::s12),
           qorParagraph(texts.heading, headingFont, &QorColors::textPrimary, texts.headingKey),
           qorParagraph(texts.line, QorType::font(14), &QorColors::textSecondary, texts.lineKey),
           yes,
           keep}
        .into(content);
    return content;
  });
  // An empty answer means the layer ended without either button. It has to read as no, because the
  // caller goes ahead with the deletion on true.
  const std::optional<bool> answer = co_await std::move(confirm);
  co_return answer.value_or(false);
}

namespace {

// The tallest a scrolling text stands before it scrolls.
constexpr int kScrollingTextHeight = 280;

// A box as tall as its text at the width it is given, up to the cap; past
// it the text scrolls inside.
class ScrollingText : public QScrollArea {
 public:
  // Takes the label over through setWidget. The resizable content follows the viewport's width, so
  // the text wraps to it and sideways scrolling can stay off.
  explicit ScrollingText(QLabel* text) : text_(text) {
    setObjectName(QStringLiteral("qor-confirm-text-scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    setWidget(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  // A text 90 high at this width gets a box of 90 and does not scroll; one 400 high gets 280 and
  // scrolls through the other 120.
  int heightForWidth(int width) const override { return std::min(text_->heightForWidth(width), kScrollingTextHeight); }
  // Pairs the scroll area's own width with the capped text height at that width, so the hint
  // agrees with heightForWidth().
  QSize sizeHint() const override {
    const int w = QScrollArea::sizeHint().width();
    return {w, heightForWidth(w)};
  }

 private:
  // Owned by the scroll area since setWidget; kept here only to measure it.
  QLabel* text_;
};

}  // namespace

// Leaves `no` at its default label and sets only its key; a caller wanting another wording changes
// the result.
ConfirmDialogTexts ConfirmDialogTexts::keyed(QString heading, QString text, QString yes, const QString& key,
                                             QString yesKey) {
  ConfirmDialogTexts texts;
  texts.dialogKey = key;
  texts.heading = std::move(heading);
  texts.headingKey = key + QStringLiteral("-title");
  texts.text = std::move(text);
  texts.textKey = key + QStringLiteral("-text");
  texts.yes = std::move(yes);
  texts.yesKey = yesKey.isEmpty() ? key + QStringLiteral("-confirm") : std::move(yesKey);
  texts.noKey = key + QStringLiteral("-cancel");
  return texts;
}

QorModal::Builder qorConfirmDialog(ConfirmDialogTexts texts, ConfirmDialogOptions options) {
  // Captured by value: the builder can run after the caller has returned, and each run makes a new
  // panel and calls `options.extra` again.
  return [texts, options](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    if (!texts.dialogKey.isEmpty()) panel->setObjectName(texts.dialogKey);
    QLabel* heading = qorFlowLabel(texts.heading, QorType::headingStyle(QorColors::textPrimary()), texts.headingKey);
    // An empty text makes no label at all. textView then stays null too, and the column leaves it
    // out along with its place between heading and buttons.
    QLabel* text = texts.text.isEmpty()
                       ? nullptr
                       : qorFlowLabel(texts.text, QorType::bodyStyle(QorColors::textSecondary()), texts.textKey);
    QWidget* textView = text;
    if (text && options.scrollingText) textView = new ScrollingText(text);
    QWidget* extra = options.extra ? options.extra() : nullptr;
    QPushButton* no = qorButton(texts.no, texts.noKey, QorButtonKind::text);
    QPushButton* yes = qorButton(texts.yes, texts.yesKey, options.yesKind, options.yesTone);
    QPointer<QorModal> owner(&modal);
    // The panel is the connection's context, so the handler goes away with the panel; the weak
    // pointer covers a layer that goes first.
    QObject::connect(no, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close(QVariant(false));
    });
    QObject::connect(yes, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close(QVariant(true));
    });
    Column{padding(QorSpace::s24),
           gap(QorSpace::s12),
           heading,
           when(textView != nullptr, textView),
           when(extra != nullptr, extra),
           new QorDialogActions({no, yes})}
        .into(panel);
    // As wide as a question reads well; a narrower window takes it narrower.
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(480);
    return panel;
  };
}

QCoro::Task<bool> confirmInDialog(QWidget* context, ConfirmDialogTexts texts, ConfirmDialogOptions options) {
  // Named before the await: GCC 12 mishandles a capturing lambda made inside an awaiting statement.
  QorModal::Builder builder = qorConfirmDialog(std::move(texts), std::move(options));
  auto shown = showQorDialog<bool>(context, std::move(builder));
  const std::optional<bool> answer = co_await std::move(shown);
  co_return answer.value_or(false);
}

}  // namespace qor
