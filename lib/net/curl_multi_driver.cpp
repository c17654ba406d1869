#include "lib/net/curl_multi_driver.h"
#include "lib/net/curl_api.h"

#include "lib/base/log.h"
#include "lib/net/curl_easy_handle.h"
#include "lib/net/curl_transfer.h"
#include "lib/net/net_errors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#ifndef _WIN32
#include <sys/socket.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <unistd.h>
#endif

namespace qor::net::detail {

namespace {

// > 0 while one of the driver's notifier or timer handlers runs: a driver
// that dies inside one must not delete the object that is emitting.
thread_local int t_handlerDepth = 0;

// Transfers in the transfers_ lists of every driver of the process.
std::atomic<int> g_transfersInProgress{0};

struct HandlerScope {
  HandlerScope() { ++t_handlerDepth; }
  ~HandlerScope() { --t_handlerDepth; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

void retire(QSocketNotifier* notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  QObject::disconnect(notifier, nullptr, nullptr, nullptr);
  // It may be the notifier whose signal is being handled right now.
  notifier->deleteLater();
}

std::exception_ptr closedError(const QUrl& url) {
  return std::make_exception_ptr(ClosedClientError(url));
}

}  // namespace

// Marks libcurl as being on the stack.
struct CurlCall {
  explicit CurlCall(CurlMultiDriver& d) : driver(d) { ++driver.curlDepth_; }
  ~CurlCall() { --driver.curlDepth_; }
  CurlCall(const CurlCall&) = delete;
  CurlCall& operator=(const CurlCall&) = delete;
  CurlMultiDriver& driver;
};

std::shared_ptr<CurlMultiDriver> CurlMultiDriver::create(const Settings& settings) {
  curlApi();  // loads libcurl and runs its global set-up once
  return std::shared_ptr<CurlMultiDriver>(new CurlMultiDriver(settings));
}

CurlMultiDriver::CurlMultiDriver(const Settings& settings) {
  root_ = new QObject();
  timer_ = new QTimer(root_);
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, root_, [this] { timerFired(); });

  multi_ = curlApi().multi_init();
  share_ = curlApi().share_init();
  if (!multi_) {
    log(u"Net", u"could not create a libcurl multi handle");
    closing_ = true;
    return;
  }
  if (share_) curlApi().share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curlApi().multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlMultiDriver::onSocket);
  curlApi().multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curlApi().multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlMultiDriver::onTimer);
  curlApi().multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  curlApi().multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, settings.maxHostConnections);
  curlApi().multi_setopt(multi_, CURLMOPT_MAXCONNECTS, settings.maxCachedConnections);
}

CurlMultiDriver::~CurlMultiDriver() {
  // Normally shut down or drained already. If not, end what is left; the
  // owners hear of it from the event loop, never from inside this destructor.
  auto all = std::exchange(transfers_, {});
  g_transfersInProgress -= static_cast<int>(all.size());
  auto done = std::exchange(done_, {});
  dirty_.clear();
  closing_ = true;  // handles go back to libcurl, not to the spares
  for (auto& t : all) {
    if (multi_) curlApi().multi_remove_handle(multi_, t->easy());
    t->release();
  }
  closeMulti();
  for (auto& t : all) t->failWith(closedError(t->url()), true);
  for (auto& t : done) t->failWith(closedError(t->url()), true);
  runDrainedCallbacks(true);

  timer_->stop();
  for (QObject* child : root_->children()) QObject::disconnect(child, nullptr, nullptr, nullptr);
  if (t_handlerDepth > 0) {
    root_->deleteLater();
  } else {
    delete root_;
  }
}

int CurlMultiDriver::transfersInProgress() {
  return g_transfersInProgress.load(std::memory_order_relaxed);
}

void CurlMultiDriver::post(std::function<void()> fn) {
  if (auto* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
  } else {
    fn();
  }
}

// --- libcurl's socket and timer callbacks: bookkeeping only. ---

int CurlMultiDriver::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
  static_cast<CurlMultiDriver*>(self)->watch(socket, what);
  return 0;
}

int CurlMultiDriver::onTimer(CURLM*, long timeoutMs, void* self) {
  auto* d = static_cast<CurlMultiDriver*>(self);
  if (d->starting_ && timeoutMs == 0) return 0;  // start() drives the new transfer itself
  // Starting a Qt timer allocates (the event dispatcher's timer record), and
  // libcurl asks for the same connect timeout with every request and lets go
  // of it when the request is done. So the timer is not stopped: it runs out
  // on its own (timerFired ignores it then), and a later request whose
  // timeout falls after the running one keeps it. libcurl's own clock is
  // the real one, so the pool's timer is a real one too.
  if (timeoutMs < 0) {
    d->curlDue_.reset();
    return 0;
  }
  d->curlDue_ = QDeadlineTimer(std::chrono::milliseconds(timeoutMs), Qt::PreciseTimer);
  if (d->timer_->isActive() && d->timer_->remainingTime() <= timeoutMs) return 0;
  d->timer_->start(static_cast<int>(std::min<long>(timeoutMs, INT_MAX)));
  return 0;
}

void CurlMultiDriver::timerFired() {
  if (!curlDue_) return;  // libcurl let go of its timeout since
  // Kept from an earlier request: libcurl's timeout is still to come, and it
  // only says so again when the timeout changes.
  if (const qint64 left = curlDue_->remainingTime(); left > 0) {
    timer_->start(static_cast<int>(std::min<qint64>(left, INT_MAX)));
    return;
  }
  curlDue_.reset();
  socketAction(CURL_SOCKET_TIMEOUT, 0);
}

void CurlMultiDriver::watch(curl_socket_t socket, int what) {
  if (what == CURL_POLL_REMOVE) {
    auto it = watches_.find(socket);
    if (it == watches_.end()) return;
    Watch& w = it->second;
    // Sockets of libcurl's own (the resolver's wake-up pair) are closed
    // without telling us: their notifiers go now, before the number is reused.
    if (!w.connection) {
      forget(socket);
      return;
    }
    // libcurl lets go of a kept-alive connection's socket after every
    // transfer and takes it up again for the next one. Switching a notifier
    // off and on wakes the event loop each time, so reading stays on while
    // the connection waits in the cache: it goes off if the idle socket
    // stirs (socketAction) and the notifiers go when libcurl closes the
    // socket (onCloseSocket).
    w.parked = true;
    if (w.write) w.write->setEnabled(false);
    return;
  }
  Watch& w = watches_[socket];
  w.parked = false;
  const bool wantRead = what & CURL_POLL_IN;
  const bool wantWrite = what & CURL_POLL_OUT;
  if (wantRead && !w.read) w.read = makeNotifier(socket, false);
  if (wantWrite && !w.write) w.write = makeNotifier(socket, true);
  if (w.read) w.read->setEnabled(wantRead);
  if (w.write) w.write->setEnabled(wantWrite);
}

curl_socket_t CurlMultiDriver::onOpenSocket(void* self, curlsocktype purpose, struct curl_sockaddr* address) {
  const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
  if (socket != CURL_SOCKET_BAD && purpose == CURLSOCKTYPE_IPCXN)
    static_cast<CurlMultiDriver*>(self)->watches_[socket].connection = true;
  return socket;
}

int CurlMultiDriver::onCloseSocket(void* self, curl_socket_t socket) {
  static_cast<CurlMultiDriver*>(self)->forget(socket);
#ifdef _WIN32
  return closesocket(socket);
#else
  return ::close(socket);
#endif
}

void CurlMultiDriver::forget(curl_socket_t socket) {
  auto it = watches_.find(socket);
  if (it == watches_.end()) return;
  retire(it->second.read);
  retire(it->second.write);
  watches_.erase(it);
}

QSocketNotifier* CurlMultiDriver::makeNotifier(curl_socket_t socket, bool forWrite) {
  auto* n = new QSocketNotifier(static_cast<qintptr>(socket), forWrite ? QSocketNotifier::Write : QSocketNotifier::Read,
                                root_);
  const int events = forWrite ? CURL_CSELECT_OUT : CURL_CSELECT_IN;
  QObject::connect(n, &QSocketNotifier::activated, root_, [this, socket, events] { socketAction(socket, events); });
  return n;
}

// --- Driving libcurl. ---

void CurlMultiDriver::socketAction(curl_socket_t socket, int events) {
  HandlerScope scope;  // outlives `self`: the driver may end with it
  auto self = shared_from_this();
  if (!multi_) return;
  if (socket != CURL_SOCKET_TIMEOUT) {
    auto it = watches_.find(socket);
    if (it != watches_.end() && it->second.parked) {
      // An idle kept-alive connection stirred (the server closed it, most
      // likely); libcurl finds out when it next looks at the connection.
      if (it->second.read) it->second.read->setEnabled(false);
      return;
    }
  }
  int running = 0;
  {
    CurlCall call(*this);
    curlApi().multi_socket_action(multi_, socket, events, &running);
  }
  collectFinished();
  dispatch();
}

std::shared_ptr<CurlTransfer> CurlMultiDriver::takeTransfer(CURL* easy) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [easy](const std::shared_ptr<CurlTransfer>& t) { return t->easy() == easy; });
  if (!easy || it == transfers_.end()) return nullptr;
  auto t = std::move(*it);
  transfers_.erase(it);
  --g_transfersInProgress;
  return t;
}

void CurlMultiDriver::collectFinished() {
  if (!multi_) return;
  finished_.clear();
  int left = 0;
  while (CURLMsg* m = curlApi().multi_info_read(multi_, &left)) {
    if (m->msg == CURLMSG_DONE) finished_.emplace_back(m->easy_handle, m->data.result);
  }
  for (auto [easy, code] : finished_) {
    auto t = takeTransfer(easy);
    if (!t) continue;
    {
      CurlCall call(*this);
      curlApi().multi_remove_handle(multi_, easy);
    }
    t->collect(code);
    done_.push_back(std::move(t));
  }
  finished_.clear();
}

void CurlMultiDriver::dispatch() {
  // libcurl has returned: now the owners may run (and call us again).
  auto self = shared_from_this();
  dispatchPosted_ = false;
  if (dispatching_) {
    // An owner called back in and this turn's lists are in use.
    auto dirty = std::exchange(dirty_, {});
    auto done = std::exchange(done_, {});
    for (auto& t : dirty) t->deliver();
    for (auto& t : done) t->settle();
    checkDrained();
    return;
  }
  struct Turn {
    CurlMultiDriver& d;
    ~Turn() {
      d.handing_.clear();
      d.settling_.clear();
      d.dispatching_ = false;
    }
  } turn{*this};
  dispatching_ = true;
  handing_.swap(dirty_);
  settling_.swap(done_);
  for (auto& t : handing_) t->deliver();
  for (auto& t : settling_) t->settle();
  checkDrained();
}

void CurlMultiDriver::markDirty(std::shared_ptr<CurlTransfer> transfer) {
  dirty_.push_back(std::move(transfer));
}

QByteArray CurlMultiDriver::recentField(QByteArrayView text) {
  // Short texts only: long ones (tokens, cookies) rarely come again.
  constexpr qsizetype kLongest = 80;
  if (text.isEmpty() || text.size() > kLongest) return text.toByteArray();
  for (const QByteArray& known : recentFields_)
    if (known.size() == text.size() && QByteArrayView(known) == text) return known;
  QByteArray made = text.toByteArray();
  recentFields_[nextRecentField_] = made;
  nextRecentField_ = (nextRecentField_ + 1) % recentFields_.size();
  return made;
}

void CurlMultiDriver::start(std::shared_ptr<CurlTransfer> transfer) {
  if (curlDepth_ > 0) {
    std::weak_ptr<CurlMultiDriver> weak = weak_from_this();
    post([weak, transfer] {
      if (auto d = weak.lock()) {
        d->start(transfer);
      } else {
        transfer->release();
        transfer->failWith(closedError(transfer->url()), false);
      }
    });
    return;
  }
  if (!isOpen()) {
    transfer->release();
    transfer->failWith(closedError(transfer->url()), false);
    return;
  }
  CURL* easy = transfer->easy();
  transfers_.push_back(transfer);
  ++g_transfersInProgress;
  CURLMcode rc;
  {
    CurlCall call(*this);
    starting_ = true;
    rc = curlApi().multi_add_handle(multi_, easy);
    starting_ = false;
  }
  if (rc != CURLM_OK) {
    takeTransfer(easy);
    transfer->release();
    transfer->failWith(
        std::make_exception_ptr(ClientError(QString::fromLatin1(curlApi().multi_strerror(rc)), transfer->url())), false);
    return;
  }
  // Get the request going now rather than a turn of the event loop later
  // (libcurl's zero timeout). What that finishes for other transfers is
  // handed over from the event loop, so the caller of send() never runs
  // anyone's continuation; the new transfer has nobody waiting on it yet.
  int running = 0;
  {
    CurlCall call(*this);
    curlApi().multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
  }
  collectFinished();
  auto isNew = [&](const std::shared_ptr<CurlTransfer>& t) { return t == transfer; };
  if (std::all_of(dirty_.begin(), dirty_.end(), isNew) && std::all_of(done_.begin(), done_.end(), isNew)) {
    if (!dirty_.empty() || !done_.empty()) dispatch();
    return;
  }
  if (!dispatchPosted_) {
    dispatchPosted_ = true;
    std::weak_ptr<CurlMultiDriver> weak = weak_from_this();
    post([weak] {
      if (auto d = weak.lock()) d->dispatch();
    });
  }
}

void CurlMultiDriver::abort(CurlTransfer* transfer, std::exception_ptr error) {
  if (curlDepth_ > 0) {
    std::weak_ptr<CurlMultiDriver> weak = weak_from_this();
    std::weak_ptr<CurlTransfer> weakTransfer = transfer->weak_from_this();
    post([weak, weakTransfer, error] {
      auto d = weak.lock();
      auto t = weakTransfer.lock();
      if (d && t) d->abort(t.get(), error);
    });
    return;
  }
  auto self = shared_from_this();
  auto keep = takeTransfer(transfer->easy());
  if (!keep) return;
  {
    CurlCall call(*this);
    curlApi().multi_remove_handle(multi_, keep->easy());
  }
  keep->release();
  keep->failWith(std::move(error), false);
  checkDrained();
}

void CurlMultiDriver::drain(std::function<void()> onDrained) {
  auto self = shared_from_this();
  if (onDrained) drainedCallbacks_.push_back(std::move(onDrained));
  draining_ = true;
  closing_ = true;
  if (curlDepth_ > 0) {
    post([self] { self->checkDrained(); });
    return;
  }
  if (!transfers_.empty() || !done_.empty()) return;
  closeMulti();
  runDrainedCallbacks(true);
}

void CurlMultiDriver::checkDrained() {
  if (!draining_ || !transfers_.empty() || !done_.empty()) return;
  // Every caller holds its own reference, so letting go of ours is safe here.
  selfWhileDraining_.reset();
  closeMulti();
  runDrainedCallbacks(false);
}

void CurlMultiDriver::shutdown(const ErrorFor& error, bool later, std::function<void()> onClosed) {
  auto self = shared_from_this();
  if (onClosed) drainedCallbacks_.push_back(std::move(onClosed));
  draining_ = true;
  closing_ = true;
  if (curlDepth_ > 0) {
    post([self, error] { self->shutdown(error, false); });
    return;
  }
  // Free every handle before anyone hears of it: an owner that reacts may
  // call back in, and must find the pool already closed.
  auto all = std::exchange(transfers_, {});
  g_transfersInProgress -= static_cast<int>(all.size());
  auto done = std::exchange(done_, {});  // finished, but nobody has heard yet
  dirty_.clear();
  for (auto& t : all) {
    if (multi_) {
      CurlCall call(*this);
      curlApi().multi_remove_handle(multi_, t->easy());
    }
    t->release();
  }
  closeMulti();
  selfWhileDraining_.reset();
  for (auto& t : all) t->failWith(error(t->url()), later);
  for (auto& t : done) t->failWith(error(t->url()), later);
  runDrainedCallbacks(true);
}

void CurlMultiDriver::release(const ErrorFor& error) {
  if (draining_ && (!transfers_.empty() || !done_.empty())) {
    // A graceful close is under way: bodies still streaming finish on their own.
    selfWhileDraining_ = shared_from_this();
    return;
  }
  shutdown(error, true);
}

std::unique_ptr<CurlEasyHandle> CurlMultiDriver::takeEasy() {
  if (spareEasies_.empty()) return std::make_unique<CurlEasyHandle>();
  auto handle = std::move(spareEasies_.back());
  spareEasies_.pop_back();
  return handle;
}

void CurlMultiDriver::giveBackEasy(std::unique_ptr<CurlEasyHandle> handle) {
  constexpr size_t kMaxSpare = 16;
  if (!handle || !multi_ || closing_ || spareEasies_.size() >= kMaxSpare) return;
  // Only a plain request's options are worth keeping; the rest start afresh.
  if (!handle->shape()) handle->reset();
  spareEasies_.push_back(std::move(handle));
}

void CurlMultiDriver::closeMulti() {
  spareEasies_.clear();
  if (multi_) {
    {
      CurlCall call(*this);
      curlApi().multi_cleanup(multi_);  // closes the idle connections
    }
    multi_ = nullptr;
  }
  timer_->stop();
  curlDue_.reset();
  for (auto& [socket, w] : watches_) {
    retire(w.read);
    retire(w.write);
  }
  watches_.clear();
  if (share_) {
    curlApi().share_cleanup(share_);
    share_ = nullptr;
  }
}

void CurlMultiDriver::runDrainedCallbacks(bool later) {
  auto callbacks = std::exchange(drainedCallbacks_, {});
  for (auto& cb : callbacks) {
    if (later) {
      post(std::move(cb));
    } else {
      cb();
    }
  }
}

}  // namespace qor::net::detail
