/*
 * Swaps a child widget with a waiting row. rebuild is the one place that decides: it runs once on
 * construction and again on each change of the offline flag, and creates or deletes waiting_
 * accordingly. waiting_ doubles as the state, so isShowingChild and rebuild both test it.
 */
#include "app/core/widgets/offline_aware.h"

#include "app/core/errors/error_texts.h"
#include "app/core/backend/connection_status.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"

#include <QHBoxLayout>

namespace qor {

namespace {
constexpr char16_t kIconSync = 0xE627;
}

WaitingForConnection::WaitingForConnection(bool inlineRow, QWidget* parent) : QWidget(parent) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(inlineRow ? QMargins() : QMargins(24, 24, 24, 24));
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("waiting-for-connection"));
  row->setAccessibleName(errortext::waiting());
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  h->setSpacing(QorSpace::s8);
  h->addWidget(new QorIconGlyph(kIconSync, 16, QorColors::textMuted(), row));
  auto* text = new QorTextLine(errortext::waiting(), row);
  text->setObjectName(QStringLiteral("waiting-for-connection-text"));
  text->setTextFont(QorType::captionStyle().font);
  text->setColor(QorColors::textMuted());
  // Inline, the text takes the spare width so the row fills the line; otherwise the row keeps its
  // own width and the outer stretches centre it.
  h->addWidget(text, inlineRow ? 1 : 0);
  if (inlineRow) {
    outer->addWidget(row, 1);
  } else {
    outer->addStretch(1);
    outer->addWidget(row);
    outer->addStretch(1);
  }
}

OfflineAware::OfflineAware(QWidget* child, std::exception_ptr error, bool compact, QWidget* parent)
    : QWidget(parent), child_(child), error_(std::move(error)), compact_(compact) {
  setObjectName(QStringLiteral("offline-aware"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  if (child_) {
    child_->setParent(this);
    layout_->addWidget(child_);
  }
  connect(&ConnectionStatus::instance().offline(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

bool OfflineAware::isShowingChild() const {
  return waiting_ == nullptr;
}

void OfflineAware::rebuild() {
  // error_ is set once in the constructor, so with a connection error the row stays even after the
  // app is back online.
  const bool waiting = ConnectionStatus::instance().isOffline() || (error_ && isConnectionError(error_));
  // Acting on transitions only keeps a repeated notification from adding a second row.
  if (waiting && !waiting_) {
    waiting_ = new WaitingForConnection(compact_, this);
    layout_->addWidget(waiting_);
    if (child_) child_->hide();
  } else if (!waiting && waiting_) {
    delete waiting_;
    waiting_ = nullptr;
    if (child_) child_->show();
  }
}

}  // namespace qor
