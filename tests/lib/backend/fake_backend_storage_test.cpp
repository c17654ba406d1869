// The fake backend's storage side.
#include "tests/lib/backend/fake_backend_test_client.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Checks the fake backend's file storage: uploading, downloading, signing, listing and removing
// objects. SetUp adds one public and one private bucket, and the tests reach them over HTTP
// through upload() and call() or put objects in directly with backend.storage(). The fixture
// builds on VirtualTimeTest, whose clock lets a signed URL expire without a real wait.
class FakeBackendStorageTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so it must be called by hand, and first, before the
    // backend starts.
    VirtualTimeTest::SetUp();
    ASSERT_TRUE(backend.listen());
    backend.storage().addBucket("avatars", true);
    backend.storage().addBucket("private", false);
  }
  // Each upload sends the same content type and cache setting, which the download check below
  // expects back. The x-upsert header is sent either way, as "true" or "false".
  RawResponse upload(const QByteArray& method, const QByteArray& path, const QByteArray& data, bool upsert = false) {
    return client
        .request(
            method, "/storage/v1/object/" + path, data,
            {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=60"}, {"x-upsert", upsert ? "true" : "false"}})
        .value_or(RawResponse{});
  }
  RawResponse call(const QByteArray& method, const QByteArray& target, const QJsonValue& body = {}) {
    return client.json(method, target, body).value_or(RawResponse{});
  }

  FakeBackend backend;
  RawHttpClient client{backend};
};

TEST_F(FakeBackendStorageTest, UploadsRefuseDuplicatesUnlessUpserting) {
  const RawResponse first = upload("POST", "avatars/u1/face.png", "one");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json()["Key"].toString(), "avatars/u1/face.png");
  EXPECT_FALSE(first.json()["Id"].toString().isEmpty());

  const RawResponse duplicate = upload("POST", "avatars/u1/face.png", "two");
  // The HTTP status is 400 while the body says "409", as a string. A client has to read the body
  // to recognise a duplicate.
  EXPECT_EQ(duplicate.status, 400);
  EXPECT_EQ(duplicate.json(), QJsonValue(QJsonObject{{"statusCode", "409"},
                                                     {"code", "Duplicate"},
                                                     {"error", "Duplicate"},
                                                     {"message", "The resource already exists"}}));
  EXPECT_EQ(backend.storage().object("avatars", "u1/face.png")->data, "one");

  EXPECT_EQ(upload("POST", "avatars/u1/face.png", "three", true).status, 200);
  // PUT replaces an existing object without the upsert flag, but does not create one: on a path
  // that holds nothing it answers NoSuchKey.
  EXPECT_EQ(upload("PUT", "avatars/u1/face.png", "four").status, 200);
  EXPECT_EQ(upload("PUT", "avatars/u1/other.png", "x").json()["code"].toString(), "NoSuchKey");
  EXPECT_EQ(upload("POST", "nobucket/a.png", "x").json()["code"].toString(), "NoSuchBucket");

  const RawResponse download = client.request("GET", "/storage/v1/object/avatars/u1/face.png").value_or(RawResponse{});
  EXPECT_EQ(download.body, "four");
  EXPECT_EQ(download.header("Content-Type"), "image/png");
  EXPECT_EQ(download.header("Cache-Control"), "max-age=60");
}

TEST_F(FakeBackendStorageTest, PublicPathsServeOnlyPublicBuckets) {
  backend.storage().putObject("avatars", "a.png", "A", "image/png");
  backend.storage().putObject("private", "b.png", "B", "image/png");
  EXPECT_EQ(client.request("GET", "/storage/v1/object/public/avatars/a.png")->body, "A");
  // The object exists, but through the public path a private bucket looks like a missing one.
  EXPECT_EQ(client.request("GET", "/storage/v1/object/public/private/b.png")->json()["statusCode"].toString(), "404");
  EXPECT_EQ(client.request("GET", "/storage/v1/object/avatars/missing.png")->json()["code"].toString(), "NoSuchKey");
}

TEST_F(FakeBackendStorageTest, SignedUrlsWorkUntilTheyExpire) {
  backend.storage().putObject("private", "team/report.pdf", "PDF", "application/pdf");
  const RawResponse signedReply =
      call("POST", "/storage/v1/object/sign/private/team/report.pdf", QJsonObject{{"expiresIn", 60}});
  // The URL is relative to /storage/v1, so a caller has to put that prefix in front, as the
  // requests below do.
  const QString url = signedReply.json()["signedURL"].toString();
  ASSERT_TRUE(url.startsWith("/object/sign/private/team/report.pdf?token=")) << url.toStdString();
  EXPECT_EQ(client.request("GET", "/storage/v1" + url.toUtf8())->body, "PDF");
  // One second past the 60 asked for. The same URL that just returned the file must now be
  // refused.
  clock.advance(61s);
  EXPECT_EQ(client.request("GET", "/storage/v1" + url.toUtf8())->json()["code"].toString(), "InvalidJWT");

  // A batch does not fail as a whole: results come in the order of the paths, each with either a
  // URL or an error, and the other field null.
  const QJsonArray batch = call("POST", "/storage/v1/object/sign/private",
                                QJsonObject{{"expiresIn", 60}, {"paths", QJsonArray{"team/report.pdf", "gone.pdf"}}})
                               .json()
                               .toArray();
  ASSERT_EQ(batch.size(), 2);
  EXPECT_TRUE(batch[0]["error"].isNull());
  EXPECT_TRUE(batch[0]["signedURL"].toString().startsWith("/object/sign/"));
  EXPECT_TRUE(batch[1]["signedURL"].isNull());
  EXPECT_FALSE(batch[1]["error"].toString().isEmpty());
}

TEST_F(FakeBackendStorageTest, ListsOneFolderLevelAndRemovesByPath) {
  for (const char* path : {"u1/b.png", "u1/a.png", "u1/old/c.png", "u2/d.png"})
    backend.storage().putObject("avatars", path, "x");
  const QJsonArray listed = call("POST", "/storage/v1/object/list/avatars",
                                 QJsonObject{{"prefix", "u1"},
                                             {"limit", 10},
                                             {"offset", 0},
                                             {"sortBy", QJsonObject{{"column", "name"}, {"order", "asc"}}}})
                                .json()
                                .toArray();
  QStringList names;
  for (const QJsonValue& entry : listed) names.append(entry["name"].toString());
  // Names are relative to the prefix. The deeper u1/old/c.png shows up only as its folder "old",
  // and u2 is left out.
  EXPECT_EQ(names, (QStringList{"a.png", "b.png", "old"}));
  // A folder is no stored object, so its id is null; that is how a client tells it from a file.
  EXPECT_TRUE(listed[2]["id"].isNull());

  const QJsonArray removed =
      call("DELETE", "/storage/v1/object/avatars", QJsonObject{{"prefixes", QJsonArray{"u1/a.png", "u9/none.png"}}})
          .json()
          .toArray();
  // Only objects really removed are reported; the unknown u9/none.png is passed over without an
  // error.
  ASSERT_EQ(removed.size(), 1);
  EXPECT_EQ(removed[0]["name"].toString(), "u1/a.png");
  EXPECT_FALSE(backend.storage().object("avatars", "u1/a.png"));
}

}  // namespace
}  // namespace qor::test
