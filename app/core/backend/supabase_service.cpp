/*
 * Keeps the process's one HTTP stack, backend client and resume hook in a single static State, and
 * hands them out through static functions. initializeWith() fills State in order of dependency:
 * the stack, the client that uses it, then the hook on the retrying client inside the stack.
 * client() and http() throw before that, while the user queries answer with nothing.
 */
#include "app/core/backend/supabase_service.h"

#include "app/core/constants/build_settings.h"
#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/qor_http_client.h"
#include "app/core/backend/qor_http_resume_reset.h"
#include "lib/base/secret_store.h"
#include "lib/ui/app_lifecycle.h"

#include <stdexcept>

namespace qor {

namespace {

struct State {
  std::shared_ptr<net::HttpClient> http;
  std::unique_ptr<backend::BackendClient> client;
  std::unique_ptr<QorHttpResumeReset> resumeReset;
};

State& state() {
  // Never destroyed at exit: the client's sockets and timers must not outlive
  // the application object, which is gone by then.
  static State* s = new State();
  return *s;
}

}  // namespace

QCoro::Task<> SupabaseService::initialize() {
  const auto& settings = BuildSettings::current();
  Options options;
  options.projectUrl = QUrl(settings.backendUrl);
  options.publishableKey = settings.publishableKey;
  options.clientInfo = "qorvane-desktop/" + settings.appVersion.toUtf8();
  co_await initializeWith(std::move(options));
}

QCoro::Task<> SupabaseService::initializeWith(Options options) {
  State& s = state();
  s.http = options.http ? std::shared_ptr<net::HttpClient>(std::move(options.http))
                        : std::shared_ptr<net::HttpClient>(createAppHttpStack());
  backend::BackendConfig config;
  config.projectUrl = options.projectUrl;
  config.publishableKey = options.publishableKey;
  // An empty value leaves the default of BackendConfig in place.
  if (!options.clientInfo.isEmpty()) config.clientInfo = options.clientInfo;
  // A plain pointer, so s.http has to outlive the client.
  config.http = s.http.get();
  s.client = std::make_unique<backend::BackendClient>(config, options.secrets ? options.secrets : &secretStore());
  // s.client is already set during this wait, so isInitialized() can be true before the saved
  // session is restored.
  co_await s.client->initialize();
  // A transport passed in the options may contain no retrying client; then there is no pool to
  // reset on resume.
  if (QorHttpClient* retrying = qorRetryingClientOf(s.http.get())) {
    s.resumeReset = std::make_unique<QorHttpResumeReset>(retrying);
    s.resumeReset->observe(AppLifecycle::instance());
  }
}

bool SupabaseService::isInitialized() {
  return state().client != nullptr;
}

backend::BackendClient& SupabaseService::client() {
  if (!state().client) throw std::logic_error("the backend client is used before SupabaseService::initialize");
  return *state().client;
}

net::HttpClient& SupabaseService::http() {
  if (!state().http) throw std::logic_error("the HTTP stack is used before SupabaseService::initialize");
  return *state().http;
}

std::shared_ptr<net::HttpClient> SupabaseService::sharedHttp() {
  if (!state().http) throw std::logic_error("the HTTP stack is used before SupabaseService::initialize");
  return state().http;
}

bool SupabaseService::isBackendAddress(const QUrl& url) {
  if (!state().client) return false;
  const QUrl backend = state().client->config().projectUrl;
  const QString scheme = url.scheme().toLower();
  const int defaultPort = scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
  return url.isValid() && !url.host().isEmpty() && scheme == backend.scheme().toLower() &&
         url.host().compare(backend.host(), Qt::CaseInsensitive) == 0 &&
         url.port(defaultPort) == backend.port(defaultPort);
}

std::optional<backend::User> SupabaseService::currentUser() {
  if (!state().client) return std::nullopt;
  return state().client->auth().currentUser();
}

std::optional<QString> SupabaseService::currentUserId() {
  // An empty id counts as no user here, although isAuthenticated() can still be true for such a
  // session.
  const auto user = currentUser();
  if (!user || user->id.isEmpty()) return std::nullopt;
  return user->id;
}

QMetaObject::Connection SupabaseService::authStateChanges(QObject* context,
                                                          std::function<void(backend::AuthChange)> fn) {
  // Goes through client(), so subscribing before initialization throws.
  return client().auth().subscribe(context, std::move(fn));
}

void SupabaseService::resetForTesting() {
  State& s = state();
  // Reverse order of use: the hook points at the retrying client, and the backend client points at
  // the stack, so the stack goes last.
  s.resumeReset.reset();
  s.client.reset();
  s.http.reset();
}

}  // namespace qor
