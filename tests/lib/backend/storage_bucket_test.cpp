/*
 * Checks the requests that bucket calls turn into and how their answers are read, with a scripted
 * HTTP layer in place of a server. storage.from() gives a bucket, whose calls send an address,
 * headers and a body; the tests queue a reply, run the call and then inspect the request through
 * sent(), path() and header(). Object paths are encoded segment by segment, and a path that could
 * leave the bucket is refused before anything is sent. Failures arrive as StorageError, whether
 * the server or the client itself found them.
 */
#include "lib/backend/storage_client.h"
#include "tests/lib/backend/rest_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::backend {
namespace {

using testing::failure;

class StorageTest : public testing::BackendFixture {
 protected:
  // Comparing parsed JSON keeps a test independent of key order and spacing in the body.
  QJsonValue sentJson() const { return test::ScriptedHttpClient::jsonBody(sent()); }

  StorageClient storage{config, &layer};
};

TEST_F(StorageTest, UploadPostsTheRawBytesWithItsOptions) {
  http.enqueue(
      test::ScriptedReply::json(200, QJsonObject{{"Id", "obj-1"}, {"Key", "team-gallery/T/1700_team-photo-1.jpg"}}));
  // The length is given because the third byte is zero: without it QByteArray would stop there and
  // hold 2 bytes instead of 8.
  const QByteArray bytes("\xff\xd8\x00\x01jpeg", 8);
  StorageUploadResult r =
      test::run(storage.from("team-gallery").upload("T/1700_team-photo-1.jpg", bytes, {QStringLiteral("image/jpeg")}));
  EXPECT_EQ(sent().method, "POST");
  EXPECT_EQ(sent().url.toEncoded(), "https://abc.example.co/storage/v1/object/team-gallery/T/1700_team-photo-1.jpg");
  EXPECT_EQ(sent().body, bytes);
  EXPECT_EQ(header("content-type"), "image/jpeg");
  // Only the content type was set in the options, so this and the next line pin the defaults. The
  // upsert flag is sent as "false", not left out.
  EXPECT_EQ(header("cache-control"), "max-age=3600");
  EXPECT_EQ(header("x-upsert"), "false");
  // Two credentials travel side by side: the key of the project in apikey and the token of the
  // user in Authorization.
  EXPECT_EQ(header("apikey"), config.publishableKey.toUtf8());
  EXPECT_EQ(header("Authorization"), "Bearer user-jwt");
  // The upload answer spells its fields "Id" and "Key" with capitals, unlike the lower-case "id"
  // in object listings.
  EXPECT_EQ(r.id, "obj-1");
  EXPECT_EQ(r.key, "team-gallery/T/1700_team-photo-1.jpg");
}

TEST_F(StorageTest, UpdatePutsAndUpsertIsSaid) {
  http.enqueue(test::ScriptedReply::text(200, "OK"));
  // The options are content type, cache time and upsert, in that order. An empty content type
  // falls back to application/octet-stream, and the text "60" becomes max-age=60.
  StorageUploadResult r =
      test::run(storage.from("rider-gallery").update("U/a b.png", "png", {QString(), QStringLiteral("60"), true}));
  EXPECT_EQ(sent().method, "PUT");
  EXPECT_EQ(path(), "/storage/v1/object/rider-gallery/U/a%20b.png");
  EXPECT_EQ(header("content-type"), "application/octet-stream");
  EXPECT_EQ(header("cache-control"), "max-age=60");
  EXPECT_EQ(header("x-upsert"), "true");
  // A 2xx without the usual body still means the object is stored.
  EXPECT_EQ(r.key, "rider-gallery/U/a b.png");
}

TEST(StorageObjectPath, EachSegmentIsEncodedAndSlashesKept) {
  // Slashes separate segments, and everything else outside the unreserved characters is escaped as
  // UTF-8 bytes, so é becomes %C3%A9. One leading slash is dropped but an empty segment in the
  // middle stays. A percent sign is escaped as well, so callers must pass plain paths: one that is
  // already encoded would be encoded twice. Names that merely begin with dots, such as "..x", are
  // ordinary.
  const QList<std::pair<QString, QByteArray>> cases = {
      {"T/1_photo.jpg", "b/T/1_photo.jpg"},
      {"a b/c(1).png", "b/a%20b/c%281%29.png"},
      {"/leading//double.png", "b/leading//double.png"},
      {QStringLiteral("é/ü.png"), "b/%C3%A9/%C3%BC.png"},
      {"x#y?z%.png", "b/x%23y%3Fz%25.png"},
      {"a+b&c=d;e.png", "b/a%2Bb%26c%3Dd%3Be.png"},
      {"...hidden/..x", "b/...hidden/..x"},
  };
  for (const auto& [path, encoded] : cases) EXPECT_EQ(encodeObjectPath("b", path), encoded) << path.toStdString();
  // The bucket name gets the same encoding as the path.
  EXPECT_EQ(encodeObjectPath("my bucket", "f"), "my%20bucket/f");
}

TEST_F(StorageTest, PathsThatWouldLeaveTheBucketAreRefusedBeforeSending) {
  // A "." or ".." segment is refused wherever it stands, as the address could otherwise resolve to
  // another place. The last three have nothing left once their slashes are taken away, so they
  // name no object.
  for (const char* bad : {"../other-bucket/x.png", "a/./b", "a/..", "", "/", "//"}) {
    auto e = failure<StorageError>(storage.from("team-gallery").upload(bad, "x"));
    ASSERT_TRUE(e) << bad;
    // A refusal made by the client has the same shape as one from the server, so callers need only
    // one way to handle both.
    EXPECT_EQ(e->code(), "InvalidKey");
    EXPECT_EQ(e->statusCode(), "400");
  }
  // The bucket name is checked as well. from("..") itself does not throw; the error comes out of
  // the task that list() returns, which is where failure looks for it.
  EXPECT_TRUE(failure<StorageError>(storage.from("..").list()));
  EXPECT_TRUE(failure<StorageError>(storage.from("b").download("..")));
  // publicUrl gives a plain string and no task, so its error is thrown straight at the caller.
  EXPECT_THROW(storage.from("b").publicUrl("../x"), StorageError);
  // This shows that the errors above came from the client: not one request went out.
  EXPECT_TRUE(http.requests().isEmpty());
}

TEST_F(StorageTest, PublicUrlsNeedNoRequest) {
  // The address is put together locally, so getting one says nothing about whether the object
  // exists.
  EXPECT_EQ(storage.from("rider-gallery").publicUrl("U/1700_photo.jpg"),
            "https://abc.example.co/storage/v1/object/public/rider-gallery/U/1700_photo.jpg");
  // An unescaped # would begin the fragment of the URL, and the server would be asked for "my
  // photo" only.
  EXPECT_EQ(storage.from("rider-gallery").publicUrl("U/my photo#1.jpg"),
            "https://abc.example.co/storage/v1/object/public/rider-gallery/U/my%20photo%231.jpg");
  EXPECT_TRUE(http.requests().isEmpty());
}

TEST_F(StorageTest, SignedUrlIsTheStorageAddressPlusTheAnsweredPath) {
  // The server answers with a path relative to the storage address, already encoded and with its
  // token.
  http.enqueue(test::ScriptedReply::json(
      200, QJsonObject{{"signedURL", "/object/sign/team-gallery/T/a%20b.jpg?token=abc.def"}}));
  QString url = test::run(storage.from("team-gallery").createSignedUrl("T/a b.jpg", 3600));
  EXPECT_EQ(sent().method, "POST");
  EXPECT_EQ(path(), "/storage/v1/object/sign/team-gallery/T/a%20b.jpg");
  EXPECT_EQ(header("Content-Type"), "application/json");
  EXPECT_EQ(sent().body, R"({"expiresIn":3600})");
  // The answered path is joined on as it stands. Encoding it again would turn %20 into %2520 and
  // point to a different object.
  EXPECT_EQ(url, "https://abc.example.co/storage/v1/object/sign/team-gallery/T/a%20b.jpg?token=abc.def");

  // A 200 without signedURL has to fail; otherwise the caller would get the bare storage address
  // as if it were a link.
  http.enqueue(test::ScriptedReply::json(200, QJsonObject{}));
  EXPECT_TRUE(failure<StorageError>(storage.from("team-gallery").createSignedUrl("T/a.jpg", 60)));
}

TEST_F(StorageTest, BatchSignedUrlsFailItemByItem) {
  // The call as a whole succeeds with 200 while its second item fails, so callers must look at the
  // error of each item.
  http.enqueue(test::ScriptedReply::json(
      200, QJsonArray{QJsonObject{{"error", QJsonValue::Null},
                                  {"path", "T/a.jpg"},
                                  {"signedURL", "/object/sign/team-gallery/T/a.jpg?token=1"}},
                      QJsonObject{{"error", "Either the object does not exist or you do not have access to it"},
                                  {"path", "T/gone.jpg"},
                                  {"signedURL", QJsonValue::Null}}}));
  QList<StorageSignedUrl> items =
      test::run(storage.from("team-gallery").createSignedUrls({"T/a.jpg", "T/gone.jpg"}, 3600));
  // A batch address ends at the bucket. The object paths go into the JSON body, where they need no
  // percent-encoding.
  EXPECT_EQ(path(), "/storage/v1/object/sign/team-gallery");
  EXPECT_EQ(sentJson(), QJsonValue(QJsonObject{{"expiresIn", 3600}, {"paths", QJsonArray{"T/a.jpg", "T/gone.jpg"}}}));
  // This has to stop the test on a wrong size, since the lines below index both items.
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].path, "T/a.jpg");
  EXPECT_EQ(items[0].signedUrl, "https://abc.example.co/storage/v1/object/sign/team-gallery/T/a.jpg?token=1");
  // A JSON null becomes an empty text, so an empty error marks an item that worked.
  EXPECT_TRUE(items[0].error.isEmpty());
  EXPECT_EQ(items[1].path, "T/gone.jpg");
  // A failed item must not get the storage address with nothing after it, which would look like a
  // usable link.
  EXPECT_TRUE(items[1].signedUrl.isEmpty());
  EXPECT_EQ(items[1].error, "Either the object does not exist or you do not have access to it");
}

TEST_F(StorageTest, RemoveSendsThePrefixesAndGivesWhatWentAway) {
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{QJsonObject{{"name", "T/a.jpg"},
                                                                     {"id", "o1"},
                                                                     {"bucket_id", "team-gallery"},
                                                                     {"created_at", "2025-01-02T03:04:05.678Z"},
                                                                     {"metadata", QJsonObject{{"size", 9}}}}}));
  // Two paths are asked for and one comes back. A path that was not there is simply missing from
  // the answer and raises no error, so callers have to compare the lists to notice it.
  QList<StorageObject> removed = test::run(storage.from("team-gallery").remove({"T/a.jpg", "T/missing.jpg"}));
  EXPECT_EQ(sent().method, "DELETE");
  EXPECT_EQ(path(), "/storage/v1/object/team-gallery");
  EXPECT_EQ(header("Content-Type"), "application/json");
  EXPECT_EQ(sentJson(), QJsonValue(QJsonObject{{"prefixes", QJsonArray{"T/a.jpg", "T/missing.jpg"}}}));
  ASSERT_EQ(removed.size(), 1);
  EXPECT_EQ(removed[0].name, "T/a.jpg");
  EXPECT_EQ(removed[0].id, "o1");
  EXPECT_EQ(removed[0].bucketId, "team-gallery");
  EXPECT_EQ(removed[0].metadata.value("size").toInt(), 9);
  // The time keeps its milliseconds and is read as UTC, as the trailing Z says.
  EXPECT_EQ(removed[0].createdAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), Qt::UTC));
  // The reply has no updated_at, and a missing time is unset, not some default date.
  EXPECT_EQ(removed[0].updatedAt, std::nullopt);
}

TEST_F(StorageTest, DownloadGivesTheBytes) {
  // Line ends and zero bytes are in here on purpose: any handling as text would change or cut
  // them. The explicit length 10 keeps the two zeros at the end.
  const QByteArray bytes("\x89PNG\r\n\x1a\n\x00\x00", 10);
  http.enqueue(test::ScriptedReply::text(200, bytes, {{"Content-Type", "image/png"}}));
  EXPECT_EQ(test::run(storage.from("rider-gallery").download("U/p.png")), bytes);
  EXPECT_EQ(sent().method, "GET");
  EXPECT_EQ(path(), "/storage/v1/object/rider-gallery/U/p.png");
}

TEST_F(StorageTest, ListPostsPrefixPagingAndSort) {
  // A folder has a null id, which becomes an empty text. This is how a caller tells it from an
  // object in the same list.
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{QJsonObject{{"name", "folder"}, {"id", QJsonValue::Null}},
                                                         QJsonObject{{"name", "a.jpg"}, {"id", "o2"}}}));
  QList<StorageObject> items = test::run(storage.from("team-gallery").list("T"));
  EXPECT_EQ(sent().method, "POST");
  EXPECT_EQ(path(), "/storage/v1/object/list/team-gallery");
  // These are the defaults when only a prefix is given. There is no "search" key at all, so one
  // sent as empty or null would fail the comparison.
  EXPECT_EQ(sentJson(), QJsonValue(QJsonObject{{"prefix", "T"},
                                               {"limit", 100},
                                               {"offset", 0},
                                               {"sortBy", QJsonObject{{"column", "name"}, {"order", "asc"}}}}));
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0].id.isEmpty());
  EXPECT_EQ(items[1].id, "o2");

  http.enqueue(test::ScriptedReply::json(200, QJsonArray{}));
  // The options are limit, offset, sort column, sort order and search text, in that order.
  test::run(storage.from("b").list(
      "", {10, 20, QStringLiteral("created_at"), QStringLiteral("desc"), QStringLiteral("cat")}));
  EXPECT_EQ(sentJson(), QJsonValue(QJsonObject{{"prefix", ""},
                                               {"limit", 10},
                                               {"offset", 20},
                                               {"search", "cat"},
                                               {"sortBy", QJsonObject{{"column", "created_at"}, {"order", "desc"}}}}));
}

// httpStatus is the status of the reply and statusCode the one the body states. They can differ:
// the first case arrives as HTTP 400 while its body says 404.
struct StorageErrorCase {
  const char* name;
  int httpStatus;
  QByteArray body;
  QString statusCode;
  QString code;
  QString message;
};

void PrintTo(const StorageErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class StorageErrors : public StorageTest, public ::testing::WithParamInterface<StorageErrorCase> {};

TEST_P(StorageErrors, TheBodySaysWhatWentWrong) {
  const StorageErrorCase& c = GetParam();
  // A handler answers every request alike, so all six calls below get the same reply without
  // counting queued ones. It holds c by reference, which is fine as the parameter outlives the
  // test body.
  http.setHandler([&](const net::HttpRequest&) { return test::ScriptedReply::text(c.httpStatus, c.body); });
  const StorageBucket bucket = storage.from("team-gallery");
  // Every operation must read errors in the same way, including download, whose successful body is
  // never parsed.
  std::optional<StorageError> errors[] = {
      failure<StorageError>(bucket.upload("T/a.jpg", "x")),
      failure<StorageError>(bucket.download("T/a.jpg")),
      failure<StorageError>(bucket.createSignedUrl("T/a.jpg", 60)),
      failure<StorageError>(bucket.createSignedUrls({"T/a.jpg"}, 60)),
      failure<StorageError>(bucket.remove({"T/a.jpg"})),
      failure<StorageError>(bucket.list()),
  };
  for (const auto& e : errors) {
    ASSERT_TRUE(e);
    EXPECT_EQ(e->statusCode(), c.statusCode);
    EXPECT_EQ(e->code(), c.code);
    EXPECT_EQ(e->message(), c.message);
    // The status of the transport is kept beside the one from the body, so neither hides the
    // other.
    EXPECT_EQ(e->httpStatus(), c.httpStatus);
    EXPECT_EQ(e->kind(), "StorageException");
  }
}

// These cases fix the order of fallbacks. The code comes from "code", then from "error": NoSuchKey
// wins over not_found, and Duplicate is used when it stands alone. The message comes from
// "message", then "error", then the raw body. A statusCode may be a number, and without one the
// HTTP status is used, as with 502 for "Bad Gateway".
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageErrors,
    ::testing::Values(
        StorageErrorCase{"no_such_key", 400,
                         R"({"statusCode":"404","code":"NoSuchKey","error":"not_found","message":"Object not found"})",
                         "404", "NoSuchKey", "Object not found"},
        StorageErrorCase{"duplicate_old_form", 400,
                         R"({"statusCode":"409","error":"Duplicate","message":"The resource already exists"})", "409",
                         "Duplicate", "The resource already exists"},
        StorageErrorCase{
            "numeric_status_code", 400,
            R"({"statusCode":403,"error":"Unauthorized","message":"new row violates row-level security policy"})",
            "403", "Unauthorized", "new row violates row-level security policy"},
        StorageErrorCase{
            "too_large", 413,
            R"({"statusCode":"413","code":"EntityTooLarge","error":"Payload too large","message":"The object exceeded the maximum allowed size"})",
            "413", "EntityTooLarge", "The object exceeded the maximum allowed size"},
        StorageErrorCase{"only_error", 400, R"({"error":"InvalidJWT"})", "400", "InvalidJWT", "InvalidJWT"},
        StorageErrorCase{"not_json", 502, "Bad Gateway", "502", "", "Bad Gateway"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qor::backend
