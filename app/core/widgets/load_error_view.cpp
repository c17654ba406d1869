/*
 * Words a failed load and shows it with a retry button, either through a shared state view or as a
 * compact row. Both forms show the same text and run the same callback.
 */
#include "app/core/widgets/load_error_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_state_view.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qor {

QString loadFailedText(const std::exception_ptr& error, const QString& what) {
  // A null error gets the generic text. With "the table" as the subject, the line built below
  // starts "Could not load the table. ".
  const QString friendly = error ? friendlyErrorText(error) : errortext::generic();
  return loadErrorText(error, QStringLiteral("Could not load ") + what + QStringLiteral(". ") + friendly);
}

LoadErrorView::LoadErrorView(std::exception_ptr error, const QString& what, std::function<void()> onRetry, bool compact,
                             QWidget* parent)
    : QWidget(parent), text_(loadFailedText(error, what)) {
  setObjectName(QStringLiteral("load-error-view"));
  // An empty callback is allowed: the button still shows, and pressing it does nothing.
  auto retry = [run = std::move(onRetry)] {
    if (run) run();
  };
  if (!compact) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QorStateView::Content c;
    c.message = text_;
    c.messageKey = QStringLiteral("load-error-text");
    c.actionLabel = QStringLiteral("Retry");
    c.actionKey = QStringLiteral("load-error-retry");
    c.action = retry;
    auto* view = new QorStateView(std::move(c), this);
    view->actionButton()->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    layout->addWidget(view);
    // A widget takes one layout, so the full form must stop before the row is built. Both forms
    // use the same object names, so a lookup by name works in either.
    return;
  }
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(QorSpace::s16, QorSpace::s4, QorSpace::s16, QorSpace::s4);
  row->setSpacing(QorSpace::s8);
  auto* text = new QorStateText(this);
  text->setObjectName(QStringLiteral("load-error-text"));
  text->setTextFont(QorType::captionStyle().font);
  text->setColor(QorColors::textMuted());
  text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  text->setText(text_);
  // The stretch gives the text the spare width and leaves the button at its own.
  row->addWidget(text, 1);
  auto* button = new QPushButton(QStringLiteral("Retry"), this);
  button->setObjectName(QStringLiteral("load-error-retry"));
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(button, QorButtonKind::outlined);
  connect(button, &QPushButton::clicked, this, retry);
  row->addWidget(button);
}

}  // namespace qor
