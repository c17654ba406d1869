/*
 * Asks the rider which Zwift account found by a name lookup is theirs, and sends the answer. The
 * card starts hidden; load() fills lookup_ and rebuild() shows or hides the card by whether
 * lookup_ holds a value. body() draws one of three states, and its buttons all lead to answer(),
 * with a Zwift ID or with none. answer() keeps busy_ set until the service has replied, then
 * empties lookup_ on success or leaves it for another try.
 */
#include "app/core/zwift/views/is_this_you_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/scroll_anchor.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_lookup_memory.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QString quoted(const QString& name) {
  return QStringLiteral("“") + name + QStringLiteral("”");
}

}  // namespace

IsThisYouCard::IsThisYouCard(IsThisYouCardOptions options, QWidget* parent)
    : QWidget(parent), options_(options) {
  setObjectName(QStringLiteral("is-this-you"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(options_.margin);
  hide();
  // Returning here means that no read is started at all, and with lookup_ empty the card stays
  // hidden for its whole life.
  if (options_.onlyAfterRequest && !zwiftLookupAskedRecently()) return;
  startDetached(load(QPointer<IsThisYouCard>(this)));
}

QCoro::Task<> IsThisYouCard::load(QPointer<IsThisYouCard> self) {
  Settled<std::optional<ZwiftLookup>> read = co_await settle(ZwiftDataService::instance().myLookup());
  if (!self) co_return;
  // A failed read is only logged. The rider did not ask for anything here, so the card just stays
  // hidden.
  if (read.failure) {
    log(u"ZwiftData", QStringLiteral("Zwift lookup read failed: ") + errorText(read.failure));
    co_return;
  }
  self->lookup_ = *read.value;
  self->rebuild();
}

QCoro::Task<> IsThisYouCard::answer(QPointer<IsThisYouCard> self, std::optional<qint64> zwiftId) {
  // Without a lookup there is no request to answer, and a second click during a running answer is
  // ignored.
  if (!self || !self->lookup_ || self->busy_) co_return;
  // Copied before the waits, because the card may be gone by the time the answer is sent. There is
  // no check of `self` in between, so the answer goes out all the same.
  const QString requestId = self->lookup_->requestId;
  self->busy_ = true;
  self->rebuild();
  // Only a picked account needs the consent; "OK" and "None of these" pass no ID and go straight
  // to the answer.
  if (zwiftId) {
    Settled<void> consent = co_await settle(ZwiftDataService::instance().recordLinkConsent());
    if (consent.failure) log(u"ZwiftData", QStringLiteral("link consent not recorded: ") + errorText(consent.failure));
  }
  Settled<std::optional<QString>> answered =
      co_await settle(ZwiftDataService::instance().answerLookup(requestId, zwiftId));
  // Done before the check of `self`, so that the ID state held by ZwiftIdApi is invalidated even
  // when the card has gone.
  if (!answered.failure && zwiftId) ZwiftIdApi::instance().invalidate();
  if (!self) co_return;
  self->busy_ = false;
  // lookup_ is still set here, so the rebuild brings the same choices back with their buttons
  // enabled.
  if (answered.failure) {
    showSnackBar(self, friendlyErrorText(answered.failure));
    self->rebuild();
    co_return;
  }
  // The service's own text is shown when it returns one, else for example "Zwift ID 123 linked".
  // An answer without an ID ends silently.
  if (zwiftId) showSnackBar(self, answered.value->value_or(QStringLiteral("Zwift ID %1 linked").arg(*zwiftId)));
  // Emptying the lookup is what makes the rebuild hide the card.
  self->lookup_.reset();
  self->rebuild();
}

void IsThisYouCard::rebuild() {
  if (shown_) {
    // The clicked button may be part of this content, so it is hidden now and deleted once control
    // is back in the event loop.
    shown_->hide();
    shown_->deleteLater();
    shown_ = nullptr;
  }
  if (!lookup_) {
    hide();
    return;
  }
  QWidget* content = body();
  // The content has no parent when it is made; adding it to the layout below puts it under the
  // card.
  shown_ = options_.framed ? new QorCard(content) : content;
  layout_->addWidget(shown_);
  show();
}

QWidget* IsThisYouCard::body() {
  using namespace ui;
  // A reference is enough because body() never waits, so lookup_ cannot change while the widgets
  // are built.
  const ZwiftLookup& lookup = *lookup_;
  QPointer<IsThisYouCard> self(this);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  column->addWidget(qorPlainLabel(QStringLiteral("Is this you?"), QorType::headingStyle(QorColors::textPrimary()),
                                  QStringLiteral("is-this-you-title")));
  // Makes the buttons for all answers. Each click handler keeps its own copy of `id`, and an empty
  // one means that no account was picked.
  const auto answerButton = [this, self](const QString& label, const QString& key, QorButtonKind kind,
                                         std::optional<qint64> id) {
    QPushButton* button = qorButton(label, key, kind);
    // The state is fixed when the button is made, so answer() has to rebuild after setting or
    // clearing busy_.
    button->setEnabled(!busy_);
    // The card held busy, then gone once answered, moves nothing under the pointer.
    QorScrollAnchor::holdOnPress(button);
    connect(button, &QPushButton::clicked, this, [self, id] {
      if (self) startDetached(answer(self, id));
    });
    return button;
  };
  // Tested before the candidates: a pending lookup with an empty list would otherwise be reported
  // as nothing found. This state has no button, as there is nothing to answer yet.
  if (lookup.isPending()) {
    column->addWidget(qorFlowLabel(QStringLiteral("We are looking for Zwift riders named ") + quoted(lookup.queryName) +
                                       QStringLiteral(". We will show them here in a few minutes."),
                                   QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("is-this-you-pending")));
    return box;
  }
  if (lookup.candidates.isEmpty()) {
    column->addWidget(qorFlowLabel(QStringLiteral("We found no Zwift rider named ") + quoted(lookup.queryName) +
                                       QStringLiteral(". Check the spelling on Zwift, or type your Zwift ID in "
                                                      "Settings → Zwift account."),
                                   QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("is-this-you-none")));
    // "OK" also sends an answer without an ID, so it settles the request with the service and does
    // not merely close the card.
    auto* ok = new QWidget;
    Row{padding(0), Stretch{}, answerButton(QStringLiteral("OK"), QStringLiteral("is-this-you-ok"), QorButtonKind::text,
                                            std::nullopt)}
        .into(ok);
    column->addWidget(ok);
    return box;
  }
  // At least 1 from here on: 1 gives "1 Zwift rider" and 3 gives "3 Zwift riders".
  const qsizetype n = lookup.candidates.size();
  column->addWidget(qorFlowLabel(QStringLiteral("We found %1 Zwift rider").arg(n) + (n == 1 ? QString() : QStringLiteral("s")) +
                                     QStringLiteral(" named ") + quoted(lookup.queryName) + QLatin1Char('.'),
                                 QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("is-this-you-count")));
  for (const ZwiftLookupCandidate& c : lookup.candidates) {
    // The ID is part of the object names, so the widgets of several candidates can be told apart
    // even when their display names are equal.
    const QString id = QString::number(c.zwiftId);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("is-this-you-") + id);
    auto* name = new QorElidedText(c.displayName, QorType::bodyStyle(QorColors::textPrimary(), 700), 1);
    name->setObjectName(QStringLiteral("is-this-you-name-") + id);
    const QString detail = c.detail();
    auto* text = new QWidget;
    Column{padding(0), gap(QorSpace::s2), name,
           when(!detail.isEmpty(), qorFlowLabel(detail, QorType::captionStyle(QorColors::textSecondary()),
                                               QStringLiteral("is-this-you-detail-") + id)),
           qorPlainLabel(QStringLiteral("Zwift ID ") + id, QorType::captionStyle(QorColors::textMuted()))}
        .into(text);
    Row{gap(QorSpace::s12), grow(text),
        align(answerButton(QStringLiteral("That's me"), QStringLiteral("is-this-you-me-") + id, QorButtonKind::filled,
                           c.zwiftId),
              Qt::AlignVCenter)}
        .into(row);
    column->addWidget(row);
  }
  // The consent text stands only in this state, the one where an ID can be picked and answer()
  // records the consent.
  column->addWidget(qorFlowLabel(zwiftDataConsentText(), QorType::captionStyle(QorColors::textMuted()),
                                 QStringLiteral("is-this-you-consent")));
  auto* none = new QWidget;
  Row{padding(0), Stretch{},
      answerButton(QStringLiteral("None of these"), QStringLiteral("is-this-you-none-of-these"), QorButtonKind::text,
                   std::nullopt)}
      .into(none);
  column->addWidget(none);
  return box;
}

}  // namespace qor
