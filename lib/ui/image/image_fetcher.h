#pragma once

#include <QByteArray>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qor {

// Lets the image loader stop a download nobody waits for any more. The
// fetcher sets a handler that aborts its transfer; cancel() runs it once.
class ImageFetchCancel {
 public:
  bool isCancelled() const { return cancelled_; }
  void cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (auto fn = std::move(onCancel_)) fn();
  }
  // Runs at once when already cancelled.
  void setHandler(std::function<void()> fn) {
    if (cancelled_) {
      if (fn) fn();
      return;
    }
    onCancel_ = std::move(fn);
  }

 private:
  bool cancelled_ = false;
  std::function<void()> onCancel_;
};

// Bytes received so far and the total (-1 when unknown).
using ImageFetchProgress = std::function<void(qint64 received, qint64 total)>;

// Downloads the bytes of an image. The loader knows no HTTP of its own: the
// app injects one that goes through its HTTP stack.
class ImageFetcher {
 public:
  virtual ~ImageFetcher() = default;
  // Gives the body of a successful answer. Throws on a transport failure, an
  // error status, a body longer than `maxBytes` (stopped as soon as it is
  // known) or a cancel.
  virtual QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, ImageFetchProgress progress,
                                        std::shared_ptr<ImageFetchCancel> cancel) = 0;
};

}  // namespace qor
