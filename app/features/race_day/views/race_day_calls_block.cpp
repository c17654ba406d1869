#include "app/features/race_day/views/race_day_calls_block.h"

#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/kept_scroll_area.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace qor {

RaceDayCallsBlock::RaceDayCallsBlock(QWidget* parent) : QWidget(parent), window_(new QorKeptScrollArea(this)) {
  setObjectName(QStringLiteral("race-day-call-block"));
  window_->setObjectName(QStringLiteral("race-day-call-feed-window"));
  window_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  window_->hide();
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RaceDayCallsBlock::setPad(QWidget* pad) {
  if (pad == pad_) return;
  if (pad) {
    pad->setParent(this);
    pad->show();
  }
  pad_ = pad;
  // A pad that comes or goes is the page changing, not a call arriving.
  sizedFor_ = -1;
  place();
}

void RaceDayCallsBlock::setFeed(QWidget* feed) {
  if (feed == feed_) return;
  if (QWidget* old = window_->takeWidget(); old && old != feed) old->setParent(nullptr);
  feed_ = feed;
  if (feed) {
    window_->setWidget(feed);
    feed->show();
  }
  window_->setVisible(feed != nullptr);
  sizedFor_ = -1;
  place();
}

int RaceDayCallsBlock::padHeight(int width) const {
  if (!pad_) return 0;
  const int wanted = pad_->hasHeightForWidth() ? pad_->heightForWidth(width) : pad_->sizeHint().height();
  return std::max(wanted, pad_->minimumSizeHint().height());
}

void RaceDayCallsBlock::settle(int width) {
  const int pad = padHeight(width);
  height_ = pad + (pad_ && feed_ ? QorSpace::s16 : 0) + (feed_ ? kFeedWindow : 0);
  sizedFor_ = width;
  updateGeometry();
}

void RaceDayCallsBlock::place() {
  if (placing_) return;
  placing_ = true;
  const int w = width() > 0 ? width() : sizeHint().width();
  if (w != sizedFor_) settle(w);
  const int pad = padHeight(w);
  if (pad_) pad_->setGeometry(0, 0, w, pad);
  if (feed_) {
    const int top = pad_ ? pad + QorSpace::s16 : 0;
    // The live calls give up room to the pad; only past their minimum does the block grow.
    const int window = std::max(kFeedWindowMin, height_ - top);
    if (top + window > height_) {
      height_ = top + window;
      updateGeometry();
    }
    window_->setGeometry(0, top, w, window);
  } else if (pad_ && pad > height_) {
    height_ = pad;
    updateGeometry();
  }
  placing_ = false;
}

QSize RaceDayCallsBlock::sizeHint() const {
  const int w = pad_ ? pad_->sizeHint().width() : (feed_ ? feed_->sizeHint().width() : 0);
  if (sizedFor_ < 0) {
    const int pad = padHeight(w);
    return {w, pad + (pad_ && feed_ ? QorSpace::s16 : 0) + (feed_ ? kFeedWindow : 0)};
  }
  return {w, height_};
}

QSize RaceDayCallsBlock::minimumSizeHint() const {
  return {0, sizeHint().height()};
}

bool RaceDayCallsBlock::event(QEvent* event) {
  // A child's size hint changed (a call, an answer, the pad redrawn): lay
  // the children out again inside the height the block already has.
  if (event->type() == QEvent::LayoutRequest) place();
  return QWidget::event(event);
}

void RaceDayCallsBlock::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

}  // namespace qor
