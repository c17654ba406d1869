#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace qor {

namespace {

// What the worker thread made of the image: the PNG, or why not.
struct Prepared {
  QByteArray png;
  std::optional<QString> rejected;
  bool failed = false;
};

Prepared prepareOffThread(QByteArray bytes, qsizetype maxBytes, QList<int> ladder) {
  Prepared out;
  try {
    out.png = prepareLogoPng(bytes, maxBytes, ladder);
  } catch (const LogoRejected& rejected) {
    out.rejected = rejected.message();
  } catch (...) {
    out.failed = true;
  }
  return out;
}

// Decoding and scaling a picked image of up to 20 MB takes long enough to
// freeze the window: it runs on a worker thread, awaited here.
QCoro::Task<QByteArray> preparePng(QByteArray bytes, qsizetype maxBytes, QList<int> ladder) {
  QFuture<Prepared> work = QtConcurrent::run(prepareOffThread, std::move(bytes), maxBytes, std::move(ladder));
  Prepared prepared = co_await work;
  if (prepared.rejected) throw LogoRejected(*prepared.rejected);
  if (prepared.failed) throw std::runtime_error("the logo could not be prepared");
  co_return std::move(prepared.png);
}

}  // namespace

KitSponsorCallbacks::PrepareLogo prepareLogoPngCallback() {
  return [](QByteArray bytes, qsizetype maxBytes, QList<int> ladder) {
    return preparePng(std::move(bytes), maxBytes, std::move(ladder));
  };
}

}  // namespace qor
