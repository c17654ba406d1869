/*
 * Checks how a team gallery reference becomes an object path, a cache key and a signed link. The
 * first tests run the free functions over tables of references and batch answers. ResolverTest
 * then builds a resolver over two fake signers, one for a single path and one for a list, which
 * log their calls, so a test can tell a held link from a newly signed one. Expiry follows the
 * fixture's clock, and the optional gate keeps a signing open while a second request joins it.
 */
#include "app/core/gallery/team_gallery_urls.h"

#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

// A storage URL gives its path with the query dropped and escapes decoded, so 1_a%20b.jpg becomes
// "1_a b.jpg". A bare path loses outer spaces and a leading slash. Another bucket, an outside URL
// or an empty remainder gives no path.
TEST(TeamGalleryPathTest, ReferencesGiveTheirObjectPath) {
  const struct {
    const char* reference;
    std::optional<QString> path;
  } cases[] = {
      {"https://x.supabase.co/storage/v1/object/sign/team-gallery/T/1_a%20b.jpg?token=abc",
       QStringLiteral("T/1_a b.jpg")},
      {"http://h/storage/v1/object/public/team-gallery/T/1_a%20b.jpg", QStringLiteral("T/1_a b.jpg")},
      {"https://h/storage/v1/object/authenticated/team-gallery/T/1_a%20b.jpg", QStringLiteral("T/1_a b.jpg")},
      {"https://h/storage/v1/object/public/other-bucket/T/1.jpg", std::nullopt},
      {"https://h/storage/v1/object/public/team-gallery/", std::nullopt},
      {"https://example.com/pic.jpg", std::nullopt},
      {"/T/1_a.jpg", QStringLiteral("T/1_a.jpg")},
      {"  T/1_a.jpg ", QStringLiteral("T/1_a.jpg")},
      {"   ", std::nullopt},
      {"/", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(teamGalleryPathOf(QString::fromUtf8(c.reference)), c.path) << c.reference;
  }
  // The key is the bucket name and the path without the token, so a newly signed link to the same
  // object keeps its key.
  EXPECT_EQ(teamGalleryCacheKey("https://h/storage/v1/object/sign/team-gallery/T/1.jpg?token=z"),
            "team-gallery/T/1.jpg");
  EXPECT_FALSE(teamGalleryCacheKey("https://example.com/pic.jpg"));
}

// A plain prefix test would let t10/x.png pass for team t1. Dot segments, also when escaped as
// %2E, empty segments and backslashes are refused, and so is a team id that is not one plain
// segment: "a/b" owns nothing, even under a/b/.
TEST(TeamGalleryPathTest, OwnFolderIsComparedSegmentBySegment) {
  const struct {
    const char* team;
    const char* path;
    bool own;
  } cases[] = {
      {"t1", "t1/1_a.png", true},          {"t1", "t1/share/2.png", true},   {"t1", "t1/../t2/photo.png", false},
      {"t1", "t1/./photo.png", false},     {"t1", "t1/%2E%2E/t2/x", false},  {"t1", "t1/%2e./x", false},
      {"t1", "t1//x.png", false},          {"t1", "t1/", false},             {"t1", "t1", false},
      {"t1", "t10/x.png", false},          {"t1", "t1\\x.png", false},       {"", "/x.png", false},
      {"..", "../x.png", false},           {".", "./x.png", false},          {"a/b", "a/b/x.png", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isOwnTeamGalleryPath(QString::fromUtf8(c.team), QString::fromUtf8(c.path)), c.own) << c.team << " " << c.path;
}

TEST(TeamGalleryBatchTest, OnlySignedUrlsOfRequestedPathsAreTaken) {
  const QString good = QStringLiteral("https://h/storage/v1/object/sign/team-gallery/A?token=1");
  // Two items without a path answer two requested paths, so the first link goes to A and the
  // second to B.
  EXPECT_EQ(signedUrlsFromBatch({"A", "B"}, {{"", good}, {"", good + "2"}}),
            (QHash<QString, QString>{{"A", good}, {"B", good + "2"}}));
  // Empty paths are matched by position only when the counts agree.
  EXPECT_TRUE(signedUrlsFromBatch({"A", "B"}, {{"", good}}).isEmpty());
  // A's link does not name the team-gallery bucket and C was never requested, so only B is left.
  // Its link ends in A and is still taken: the item's own path decides the match.
  EXPECT_EQ(signedUrlsFromBatch({"A", "B"}, {{"A", "https://h/object/sign/A"}, {"B", good}, {"C", good}}),
            (QHash<QString, QString>{{"B", good}}));
}

class ResolverTest : public test::VirtualTimeTest {
 protected:
  ResolverTest()
      : resolver([this](QString path, int lifetime) { return sign(this, path, lifetime); },
                 [this](QStringList paths, int lifetime) { return signBatch(this, paths, lifetime); }) {}

  // Static, with the fixture passed as a parameter: parameters are copied into the coroutine
  // frame, whereas a lambda's captures would stay in the lambda object.
  static QCoro::Task<QString> sign(ResolverTest* self, QString path, int lifetime) {
    // Logged before the gate and the failure, so a signing that waits or throws counts too. The
    // count also ends up in the token, which makes each single signing's link different.
    self->singleCalls.append(path);
    EXPECT_EQ(lifetime, 3600);
    if (self->gate) co_await *self->gate;
    if (self->failSigning) throw Error(QStringLiteral("StorageException"), QStringLiteral("denied"));
    co_return QStringLiteral("https://h/object/sign/team-gallery/") + path + QStringLiteral("?token=") +
        QString::number(self->singleCalls.size());
  }
  static QCoro::Task<QList<SignedUrlItem>> signBatch(ResolverTest* self, QStringList paths, int) {
    self->batchCalls.append(paths);
    QList<SignedUrlItem> out;
    for (const QString& p : paths)
      out.append({p, QStringLiteral("https://h/object/sign/team-gallery/") + p + "?token=b"});
    co_return out;
  }
  template <class T>
  T await(QCoro::Task<T> task) {
    return test::run(std::move(task));
  }

  TeamGalleryUrlResolver resolver;
  QStringList singleCalls;
  QList<QStringList> batchCalls;
  std::optional<Completer<>> gate;
  bool failSigning = false;
};

TEST_F(ResolverTest, ASignatureIsReusedUntilFiveMinutesBeforeItRunsOut) {
  const QString first = await(resolver.resolve("T/1.jpg"));
  // 3299 of 3600 seconds pass, so 301 are left and the link is still reused; one second later, at
  // exactly 300, it no longer is.
  clock.advance(3600s - 301s);
  EXPECT_EQ(resolver.cachedUrl("T/1.jpg"), first);
  // The leading slash makes no difference: both spellings find the same entry.
  EXPECT_EQ(await(resolver.resolve("/T/1.jpg")), first);
  clock.advance(1s);  // 300 s left
  EXPECT_FALSE(resolver.cachedUrl("T/1.jpg"));
  EXPECT_NE(await(resolver.resolve("T/1.jpg")), first);
  EXPECT_EQ(singleCalls.size(), 2);
}

TEST_F(ResolverTest, OutsideAndBlankReferencesNeedNoSignature) {
  EXPECT_EQ(resolver.cachedUrl("https://example.com/a.png"), "https://example.com/a.png");
  EXPECT_EQ(await(resolver.resolve("https://example.com/a.png")), "https://example.com/a.png");
  EXPECT_FALSE(resolver.cachedUrl("   "));
  // A blank reference resolves to an empty string rather than an error, while cachedUrl() returns
  // nothing for it.
  EXPECT_EQ(await(resolver.resolve("   ")), "");
  EXPECT_TRUE(singleCalls.isEmpty());
}

TEST_F(ResolverTest, ConcurrentResolvesShareOneRequestAndItsFailure) {
  // The gate must be set before the first resolve, or that signing could end before the second
  // request arrives and there would be nothing to share.
  gate.emplace();
  failSigning = true;
  auto a = resolver.resolve("T/1.jpg");
  auto b = resolver.resolve("T/1.jpg");
  test::pumpEvents();
  gate->complete();
  EXPECT_ANY_THROW(await(std::move(a)));
  EXPECT_ANY_THROW(await(std::move(b)));
  EXPECT_EQ(singleCalls.size(), 1);
  failSigning = false;
  // Without a gate the next signing runs straight through, and a second logged call shows that the
  // failure was not kept.
  gate.reset();
  EXPECT_FALSE(await(resolver.resolve("T/1.jpg")).isEmpty());
  EXPECT_EQ(singleCalls.size(), 2);  // nothing was cached
}

TEST_F(ResolverTest, ResolveAllSignsDistinctPathsInOneCall) {
  const QStringList urls =
      await(resolver.resolveAll({"T/a.jpg", "T/b.jpg", "T/a.jpg", "https://example.com/c.png", ""}));
  ASSERT_EQ(batchCalls.size(), 1);
  // The repeated path is sent once, and the outside and empty references are not sent at all. The
  // result still has one entry per input in the same order, so positions 0 and 2 hold the same
  // link.
  EXPECT_EQ(batchCalls[0], (QStringList{"T/a.jpg", "T/b.jpg"}));
  ASSERT_EQ(urls.size(), 5);
  EXPECT_EQ(urls[0], urls[2]);
  EXPECT_TRUE(urls[1].contains("T/b.jpg"));
  EXPECT_EQ(urls[3], "https://example.com/c.png");
  EXPECT_EQ(urls[4], "");
  // All cached now: no further call.
  await(resolver.resolveAll({"T/a.jpg", "T/b.jpg"}));
  EXPECT_EQ(batchCalls.size(), 1);
}

}  // namespace
}  // namespace qor
