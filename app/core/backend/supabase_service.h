#pragma once

#include "lib/backend/backend_client.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class SecretStore;
namespace net {
class HttpClient;
}

// The app's facade over the one backend client. Every request of every part
// of the app goes through the HTTP stack built here, so that reads are retried
// and connection trouble is reported in one place.
class SupabaseService {
 public:
  SupabaseService() = delete;

  struct Options {
    QUrl projectUrl;
    QString publishableKey;
    QByteArray clientInfo;
    // The transport; the app's retrying, connection-reporting stack when empty.
    std::unique_ptr<net::HttpClient> http;
    SecretStore* secrets = nullptr;  // the OS credential store when empty
  };

  // Builds the stack and the client from the build settings and waits until
  // any saved session is restored. Called once per process.
  //
  // The client does not read sessions from incoming links by itself: a
  // link's one-time code can be exchanged only once, and the sign-in pages
  // that the links open (the auth callback and the password reset) exchange
  // it themselves, so a second, automatic exchange would fail their sign-in.
  static QCoro::Task<> initialize();
  static QCoro::Task<> initializeWith(Options options);
  static bool isInitialized();

  // The configured client (initialize first).
  static backend::BackendClient& client();
  static net::HttpClient& http();
  // The same stack, shared: work that may run on past a reset (tests) keeps it.
  static std::shared_ptr<net::HttpClient> sharedHttp();
  // Whether an address is the backend's own (same scheme, host and port):
  // only the backend's answers and failures tell the connection status anything.
  static bool isBackendAddress(const QUrl& url);

  static std::optional<backend::User> currentUser();
  static bool isAuthenticated() { return currentUser().has_value(); }
  // The signed-in user's id; none before the client exists, when nobody is
  // signed in, or for a session without an id.
  static std::optional<QString> currentUserId();
  // Calls `fn` with the latest auth event at once, then with every later one, while `context` lives.
  static QMetaObject::Connection authStateChanges(QObject* context, std::function<void(backend::AuthChange)> fn);

  // Drops the client and its stack (tests).
  static void resetForTesting();
};

}  // namespace qor
