#pragma once

// Private to lib/net: a libcurl multi handle run by the Qt event loop.

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>

#include <curl/curl.h>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QObject;
class QSocketNotifier;
class QTimer;
class QUrl;

namespace qor::net::detail {

class CurlEasyHandle;
class CurlTransfer;

// One connection pool: a libcurl multi handle (with its own connection cache)
// driven from the event loop of the thread that made it, through a socket
// notifier per socket libcurl watches and one timer for libcurl's timeouts.
//
// libcurl is never entered again from inside its own callbacks: the
// callbacks only collect; completions are handed to the transfers after
// curl_multi_socket_action has returned, and requests made while libcurl is
// on the stack (from a body generator, say) are posted to the event loop.
class CurlMultiDriver : public std::enable_shared_from_this<CurlMultiDriver> {
 public:
  // The error a transfer to this URL fails with.
  using ErrorFor = std::function<std::exception_ptr(const QUrl&)>;

  struct Settings {
    long maxHostConnections = 32;
    long maxCachedConnections = 64;
  };

  static std::shared_ptr<CurlMultiDriver> create(const Settings& settings);
  ~CurlMultiDriver();
  CurlMultiDriver(const CurlMultiDriver&) = delete;
  CurlMultiDriver& operator=(const CurlMultiDriver&) = delete;

  // Shared by the pool's easy handles (TLS sessions); null once closed.
  CURLSH* share() const { return share_; }
  bool isOpen() const { return multi_ != nullptr && !closing_; }
  int activeTransfers() const { return static_cast<int>(transfers_.size()); }
  // activeTransfers() summed over every driver of the process.
  static int transfersInProgress();

  // Starts a transfer; a closed pool fails it with ClosedClientError.
  void start(std::shared_ptr<CurlTransfer> transfer);
  // Ends a transfer early with `error` (no-op once libcurl finished it).
  void abort(CurlTransfer* transfer, std::exception_ptr error);
  // Lets the transfers in progress finish, then closes every connection and
  // runs `onDrained` (from the event loop when nothing was in progress).
  void drain(std::function<void()> onDrained);
  // Fails every transfer with `error` and closes every connection at once;
  // `onClosed` (and those of earlier drains) run from the event loop. With
  // `later`, the failures too reach their owners from the event loop.
  void shutdown(const ErrorFor& error, bool later, std::function<void()> onClosed = {});
  // The owner lets go: a drain in progress runs to its end; otherwise
  // everything is shut down with `error`, reported from the event loop.
  void release(const ErrorFor& error);

  // From a transfer's libcurl callback: it has something to hand over.
  void markDirty(std::shared_ptr<CurlTransfer> transfer);

  // A header name or value of an answer: the same bytes as a recent answer
  // of this pool carried share that one's array rather than allocating
  // their own (a backend's answers repeat most of their fields).
  QByteArray recentField(QByteArrayView text);

  // Easy handles are kept for reuse (a fresh one costs several allocations),
  // with the options of their last plain request.
  std::unique_ptr<CurlEasyHandle> takeEasy();
  void giveBackEasy(std::unique_ptr<CurlEasyHandle> handle);

  // CURLOPT_CLOSESOCKETFUNCTION of every easy handle, with the driver as its data.
  // Opens connection sockets, so the driver knows which sockets libcurl will close through onCloseSocket.
  static curl_socket_t onOpenSocket(void* self, curlsocktype purpose, struct curl_sockaddr* address);
  static int onCloseSocket(void* self, curl_socket_t socket);

 private:
  explicit CurlMultiDriver(const Settings& settings);

  struct Watch {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    bool parked = false;      // libcurl let go of it; the connection waits in the cache
    bool connection = false;  // opened for a connection: its close comes through onCloseSocket
  };

  static int onSocket(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);
  static int onTimer(CURLM* multi, long timeoutMs, void* self);
  void timerFired();

  void watch(curl_socket_t socket, int what);
  QSocketNotifier* makeNotifier(curl_socket_t socket, bool forWrite);
  void socketAction(curl_socket_t socket, int events);
  void collectFinished();
  void dispatch();
  void forget(curl_socket_t socket);
  // Takes the transfer on `easy` out of transfers_ (null when there is none).
  std::shared_ptr<CurlTransfer> takeTransfer(CURL* easy);
  void checkDrained();
  void closeMulti();
  void runDrainedCallbacks(bool later);
  void post(std::function<void()> fn);

  CURLM* multi_ = nullptr;
  CURLSH* share_ = nullptr;
  QObject* root_ = nullptr;  // owns the notifiers and the timer
  QTimer* timer_ = nullptr;
  // When libcurl wants to be called for its timeouts; none: not at all. The
  // timer may run on past it (see onTimer).
  std::optional<QDeadlineTimer> curlDue_;
  std::array<QByteArray, 24> recentFields_;
  size_t nextRecentField_ = 0;
  std::unordered_map<curl_socket_t, Watch> watches_;
  // The transfers libcurl works on, in the order started; few enough that a
  // vector (which keeps its capacity) beats a map.
  std::vector<std::shared_ptr<CurlTransfer>> transfers_;
  std::vector<std::shared_ptr<CurlTransfer>> dirty_;  // have something to hand over
  std::vector<std::shared_ptr<CurlTransfer>> done_;   // finished, not yet settled
  // What dispatch() and collectFinished() work through; kept so that their
  // capacity survives from one turn to the next.
  std::vector<std::shared_ptr<CurlTransfer>> handing_;
  std::vector<std::shared_ptr<CurlTransfer>> settling_;
  std::vector<std::pair<CURL*, CURLcode>> finished_;
  bool dispatching_ = false;
  std::vector<std::unique_ptr<CurlEasyHandle>> spareEasies_;
  bool dispatchPosted_ = false;
  bool starting_ = false;  // inside curl_multi_add_handle
  std::vector<std::function<void()>> drainedCallbacks_;
  std::shared_ptr<CurlMultiDriver> selfWhileDraining_;
  int curlDepth_ = 0;  // > 0 while a curl_multi_* call is on the stack
  bool draining_ = false;
  bool closing_ = false;

  friend struct CurlCall;
};

}  // namespace qor::net::detail
