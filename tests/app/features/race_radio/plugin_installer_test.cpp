// The Stream Deck plugin installer against a local HTTP server that stands
// in for the update server: the states of an installation, the manifest's
// rules, redirects followed only by the installer and only on the update
// server, bodies refused by size (announced or not) and by digest, error
// pages that are never read to their end, and saving and opening.
#include "app/features/race_radio/services/plugin_installer.h"

#include "app/features/race_radio/services/plugin_file_io.h"
#include "lib/base/error.h"
#include "lib/net/curl_http_client.h"
#include "lib/net/http_types.h"
#include "lib/ui/url_launcher.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace qor {
namespace test {
namespace {

const QString kManifest = QStringLiteral("https://updates.qorvane.app/desktop/manifest.json");
// The path starts with the prefix that the test server answers with the plugin.
const QString kPluginPath = QStringLiteral("/streamdeck/qor-streamdeck-1.4.0.streamDeckPlugin");
const QString kPluginUrl = QStringLiteral("https://updates.qorvane.app") + kPluginPath;

// Lower-case hex, the form in which a release keeps its digest.
QString sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The update server's addresses, sent to the local server instead; every
// request is kept as it was asked for.
class UpdateServerClient : public net::HttpClient {
 public:
  // The list belongs to the fixture and outlives each client, since the installer asks for its
  // clients through a factory.
  UpdateServerClient(quint16 port, QList<net::HttpRequest>* sent) : port_(port), sent_(sent) {}
  // The request is recorded before its address is rewritten, so tests see the https address that
  // the installer asked for.
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    sent_->append(request);
    // An address with another host or scheme goes out unchanged. A redirect to the local server's
    // own address would therefore really arrive there and be seen.
    if (request.url.host() == QString::fromLatin1(kDeckUpdateHost) && request.url.scheme() == u"https") {
      request.url.setScheme(QStringLiteral("http"));
      request.url.setHost(QStringLiteral("127.0.0.1"));
      request.url.setPort(port_);
    }
    return inner_.send(std::move(request));
  }
  void close(bool force, std::function<void()> onClosed) override { inner_.close(force, std::move(onClosed)); }

 private:
  quint16 port_;
  QList<net::HttpRequest>* sent_;
  net::CurlHttpClient inner_;
};

using Kind = PluginInstallState::Kind;

// The server's answers are read from the members at each request, so a test can change manifest,
// manifestOverride or pluginReply between two installations without registering routes again.
class PluginInstallerTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // The server must be listening before installer() hands its port to a client.
    ASSERT_TRUE(server.listen());
    // The launcher is global. The recording one keeps the file from being opened on the machine
    // that runs the test, and its answer can be set.
    setUrlLauncherForTesting(&launcher);
    plugin = QByteArray("QOR plugin archive ") + QByteArray(5000, 'p');
    // The outer version is that of another product entry and must not show up in the results,
    // which expect 1.4.0. The digest is given in upper case, so a successful installation also
    // proves that letter case does not matter.
    manifest = QJsonObject{
        {"version", "9.9.9"},
        {"streamdeck", QJsonObject{{"version", "1.4.0"}, {"url", kPluginUrl}, {"sha256", sha(plugin).toUpper()}}}};
    server.onRoute("GET", QStringLiteral("/desktop/manifest.json"),
                   [this](const FakeRequest&) -> std::optional<FakeReply> { return manifestReply(); });
    server.onRoute("GET", QStringLiteral("/streamdeck/"), [this](const FakeRequest& r) -> std::optional<FakeReply> {
      if (pluginReply) return pluginReply(r);
      return FakeReply::text(plugin, 200, "application/octet-stream");
    });
  }
  // The global launcher points at a member of this fixture and must be let go before the fixture
  // is destroyed.
  void TearDown() override { setUrlLauncherForTesting(nullptr); }

  FakeReply manifestReply() {
    if (manifestOverride) return *manifestOverride;
    return FakeReply::json(manifest);
  }
  // Builds a new installer on each call, with real saving into the test's own directory and real
  // opening through the recording launcher.
  PluginInstaller installer() {
    return PluginInstaller(
        kManifest,
        [this](QString name, QByteArray bytes) -> QCoro::Task<QString> {
          // Counted before a failure is thrown, so this is the number of attempts to save, not of
          // files written.
          ++saves;
          if (saveFailure) throw *saveFailure;
          return savePluginToTemp(std::move(name), std::move(bytes), dir.path());
        },
        [](QString path) { return openPluginFile(std::move(path)); },
        [this] { return std::make_unique<UpdateServerClient>(server.port(), &sent); });
  }
  // The temporary installer lives until the whole run() expression ends, so it outlasts the
  // coroutine it started. Every reported state is kept, repeated ones included.
  QList<PluginInstallState> install() {
    QList<PluginInstallState> states;
    run(installer().install([&](const PluginInstallState& s) { states << s; }), &clock, 20000);
    return states;
  }
  // Drops repeats that follow each other, because downloading is reported again as its share
  // grows: checking, downloading, downloading, verifying becomes three kinds.
  static QList<Kind> kinds(const QList<PluginInstallState>& states) {
    QList<Kind> out;
    for (const PluginInstallState& s : states)
      if (out.isEmpty() || out.last() != s.kind) out << s.kind;
    return out;
  }
  // The text that the user is left with; empty when no state was reported.
  static QString endOf(const QList<PluginInstallState>& states) {
    return states.isEmpty() ? QString() : states.last().message;
  }

  FakeBackend server;
  RecordingUrlLauncher launcher;
  QTemporaryDir dir;
  QByteArray plugin;
  QJsonObject manifest;
  // When set, it is sent in place of the manifest, with its own status and body.
  std::optional<FakeReply> manifestOverride;
  // While empty, the plugin route answers with the intact plugin and announces its length.
  std::function<FakeReply(const FakeRequest&)> pluginReply;
  // When set, saving throws it and writes nothing.
  std::optional<Error> saveFailure;
  // Grows over all installations of one test; nothing clears it in between.
  QList<net::HttpRequest> sent;
  int saves = 0;
};

TEST_F(PluginInstallerTest, ThePluginIsDownloadedCheckedSavedAndOpened) {
  const QList<PluginInstallState> states = install();
  EXPECT_EQ(kinds(states),
            QList<Kind>({Kind::checking, Kind::downloading, Kind::verifying, Kind::opening, Kind::done}));
  EXPECT_EQ(states.last().version, "1.4.0");
  // The length was announced: the bar fills to the end.
  ASSERT_TRUE(states[2].progress.has_value());
  // Verifying, opening and done take one state each at the end, so the fourth from the end is the
  // last downloading report.
  EXPECT_DOUBLE_EQ(*states[states.size() - 4].progress, 1.0);
  const QString saved = dir.filePath(QStringLiteral("qor-streamdeck/qor-streamdeck-1.4.0.streamDeckPlugin"));
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), plugin);
  ASSERT_EQ(launcher.opened().size(), 1);
  EXPECT_EQ(launcher.opened()[0], QUrl::fromLocalFile(saved));
  // One request for the manifest and one for the plugin. Redirects are switched off in both, so
  // the client cannot follow one before the installer has checked its target.
  ASSERT_EQ(sent.size(), 2);
  for (const net::HttpRequest& r : std::as_const(sent))
    EXPECT_FALSE(r.followRedirects) << r.url.toString().toStdString();
  EXPECT_EQ(run(installer().latest(), &clock)->version, "1.4.0");

  // Without an announced length: no share to show.
  pluginReply = [this](const FakeRequest&) {
    // A reply made of chunks does not announce its length, so the installer has no total to work
    // out a share from.
    FakeReply r;
    r.chunks = {plugin.left(100), plugin.mid(100)};
    return r;
  };
  const QList<PluginInstallState> chunked = install();
  EXPECT_EQ(kinds(chunked),
            QList<Kind>({Kind::checking, Kind::downloading, Kind::verifying, Kind::opening, Kind::done}));
  for (const PluginInstallState& s : chunked) EXPECT_FALSE(s.progress.has_value());

  // Nothing took the file.
  launcher.setResult(false);
  EXPECT_EQ(endOf(install()),
            "The plugin was downloaded but did not open. Install the Elgato Stream Deck app first, then try again.");
}

TEST_F(PluginInstallerTest, TheManifestEntryMustPointAtThePluginOnTheUpdateServer) {
  // Most refused entries differ from a good one in a single point: host, scheme, port, query, a
  // version of two numbers, a user name, or a digest of 63 digits. The last entry is accepted
  // although its digest is in upper case.
  const std::pair<QJsonValue, bool> cases[] = {
      {QJsonObject{{"other", 1}}, false},
      {QJsonObject{{"streamdeck", "x"}}, false},
      {QJsonObject{
           {"streamdeck", QJsonObject{{"url", "https://evil.example/streamdeck/qor-streamdeck-1.4.0.streamDeckPlugin"},
                                      {"sha256", QString(64, 'a')}}}},
       false},
      {QJsonObject{{"streamdeck",
                    QJsonObject{{"url", "http://updates.qorvane.app/streamdeck/qor-streamdeck-1.4.0.streamDeckPlugin"},
                                {"sha256", QString(64, 'a')}}}},
       false},
      {QJsonObject{
           {"streamdeck",
            QJsonObject{{"url", "https://updates.qorvane.app:8443/streamdeck/qor-streamdeck-1.4.0.streamDeckPlugin"},
                        {"sha256", QString(64, 'a')}}}},
       false},
      {QJsonObject{{"streamdeck", QJsonObject{{"url", QString(kPluginUrl + "?x=1")}, {"sha256", QString(64, 'a')}}}},
       false},
      {QJsonObject{{"streamdeck",
                    QJsonObject{{"url", "https://updates.qorvane.app/streamdeck/qor-streamdeck-1.4.streamDeckPlugin"},
                                {"sha256", QString(64, 'a')}}}},
       false},
      {QJsonObject{
           {"streamdeck",
            QJsonObject{{"url", "https://user@updates.qorvane.app/streamdeck/qor-streamdeck-1.4.0.streamDeckPlugin"},
                        {"sha256", QString(64, 'a')}}}},
       false},
      {QJsonObject{{"streamdeck", QJsonObject{{"url", kPluginUrl}, {"sha256", QString(63, 'a')}}}}, false},
      {QJsonObject{{"streamdeck", QJsonObject{{"url", kPluginUrl}, {"sha256", QString(64, 'A')}}}}, true},
  };
  for (const auto& [doc, ok] : cases) {
    const std::optional<StreamDeckPluginRelease> r = StreamDeckPluginRelease::fromManifest(doc);
    EXPECT_EQ(r.has_value(), ok) << QJsonDocument(doc.toObject()).toJson().toStdString();
    if (r) {
      // None of the entries names a version, so the placeholder is expected, while the file name
      // still comes from the address.
      EXPECT_EQ(r->version, "?");
      EXPECT_EQ(r->sha256, QString(64, 'a'));
      EXPECT_EQ(r->fileName(), "qor-streamdeck-1.4.0.streamDeckPlugin");
    }
  }
  // No entry: none yet, and the installation says so.
  manifest.remove("streamdeck");
  // A manifest without the entry is a normal answer: latest() returns nothing and does not throw.
  EXPECT_EQ(run(installer().latest(), &clock), std::nullopt);
  EXPECT_EQ(endOf(install()), "The QOR Stream Deck plugin is not available yet. Try again later.");
  // A missing manifest counts as "none yet" as well, unlike the status 500 in the next test, which
  // throws.
  manifestOverride = FakeReply::json(QJsonObject{{"error", "not found"}}, 404);
  EXPECT_EQ(run(installer().latest(), &clock), std::nullopt);
  // 70002 bytes of valid JSON, so size is the one reason to refuse it.
  manifestOverride = FakeReply::text(QByteArray(70000, ' ') + "{}", 200, "application/json");
  EXPECT_EQ(endOf(install()), "The download was refused: it is far bigger than the QOR plugin. Try again later.");
}

// An error page or a redirect may come with an endless body: the installer
// reads no more than 64 KiB of it and cancels the rest.
TEST_F(PluginInstallerTest, ErrorStatusesAreRefusedWithoutReadingTheirBodies) {
  FakeReply endless;
  endless.status = 500;
  // 200 MB in all, and at 20 ms between chunks about 100 seconds. Two chunks, 80000 bytes, already
  // pass the 64 KiB.
  endless.chunks = QList<QByteArray>(5000, QByteArray(40000, 'e'));
  endless.chunkIntervalMs = 20;
  manifestOverride = endless;
  EXPECT_EQ(endOf(install()), "Could not reach the Qorvane Dizuro update server. Check your connection and try again.");
  // install() turns the failure into a final state, while latest() throws it, with the name of the
  // step in front of the same text.
  try {
    run(installer().latest(), &clock, 20000);
    ADD_FAILURE() << "a status 500 is no answer";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(),
              "streamdeck manifest: Could not reach the Qorvane Dizuro update server. Check your "
              "connection and try again.");
  }
  // The manifest is answered normally again, so the next cases get as far as the plugin's own
  // address.
  manifestOverride.reset();
  endless.status = 404;
  pluginReply = [&endless](const FakeRequest&) { return endless; };
  EXPECT_EQ(endOf(install()), "The QOR Stream Deck plugin is not available yet. Try again later.");
  endless.status = 302;
  endless.setHeader("Location", kPluginPath.toUtf8() + "?again");
  pluginReply = [&endless](const FakeRequest& r) {
    // A request with a query would mean that the redirect was followed. It gets a small body with
    // a wrong digest, which would end in the "damaged" message instead of the one expected below.
    if (r.rawQuery.isEmpty()) return endless;
    return FakeReply::text("x", 200);
  };
  // A redirect's endless body is left behind too (its target, with a query, fails the pattern).
  EXPECT_EQ(endOf(install()),
            "The download was refused: it did not come from Qorvane Dizuro's update server. Try again later.");
}

TEST_F(PluginInstallerTest, TheInstallerFollowsRedirectsOnlyOnTheUpdateServerAndOnlyThreeTimes) {
  // Hops to the next version file; `hops` of them, then the plugin.
  int hops = 0;
  // The limit is captured by reference, so raising it below changes the answers of this same
  // handler.
  pluginReply = [this, &hops](const FakeRequest& r) {
    // The second section from the end when the path is split at its dots:
    // "...-1.4.2.streamDeckPlugin" gives 2.
    const int n = r.path.section('.', -2, -2).toInt();  // the patch number
    if (n < hops) {
      FakeReply moved = FakeReply::empty(302);
      // A path without a host, which the installer has to resolve against the address it has just
      // asked.
      moved.setHeader("Location",
                      QStringLiteral("/streamdeck/qor-streamdeck-1.4.%1.streamDeckPlugin").arg(n + 1).toUtf8());
      return moved;
    }
    return FakeReply::text(plugin, 200, "application/octet-stream");
  };
  // 1.4.0 leads to 1.4.1, 1.4.2 and 1.4.3, which answers with the plugin: three redirects are
  // allowed. With 4, the answer of 1.4.3 is a fourth redirect and is refused.
  hops = 3;
  EXPECT_EQ(install().last().kind, Kind::done);
  hops = 4;
  EXPECT_EQ(endOf(install()),
            "The download was refused: it did not come from Qorvane Dizuro's update server. Try again later.");

  // Elsewhere, or nowhere: refused, and nothing is fetched there.
  const QByteArray foreign =
      "http://127.0.0.1:" + QByteArray::number(server.port()) + "/streamdeck/qor-streamdeck-6.6.6.streamDeckPlugin";
  // The foreign address is the test server itself, under a file name of the usual form, so a
  // request sent there would be recorded. The empty one stands for a redirect without a Location
  // header.
  for (const QByteArray& location : {foreign, QByteArray()}) {
    pluginReply = [&](const FakeRequest& r) {
      // The intact plugin would be served here, so the digest check could not hide that a foreign
      // redirect had been followed.
      if (r.path.contains(u"6.6.6")) return FakeReply::text(plugin, 200);
      FakeReply moved = FakeReply::empty(302);
      if (!location.isEmpty()) moved.setHeader("Location", location);
      return moved;
    };
    // Leaves just the requests of this round for the check below.
    server.clearRequests();
    EXPECT_EQ(endOf(install()),
              "The download was refused: it did not come from Qorvane Dizuro's update server. Try again later.");
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/streamdeck/qor-streamdeck-6.6.6")).isEmpty());
  }
  for (const net::HttpRequest& r : std::as_const(sent)) EXPECT_FALSE(r.followRedirects);
}

TEST_F(PluginInstallerTest, BodiesAreRefusedBySizeAndByDigestBeforeTheFileIsHandedOn) {
  // One changed byte: verified, refused, never saved.
  pluginReply = [this](const FakeRequest&) {
    QByteArray changed = plugin;
    // The "g" of "plugin" becomes "X". The length stays the same, so the digest alone can tell the
    // difference.
    changed[7] = 'X';
    return FakeReply::text(changed, 200, "application/octet-stream");
  };
  QList<PluginInstallState> states = install();
  EXPECT_EQ(kinds(states), QList<Kind>({Kind::checking, Kind::downloading, Kind::verifying, Kind::failed}));
  EXPECT_EQ(endOf(states),
            "The download was damaged or changed on the way, so Qorvane Dizuro did not open it. Try again.");
  // The saving function was not even called, so no unverified bytes reached the disk through it.
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(launcher.opened().isEmpty());

  // Announced over 64 MiB: refused before a byte of it is read (no share reported).
  const QByteArray big(kPluginFileMax + 1, 'b');
  pluginReply = [&big](const FakeRequest&) { return FakeReply::text(big, 200, "application/octet-stream"); };
  states = install();
  // Verifying is missing: the refusal comes during the download step.
  EXPECT_EQ(kinds(states), QList<Kind>({Kind::checking, Kind::downloading, Kind::failed}));
  for (const PluginInstallState& s : states) EXPECT_FALSE(s.progress.has_value());
  EXPECT_EQ(endOf(states), "The download was refused: it is far bigger than the QOR plugin. Try again later.");

  // Not announced: refused once the total passes 64 MiB.
  const QByteArray mib(1024 * 1024, 'c');
  pluginReply = [&mib](const FakeRequest&) {
    FakeReply r;
    // 65 MiB without an announced length, one chunk more than the limit, so the running total has
    // to catch it.
    r.chunks = QList<QByteArray>(65, mib);
    return r;
  };
  EXPECT_EQ(endOf(install()), "The download was refused: it is far bigger than the QOR plugin. Try again later.");
  EXPECT_EQ(saves, 0);
}

TEST_F(PluginInstallerTest, SavingFailuresSayWhy) {
  // The saving function guards itself against names that lead out of its directory, with either
  // kind of slash, whatever the caller has checked.
  EXPECT_THROW(run(savePluginToTemp(QStringLiteral("../x.streamDeckPlugin"), "x", dir.path()), &clock), Error);
  EXPECT_THROW(run(savePluginToTemp(QStringLiteral("a\\b"), "x", dir.path()), &clock), Error);
  // The error's type selects the message: this one gives the general text, and UnsupportedError
  // below sends the user to the computer with the deck. The error's own words are not shown.
  saveFailure = Error(QStringLiteral("ArgumentError"), QStringLiteral("bad file name"));
  EXPECT_EQ(endOf(install()), "Could not save the download on this computer. Try again.");
  saveFailure = Error(QStringLiteral("UnsupportedError"), QStringLiteral("no"));
  EXPECT_EQ(endOf(install()), "Set up the Stream Deck in the Qorvane Dizuro app on the computer it is plugged into.");
  // A failed save ends the installation before anything is handed to the launcher.
  EXPECT_TRUE(launcher.opened().isEmpty());
}

}  // namespace
}  // namespace test
}  // namespace qor
