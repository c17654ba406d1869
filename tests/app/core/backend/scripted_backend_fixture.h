#pragma once

#include "app/core/backend/supabase_service.h"

#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

namespace qor::test {

// The app's backend facade over an in-memory transport, with memory prefs and
// secrets and virtual time: for services whose requests and answers are
// checked without sockets.
class ScriptedBackendTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&prefs);
    auto transport = std::make_unique<ScriptedHttpClient>();
    http = transport.get();
    SupabaseService::Options options;
    options.projectUrl = QUrl(QStringLiteral("https://abc.example.co"));
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.http = std::move(transport);
    options.secrets = &secrets;
    run(SupabaseService::initializeWith(std::move(options)));
  }
  void TearDown() override {
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
  }

  // Requests whose path ends with `suffix`.
  QList<net::HttpRequest> requestsTo(const QString& suffix) const {
    QList<net::HttpRequest> out;
    for (const auto& r : http->requests())
      if (r.url.path().endsWith(suffix)) out.append(r);
    return out;
  }

  MemoryPrefs prefs;
  MemorySecretStore secrets;
  ScriptedHttpClient* http = nullptr;
};

}  // namespace qor::test
