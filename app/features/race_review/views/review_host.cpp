#include "app/features/race_review/views/review_host.h"

#include "app/features/race_review/race_review_api.h"
#include "app/features/race_review/services/race_review_service.h"
#include "app/features/race_review/views/debrief_dialog.h"
#include "app/core/errors/error_texts.h"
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
  if (key == key_ && generation_ > 0) return;
  key_ = key;
  present(std::nullopt);
  reload();
}

void ReviewHost::reload() {
  startDetached(load(QPointer<ReviewHost>(this), key_, byTeam_, ++generation_));
}

QCoro::Task<> ReviewHost::load(QPointer<ReviewHost> self, QString key, bool byTeam, quint64 generation) {
  try {
    auto asked = byTeam ? RaceReviewApi::instance().review(std::nullopt, key)
                        : RaceReviewApi::instance().review(key, std::nullopt);
    std::optional<RaceReview> review = co_await std::move(asked);
    if (!self || generation != self->generation_ || key != self->key_) co_return;
    self->present(std::move(review));
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (!self) co_return;
    qor::log(self->tag_, errorText(failure));
  }
}

void ReviewHost::present(std::optional<RaceReview> review) {
  review_ = std::move(review);
  ++shownVersion_;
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
