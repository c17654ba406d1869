/*
 * Holds the user's sharing consent and a race's summaries for the views that listen to them. Each
 * call takes a ticket before it waits and checks it before touching its state, so an outdated
 * answer changes nothing.
 */
#include "app/features/ds_live/services/live_share_state.h"

#include "app/core/errors/error_texts.h"
#include "lib/base/log.h"

#include <exception>

namespace qor {

namespace {

QString failureText(const std::exception_ptr& error) {
  // The `qor::` prefix is needed: without it the name would find this function, which takes one
  // argument.
  return loadErrorText(error,
                       qor::failureText(error, QStringLiteral("That did not load. Check your connection and try again.")));
}

// An exception_ptr gives no access to its exception, so it is thrown again to read the text for
// the log.
QString describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

QString LiveShareState::saveFailedText() {
  return QStringLiteral("That did not save. Check your connection and try again.");
}

QCoro::Task<> LiveShareState::load() {
  if (!dsLiveEnabled()) co_return;
  const LoadTicket ticket = loads_.take();
  DsLiveApi& source = api();
  std::exception_ptr failure;
  bool share = false;
  try {
    share = co_await source.myShare();
  } catch (...) {
    failure = std::current_exception();
  }
  // Must come before members are used again after the wait.
  if (!ticket.isNewest()) co_return;
  if (failure) {
    log(u"DsLive", QStringLiteral("share: ") + describe(failure));
    // The last known consent stays in place beside the error.
    loadError_ = failureText(failure);
  } else {
    share_ = share;
    loadError_.reset();
  }
  notify();
}

QCoro::Task<std::optional<QString>> LiveShareState::set(bool wanted) {
  if (!dsLiveEnabled() || !canSave()) co_return std::nullopt;
  busy_ = true;
  notify();
  // A save outranks a read still under way: the read's older answer must not land over it.
  loads_.invalidate();
  const LoadTicket ticket = saves_.take();
  DsLiveApi& source = api();
  std::exception_ptr failure;
  bool held = false;
  try {
    held = co_await source.setShare(wanted);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!ticket.ownerAlive()) co_return std::nullopt;
  busy_ = false;
  std::optional<QString> message;
  if (failure) {
    log(u"DsLive", QStringLiteral("share save: ") + describe(failure));
    // Returned to the caller and not kept as a load error. None means saved, but also not
    // attempted or owner gone.
    message = saveFailedText();
  } else {
    share_ = held;
  }
  notify();
  co_return message;
}

QCoro::Task<> LiveSummariesState::load() {
  if (!dsLiveEnabled()) co_return;
  const LoadTicket ticket = loads_.take();
  loading_ = true;
  notify();
  LiveSummaryApi& source = api();
  std::exception_ptr failure;
  QList<LiveRaceSummary> list;
  try {
    if (mine_) {
      // The own summary becomes a list of one or none, so both modes fill the same field.
      const std::optional<LiveRaceSummary> own = co_await source.mine(raceKind_, raceId_);
      if (own) list.append(*own);
    } else {
      list = co_await source.team(raceKind_, raceId_);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // An overtaken load leaves the loading flag to the newer one, which is still running or has
  // already cleared it.
  if (!ticket.isNewest()) co_return;
  loading_ = false;
  if (failure) {
    log(u"DsLive", QStringLiteral("summaries: ") + describe(failure));
    loadError_ = failureText(failure);
  } else {
    summaries_ = std::move(list);
    loadError_.reset();
  }
  notify();
}

}  // namespace qor
