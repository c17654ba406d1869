/*
 * Checks the path from a manifest address to an installer that may be offered. The fetcher tests
 * the address and every redirect, then the status, length and JSON of the answer, and hands the
 * object to UpdateManifest::fromJson; a failure at any of these steps ends as an empty optional.
 * The version rules and the parser are tested directly, without a network. The fetcher tests queue
 * replies in a scripted client, which must happen before the fetch, and read its request log to
 * see which addresses were really asked.
 */
#include "app/core/update/manifest_fetcher.h"
#include "app/core/update/update_manifest.h"
#include "app/core/update/version.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {
namespace {

// A core is exactly three groups of plain digits, taken from the text before a plus sign. Spaces
// around it are dropped, spaces and signs inside it refuse the text. Nine digits per group are the
// limit, which keeps each number within a 32-bit int: 999999999 is below 2147483647.
TEST(VersionRules, ReadsTheCoreOfAVersionOnly) {
  const struct {
    const char* text;
    std::optional<VersionCore> core;
  } cases[] = {
      {"0.6.1", VersionCore{0, 6, 1}},
      {"0.7.0+5", VersionCore{0, 7, 0}},
      {" 1.2.3 +x", VersionCore{1, 2, 3}},
      {"0.7", std::nullopt},
      {"0.7.0.1", std::nullopt},
      {"-1.2.3", std::nullopt},
      {"+1.2.3", std::nullopt},
      {"1.+2.3", std::nullopt},
      {"1.2.1234567890", std::nullopt},  // ten digits
      {"1.2.123456789", VersionCore{1, 2, 123456789}},
      {"1. 2.3", std::nullopt},
      {"dev", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(versionCore(QString::fromUtf8(c.text)), c.core);
  }
}

// Numbers are compared as numbers, so 0.6.9 comes before 0.6.10. A text without a readable core,
// such as 0.7, sorts below every readable version here, even 0.0.1. Two unreadable texts are
// neither less nor the same, so x and y never count as one release.
TEST(VersionRules, OrdersReleasesAndIgnoresTheBuildSuffix) {
  const struct {
    const char* a;
    const char* b;
    bool less;
    bool same;
  } cases[] = {
      {"0.6.1", "0.7.0", true, false},  {"0.7.0", "0.6.1", false, false}, {"0.6.1+19", "0.6.1", false, true},
      {"0.6.9", "0.6.10", true, false}, {"0.7", "0.0.1", true, false},    {"0.0.1", "0.7", false, false},
      {"x", "y", false, false},         {"1.0.0", "0.99.99", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(semverLessThan(c.a, c.b), c.less);
    EXPECT_EQ(sameRelease(c.a, c.b), c.same);
  }
}

// A missing, zero or negative patch number means the plain release, so the label shows no patch.
TEST(VersionRules, LabelsThePatchAboveZero) {
  EXPECT_EQ(appVersionLabel(std::nullopt), QStringLiteral("0.6.1"));
  EXPECT_EQ(appVersionLabel(0), QStringLiteral("0.6.1"));
  EXPECT_EQ(appVersionLabel(-2), QStringLiteral("0.6.1"));
  EXPECT_EQ(appVersionLabel(2), QStringLiteral("0.6.1 (patch 2)"));
}

// The word is fixed at compile time, so each build can check only its own; on other systems the
// test asserts nothing.
TEST(VersionRules, TheBuildInstallsFromItsOwnPlatformWord) {
#if defined(Q_OS_WIN)
  EXPECT_EQ(platformName(), QStringLiteral("windows"));
#elif defined(Q_OS_LINUX)
  EXPECT_EQ(platformName(), QStringLiteral("linux"));
#endif
}

// Broken JSON and non-objects both come out as an empty object, which the parser accepts as a
// manifest. The table texts therefore have to be valid JSON, or a row that expects true would pass
// for the wrong reason.
QJsonObject parse(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

const QString kHash = QString(64, QLatin1Char('b'));

// A wrong type on a key that decides about the update refuses the whole manifest. On keys that are
// not read, or where a platform's entry is not an object, the rest stays usable.
TEST(ReleaseManifest, RefusesWrongTypesOnRefusingKeysOnly) {
  const struct {
    const char* json;
    bool readable;
  } cases[] = {
      {R"({"version": 7})", false},
      {R"({"platforms": []})", false},
      {R"({"notes": {}})", false},
      {R"({"min_supported_version": 1})", false},
      {R"({"released_at": 5})", false},
      {R"({"mandatory": {"any": 1}})", true},
      {R"({"platforms": {"windows": {"store_url": 12}}})", false},
      {R"({"platforms": {"windows": {"bundle_url": 12}}})", false},
      {R"({"platforms": {"windows": {"launcher_url": []}}})", false},
      {R"({"platforms": {"windows": {"launcher_sha256": 3}}})", false},
      {R"({"platforms": {"windows": {"bundle_sha256": 3}}})", true},  // no such key: not read
      {R"({"platforms": {"windows": {"apk_url": 12}}})", true},
      {R"({"platforms": {"windows": 5, "linux": "x"}})", true},
      {R"({})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(UpdateManifest::fromJson(parse(c.json)).has_value(), c.readable);
  }
}

TEST(ReleaseManifest, ReadsEachKey) {
  // Covers the lenient side of the parser: text is trimmed, blank notes count as none, and
  // min_patch may be a number written as a string.
  const auto m = UpdateManifest::fromJson(parse(R"({
    "version": " 0.7.0+5 ", "notes": "  ", "platforms": {
      "windows": {"bundle_url": "https://u.example/setup.exe", "bundle_sha256": " BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB ",
                  "min_patch": "4", "patch_release": " 0.6.1 ", "apk_url": 12},
      "other": {"bundle_url": "http://u.example/setup.exe"}}})"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->version, QStringLiteral("0.7.0+5"));
  EXPECT_FALSE(m->notes);
  // No minimum named: nothing is a minimum, not even the newest version.
  EXPECT_FALSE(m->minSupportedVersion);
  const auto win = m->forPlatform(QStringLiteral("windows"));
  ASSERT_TRUE(win);
  EXPECT_EQ(win->bundleUrl, QUrl(QStringLiteral("https://u.example/setup.exe")));
  EXPECT_EQ(win->minPatch, 4);
  EXPECT_EQ(win->patchRelease, QStringLiteral("0.6.1"));
  // The number under apk_url is dropped by itself and does not take the Windows entry with it.
  EXPECT_FALSE(win->apkUrl);
  const auto other = m->forPlatform(QStringLiteral("other"));
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->bundleUrl) << "an installer over http is dropped";
  // Without an installer address there is nothing to install from, although the platform has an
  // entry.
  EXPECT_FALSE(canInstallFrom(other, QStringLiteral("other"), m->version));
  EXPECT_FALSE(m->forPlatform(QStringLiteral("macos")));
  // A missing version reads as dev, which has no version core. By the ordering rules above no
  // release is less than it, so such a manifest never looks newer.
  EXPECT_EQ(UpdateManifest::fromJson({})->version, QStringLiteral("dev"));
}

// Only whole numbers count: 4.0 is 4, but 4.5 is refused instead of cut down to 4, and true is not
// taken for 1. 1e300 is beyond int, where a plain conversion would be undefined behaviour.
TEST(ReleaseManifest, ReadsPositivePatchNumbers) {
  const struct {
    QJsonValue value;
    std::optional<int> expected;
  } cases[] = {
      {4, 4}, {4.0, 4}, {QStringLiteral(" 4 "), 4}, {4.5, std::nullopt}, {0, std::nullopt}, {-2, std::nullopt},
      {QStringLiteral("x"), std::nullopt}, {true, std::nullopt}, {QJsonArray{4}, std::nullopt},
      {1e300, std::nullopt},
  };
  for (const auto& c : cases) {
    // A QJsonDocument holds an array or an object at its top, so the single value is wrapped to be
    // printable.
    SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson().toStdString());
    EXPECT_EQ(PlatformEntry::_positiveIntOrNull(c.value), c.expected);
  }
}

TEST(ReleaseManifest, OffersAnHttpsInstallerOnAnyHost) {
  // Sets the address and nothing else: no checksum is needed for an entry to be installable.
  auto entry = [](QString url) {
    PlatformEntry e;
    e.bundleUrl = QUrl(url);
    return e;
  };
  UpdateManifest m;
  m.platforms.insert("windows", entry("https://updates.example/setup.exe"));
  m.platforms.insert("linux", entry("https://elsewhere.example/setup"));
  EXPECT_TRUE(canInstallFrom(m.forPlatform("windows"), "windows", "0.7.0"));
  EXPECT_TRUE(canInstallFrom(m.forPlatform("linux"), "linux", "0.7.0")) << "another host than the manifest's";
  EXPECT_FALSE(canInstallFrom(std::nullopt, "windows", "0.7.0"));
}

class ManifestFetcherTest : public test::VirtualTimeTest {
 protected:
  std::optional<UpdateManifest> fetch(QString address = QStringLiteral("https://updates.example/d/manifest.json")) {
    // A new fetcher for each call carries nothing over, while the client is shared, so its queue
    // and request log run on through the whole test.
    ManifestFetcher fetcher(address, http);
    return test::run(fetcher.fetch());
  }
  static QByteArray manifestOfLength(qsizetype chars) {
    // {"version":"0.7.0","notes":"ééé…"}: the notes fill up to the length, in
    // two-byte characters, so the limit counts characters, not bytes.
    const QByteArray head = R"({"version":"0.7.0","notes":")";
    const QByteArray tail = R"("})";
    return head + QString(chars - head.size() - tail.size(), QChar(0xE9)).toUtf8() + tail;
  }
  std::shared_ptr<test::ScriptedHttpClient> http = std::make_shared<test::ScriptedHttpClient>();
};

TEST_F(ManifestFetcherTest, AllowsHttpsAndLoopbackHttpOnly) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://updates.example/manifest.json", true}, {"http://localhost:8080/manifest.json", true},
      {"http://127.0.0.1/manifest.json", true},       {"http://updates.example/manifest.json", false},
      {"ftp://updates.example/manifest.json", false}, {"file:///tmp/manifest.json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ManifestFetcher::_schemeAllowed(QUrl(c.url)), c.allowed);
  }
  EXPECT_FALSE(fetch(QStringLiteral("http://updates.example/manifest.json")));
  // No reply was queued either; the empty log shows that the address was refused before any
  // request.
  EXPECT_TRUE(http->requests().isEmpty()) << "a refused address is never asked";
}

// Every failure looks the same to the caller, including the thrown network error, which must not
// escape from fetch(). The limit is inclusive: 65536 characters are read, 65537 are not.
TEST_F(ManifestFetcherTest, AnythingButAReadableAnswerIsNoManifest) {
  const struct {
    const char* name;
    test::ScriptedReply reply;
    bool read;
  } cases[] = {
      {"ok", test::ScriptedReply::text(200, R"({"version":"0.7.0"})"), true},
      {"status", test::ScriptedReply::text(503, R"({"version":"0.7.0"})"), false},
      {"empty", test::ScriptedReply::text(200, ""), false},
      {"array", test::ScriptedReply::text(200, "[1]"), false},
      {"broken", test::ScriptedReply::text(200, "{\"version\":"), false},
      {"refused key", test::ScriptedReply::text(200, R"({"version":1})"), false},
      {"network", test::ScriptedReply::fail(std::runtime_error("reset")), false},
      {"exactly the limit", test::ScriptedReply::text(200, manifestOfLength(65536)), true},
      {"one past the limit", test::ScriptedReply::text(200, manifestOfLength(65537)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row queues one reply and its fetch uses it up, so no reply is left to answer the next
    // row.
    http->enqueue(c.reply);
    EXPECT_EQ(fetch().has_value(), c.read);
  }
}

TEST_F(ManifestFetcherTest, FollowsRedirectsOnlyOnHttps) {
  net::HttpHeaders toHttps{{"Location", "https://cdn.example/manifest.json"}};
  net::HttpHeaders toHttp{{"Location", "http://cdn.example/manifest.json"}};
  http->enqueue(test::ScriptedReply::text(302, "", toHttps));
  http->enqueue(test::ScriptedReply::text(200, R"({"version":"0.7.0"})"));
  ASSERT_TRUE(fetch());
  EXPECT_EQ(http->last().url, QUrl(QStringLiteral("https://cdn.example/manifest.json")));
  EXPECT_FALSE(http->last().followRedirects) << "each hop is checked here, not in the transport";

  http->enqueue(test::ScriptedReply::text(301, "", toHttp));
  // A good answer is ready behind the redirect, so the empty result can only come from refusing
  // the http address.
  http->enqueue(test::ScriptedReply::text(200, R"({"version":"0.7.0"})"));
  // The log already holds the two requests of the first half, so only the difference counts.
  const int before = http->requests().size();
  EXPECT_FALSE(fetch());
  EXPECT_EQ(http->requests().size(), before + 1) << "the http address is never asked";
}

TEST_F(ManifestFetcherTest, KeepsHttpsInstallersOnAnyHost) {
  http->enqueue(test::ScriptedReply::text(
      200, QStringLiteral(R"({"version":"0.7.0","platforms":{
        "windows":{"bundle_url":"https://updates.example/setup.exe","bundle_sha256":"%1"},
        "linux":{"bundle_url":"https://mirror.example/setup","bundle_sha256":"%1"},
        "other":{"bundle_url":"http://mirror.example/setup"}}})")
               .arg(kHash)
               .toUtf8()));
  // One arg() call replaces every %1, so both entries above carry the same hash.
  const auto m = fetch();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->forPlatform("windows")->bundleUrl, QUrl(QStringLiteral("https://updates.example/setup.exe")));
  EXPECT_EQ(m->forPlatform("linux")->bundleUrl, QUrl(QStringLiteral("https://mirror.example/setup")));
  // Only the address is dropped; the entry itself is still there to be dereferenced.
  EXPECT_FALSE(m->forPlatform("other")->bundleUrl) << "off https";
}

}  // namespace
}  // namespace qor
