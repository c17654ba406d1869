/*
 * Loads the rider's consent records and shows them in a card whose single body is swapped as the
 * load proceeds. reload puts up the loading line and starts load, which ends in loadedBody or
 * failedBody; the retry button of the latter goes back to reload. Each swap passes through
 * showBody, which retires the old body. generation_ numbers the loads, so only the newest may put
 * its result on the card.
 */
#include "app/features/privacy/widgets/your_consents_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

YourConsentsCard::YourConsentsCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("your-consents"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  reload();
}

void YourConsentsCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void YourConsentsCard::reload() {
  // The loading line goes in first: load may finish without suspending, and its result must then
  // replace this line, not be replaced by it.
  showBody(qorPlainLabel(QStringLiteral("Loading your consents…"), QorType::bodyStyle(QorColors::textMuted()),
                     QStringLiteral("your-consents-loading")));
  startDetached(load(this, ++generation_));
}

QCoro::Task<> YourConsentsCard::load(QPointer<YourConsentsCard> self, quint64 generation) {
  QList<ConsentRecord> records;
  bool failed = false;
  try {
    auto loading = loadMyConsents()();
    records = co_await std::move(loading);
  } catch (const std::exception& e) {
    log("consent", QStringLiteral("records failed: %1").arg(errorText(e)));
    failed = true;
  }
  // Drops the result when the card is gone or a newer load has started: after two reloads, load 1
  // finishes with generation_ at 2 and leaves the card to load 2.
  if (!self || generation != self->generation_) co_return;
  self->showBody(failed ? self->failedBody() : self->loadedBody(records));
}

void YourConsentsCard::showBody(QWidget* body) {
  if (body_) {
    layout_->removeWidget(body_);
    body_->hide();
    // Deleted later, not at once: "Try again" sits in this body and its click handler leads here,
    // so the button is still emitting its signal. hide takes the old body off the screen until
    // then.
    body_->deleteLater();
  }
  body_ = body;
  layout_->addWidget(body_);
}

QWidget* YourConsentsCard::failedBody() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  column->addWidget(qorFlowLabel(QStringLiteral("Could not load your consent records."),
                                 QorType::bodyStyle(QorColors::error()), QStringLiteral("your-consents-error")));
  QPushButton* retry = qorTextButton(QStringLiteral("Try again"), QStringLiteral("your-consents-retry"));
  connect(retry, &QPushButton::clicked, this, [this] { reload(); });
  column->addWidget(retry, 0, Qt::AlignLeft);
  return box;
}

// Loops over the kinds, not the records, so each kind gets a block even when the record list is
// empty; consentStateLine supplies the state text in that case too.
QWidget* YourConsentsCard::loadedBody(const QList<ConsentRecord>& records) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  for (const ConsentKind& kind : consentKinds()) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("consent-") + kind.key);
    const QString state = consentStateLine(kind.key, records);
    // Joins the block's three lines into one accessible text, in the form "title: state. where".
    block->setAccessibleName(kind.title + QStringLiteral(": ") + state + QStringLiteral(". ") + kind.where);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(qorFlowLabel(kind.title, QorType::bodyStyle(QorColors::textPrimary(), 700)));
    lines->addWidget(qorFlowLabel(state, QorType::bodyStyle(QorColors::textSecondary()),
                                  QStringLiteral("consent-state-") + kind.key));
    lines->addWidget(qorFlowLabel(kind.where, QorType::captionStyle(QorColors::textMuted())));
    column->addWidget(block);
  }
  column->addWidget(qorFlowLabel(QStringLiteral("Not consents, but yours to switch: Discord DMs from the Qorvane Dizuro "
                                                "bot and \"Show me as on radio to my team\" (both on unless you switch "
                                                "them off) are in Settings → Mail & Discord."),
                                 QorType::captionStyle(QorColors::textMuted()), QStringLiteral("consents-not-recorded")));
  return box;
}

}  // namespace qor
