// The direct-message thread against the demo league's local backend, over
// the real HTTP and realtime stack: loading and paging, live changes,
// sending (lost answers and failures included), files, and the actions on a
// message, as the two riders of a conversation meet them.
#include "app/core/discord/discord_availability.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/messaging/views/emoji_tab.h"
#include "app/core/messaging/views/mention_text_field.h"
#include "app/core/messaging/views/qor_emoji_picker.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/discord/discord_api.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/services/supabase_mail_service.h"
#include "app/features/mail_dm/controllers/dm_thread_state.h"
#include "app/features/mail_dm/screens/dm_thread_screen.h"
#include "app/features/mail_dm/screens/dm_thread_seams.h"
#include "app/features/mail_dm/services/dm_attachment_service.h"
#include "app/features/mail_dm/services/dm_service.h"
#include "app/features/mail_dm/views/dm_bubble_row.h"
#include "app/features/mail_dm/views/dm_thread_images.h"
#include "app/features/race_review/race_review_api.h"
#include "lib/backend/realtime_socket.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/mail/mail_feature_for_test.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_dm.h"
#include "tests/support/harness/test_helpers.h"

#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

namespace qor::test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kMaraTomas = QStringLiteral("da000000-0000-4000-8000-000000000001");
const QString kMaraCleo = QStringLiteral("da000000-0000-4000-8000-000000000002");
const char* kManager = "manager@demo.qorvane.test";
const char* kRider = "rider@demo.qorvane.test";
const QString kMarasTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

QStringList bodiesOf(const QList<DmMessage>& list) {
  QStringList out;
  for (const DmMessage& m : list) out.append(m.body);
  return out;
}

QJsonObject messageRow(const QString& id, const QString& sender, const QString& body, const QString& at) {
  return QJsonObject{{"id", id},
                     {"conversation_id", kMaraTomas},
                     {"sender_id", sender},
                     {"body", body},
                     {"created_at", at},
                     {"edited_at", QJsonValue::Null},
                     {"deleted_at", QJsonValue::Null},
                     {"thread_parent_id", QJsonValue::Null},
                     {"reactions", QJsonObject{}},
                     {"mentions", QJsonArray{}},
                     {"attachments", QJsonArray{}},
                     {"metadata", QJsonObject{}}};
}

class DmThreadTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    DmService::setInstanceForTesting(&service);
    DmAttachmentService::setInstanceForTesting(&files);
    setClipboardForTesting(&clipboardProbe);
    setUrlLauncherForTesting(&launcher);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    closeWindow();
    setUrlLauncherForTesting(nullptr);
    setClipboardForTesting(nullptr);
    DmAttachmentService::setInstanceForTesting(nullptr);
    DmService::setInstanceForTesting(nullptr);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // The thread of a conversation, shown and loaded, its live channel joined.
  DmThreadScreen* open(const QString& conversation, QSize size = {900, 800}) {
    if (window) closeWindow();
    openWindow(size);
    screen = place(new DmThreadScreen(conversation));
    EXPECT_TRUE(waitFor([&] { return !screen->state()->loading(); }));
    EXPECT_TRUE(waitFor([&] { return backend.realtime().subscriberCount("realtime:dm:" + conversation) >= 1; }));
    settlePictures();
    easeDown();
    return screen;
  }
  // Pictures arrive over the network and change their rows' heights: what
  // a test measures or presses waits for them, however loaded the machine.
  void settlePictures() {
    settle();
    EXPECT_TRUE(waitFor([&] {
      for (const DmThreadImages* images : screen->findChildren<DmThreadImages*>())
        if (images->loading()) return false;
      return true;
    }));
    settle();
  }
  // Past the eased scroll down to the newest message.
  void easeDown() {
    clock.advance(std::chrono::milliseconds(300));
    settle();
  }
  DmThreadState& state() { return *screen->state(); }
  QStringList shownBodies() { return bodiesOf(state().messages()); }
  // The conversation's messages as the backend now holds them (not deleted).
  QStringList storedBodies(const QString& conversation = kMaraTomas) {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : backend.table("messages")) {
      const QJsonObject row = v.toObject();
      if (row.value("conversation_id").toString() == conversation && row.value("deleted_at").isNull()) rows.append(row);
    }
    std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
      return a.value("created_at").toString() < b.value("created_at").toString();
    });
    QStringList out;
    for (const QJsonObject& r : rows) out.append(r.value("body").toString());
    return out;
  }
  void typeAndSend(const QString& text) {
    auto* field = shown<QPlainTextEdit>("dm-composer");
    ASSERT_NE(field, nullptr);
    field->setPlainText(text);
    click("dm-send");
  }
  QString composerText() { return shown<QPlainTextEdit>("dm-composer")->toPlainText(); }
  QString file(const QString& name, qint64 size) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    if (name.endsWith(".png")) {
      f.write(pngBytes(4, 4));
    } else {
      f.resize(size);
    }
    f.close();
    return f.fileName();
  }
  void drop(const QStringList& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls.append(QUrl::fromLocalFile(p));
    mime->setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &enter);
    EXPECT_TRUE(shown("dm-drop-layer"));
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &dropped);
    EXPECT_FALSE(shown("dm-drop-layer"));
    delete mime;
  }
  int messageRequests() { return int(backend.requestsTo("/rest/v1/messages").size()); }
  int postsOfMessages() {
    int n = 0;
    for (const FakeRequest& r : backend.requestsTo("/rest/v1/messages")) n += r.method == "POST";
    return n;
  }
  // Sixty messages before the seeded ones, six of them sharing one millisecond around the page's edge.
  void seedLongThread() {
    QJsonArray rows = backend.table("messages");
    for (int i = 0; i < 60; ++i) {
      QString at = QStringLiteral("2020-03-01T12:%1:00.000000+00:00").arg(i, 2, 10, QChar(u'0'));
      if (i >= 13 && i <= 18)
        at = QStringLiteral("2020-03-01T12:15:00.123%1+00:00").arg(100 + i * 10, 3, 10, QChar(u'0'));
      rows.append(messageRow(QStringLiteral("ea000000-0000-4000-8000-0000000000%1").arg(i, 2, 10, QChar(u'0')),
                             i % 2 ? kMara : kTomas, QStringLiteral("old %1").arg(i), at));
    }
    backend.setTable("messages", rows);
  }

  std::optional<DmMessage> held(const QString& id) {
    for (const DmMessage& m : state().messages())
      if (m.id == id) return m;
    return std::nullopt;
  }
  // The sheets and dialogs standing open on the window.
  int openLayers() const {
    int n = 0;
    for (QorModal* m : window->findChildren<QorModal*>()) n += m->isVisible();
    return n;
  }
  // The emoji picker of the topmost sheet.
  QorEmojiPicker* sheetPicker() const {
    QorModal* layer = topLayer();
    return layer ? layer->findChild<QorEmojiPicker*>() : nullptr;
  }
  // Picks an emoji in the picker sheet, which answers once it has gone.
  void choose(const QString& emoji) {
    QorEmojiPicker* picker = sheetPicker();
    ASSERT_NE(picker, nullptr);
    picker->emojiTab()->pick(emoji);
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }
  void closeLayer() {
    if (QorModal* layer = topLayer()) layer->close();
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }

  DmService service;
  DmAttachmentService files;
  MemoryClipboard clipboardProbe;
  RecordingUrlLauncher launcher;
  QTemporaryDir dir;
  DmThreadScreen* screen = nullptr;
};

// Both riders of a conversation, end to end: open, page up, send with a
// file, a reply arriving live, a reaction, then the other rider's view.
TEST_F(DmThreadTest, TwoRidersTalkPageBackAttachReactAndSeeEachOther) {
  seedLongThread();
  signInAs(kManager);
  open(kMaraTomas);
  ASSERT_EQ(state().messages().size(), DmService::kPage);
  EXPECT_TRUE(shown("dm-older"));
  EXPECT_EQ(textOf("dm-header-name"), QStringLiteral("T. Reyes"));
  EXPECT_TRUE(textOf("dm-header-sub").startsWith(QStringLiteral("Direct message")));

  // Older messages come above; what was in view stays where it was.
  QScrollBar* bar = screen->list()->verticalScrollBar();
  settle();
  EXPECT_EQ(bar->value(), bar->maximum());  // opened at the newest
  // The reader scrolls up a little, then asks for more.
  bar->setValue(bar->maximum() - 300);
  settle();
  const int fromBottom = bar->maximum() - bar->value();
  click("dm-older");
  ASSERT_TRUE(waitFor([&] { return !state().loadingOlder() && !state().hasMore(); }));
  settlePictures();
  EXPECT_EQ(bar->maximum() - bar->value(), fromBottom);
  EXPECT_FALSE(shown("dm-older"));
  QStringList expected;
  for (int i = 0; i < 60; ++i) expected.append(QStringLiteral("old %1").arg(i));
  EXPECT_EQ(shownBodies().mid(0, 60), expected);

  // A picture up to the limit goes; one file over it is refused with the reason.
  const QString picture = file(QStringLiteral("route.png"), 0);
  const QString huge = file(QStringLiteral("huge.bin"), DmAttachmentService::kMaxBytes + 1);
  const QString atLimit = file(QStringLiteral("limit.bin"), DmAttachmentService::kMaxBytes);
  drop({picture, atLimit});
  ASSERT_TRUE(waitFor([&] { return !state().uploading(); }));
  ASSERT_EQ(state().pendingAttachments().size(), 2);
  settle();
  EXPECT_EQ(allShown("dm-pending-tile").size(), 2);
  drop({huge});
  ASSERT_TRUE(waitFor([&] { return !state().uploading(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Upload failed. The file is too large."));
  EXPECT_EQ(state().pendingAttachments().size(), 2);

  // Opened again with the local server's live answers on: Tomas answers a
  // few seconds after the thread is opened. The files waited in the
  // composer of the first view, so two are dropped again.
  scheduleFakeDmDemoReplies(backend, 4000);
  open(kMaraTomas);
  backend.clearRequests();
  drop({file(QStringLiteral("route-final.png"), 0), file(QStringLiteral("notes.bin"), DmAttachmentService::kMaxBytes)});
  ASSERT_TRUE(waitFor([&] { return state().pendingAttachments().size() == 2 && !state().uploading(); }));
  typeAndSend(QStringLiteral("See you at the start"));
  ASSERT_TRUE(waitFor([&] { return !state().sending(); }));
  EXPECT_EQ(composerText(), QString());
  EXPECT_TRUE(state().pendingAttachments().isEmpty());
  EXPECT_EQ(storedBodies().count(QStringLiteral("See you at the start")), 1);
  const auto find = [&](const QString& body) -> std::optional<DmMessage> {
    for (const DmMessage& m : state().messages())
      if (m.body == body) return m;
    return std::nullopt;
  };
  const std::optional<DmMessage> sent = find(QStringLiteral("See you at the start"));
  ASSERT_TRUE(sent);
  EXPECT_EQ(shownBodies().count(QStringLiteral("See you at the start")), 1);
  EXPECT_FALSE(sent->pending);
  EXPECT_EQ(sent->attachments.size(), 2);

  // His answer arrives live, named, without a reload.
  const QString reply = QStringLiteral("Just saw this. Sounds good, talk after the stage!");
  clock.advance(std::chrono::seconds(4));
  ASSERT_TRUE(waitFor([&] { return find(reply) && find(reply)->sender.displayName == QStringLiteral("Tomas Reyes"); }));
  EXPECT_EQ(storedBodies().count(reply), 1);
  EXPECT_EQ(shownBodies().count(reply), 1);
  EXPECT_EQ(backend.requestsTo("/rest/v1/messages").size(), 1);  // the send alone
  // His answer is noticed to Mara as any message is: the notice row her
  // Messages list follows live.
  QStringList notices;
  for (const QJsonValue& v : backend.table(QStringLiteral("notifications")))
    if (v.toObject().value(u"rider_id").toString() == kMara && v.toObject().value(u"category").toString() == u"dm")
      notices << v.toObject().value(u"body").toString();
  EXPECT_EQ(notices.count(reply), 1) << notices.join(u'|').toStdString();

  // A reaction from the hover bar, stored for Mara.
  const DmMessage answered = *find(reply);
  screen->hoverMessage(answered.id);
  ASSERT_NE(screen->hoverBar(), nullptr);
  screen->tapReaction(answered.id, DmThreadScreen::quickReactions()[0]);
  ASSERT_TRUE(waitFor([&] { return find(reply)->hasReactions(); }));
  EXPECT_EQ(find(reply)->reactions.value(DmThreadScreen::quickReactions()[0]), QStringList{kMara});

  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 800);
      settle();
      grabAsShown(QStringLiteral("dm-thread-%1-%2").arg(mode == QorThemeMode::dark ? "dark" : "light").arg(width));
    }
  }
  setThemeMode(QorThemeMode::system);

  // Tomas signs in and reads it all, files included.
  signInAs(kRider);
  open(kMaraTomas);
  const DmMessage* mine = nullptr;
  for (const DmMessage& m : state().messages())
    if (m.body == QStringLiteral("See you at the start")) mine = &m;
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->sender.displayName, QStringLiteral("Mara Lind"));
  EXPECT_EQ(mine->attachments.size(), 2);
  ASSERT_TRUE(find(reply));
  EXPECT_EQ(find(reply)->reactions.value(DmThreadScreen::quickReactions()[0]), QStringList{kMara});
}

// The channel is joined before the first page is read; what arrives in
// between is merged by id, so nothing is lost and nothing shows twice.
// The local server answers for a member only while no client is signed in
// as him: with Tomas signed in elsewhere, no reply he never wrote appears.
TEST_F(DmThreadTest, TheDemoNeverRepliesForAMemberWhoIsSignedIn) {
  scheduleFakeDmDemoReplies(backend, 4000);
  backend.auth().createSession(kTomas);  // the rider's own window
  signInAs(kManager);
  open(kMaraTomas);
  const QStringList before = storedBodies();
  clock.advance(std::chrono::seconds(5));
  settle();
  EXPECT_EQ(storedBodies(), before);
  EXPECT_FALSE(shownBodies().contains(QStringLiteral("Just saw this. Sounds good, talk after the stage!")));
}

TEST_F(DmThreadTest, MessagesWrittenWhileTheFirstPageIsReadAreKeptOnce) {
  signInAs(kManager);
  int subscribersAtRead = -1;
  QObject hook;
  const QJsonObject both =
      messageRow("ee000000-0000-4000-8000-000000000001", kTomas, "in page and live", fakeDatabaseTimeNow());
  const QJsonObject liveOnly =
      messageRow("ee000000-0000-4000-8000-000000000002", kTomas, "live only", fakeDatabaseTimeNow());
  QObject::connect(&backend, &FakeBackend::requestReceived, &hook, [&] {
    const FakeRequest r = backend.lastRequest();
    if (r.method != "GET" || r.path != u"/rest/v1/messages" || subscribersAtRead >= 0) return;
    subscribersAtRead = backend.realtime().subscriberCount("realtime:dm:" + kMaraTomas);
    QJsonArray rows = backend.table("messages");
    rows.append(both);
    backend.setTable("messages", rows);
    backend.realtime().emitRowChange("public", "messages", "INSERT", both, {});
    backend.realtime().emitRowChange("public", "messages", "INSERT", liveOnly, {});
  });
  open(kMaraTomas);
  ASSERT_TRUE(waitFor([&] { return shownBodies().contains("live only"); }));
  settle();
  EXPECT_EQ(subscribersAtRead, 1);
  EXPECT_EQ(shownBodies().count("in page and live"), 1);
  EXPECT_EQ(shownBodies().count("live only"), 1);
  EXPECT_EQ(shownBodies().last(), QStringLiteral("live only"));
}

TEST_F(DmThreadTest, PagingBackByTheServersTimeKeepsMessagesSharingTheBoundary) {
  seedLongThread();
  signInAs(kManager);
  open(kMaraTomas);
  // The first page's oldest is one of the six sharing a millisecond.
  ASSERT_EQ(state().messages().first().body, QStringLiteral("old 16"));
  QCoro::Task<> t = state().loadOlder();
  ASSERT_TRUE(waitFor([&] { return !state().loadingOlder() && state().messages().size() > 50; }));
  const FakeRequest asked = backend.requestsTo("/rest/v1/messages").last();
  EXPECT_EQ(asked.queryValue(u"created_at"), QStringLiteral("lte.2020-03-01T12:15:00.123260+00:00"));
  QStringList ids;
  for (const DmMessage& m : state().messages()) ids.append(m.id);
  EXPECT_EQ(ids.size(), QSet<QString>(ids.begin(), ids.end()).size());
  EXPECT_EQ(state().messages().size(), 66);
  EXPECT_FALSE(state().hasMore());
}

// A send whose answer is lost is not called failed before the thread is read again.
TEST_F(DmThreadTest, ASendWhoseAnswerWasLostIsCheckedBeforeItIsCalledFailed) {
  const QString unknown = DmThreadState::outcomeUnknownText();
  struct Case {
    const char* name;
    bool committed;    // the server stored it before the connection went
    bool reReadFails;  // the thread cannot be read again either
    QString snackStart;
    bool shown;  // the message stands in the thread (stored or waiting for a check)
  };
  for (const Case& c : {Case{"stored, found again", true, false, {}, true},
                        Case{"not stored, read again", false, false, "Send failed. ", false},
                        Case{"not stored, not read again", false, true, unknown, true}}) {
    SCOPED_TRACE(c.name);
    signInAs(kManager);
    open(kMaraTomas);
    backend.clearRequests();
    const QString text = QStringLiteral("Lost answer ") + c.name;
    const int before = int(state().messages().size());
    if (c.committed)
      backend.dropAfterHeaders("/rest/v1/messages", 1);
    else
      backend.dropBeforeHeaders("/rest/v1/messages", 1);
    if (c.reReadFails) backend.failWith("/rest/v1/messages", 400, R"({"code":"XX000","message":"down"})", 1);
    typeAndSend(text);
    ASSERT_TRUE(waitFor([&] { return !state().sending(); }));
    settle();
    backend.clearFaults();
    EXPECT_EQ(postsOfMessages(), 1);
    EXPECT_EQ(storedBodies().count(text), c.committed ? 1 : 0);
    if (c.snackStart.isEmpty())
      EXPECT_EQ(snackText(), QString());
    else
      EXPECT_TRUE(snackText().startsWith(c.snackStart)) << snackText().toStdString();
    EXPECT_EQ(state().messages().size(), before + (c.shown ? 1 : 0));
    EXPECT_EQ(shownBodies().count(text), c.shown ? 1 : 0);
    // A send known to have failed gives its text back for another go.
    EXPECT_EQ(composerText(), c.shown ? QString() : text);
    if (c.reReadFails) {
      // The bubble says so and offers a check, not a second send; once the
      // thread shows it is not there, Retry sends it once.
      const DmMessage last = state().messages().last();
      EXPECT_EQ(state().sendStateOf(last.id), DmThreadState::SendState::unknown);
      QCoro::Task<> check = state().retry(last.id);
      ASSERT_TRUE(waitFor([&] { return state().sendStateOf(last.id) == DmThreadState::SendState::failed; }));
      EXPECT_EQ(postsOfMessages(), 1);
      QCoro::Task<> again = state().retry(last.id);
      ASSERT_TRUE(waitFor([&] { return !state().messages().last().pending; }));
      EXPECT_EQ(postsOfMessages(), 2);
      EXPECT_EQ(storedBodies().count(text), 1);
      EXPECT_EQ(shownBodies().count(text), 1);
    }
    hideSnackBar(window.get());
  }
}

// A refused send gives its text and files back (or, with new text typed, stays to be retried).
TEST_F(DmThreadTest, AFailedSendKeepsItsTextAndFiles) {
  signInAs(kManager);
  open(kMaraTomas);
  const QString picture = file(QStringLiteral("plan.png"), 0);
  drop({picture});
  ASSERT_TRUE(waitFor([&] { return state().pendingAttachments().size() == 1; }));
  const int before = int(state().messages().size());

  backend.failWith("/rest/v1/messages", 403, R"({"code":"42501","message":"new row violates row-level security"})", 1);
  typeAndSend(QStringLiteral("First try"));
  ASSERT_TRUE(waitFor([&] { return !state().sending(); }));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Send failed. ")));
  EXPECT_EQ(state().messages().size(), before);
  EXPECT_EQ(composerText(), QStringLiteral("First try"));
  ASSERT_EQ(state().pendingAttachments().size(), 1);
  EXPECT_EQ(state().pendingAttachments()[0].name, QStringLiteral("plan.png"));

  // With new text typed meanwhile the failed message stays, with Retry.
  backend.failWith("/rest/v1/messages", 403, R"({"code":"42501","message":"new row violates row-level security"})", 1);
  QCoro::Task<> t = state().send(composerText());
  shown<QPlainTextEdit>("dm-composer")->setPlainText(QStringLiteral("typing on"));
  ASSERT_TRUE(waitFor([&] { return !state().sending(); }));
  ASSERT_EQ(state().messages().size(), before + 1);
  const DmMessage failed = state().messages().last();
  EXPECT_EQ(state().sendStateOf(failed.id), DmThreadState::SendState::failed);
  EXPECT_EQ(failed.attachments.size(), 1);
  EXPECT_EQ(composerText(), QStringLiteral("typing on"));
  QCoro::Task<> again = state().retry(failed.id);
  ASSERT_TRUE(waitFor([&] { return !state().messages().last().pending; }));
  EXPECT_EQ(storedBodies().count(QStringLiteral("First try")), 1);
  EXPECT_EQ(state().messages().size(), before + 1);
}

// Files dropped while an upload runs wait behind it; none is lost.
TEST_F(DmThreadTest, ADropDuringAnUploadQueuesBehindIt) {
  signInAs(kManager);
  open(kMaraTomas);
  backend.stallReplies("/storage/v1/object/forum-uploads", 1);
  drop({file(QStringLiteral("one.png"), 0)});
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(state().uploading());
  EXPECT_FALSE(shown("dm-attach"));
  drop({file(QStringLiteral("two.pdf"), 100), QStringLiteral("/no/such/file.txt")});
  EXPECT_TRUE(state().uploading());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !state().uploading(); }));
  ASSERT_EQ(state().pendingAttachments().size(), 2);
  EXPECT_EQ(state().pendingAttachments()[0].name, QStringLiteral("one.png"));
  EXPECT_EQ(state().pendingAttachments()[1].name, QStringLiteral("two.pdf"));
  EXPECT_TRUE(shown("dm-attach"));
}

// The demo thread's shared picture is a real picture, not a placeholder pixel.
TEST_F(DmThreadTest, TheSeededPictureIsAPicture) {
  int pictures = 0;
  for (const QJsonValue& v : backend.table("messages"))
    for (const QJsonValue& file : v.toObject().value("attachments").toArray()) {
      if (file.toObject().value("mime_type").toString() != "image/png") continue;
      const QString path = file.toObject().value("path").toString();
      const std::optional<FakeObject> stored = backend.storage().object("forum-uploads", path);
      ASSERT_TRUE(stored) << path.toStdString();
      EXPECT_EQ(QImage::fromData(stored->data, "PNG").size(), QSize(480, 270)) << path.toStdString();
      ++pictures;
    }
  EXPECT_GE(pictures, 1);
}

// The attach button's picker takes several files at once.
TEST_F(DmThreadTest, TheAttachButtonTakesSeveralFilesAtOnce) {
  signInAs(kManager);
  open(kMaraTomas);
  ScriptedFileDialogs dialogs;
  setFileDialogsForTesting(&dialogs);
  dialogs.enqueueFiles(QStringList{file(QStringLiteral("map.png"), 10), file(QStringLiteral("plan.pdf"), 20)});
  click("dm-attach");
  ASSERT_TRUE(waitFor([&] { return state().pendingAttachments().size() == 2 && !state().uploading(); }));
  EXPECT_EQ(state().pendingAttachments()[0].name, QStringLiteral("map.png"));
  EXPECT_EQ(state().pendingAttachments()[1].name, QStringLiteral("plan.pdf"));
  ASSERT_EQ(dialogs.requests().size(), 1);
  EXPECT_EQ(dialogs.requests()[0].kind, ScriptedFileDialogs::Kind::openMany);
  setFileDialogsForTesting(nullptr);
}

// Reactions, edits, deletes and forwards run once per message and action.
// The actions on a message have no guard of their own: two quick taps start
// two calls, and each answer is applied onto the message as it is held.
TEST_F(DmThreadTest, MessageActionsAreNotHeldAndApplyOntoWhatIsHeld) {
  signInAs(kManager);
  open(kMaraTomas);
  const DmMessage target = state().messages().first();
  const QString emoji = DmThreadScreen::quickReactions()[1];

  backend.clearRequests();
  backend.stallReplies("/rest/v1/rpc/fn_toggle_reaction", 1);
  screen->tapReaction(target.id, emoji);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The message is edited live while the reaction is on its way.
  QJsonObject edited = messageRow(target.id, kMara, "edited meanwhile", target.createdAtText);
  edited.insert("reactions", QJsonObject{{"🔥", QJsonArray{kTomas}}});
  QJsonArray stored;
  for (const QJsonValue& v : backend.table("messages"))
    stored.append(v.toObject().value("id").toString() == target.id ? QJsonValue(edited) : v);
  backend.setTable("messages", stored);
  backend.realtime().emitRowChange("public", "messages", "UPDATE", edited, {});
  ASSERT_TRUE(waitFor([&] { return state().messages().first().body == QStringLiteral("edited meanwhile"); }));
  // The live channel goes quiet: the reaction's answer alone must not undo the edit.
  backend.realtime().setRefuseConnections(true);
  backend.realtime().dropAll();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return state().messages().first().reactions.value(emoji).contains(kMara); }));
  settle();
  EXPECT_EQ(backend.requestsTo("/rest/v1/rpc/fn_toggle_reaction").size(), 1);
  EXPECT_EQ(state().messages().first().body, QStringLiteral("edited meanwhile"));

  // Two quick taps on the reaction send two toggles: off, then on again.
  screen->tapReaction(target.id, emoji);
  screen->tapReaction(target.id, emoji);
  ASSERT_TRUE(waitFor([&] { return backend.requestsTo("/rest/v1/rpc/fn_toggle_reaction").size() == 3; }));
  for (int i = 0; i < 5; ++i) settle();
  EXPECT_TRUE(state().messages().first().reactions.value(emoji).contains(kMara));

  // Two forwards of one message at once send two messages.
  const int before = int(storedBodies(kMaraCleo).size());
  QCoro::Task<> a = state().forwardMessage(target, kMaraCleo);
  QCoro::Task<> b = state().forwardMessage(target, kMaraCleo);
  ASSERT_TRUE(waitFor([&] { return storedBodies(kMaraCleo).size() == before + 2; }));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Forwarded ✓"));
}

// What the context sheet and the hover bar offer for a message.
TEST_F(DmThreadTest, TheContextSheetOffersWhatAppliesToTheMessage) {
  signInAs(kManager);
  open(kMaraTomas);
  const QList<DmMessage> held = state().messages();
  const DmMessage mine = held[0];    // Mara's, with text
  const DmMessage theirs = held[1];  // Tomas's
  const DmMessage picture = held.last();
  ASSERT_EQ(mine.sender.id, kMara);
  ASSERT_EQ(theirs.sender.id, kTomas);
  // A message of only a picture has nothing to forward.
  QJsonArray rows = backend.table("messages");
  QJsonObject bare = messageRow("ef000000-0000-4000-8000-000000000001", kMara, "", fakeDatabaseTimeNow());
  bare.insert("body", QJsonValue::Null);
  bare.insert("attachments", QJsonArray{QJsonObject{{"path", QString(kMaraTomas + "/" + kMara + "/1_x.png")},
                                                    {"name", "x.png"},
                                                    {"mime_type", "image/png"}}});
  rows.append(bare);
  backend.setTable("messages", rows);
  backend.realtime().emitRowChange("public", "messages", "INSERT", bare, {});
  ASSERT_TRUE(waitFor([&] { return state().messages().last().id == bare.value("id").toString(); }));
  Q_UNUSED(picture);

  struct Case {
    const char* name;
    QString id;
    QStringList offered;
  };
  const QStringList all{"dm-sheet-reply", "dm-sheet-forward", "dm-sheet-copy", "dm-sheet-edit", "dm-sheet-delete"};
  for (const Case& c :
       {Case{"mine", mine.id, all}, Case{"theirs", theirs.id, {"dm-sheet-reply", "dm-sheet-forward", "dm-sheet-copy"}},
        Case{"no text",
             bare.value("id").toString(),
             {"dm-sheet-reply", "dm-sheet-copy", "dm-sheet-edit", "dm-sheet-delete"}}}) {
    SCOPED_TRACE(c.name);
    screen->openContextSheet(c.id);
    settle();
    QStringList offered;
    for (const QString& key : all)
      if (shown(key)) offered.append(key);
    EXPECT_EQ(offered, c.offered);
    dialog()->close();
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }

  // An own message on its way: Copy text only, and no hover bar.
  backend.stallReplies("/rest/v1/messages", 1);
  typeAndSend(QStringLiteral("on its way"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  const DmMessage pending = state().messages().last();
  ASSERT_TRUE(pending.pending);
  screen->hoverMessage(pending.id);
  EXPECT_EQ(screen->hoverBar(), nullptr);
  screen->openContextSheet(pending.id);
  settle();
  EXPECT_TRUE(shown("dm-sheet-copy"));
  EXPECT_FALSE(shown("dm-sheet-reply"));
  EXPECT_TRUE(allShown("dm-sheet-react").isEmpty());
  click("dm-sheet-copy");
  clock.advance(std::chrono::milliseconds(500));
  settle();
  EXPECT_EQ(clipboardProbe.text(), QStringLiteral("on its way"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !state().sending(); }));

  // The hover bar goes with its bubble.
  screen->hoverMessage(theirs.id);
  ASSERT_NE(screen->hoverBar(), nullptr);
  backend.realtime().emitRowChange("public", "messages", "DELETE", {}, QJsonObject{{"id", theirs.id}});
  ASSERT_TRUE(waitFor([&] { return screen->hoverBar() == nullptr; }));
}

// The header's close button and the composer's buttons carry tooltips; the
// thread's other icon buttons have none.
TEST_F(DmThreadTest, OnlyTheCloseButtonAndTheComposerCarryTooltips) {
  signInAs(kManager);
  open(kMaraTomas);
  const DmMessage theirs = state().messages()[1];
  state().replyTo(theirs);
  settle();
  screen->hoverMessage(theirs.id);
  ASSERT_NE(screen->hoverBar(), nullptr);
  const auto tipOf = [&](const char* key) {
    auto* w = shown(key);
    return w ? std::optional<QString>(toolTipShownText(w->toolTip())) : std::nullopt;
  };
  const struct {
    const char* key;
    const char* tip;
  } shownFirst[] = {{"dm-close", "Close conversation"}, {"dm-attach", "Attach files"}, {"dm-emoji", "Emoji"},
                    {"dm-send", "Send"},       {"dm-back", ""},          {"dm-quote-close", ""},
                    {"dm-hover-pick", ""},     {"dm-hover-more", ""}};
  for (const auto& c : shownFirst) EXPECT_EQ(tipOf(c.key), QString::fromUtf8(c.tip)) << c.key;
  screen->openContextSheet(theirs.id);
  settle();
  EXPECT_EQ(tipOf("dm-sheet-pick"), QString());
  click("dm-sheet-forward");
  clock.advance(std::chrono::milliseconds(500));
  settle();
  EXPECT_EQ(tipOf("dm-forward-close"), QString());
}

TEST_F(DmThreadTest, OpeningAConversationInTheMailScreenShowsItsThread) {
  MailFeatureForTest mailFeature;
  signInAs(kManager);
  openWindow({1280, 860});
  SupabaseMailService mail;
  place(MailScreen::fromUri(QStringLiteral("/mail?folder=messages&thread=") + kMaraTomas, &mail));
  ASSERT_TRUE(waitFor([&] {
    auto* thread = window->findChild<DmThreadScreen*>();
    return thread && thread->isVisible() && !thread->state()->loading();
  }));
  auto* thread = window->findChild<DmThreadScreen*>();
  EXPECT_EQ(thread->objectName(), QStringLiteral("mail-thread-") + kMaraTomas);
  EXPECT_EQ(thread->state()->messages().first().body,
            QStringLiteral("Tomas, the break on Stage 2 was perfectly timed. Keep that for the hills."));
}

// The rider writes in the thread open beside his Messages list: the list
// shows his message as the conversation's newest at once, and the other
// member (not he) gets the backend's notice of it, saying who wrote what.
TEST_F(DmThreadTest, TheMessagesListShowsTheMessageJustSentAndTheOtherMemberHasItsNotice) {
  MailFeatureForTest mailFeature;
  signInAs(kRider);
  openWindow({1280, 860});
  SupabaseMailService mail;
  auto* mailScreen = place(MailScreen::fromUri(QStringLiteral("/mail?folder=messages&thread=") + kMaraTomas, &mail));
  ASSERT_TRUE(waitFor([&] {
    screen = window->findChild<DmThreadScreen*>();
    return screen && screen->isVisible() && !screen->state()->loading() && !mailScreen->isLoading();
  }));
  settlePictures();
  easeDown();
  const auto listed = [&] {
    for (const MailListItem& row : mailScreen->rows())
      if (row.conversationId() == kMaraTomas) return row.subject;
    return QString();
  };
  ASSERT_FALSE(listed().isEmpty());
  const QString text = QStringLiteral("See you at the start, the rain jacket is packed.");
  ASSERT_NE(listed(), QStringLiteral("You: ") + text);
  const qsizetype noticesBefore = backend.table("notifications").size();
  typeAndSend(text);
  EXPECT_TRUE(waitFor([&] { return listed() == QStringLiteral("You: ") + text; })) << listed().toStdString();
  QList<QJsonObject> notices;
  const QJsonArray all = backend.table("notifications");
  for (qsizetype i = noticesBefore; i < all.size(); ++i)
    if (all[i].toObject().value("body").toString() == text) notices << all[i].toObject();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices.first().value("rider_id").toString(), kMara);
  EXPECT_EQ(notices.first().value("title").toString(), u"New message from Tomas Reyes");
  EXPECT_EQ(notices.first().value("body").toString(), text);
  EXPECT_EQ(notices.first().value("route").toString(), QStringLiteral("/mail?thread=") + kMaraTomas);
}

// A refresh of the mail list (new mail elsewhere) keeps the open thread as
// the reader left it: scrolled up, a reply half written, its topic joined once.
TEST_F(DmThreadTest, ARefreshOfTheMailListKeepsTheOpenThreadAsTheReaderLeftIt) {
  MailFeatureForTest mailFeature;
  seedLongThread();
  signInAs(kManager);
  openWindow({1280, 860});
  SupabaseMailService mail;
  place(MailScreen::fromUri(QStringLiteral("/mail?folder=messages&thread=") + kMaraTomas, &mail));
  const QString topic = QStringLiteral("realtime:dm:") + kMaraTomas;
  ASSERT_TRUE(waitFor([&] {
    screen = window->findChild<DmThreadScreen*>();
    return screen && screen->isVisible() && !screen->state()->loading() &&
           backend.realtime().subscriberCount(topic) == 1;
  }));
  settlePictures();
  easeDown();
  const int duplicatesBefore = backend.realtime().duplicateJoins();
  const QPointer<DmThreadScreen> opened(screen);
  QScrollBar* bar = screen->list()->verticalScrollBar();
  bar->setValue(bar->maximum() - 300);
  settle();
  const int scrolledTo = bar->value();
  ASSERT_LT(scrolledTo, bar->maximum());
  shown<QPlainTextEdit>("dm-composer")->setPlainText(QStringLiteral("Half a reply"));

  for (int refresh = 0; refresh < 2; ++refresh) {
    SCOPED_TRACE(refresh);
    const QPointer<QWidget> frame = window->findChild<QWidget*>(QStringLiteral("mail-frame"));
    ASSERT_NE(frame, nullptr);
    Q_EMIT mail.changed();
    clock.advance(std::chrono::milliseconds(500));
    settle();
    ASSERT_TRUE(waitFor([&] { return !frame; })) << "the list was made again";
    screen = window->findChild<DmThreadScreen*>();
    ASSERT_NE(screen, nullptr);
    clock.advance(std::chrono::seconds(1));
    settlePictures();
    const QList<DmThreadScreen*> views = window->findChildren<DmThreadScreen*>();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views.first(), opened.data()) << "the same view, not a new one";
    EXPECT_TRUE(views.first()->isVisible());
    EXPECT_EQ(composerText(), QStringLiteral("Half a reply"));
    EXPECT_EQ(views.first()->list()->verticalScrollBar()->value(), scrolledTo);
    EXPECT_EQ(backend.realtime().duplicateJoins(), duplicatesBefore);
    EXPECT_EQ(backend.realtime().subscriberCount(topic), 1);
  }
}

TEST_F(DmThreadTest, ClosingTheConversationPromisesNoHiding) {
  signInAs(kManager);
  open(kMaraTomas);
  click("dm-close");
  settle();
  EXPECT_EQ(textOf("dm-close-dialog-title"), QStringLiteral("Close conversation?"));
  const QString text = textOf("dm-close-dialog-text");
  EXPECT_FALSE(text.contains(QStringLiteral("hide"), Qt::CaseInsensitive));
  EXPECT_FALSE(text.contains(QStringLiteral("reopen"), Qt::CaseInsensitive));
  EXPECT_TRUE(text.contains(QStringLiteral("The other rider can still message you")));
  EXPECT_TRUE(shown("dm-close-dialog-confirm"));
  click("dm-close-dialog-cancel");
  settle();
}

// Only links the thread's own storage serves are shown as pictures; any
// other is a file chip with its name. Neither opens anything outside the app.
TEST_F(DmThreadTest, OnlyOwnStorageLinksShowInlineAndNoAttachmentOpensOnTap) {
  signInAs(kManager);
  const QString storage = backend.url().toString() + "/storage/v1/object/public/forum-uploads/a/b/c.png";
  struct Case {
    const char* name;
    DmAttachment attachment;
    bool inline_;
  };
  DmAttachment bucket;
  bucket.path = kMaraTomas + "/" + kMara + "/1_route.png";
  bucket.mimeType = "image/png";
  auto linked = [](QString url, QString type) {
    DmAttachment a;
    a.url = std::move(url);
    a.mimeType = std::move(type);
    return a;
  };
  const QList<Case> cases{
      {"bucket picture", bucket, true},
      {"own storage link", linked(storage, "image/png"), true},
      {"picture elsewhere", linked("https://pics.example.com/x.png", "image/png"), false},
      {"file elsewhere", linked("http://files.example.com/plan.pdf", "application/pdf"), false},
      {"script link", linked("javascript:alert(1)", "image/png"), false},
      {"local file", linked("file:///etc/passwd", "text/plain"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dmAttachmentShownInline(c.attachment), c.inline_);
  }
  QJsonArray rows = backend.table("messages");
  QJsonArray attachments;
  for (const Case& c : cases)
    if (!c.inline_) attachments.append(c.attachment.toJson());
  QJsonObject row = messageRow("ef000000-0000-4000-8000-000000000002", kTomas, "links", fakeDatabaseTimeNow());
  row.insert("attachments", attachments);
  rows.append(row);
  backend.setTable("messages", rows);
  open(kMaraTomas);
  ASSERT_EQ(state().messages().last().body, QStringLiteral("links"));
  // Every spot of the bubble, its chips included, is tapped: nothing opens and nothing is said.
  const QString id = row.value("id").toString();
  const QRect bubble = screen->bubbleRect(id);
  ASSERT_FALSE(bubble.isEmpty());
  for (int y = bubble.top() + 2; y < bubble.bottom(); y += 6)
    for (int x = bubble.left() + 2; x < bubble.right(); x += 12)
      QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, QPoint(x, y));
  settle();
  EXPECT_TRUE(launcher.opened().isEmpty());
  EXPECT_EQ(snackText(), QString());
}

// Cuts of outside text keep whole characters as a reader sees them.
TEST_F(DmThreadTest, QuotesAndInitialsCutByCharactersAReaderSees) {
  signInAs(kManager);
  open(kMaraTomas);
  DmMessage target = state().messages().first();
  QString body;
  for (int i = 0; i < 200; ++i) body += QStringLiteral("👍🏽");
  target.body = body;
  target.sender.displayName = QStringLiteral("Émile 🚴‍♀️ Zoë");
  state().replyTo(target);
  settle();
  const QString preview = textOf("dm-quote-body");
  ASSERT_TRUE(preview.endsWith(QStringLiteral("…")));
  EXPECT_TRUE(body.startsWith(preview.chopped(1)));
  EXPECT_EQ(preview.chopped(1).size() % QStringLiteral("👍🏽").size(), 0);
  EXPECT_EQ(target.sender.initials(), QStringLiteral("ÉZ"));

  // The quoted body takes the first three lines whole.
  target.body = QStringLiteral("a\nb\nc\nd");
  target.sender.displayName = QStringLiteral("Anna");
  EXPECT_EQ(DmThreadState::quotedBody(target, QStringLiteral("ok")), QStringLiteral("> a\n> b\n> c\n\n**Anna:** ok"));
}

// The composer's emoji button opens the picker as a sheet, resting on it
// opens it as a pop-over; either choice lands at the caret.
TEST_F(DmThreadTest, TheEmojiButtonAndItsPopOverPutTheChoiceAtTheCaret) {
  signInAs(kManager);
  open(kMaraTomas);
  auto* field = shown<QPlainTextEdit>("dm-composer");
  ASSERT_NE(field, nullptr);
  field->setPlainText(QStringLiteral("Go  now"));
  QTextCursor caret = field->textCursor();
  caret.setPosition(3);
  field->setTextCursor(caret);
  auto* button = shown<QPushButton>("dm-emoji");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->accessibleName(), QStringLiteral("Emoji"));

  click("dm-emoji");
  settle();
  choose(QStringLiteral("🚴"));
  EXPECT_EQ(openLayers(), 0);
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Go 🚴 now"));
  EXPECT_EQ(field->textCursor().position(), 5);

  // Resting the pointer on the button: the pop-over, inside the window, at every width.
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 800);
      settle();
      QApplication::sendEvent(button, &enter);
      settle();
      QWidget* popover = shown("emoji-picker-popover");
      ASSERT_NE(popover, nullptr);
      EXPECT_TRUE(window->rect().contains(popover->geometry())) << width;
      grabAsShown(
          QStringLiteral("dm-thread-picker-%1-%2").arg(mode == QorThemeMode::dark ? "dark" : "light").arg(width));
      QApplication::sendEvent(button, &leave);
      clock.advance(std::chrono::milliseconds(200));
      settle();
      EXPECT_EQ(shown("emoji-picker-popover"), nullptr);
    }
  }
  setThemeMode(QorThemeMode::system);

  QApplication::sendEvent(button, &enter);
  settle();
  QWidget* popover = shown("emoji-picker-popover");
  ASSERT_NE(popover, nullptr);
  popover->findChild<QorEmojiPicker*>()->emojiTab()->pick(QStringLiteral("👍"));
  settle();
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Go 🚴👍 now"));
  EXPECT_EQ(field->textCursor().position(), 7);
  EXPECT_EQ(shown("emoji-picker-popover"), nullptr);
}

// Any emoji, not only the quick six, from the hover bar or the context
// sheet: stored by the backend, drawn on the bubble, taken back the same way.
TEST_F(DmThreadTest, PickingAReactionTogglesTheChosenEmoji) {
  signInAs(kManager);
  open(kMaraTomas);
  const QString id = state().messages()[1].id;
  const QString bike = QStringLiteral("🚴");
  const auto storedReactions = [&] {
    for (const QJsonValue& v : backend.table("messages"))
      if (v.toObject().value("id").toString() == id) return v.toObject().value("reactions").toObject();
    return QJsonObject{};
  };

  screen->hoverMessage(id);
  ASSERT_NE(screen->hoverBar(), nullptr);
  click("dm-hover-pick");
  settle();
  ASSERT_NE(sheetPicker(), nullptr);
  choose(bike);
  ASSERT_TRUE(waitFor([&] { return held(id)->reactions.value(bike).contains(kMara); }));
  EXPECT_EQ(storedReactions().value(bike).toArray(), QJsonArray{kMara});
  settle();
  EXPECT_TRUE(screen->bubbleReactions(id).contains(bike));

  // From the context sheet the same choice takes it back.
  clock.advance(std::chrono::milliseconds(500));
  screen->openContextSheet(id);
  settle();
  EXPECT_TRUE(shown("dm-sheet-pick"));
  expectLayerFits(QStringLiteral("dm-thread-sheet"));
  click("dm-sheet-pick");
  clock.advance(std::chrono::milliseconds(500));
  settle();
  ASSERT_NE(sheetPicker(), nullptr);
  choose(bike);
  ASSERT_TRUE(waitFor([&] { return !held(id)->reactions.value(bike).contains(kMara); }));
  EXPECT_FALSE(storedReactions().value(bike).toArray().contains(kMara));
  settle();
  EXPECT_FALSE(screen->bubbleReactions(id).contains(bike));

  // A dismissed picker changes nothing.
  clock.advance(std::chrono::milliseconds(500));
  backend.clearRequests();
  screen->hoverMessage(id);
  click("dm-hover-pick");
  settle();
  ASSERT_NE(sheetPicker(), nullptr);
  closeLayer();
  EXPECT_TRUE(backend.requestsTo("/rest/v1/rpc/fn_toggle_reaction").isEmpty());
}

// A press held on a bubble for the platform's long-press time (on the app's
// clock), or a right click, opens the message's sheet once.
TEST_F(DmThreadTest, ALongPressOrARightClickOpensTheMessagesSheet) {
  signInAs(kManager);
  open(kMaraTomas);
  const QString id = state().messages()[1].id;
  const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
  struct Case {
    const char* name;
    Qt::MouseButton button;
    int heldMs;
    QPoint moved;
    bool opens;
  };
  for (const Case& c : {
           Case{"long press", Qt::LeftButton, hold, {}, true},
           Case{"short press", Qt::LeftButton, hold - 1, {}, false},
           Case{"a press that moves away", Qt::LeftButton, hold, QPoint(40, 0), false},
           Case{"right click", Qt::RightButton, 0, {}, true},
       }) {
    SCOPED_TRACE(c.name);
    QWidget* viewport = screen->list()->viewport();
    const QRect bubble = screen->bubbleRect(id);
    ASSERT_FALSE(bubble.isEmpty());
    const QPoint at(bubble.center().x(), bubble.bottom() - 6);
    QTest::mousePress(viewport, c.button, {}, at);
    if (!c.moved.isNull()) QTest::mouseMove(viewport, at + c.moved);
    clock.advance(std::chrono::milliseconds(c.heldMs));
    settle();
    if (c.button == Qt::LeftButton) {
      EXPECT_EQ(openLayers(), c.opens ? 1 : 0) << "while the press is held";
    }
    QTest::mouseRelease(viewport, c.button, {}, at + c.moved);
    clock.advance(std::chrono::milliseconds(2 * hold));
    settle();
    EXPECT_EQ(openLayers(), c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_TRUE(shown("dm-sheet-copy"));
    }
    closeLayer();
    clock.advance(std::chrono::seconds(1));
    settle();
  }
}

// The Discord strip comes from an installed factory, under the header, and
// only for another member the thread knows.
TEST_F(DmThreadTest, TheDiscordStripShowsOnlyForAKnownOtherMember) {
  signInAs(kManager);
  const QString unknownConversation = QStringLiteral("da000000-0000-4000-8000-0000000000ff");
  QStringList asked;
  struct Case {
    const char* name;
    bool installed;
    QString conversation;
    bool shows;
  };
  for (const Case& c : {
           Case{"no factory installed", false, kMaraTomas, false},
           Case{"a known member", true, kMaraTomas, true},
           Case{"a member that cannot be loaded", true, unknownConversation, false},
       }) {
    SCOPED_TRACE(c.name);
    asked.clear();
    DmThreadSeams::instance().discordStrip = {};
    if (c.installed)
      DmThreadSeams::instance().discordStrip = [&](QString conversation, QString otherId, QString otherName) {
        asked = {conversation, otherId, otherName};
        auto* strip = new QLabel(QStringLiteral("Discord"));
        strip->setMinimumHeight(32);
        return strip;
      };
    open(c.conversation);
    QWidget* strip = shown("discord-strip-" + c.conversation);
    EXPECT_EQ(strip != nullptr, c.shows);
    if (c.shows) {
      EXPECT_EQ(asked, (QStringList{kMaraTomas, kTomas, QStringLiteral("Tomas Reyes")}));
      const QWidget* header = shown("dm-header");
      EXPECT_GE(strip->mapTo(screen, QPoint(0, 0)).y(), header->geometry().bottom());
      EXPECT_LT(strip->mapTo(screen, QPoint(0, 0)).y(), screen->list()->mapTo(screen, QPoint(0, 0)).y());
    }
  }
  DmThreadSeams::instance().discordStrip = {};
}

// The thread's Discord strip says a message also goes out on Discord only
// to someone who has linked it, and what it says went out did: Mara has
// linked, so what the rider writes her reaches her Discord; Tomas has not,
// so what the manager writes him stays in the app and reaches no Discord.
TEST_F(DmThreadTest, TheDiscordStripSaysDeliveredOnDiscordOnlyForWhatReachedDiscord) {
  DiscordAvailability::instance().setReader([]() -> QCoro::Task<bool> { co_return true; });
  run(DiscordAvailability::instance().refresh());
  DmThreadSeams::instance().discordStrip = [](QString conversation, QString otherId, QString otherName) {
    return makeDiscordConversationStrip(std::move(conversation), std::move(otherId), std::move(otherName));
  };
  struct Case {
    const char* who;
    QString body;
    QString reach;
    QString deliveredTo;  // the Discord user the message reached, or none
  };
  for (const Case& c : {Case{kRider, QStringLiteral("Wheel or front for the last climb?"),
                             QStringLiteral("Also delivered on Discord"), QStringLiteral("412345678901234501")},
                        Case{kManager, QStringLiteral("Your wheel, then go."),
                             QStringLiteral("T. Reyes reads this in Qorvane Dizuro"), QString()}}) {
    SCOPED_TRACE(c.who);
    signInAs(c.who);
    open(kMaraTomas);
    ASSERT_TRUE(waitFor([&] { return shown("discord-conv-reach") != nullptr; }));
    EXPECT_EQ(shown("discord-conv-reach")->accessibleName(), c.reach);
    typeAndSend(c.body);
    ASSERT_TRUE(waitFor([&] { return storedBodies().contains(c.body); }));
    QString messageId;
    for (const QJsonValue& v : backend.table("messages"))
      if (v.toObject().value("body").toString() == c.body) messageId = v.toObject().value("id").toString();
    QStringList reached;
    for (const QJsonValue& v : backend.table("discord_deliveries"))
      if (v.toObject().value("message_id").toString() == messageId)
        reached << v.toObject().value("discord_user_id").toString();
    EXPECT_EQ(reached, c.deliveredTo.isEmpty() ? QStringList() : QStringList{c.deliveredTo});
  }
  DmThreadSeams::instance().discordStrip = {};
  DiscordAvailability::instance().resetForTesting();
}

// "@" and the start of a teammate's name offers that rider, asked among the
// rider's own team; Enter sends what is written.
TEST_F(DmThreadTest, TheComposerOffersTeammatesToMentionAndSendsOnEnter) {
  signInAs(kManager);
  open(kMaraTomas);
  auto* field = shown<MentionTextField>("dm-composer");
  ASSERT_NE(field, nullptr);
  backend.clearRequests();
  QTest::keyClicks(field, QStringLiteral("Nice pull @Fel"));
  ASSERT_TRUE(waitFor([&] { return field->isListShown(); }));
  QStringList names;
  for (const MentionTarget& t : field->suggestions()) names.append(t.displayName);
  EXPECT_TRUE(names.contains(QStringLiteral("Felix Eriksen"))) << names.join(", ").toStdString();
  bool askedTheTeam = false;
  for (const FakeRequest& r : backend.requestsTo("/rest/v1/team_riders"))
    askedTheTeam |= r.query.queryItemValue("team_id") == "eq." + kMarasTeam;
  EXPECT_TRUE(askedTheTeam);
  EXPECT_TRUE(backend.requestsTo("/rest/v1/riders").isEmpty()) << "not the whole league";

  field->setPlainText(QStringLiteral("Ride on"));
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return storedBodies().contains(QStringLiteral("Ride on")); }));
  ASSERT_TRUE(waitFor([&] { return !state().sending(); }));
  EXPECT_EQ(field->toPlainText(), QString());
}

// A first load that fails says why with Retry in place of the messages, and
// Retry loads the thread; a connection that is down says it waits for one.
TEST_F(DmThreadTest, AFailedFirstLoadShowsTheErrorWithRetryAndRetryLoadsTheThread) {
  struct Case {
    const char* name;
    bool dropped;  // the connection closes before any answer
    const char* text;
  };
  const QList<Case> cases = {
      {"refused by the database", false, "Could not load the conversation. "},
      {"no connection", true, "Waiting for connection…"},
  };
  signInAs(kManager);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (window) closeWindow();
    backend.clearFaults();
    if (c.dropped)
      backend.dropBeforeHeaders(QStringLiteral("/rest/v1/messages"));
    else
      backend.failWith(QStringLiteral("/rest/v1/messages"), 400, R"({"code":"XX000","message":"down"})");
    openWindow({900, 800});
    screen = place(new DmThreadScreen(kMaraTomas));
    ASSERT_TRUE(waitFor([&] { return !state().loading(); }));
    settle();
    ASSERT_TRUE(state().loadError());
    EXPECT_TRUE(textOf("load-error-text").startsWith(QString::fromUtf8(c.text))) << textOf("load-error-text").toStdString();
    EXPECT_FALSE(shown("dm-list"));
    EXPECT_FALSE(shown("dm-empty"));
    ASSERT_TRUE(shown("load-error-retry"));

    // Back on its feet, Retry reads the thread and the error goes.
    backend.clearFaults();
    click("load-error-retry");
    ASSERT_TRUE(waitFor([&] { return !state().loading() && !state().messages().isEmpty(); }));
    settle();
    EXPECT_FALSE(state().loadError());
    EXPECT_FALSE(shown("load-error-text"));
    EXPECT_TRUE(shown("dm-list"));
    EXPECT_EQ(shownBodies(), storedBodies());
    EXPECT_TRUE(waitFor([&] { return backend.realtime().subscriberCount("realtime:dm:" + kMaraTomas) >= 1; }));
  }
}

// Down to the newest message the view eases over 220 ms (slowing at the
// end); with motion reduced it is there at once.
TEST_F(DmThreadTest, ScrollingToTheNewestMessageEasesOutOver220Ms) {
  seedLongThread();
  signInAs(kManager);
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "motion reduced" : "motion on");
    setPlatformReduceMotionForTesting(std::optional<bool>(reduced));
    open(kMaraTomas);
    QScrollBar* bar = screen->list()->verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->maximum());
    // The reader is far up the thread when they send.
    bar->setValue(bar->maximum() - 900);
    settle();
    const int from = bar->value();
    typeAndSend(reduced ? QStringLiteral("Straight down") : QStringLiteral("Eased down"));
    settle();
    if (reduced) {
      EXPECT_EQ(bar->value(), bar->maximum());
    } else {
      EXPECT_LT(bar->value(), bar->maximum()) << "no jump";
      clock.advance(std::chrono::milliseconds(110));
      settle();
      const double covered = double(bar->value() - from) / double(bar->maximum() - from);
      EXPECT_GT(covered, 0.55) << "eases out: more than half the way at half the time";
      EXPECT_LT(covered, 1.0);
      clock.advance(std::chrono::milliseconds(120));
      settle();
      EXPECT_EQ(bar->value(), bar->maximum());
    }
    ASSERT_TRUE(waitFor([&] { return !state().sending(); }));
  }
  setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace
}  // namespace qor::test
