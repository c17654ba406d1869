/*
 * Runs loading, editing and mailing as detached coroutines and sends each change of the shown
 * review through present(), which swaps the body widget. The coroutines are static and hold a
 * QPointer, because the widget can be destroyed while they are suspended; self is tested after the
 * wait, before a member is read. The key, the load ticket and shownVersion_ tell a resumed
 * coroutine whether its result still fits what is on screen.
 */
#include "app/features/race_review/views/review_host.h"

#include "app/features/race_review/race_review_api.h"
#include "app/features/race_review/services/race_review_service.h"
#include "app/features/race_review/views/debrief_dialog.h"
#include "app/core/errors/error_texts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

ReviewHost::ReviewHost(QString logTag, bool byTeam, QWidget* parent)
    : QWidget(parent), tag_(std::move(logTag)), byTeam_(byTeam) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  hide();  // no review, no space
}

void ReviewHost::setKey(const QString& key) {
  // loadStarted_ lets the first call through even when the key is empty and so equals the initial
  // key_.
  if (key == key_ && loadStarted_) return;
  key_ = key;
  present(std::nullopt);
  reload();
}

void ReviewHost::reload() {
  loadStarted_ = true;
  startDetached(load(QPointer<ReviewHost>(this), key_, byTeam_, loads_.take()));
}

QCoro::Task<> ReviewHost::load(QPointer<ReviewHost> self, QString key, bool byTeam, LoadTicket ticket) {
  auto asked = byTeam ? RaceReviewApi::instance().review(std::nullopt, key)
                      : RaceReviewApi::instance().review(key, std::nullopt);
  Settled<std::optional<RaceReview>> review = co_await settle(std::move(asked));
  if (!self) co_return;
  if (review.failure) {
    qor::log(self->tag_, errorText(review.failure));
    co_return;
  }
  if (!ticket.isNewest() || key != self->key_) co_return;
  self->present(std::move(*review.value));
}

void ReviewHost::present(std::optional<RaceReview> review) {
  review_ = std::move(review);
  ++shownVersion_;
  // deleteLater() keeps the old body alive until the event loop runs again, in case one of its own
  // handlers is still on the stack.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  if (review_) {
    body_ = build(*review_);
    layout()->addWidget(body_);
  }
  setVisible(review_.has_value());
  if (review_) Q_EMIT reviewShown();
}

void ReviewHost::editDebrief() {
  if (review_) startDetached(edit(QPointer<ReviewHost>(this), key_, *review_, shownVersion_));
}

QCoro::Task<> ReviewHost::edit(QPointer<ReviewHost> self, QString key, RaceReview edited, quint64 shown) {
  const std::optional<Debrief> saved = co_await DebriefDialog::show(self, edited);
  // Only onto the very review that was edited: a reload meanwhile wins.
  if (!saved || !self || self->key_ != key || self->shownVersion_ != shown || !self->review_) co_return;
  // present() raises shownVersion_, so of two edits begun at version 3 only the first one saved is
  // applied.
  self->present(self->review_->withDebrief(*saved));
}

bool ReviewHost::canSend() const {
  return bool(debriefMailSheet());
}

void ReviewHost::sendDebrief() {
  if (review_ && canSend()) startDetached(send(QPointer<ReviewHost>(this), key_, *review_));
}

QCoro::Task<> ReviewHost::send(QPointer<ReviewHost> self, QString key, RaceReview review) {
  const bool sent = co_await debriefMailSheet()(self, review);
  if (sent && self && self->key_ == key) self->reload();
}

}  // namespace qor
