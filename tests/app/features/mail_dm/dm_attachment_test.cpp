/*
 * Covers the way of a message attachment: choosing its type and object name, uploading it to the
 * forum-uploads bucket, and turning the stored path into a signed link for display. The first
 * tests call plain functions with tables of input. The fixture tests run the service against the
 * fake backend and count its upload and signing requests. DmAttachmentService owns a link resolver
 * that it fills after an upload; two tests build their own ForumUploadUrlResolver with a signer
 * they control.
 */
#include "app/core/errors/error_texts.h"
#include "app/features/mail_dm/services/dm_attachment_service.h"
#include "app/features/mail_dm/services/forum_upload_url.h"
#include "tests/app/features/view_window_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace qor::test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
// The conversation id, which becomes the first folder of an uploaded object's path.
const QString kMaraTomas = QStringLiteral("da000000-0000-4000-8000-000000000001");
// Just the opening bytes of a picture, enough for the type to be recognised by its signature.
const QByteArray kJpeg = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000");
const QByteArray kPng = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");

TEST(DmAttachmentNamesTest, SlugsExtensionsAndTypes) {
  // Text is lowercased, each run of characters other than a to z and digits becomes one
  // underscore, and underscores at the ends are cut. Accented letters count as such characters, so
  // "Élodie's été" loses its É and both é and ends as lodie_s_t. The result can be empty, and the
  // path must cope with that.
  struct Slug {
    const char* in;
    const char* out;
  } slugs[] = {{"Race Plan 2", "race_plan_2"},
               {"Team Photo", "team_photo"},
               {"__a--b__", "a_b"},
               {"Élodie's été", "lodie_s_t"},
               {"***", ""},
               {"", ""}};
  for (const Slug& c : slugs)
    EXPECT_EQ(DmAttachmentService::slug(QString::fromUtf8(c.in)), QString::fromLatin1(c.out)) << c.in;

  // The name's own ending wins and keeps its case. The type is asked when the name has no dot or
  // nothing after it, and a generic type then adds no ending.
  struct Ext {
    const char* name;
    const char* type;
    const char* ext;
  } exts[] = {
      {"Race Plan 2.PDF", "application/pdf", ".PDF"},
      {"photo.jpeg", "image/jpeg", ".jpeg"},
      {"noext", "image/png", ".png"},
      {"noext", "application/octet-stream", ""},
      {"report.<script>", "application/pdf", ".<script>"},  // as written: the path is encoded on upload
      {"clip.abcdefghijk", "video/mp4", ".abcdefghijk"},
      {"notes.t\u00e9xt", "application/octet-stream", ".t\u00e9xt"},
      {"trailing.", "image/gif", ".gif"},
  };
  for (const Ext& c : exts)
    EXPECT_EQ(DmAttachmentService::extensionFor(QString::fromUtf8(c.name), QString::fromLatin1(c.type)),
              QString::fromUtf8(c.ext))
        << c.name;
  EXPECT_EQ(DmAttachmentService::extensionFromMime("audio/mpeg"), QStringLiteral(".mp3"));
  EXPECT_EQ(DmAttachmentService::extensionFromMime("text/plain"), QString());

  // The content's signature wins over the name, then the name, then what the file says.
  EXPECT_EQ(DmAttachmentService::mediaTypeOf("Team Photo.JPG", kJpeg, {}), QStringLiteral("image/jpeg"));
  // The name says PDF but the bytes say PNG, and the bytes win.
  EXPECT_EQ(DmAttachmentService::mediaTypeOf("picture.pdf", kPng, {}), QStringLiteral("image/png"));
  EXPECT_EQ(DmAttachmentService::mediaTypeOf("notes.txt", "hello", {}), QStringLiteral("text/plain"));
  // These three bytes fit no signature and there is no name, so the declared type is the last
  // resort; without that too, the generic type remains.
  EXPECT_EQ(DmAttachmentService::mediaTypeOf("", QByteArray("\x01\x02\x03", 3), QStringLiteral("video/mp4")),
            QStringLiteral("video/mp4"));
  EXPECT_EQ(DmAttachmentService::mediaTypeOf("", QByteArray("\x01\x02\x03", 3), {}),
            QStringLiteral("application/octet-stream"));
}

TEST(DmAttachmentNamesTest, OnlyThisBucketsStorageLinksNameAnObject) {
  // The path is what follows the bucket name, without the query and with percent codes decoded, so
  // 1_a%20b.png?token=x gives "1_a b.png". Another bucket, another site or text that is no valid
  // URL gives nothing.
  struct Case {
    const char* url;
    std::optional<QString> path;
  } cases[] = {
      {"https://p.example.co/storage/v1/object/public/forum-uploads/c/r/1_a.png", QStringLiteral("c/r/1_a.png")},
      {"https://p.example.co/storage/v1/object/sign/forum-uploads/c/r/1_a%20b.png?token=x",
       QStringLiteral("c/r/1_a b.png")},
      {"https://p.example.co/storage/v1/object/authenticated/forum-uploads/c/r/2.pdf", QStringLiteral("c/r/2.pdf")},
      // The first kind found decides, even when it names nothing.
      {"https://p.example.co/storage/v1/object/public/forum-uploads/?x=/storage/v1/object/sign/forum-uploads/a",
       std::nullopt},
      {"https://p.example.co/storage/v1/object/public/team-assets/logo.png", std::nullopt},
      {"https://elsewhere.example/picture.png", std::nullopt},
      {"", std::nullopt},
      {"http://[::1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(forumUploadPathFromUrl(QString::fromLatin1(c.url)), c.path) << c.url;
  DmAttachment both;
  both.path = QStringLiteral("c/r/own.png");
  both.url = QStringLiteral("https://p.example.co/storage/v1/object/public/forum-uploads/c/r/other.png");
  // An attachment's own path comes before the one in its link. The link is read when the path is
  // empty.
  EXPECT_EQ(forumUploadPathOf(both), QStringLiteral("c/r/own.png"));
  both.path = QString();
  EXPECT_EQ(forumUploadPathOf(both), QStringLiteral("c/r/other.png"));
}

class DmAttachmentTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // The file is closed when this returns, as the QFile goes out of scope, so the bytes are on disk
  // before an upload reads them.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  int signRequests() const { return int(backend.requestsTo(QStringLiteral("/storage/v1/object/sign/")).size()); }
  int uploads() const {
    int n = 0;
    // Other requests may go to the same route, so only a POST counts as an upload.
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/storage/v1/object/forum-uploads/")))
      n += r.method == "POST";
    return n;
  }

  QTemporaryDir dir;
  DmAttachmentService service;
};

TEST_F(DmAttachmentTest, AnUploadIsNamedByTheFileAndShownWithoutAnotherSigning) {
  signInAs("manager@demo.qorvane.test");
  // The object name contains the upload time in milliseconds. It can be worked out beforehand
  // because the test clock stands still until it is advanced.
  const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
  const QByteArray content("%PDF-1.4\n%\xe2\xe3\n1 0 obj\n");
  const QString pdf = writeFile(QStringLiteral("Race Plan 2.PDF"), content);
  const DmAttachment a = run(service.uploadFile(kMaraTomas, pdf));
  // The path is the conversation, the uploader, then time, slug and ending. The slug is in lower
  // case while the ending stays .PDF as written.
  EXPECT_EQ(a.path, kMaraTomas + u'/' + kMara + u'/' + QString::number(ms) + QStringLiteral("_race_plan_2.PDF"));
  EXPECT_EQ(a.name, QStringLiteral("Race Plan 2.PDF"));
  EXPECT_EQ(a.mimeType, QStringLiteral("application/pdf"));
  EXPECT_EQ(a.size, content.size());
  // The attachment carries a path and no link, since a signed link runs out while the path stays
  // valid.
  EXPECT_TRUE(a.url.isEmpty());
  const std::optional<FakeObject> stored = backend.storage().object("forum-uploads", *a.path);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->contentType, "application/pdf");
  // The upload has already fetched a link, so showing the attachment right away costs no further
  // request: the count is still 1 after resolve().
  EXPECT_EQ(signRequests(), 1);  // pre-signed
  const std::optional<QString> link = service.urls().cachedUrl(a);
  ASSERT_TRUE(link);
  EXPECT_EQ(run(service.urls().resolve(a)), *link);
  EXPECT_EQ(signRequests(), 1);

  // A picture known only by its bytes: the object is the time and the type's extension.
  const DmAttachment dropped = run(service.uploadData(kMaraTomas, kPng, QString()));
  // An empty slug leaves the underscore directly before the ending, hence "_.png".
  EXPECT_TRUE(dropped.path->endsWith(QString::number(ms) + QStringLiteral("_.png"))) << dropped.path->toStdString();
  EXPECT_EQ(dropped.name, QString());
  // A name that is a path keeps only its file name; the folder is never the caller's to choose.
  const DmAttachment named = run(service.uploadData(kMaraTomas, kJpeg, QStringLiteral("../../Team Photo.JPG")));
  EXPECT_EQ(named.name, QStringLiteral("Team Photo.JPG"));
  EXPECT_TRUE(named.path->endsWith(QStringLiteral("_team_photo.JPG")));
  // The conversation id becomes a folder, so one that would step out of it is refused with an
  // exception.
  EXPECT_ANY_THROW(run(service.uploadData(QStringLiteral("../other"), kPng, QStringLiteral("a.png"))));
  // The extension as written, whatever its characters: the object is stored under exactly that path.
  const DmAttachment odd = run(service.uploadData(kMaraTomas, kPng, QStringLiteral("map.p?n#g x")));
  EXPECT_TRUE(odd.path->endsWith(QStringLiteral("_map.p?n#g x"))) << odd.path->toStdString();
  // Finding the object under this path shows that ? and # were encoded in the request; left bare,
  // they would have cut the URL short.
  EXPECT_TRUE(backend.storage().object("forum-uploads", *odd.path));
}

TEST_F(DmAttachmentTest, AFileOverTwentyFiveMegabytesIsRefusedBeforeItIsRead) {
  signInAs("manager@demo.qorvane.test");
  const QString path = dir.filePath(QStringLiteral("huge.mp4"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Sets the length without writing 25 megabytes of content.
  ASSERT_TRUE(file.resize(DmAttachmentService::kMaxBytes + 1));
  file.close();
  try {
    run(service.uploadFile(kMaraTomas, path));
    // Reached only if nothing was thrown. It records the failure, which the catch below could not
    // notice by itself.
    ADD_FAILURE() << "no failure";
  } catch (...) {
    EXPECT_EQ(QStringLiteral("Upload failed. ") + friendlyErrorText(std::current_exception()),
              QStringLiteral("Upload failed. The file is too large."));
  }
  EXPECT_EQ(uploads(), 0);
  // Exactly the limit is fine.
  ASSERT_TRUE(QFile::resize(path, DmAttachmentService::kMaxBytes));
  // The limit itself is allowed, one byte more is not.
  EXPECT_EQ(run(service.uploadFile(kMaraTomas, path)).size, DmAttachmentService::kMaxBytes);

  signInAs("newcomer@demo.qorvane.test");
  // The file is now of an allowed size, so the missing session is the one reason left for the
  // upload to fail.
  run(SupabaseService::client().auth().signOut());
  try {
    run(service.uploadFile(kMaraTomas, path));
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Sign in required"));
  }
}

TEST_F(DmAttachmentTest, SignedLinksAreSharedKeptFiftyFiveMinutesAndForgottenWithTheUser) {
  int signs = 0;
  bool failNext = false;
  // The counters are pointers to the test's locals because the resolver keeps the signer beyond
  // this temporary. The path is taken by value, as a reference might not survive the co_await.
  struct Signer {
    int* signs;
    bool* failNext;
    QCoro::Task<QString> operator()(QString path, int lifetime) const {
      ++*signs;
      // Keeps a signing under way for a while, so that a second caller, or a clear(), can come in
      // between.
      co_await qor::delay(std::chrono::milliseconds(10));
      if (*failNext) throw Error(QStringLiteral("StorageException"), QStringLiteral("down"));
      // The running number makes each signing give a different link, so a renewed link can be told
      // from a kept one.
      co_return QStringLiteral("https://signed/%1?ttl=%2&n=%3").arg(path).arg(lifetime).arg(*signs);
    }
  };
  ForumUploadUrlResolver urls(Signer{&signs, &failNext});
  DmAttachment file;
  file.path = QStringLiteral("c/r/1_a.png");

  QCoro::Task<QString> a = urls.resolve(file);
  // Started while the first is still waiting, so it has to join that signing. Two separate ones
  // would make the count 2 and the links differ.
  QCoro::Task<QString> b = urls.resolve(file);
  const QString first = run(std::move(a), &clock);
  EXPECT_EQ(run(std::move(b), &clock), first);
  EXPECT_EQ(signs, 1);
  // Links are signed for 3600 seconds but kept for 55 minutes, so one handed out from the cache
  // has about five minutes left to be used.
  EXPECT_TRUE(first.contains(QStringLiteral("ttl=3600")));

  clock.advance(std::chrono::minutes(54));
  EXPECT_EQ(urls.cachedUrl(file), first);
  // 54 and 2 make 56 minutes, past the 55.
  clock.advance(std::chrono::minutes(2));
  EXPECT_FALSE(urls.cachedUrl(file));
  const QString second = run(urls.resolve(file), &clock);
  EXPECT_NE(second, first);
  EXPECT_EQ(signs, 2);

  // A failed signing is not kept: the next view tries again.
  urls.clear();
  failNext = true;
  EXPECT_ANY_THROW(run(urls.resolve(file), &clock));
  failNext = false;
  EXPECT_FALSE(run(urls.resolve(file), &clock).isEmpty());
  // Two signings from before, the failed one and the new try.
  EXPECT_EQ(signs, 4);

  // Forgotten for the next user; a signing that ran across the change stores nothing.
  urls.clear();
  EXPECT_FALSE(urls.cachedUrl(file));
  QCoro::Task<QString> late = urls.resolve(file);
  urls.clear();
  // The caller that was waiting still finishes normally; it is the storing that is skipped, so the
  // next user cannot be given this link.
  run(std::move(late), &clock);
  EXPECT_FALSE(urls.cachedUrl(file));
}

TEST_F(DmAttachmentTest, LinksOutsideTheBackendsStorageAreNeverShownInline) {
  // This signer gives one fixed word, so that word in a result shows that the link was signed
  // anew.
  ForumUploadUrlResolver urls([](QString, int) -> QCoro::Task<QString> { co_return QStringLiteral("signed"); });
  // Built from the fake backend's own address, because the resolver accepts storage links of that
  // backend alone. Among those, another bucket's public link is used as it is, and a forum-uploads
  // link is exchanged for a signed one. An empty result means that nothing is shown.
  const QString storage = backend.url().toString() + QStringLiteral("/storage/v1/object/");
  struct Case {
    QString url;
    QString shown;
  } cases[] = {
      {QStringLiteral("https://elsewhere.example/x.png"), QString()},
      {QStringLiteral("javascript:alert(1)"), QString()},
      {storage + QStringLiteral("public/team-assets/logo.png"),
       storage + QStringLiteral("public/team-assets/logo.png")},
      {storage + QStringLiteral("public/forum-uploads/c/r/1.png"), QStringLiteral("signed")},
      {QString(), QString()},
  };
  for (const Case& c : cases) {
    DmAttachment a;
    a.url = c.url;
    EXPECT_EQ(run(urls.resolve(a)), c.shown) << c.url.toStdString();
  }
}

}  // namespace
}  // namespace qor::test
