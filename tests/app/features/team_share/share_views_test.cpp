// The share sheet, the public page line and the public listing switch over
// scripted services that answer when the test says: one publish at a time
// with the newest state following, no card without the team's logo, only
// the backend's own card image opened, the newest team's status kept, and
// "Copied" kept for the life of the line.
#include "app/core/config/app_flags.h"
#include "app/core/constants/build_settings.h"
#include "app/core/errors/error_texts.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/features/team_share/team_share_api.h"
#include "app/features/team_share/services/team_share_service.h"
#include "app/features/team_share/views/share_card_painter.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Besides naming the team, this forms the folder in the card and logo addresses built with
// teamAssetsPrefix(), so it has to stay a plain path segment.
const QString kTeam = QStringLiteral("team-1");

// A status with nothing missing: the page is on, the code is shown, the team is recruiting and a
// code is given, so a card made from it carries the code. Tests change single fields from here,
// which keeps the reason for a different result down to that field.
TeamPublicStatus editorStatus() {
  TeamPublicStatus s;
  s.slug = QStringLiteral("harbour-flyers");
  s.enabled = true;
  s.showCode = true;
  s.listRiders = false;
  s.recruiting = true;
  s.leagueStatus = QStringLiteral("league");
  s.divisionName = QStringLiteral("Pro Division");
  s.hasLiveCode = true;
  s.code = QStringLiteral("HF7K2M9Q");
  s.roster = 9;
  s.optedIn = 4;
  s.canEdit = true;
  return s;
}

// Answers status and changes at once (or when released), and holds every
// publish until the test completes it.
class ScriptedShares : public TeamShareService {
 public:
  // Stands for what the server has stored. setPublic() writes to it, while status() and
  // finishPublish() answer with copies of it, so a test can change it before opening a view and
  // the view reads the change.
  TeamPublicStatus current = editorStatus();
  bool holdStatus = false;
  // Holds the team asked for and the means to answer, in the order of the calls. The list keeps a
  // copy of the Completer the coroutine waits on, and the two share one result, so completing the
  // copy in the list resumes the call.
  QList<std::pair<QString, Completer<TeamPublicStatus>>> statusWaits;
  QList<Completer<TeamPublicStatus>> publishWaits;
  QList<QByteArray> published;
  // Empty makes myListing() throw. setMyListing() writes through it, so it must hold a value when
  // a switch is clicked, unless failSetListing makes that call throw first.
  std::optional<MyPublicListing> listing = MyPublicListing{true, false};
  bool holdListing = false;
  QList<Completer<MyPublicListing>> listingWaits;
  bool failSetListing = false;

  QCoro::Task<TeamPublicStatus> status(QString teamId) override {
    // A copy: QCoro moves what co_return names.
    TeamPublicStatus answer = current;
    // With holdStatus off the answer comes at once. With it on, the call joins statusWaits, and
    // the test decides both when it is answered and with what; the copy made above is then not
    // used.
    if (!holdStatus) co_return answer;
    Completer<TeamPublicStatus> done;
    statusWaits.append({teamId, done});
    co_return co_await done.future();
  }
  // Applies the change at once, even while a publish is held, which is how a test changes the
  // state in the middle of a publish. The code comes back only with the page on, the code shown
  // and the team recruiting: (true, false, false) clears it, and (true, true, false) brings it
  // back.
  QCoro::Task<TeamPublicStatus> setPublic(QString, bool enabled, bool showCode, bool listRiders) override {
    current.enabled = enabled;
    current.showCode = showCode;
    current.listRiders = listRiders;
    current.code = enabled && showCode && current.recruiting ? std::optional<QString>(QStringLiteral("HF7K2M9Q"))
                                                             : std::nullopt;
    TeamPublicStatus answer = current;
    co_return answer;
  }
  QCoro::Task<MyPublicListing> myListing() override {
    if (holdListing) {
      Completer<MyPublicListing> done;
      listingWaits.append(done);
      co_return co_await done.future();
    }
    // Reached only when the read is not held, so holdListing has to be off for a missing listing
    // to show as a failure.
    if (!listing) throw Error(QStringLiteral("PostgrestException"), QStringLiteral("no"));
    MyPublicListing answer = *listing;
    co_return answer;
  }
  QCoro::Task<MyPublicListing> setMyListing(bool on) override {
    // The throw comes before the write, so a failed save leaves the stored choice as it was and
    // the next read still gives the old value.
    if (failSetListing) throw Error(QStringLiteral("PostgrestException"), QStringLiteral("Could not save that"));
    listing->on = on;
    MyPublicListing answer = *listing;
    co_return answer;
  }
  QCoro::Task<TeamPublicStatus> publishCard(QString, QByteArray png) override {
    // The picture is recorded before the wait, so the size of published counts publishes that
    // started, not those that ended. Entry i belongs to publishWaits[i], and finishPublish(i)
    // counts on that.
    published.append(png);
    Completer<TeamPublicStatus> done;
    publishWaits.append(done);
    co_return co_await done.future();
  }
  // Ends publish i with the state as it is now, including switch changes made while it ran, plus a
  // card date and address. The date is what the views print as "Last card: 31 Dec". The card is
  // not written to current, so a later status() does not know of it. Publish i must have started.
  void finishPublish(int i) {
    TeamPublicStatus after = current;
    after.cardAt = QDateTime(QDate(2026, 12, 31), QTime(12, 0));
    after.shareCardUrl = teamAssetsPrefix() + kTeam + u"/share/" + QString::number(i) + u".png";
    publishWaits[i].complete(after);
  }
  // Releases whatever still waits, so no coroutine stays suspended on this object when the fixture
  // goes. Entries a test has already completed are completed again here, so the Completer has to
  // accept a second call.
  void finishAll() {
    for (auto& [team, wait] : statusWaits) wait.complete(current);
    for (int i = 0; i < publishWaits.size(); ++i) publishWaits[i].complete(current);
    for (auto& wait : listingWaits) wait.complete(MyPublicListing{});
  }
};

class ScriptedIdentities : public TeamIdentityService {
 public:
  // A fallback identity made from name and tag, with no logo address. The logo test puts one with
  // a logo crest here before it opens the sheet.
  std::optional<TeamIdentity> identity = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
  QCoro::Task<std::optional<TeamIdentity>> fetchIdentity(QString) override {
    std::optional<TeamIdentity> answer = identity;
    co_return answer;
  }
  QCoro::Task<QJsonObject> set(QString, QJsonObject) override { co_return QJsonObject(); }
  QCoro::Task<bool> canEdit(QString) override { co_return true; }
};

// The loaders below are plain functions and cannot reach the fixture, so the wait they share lives
// in a static. It outlives a single test, which is why TearDown completes it and then puts a new
// one in its place.
Completer<std::optional<QImage>>& heldLogo() {
  static Completer<std::optional<QImage>> held;
  return held;
}

// Stays suspended until TearDown completes the held wait, so within a test the sheet can go on
// only through its own time limit.
QCoro::Task<std::optional<QImage>> logoNeverComes(QString) {
  co_return co_await heldLogo().future();
}

// Answers at once with no image, which is the quick failure, as opposed to the loader above that
// gives no answer.
QCoro::Task<std::optional<QImage>> logoFails(QString) {
  co_return std::nullopt;
}

class ShareViewsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    AppFlags::debugOverrides()[AppFlag::teamPageLive] = true;
    AppFlags::debugOverrides()[AppFlag::shortTeamLinkLive] = true;
    // The body gets its service as an argument, but the page line and the listing switch are built
    // without one, so they need the global instance. It is set before the window opens.
    TeamShareService::setInstanceForTesting(&shares);
    setClipboardForTesting(&clip);
    setUrlLauncherForTesting(&launcher);
    openWindow({1280, 900});
  }
  void TearDown() override {
    // The order matters. Held calls are released first and settled while the window and the
    // doubles are still there, then the window closes, and only then are the global hooks cleared.
    // Clearing them earlier would let a resumed view reach for a service or clipboard that is
    // gone.
    shares.finishAll();
    heldLogo().complete(std::nullopt);
    // A completed wait would answer the next test's logo request at once, so it is replaced by one
    // that is still open.
    heldLogo() = Completer<std::optional<QImage>>();
    settle();
    closeWindow();
    setKitImageLoader({});
    setUrlLauncherForTesting(nullptr);
    setClipboardForTesting(nullptr);
    TeamShareService::setInstanceForTesting(nullptr);
    AppFlags::debugOverrides().clear();
    ViewWindowTest::TearDown();
  }
  // Builds the sheet's body straight into the window, with no sheet around it. A test that opens
  // several in turn deletes each one before the next, so that looking up a key finds the body
  // under test.
  ShareSheetBody* openBody() {
    auto* body = place(new ShareSheetBody(kTeam, shares, identities));
    settle();
    return body;
  }
  bool checked(const QString& key) const {
    auto* b = shown<QAbstractButton>(key);
    return b && b->isChecked();
  }
  // Draws the expected card with the same exporter, font and no logo, so published bytes can be
  // compared directly. Equal bytes mean that the sheet published exactly this data; a card with a
  // logo on it would not match.
  QByteArray pngOf(ShareCardData data) {
    return run(ShareCardExporter::render(std::move(data), ShareSheetBody::cardFontFamily(), std::nullopt));
  }

  ScriptedShares shares;
  ScriptedIdentities identities;
  MemoryClipboard clip;
  RecordingUrlLauncher launcher;
};

TEST_F(ShareViewsTest, AChangeDuringAPublishIsPublishedOnceItEnds) {
  ShareSheetBody* body = openBody();
  // The editor's sheet publishes on opening, with the code on the card.
  ASSERT_EQ(shares.published.size(), 1);
  EXPECT_EQ(textOf(QStringLiteral("share-card-note")), QStringLiteral("Updating the card…"));
  // A copy, because the body's card data changes once the code is switched off, and the first
  // picture has to be compared with the data it was drawn from.
  const ShareCardData withCode = *body->cardData();
  EXPECT_EQ(withCode.code, QStringLiteral("HF7K2M9Q"));
  EXPECT_EQ(shares.published[0], pngOf(withCode));

  // Switching the code off while it runs: no second upload yet, and the
  // switch shows the server's answer at once.
  click(QStringLiteral("share-show-code"));
  settle();
  EXPECT_FALSE(checked(QStringLiteral("share-show-code")));
  EXPECT_EQ(shares.published.size(), 1);
  // A second change while the first publish is still held. Two changes now wait, yet a single
  // publish has to cover both, so the count goes from 1 to 2 below and not to 3.
  click(QStringLiteral("share-list-riders"));
  settle();
  EXPECT_EQ(shares.published.size(), 1);

  // The running one ends: exactly one more follows, from the newest state.
  shares.finishPublish(0);
  settle();
  ASSERT_EQ(shares.published.size(), 2);
  const ShareCardData withoutCode = *body->cardData();
  EXPECT_EQ(withoutCode.code, std::nullopt);
  EXPECT_EQ(shares.published[1], pngOf(withoutCode));
  EXPECT_NE(shares.published[1], shares.published[0]);
  // The first publish's status did not undo the switch answers.
  EXPECT_FALSE(body->state().status->showCode);
  EXPECT_TRUE(body->state().status->listRiders);
  shares.finishPublish(1);
  settle();
  // Ending the second publish starts no third one: nothing has changed since it was drawn, so the
  // chain stops here.
  EXPECT_EQ(shares.published.size(), 2);
  EXPECT_EQ(textOf(QStringLiteral("share-card-note")), QStringLiteral("Last card: 31 Dec"));
  EXPECT_TRUE(enabled(QStringLiteral("share-save-image")));
}

// A logo that fails or does not come within 8 s is left out: the card is
// drawn and published without it, and only the log tells.
TEST_F(ShareViewsTest, ALogoCrestTeamIsPublishedWithoutALogoThatDoesNotLoad) {
  TeamIdentity base = *identities.identity;
  CrestSpec crest = base.crest();
  // Only the crest mode and the logo address change. The mode is what makes the card want a logo,
  // and the address lies under the team's own folder in the assets.
  crest.mode = CrestMode::logo;
  TeamIdentityChanges changes;
  changes.crest = crest;
  changes.logoUrl = QString(teamAssetsPrefix() + kTeam + u"/logo/1.png");
  identities.identity = base.copyWith(changes);
  struct Case {
    const char* name;
    KitImageLoadFn loader;
    std::chrono::seconds wait;
  };
  // The first case needs no time, since its loader answers at once. The second moves the clock 9
  // s, just past the 8 s limit, so the publish comes from the time limit and not from an answer.
  for (const Case& c : std::vector<Case>{{"fails", &logoFails, 0s}, {"never comes", &logoNeverComes, 9s}}) {
    SCOPED_TRACE(c.name);
    // Both lists are emptied together, so that index 0 is this case's publish in each of them and
    // finishPublish(0) ends the right one.
    shares.published.clear();
    shares.publishWaits.clear();
    // Set before the body is opened, because the logo is asked for on opening.
    setKitImageLoader(c.loader);
    ShareSheetBody* body = openBody();
    clock.advance(c.wait);
    settle();
    ASSERT_EQ(shares.published.size(), 1);
    EXPECT_FALSE(body->state().logo);
    EXPECT_EQ(shares.published[0], pngOf(*body->cardData()));
    EXPECT_TRUE(body->state().publishing);
    EXPECT_EQ(textOf(QStringLiteral("share-card-note")), QStringLiteral("Updating the card…"));
    shares.finishPublish(0);
    settle();
    EXPECT_FALSE(body->state().publishing);
    EXPECT_EQ(textOf(QStringLiteral("share-card-note")), QStringLiteral("Last card: 31 Dec"));
    // The next case opens its own body with the same keys, so this one has to be gone by then.
    delete body;
  }
}

// "Save image" opens the stored card's own address where it can be saved;
// another address, or a machine where nothing opens it, says "Could not open
// the image.".
TEST_F(ShareViewsTest, SaveImageOpensTheStoredCardsAddress) {
  struct Case {
    QString address;
    bool launcherOpens;
    bool opened;
  };
  // This is the address form the views accept, under the assets prefix. The second case uses it
  // with a launcher that refuses, which separates "may not be opened" from "nothing could open
  // it"; both show the same message.
  const QString card = teamAssetsPrefix() + kTeam + u"/share/1.png";
  const std::vector<Case> cases{{card, true, true},
                                {card, false, false},
                                {QStringLiteral("http://evil.example/card.png"), true, false},
                                {QStringLiteral("file:///etc/passwd"), true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString() + (c.launcherOpens ? "" : " (nothing opens links)"));
    shares.current.canEdit = false;  // no publish: the stored address stays
    shares.current.shareCardUrl = c.address;
    launcher.setResult(c.launcherOpens);
    ShareSheetBody* body = openBody();
    // The launcher keeps what it opened in earlier cases, so the check compares with the count
    // before the click and not with 1.
    const qsizetype before = launcher.opened().size();
    click(QStringLiteral("share-save-image"));
    settle();
    if (c.opened) {
      ASSERT_EQ(launcher.opened().size(), before + 1);
      EXPECT_EQ(launcher.opened().last(), QUrl(c.address));
    }
    EXPECT_EQ(textOf(QStringLiteral("share-error")), c.opened ? QString() : QStringLiteral("Could not open the image."));
    EXPECT_TRUE(enabled(QStringLiteral("share-save-image"))) << "it can be pressed again";
    delete body;
  }
  launcher.setResult(true);
}

TEST_F(ShareViewsTest, AMemberSeesNoSwitchesAndNeverPublishes) {
  // Being no editor rules out the switches and the publish. The page being off is a second matter:
  // it disables saving and copying although a card address is present.
  shares.current.canEdit = false;
  shares.current.enabled = false;
  shares.current.shareCardUrl = teamAssetsPrefix() + kTeam + u"/share/1.png";
  openBody();
  EXPECT_TRUE(shares.published.isEmpty());
  EXPECT_EQ(shown(QStringLiteral("share-public")), nullptr);
  EXPECT_FALSE(enabled(QStringLiteral("share-save-image")));
  EXPECT_FALSE(enabled(QStringLiteral("share-copy-link")));
  EXPECT_EQ(textOf(QStringLiteral("share-card-note")),
            QStringLiteral("The public page is off. Switch it on to share a link anyone can open without the app."));
}

TEST_F(ShareViewsTest, CopyLinkPutsThePageAddressOnTheClipboard) {
  // Without edit rights the sheet starts no publish on opening, so nothing is held and the copy is
  // the only thing going on.
  shares.current.canEdit = false;
  openBody();
  click(QStringLiteral("share-copy-link"));
  settle();
  EXPECT_TRUE(clip.text().endsWith(QStringLiteral("/t/harbour-flyers")));
  EXPECT_EQ(textOf(QStringLiteral("share-note")), QStringLiteral("Link copied"));
  // The address on screen and the one copied must be the same string, so a reader gets exactly
  // what he sees.
  EXPECT_EQ(textOf(QStringLiteral("share-url")), clip.text());
}

TEST_F(ShareViewsTest, ThePageLineKeepsOnlyTheNewestTeamsStatus) {
  shares.holdStatus = true;
  auto* line = place(new PublicPageLine(QStringLiteral("team-a")));
  line->setTeamId(QStringLiteral("team-b"));
  line->setTeamId(QStringLiteral("team-b"));  // the same team does not read again
  // Three teams were set but only two reads started: entry 0 is team-a's and entry 1 is team-b's.
  // The indexes used below depend on that.
  ASSERT_EQ(shares.statusWaits.size(), 2);
  TeamPublicStatus b = editorStatus();
  TeamPublicStatus a = editorStatus();
  a.enabled = false;
  shares.statusWaits[1].second.complete(b);
  // The older answer says the page is off and arrives last. If the line took whatever came in
  // last, it would read "off"; reading "on" shows that the answer for team-a was dropped.
  shares.statusWaits[0].second.complete(a);  // late, for the earlier team
  settle();
  EXPECT_EQ(textOf(QStringLiteral("team-site-public-text")), QStringLiteral("Public page: on"));
  click(QStringLiteral("team-site-copy-link"));
  settle();
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("team-site-copy-link"))->text(), QStringLiteral("Copied"));
  EXPECT_TRUE(clip.text().endsWith(QStringLiteral("/t/harbour-flyers")));

  // Another team: its status is read afresh, and "Copied" stays for the life of the line.
  line->setTeamId(QStringLiteral("team-c"));
  settle();
  // The line disappears until team-c's status is in, so the old team's status is not shown under
  // the new team.
  EXPECT_EQ(shown(QStringLiteral("team-site-public-line")), nullptr);
  shares.statusWaits[2].second.complete(b);
  settle();
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("team-site-copy-link"))->text(), QStringLiteral("Copied"));

  struct Case {
    bool canEdit, enabled, live;
    std::optional<QString> slug;
    QString text;
    bool copy;
  };
  // The rows each leave out something the copy button needs: edit rights, the live web page, a
  // slug, the page switched on. No row has a button; the case with one was checked above.
  const QString slug = QStringLiteral("x");
  for (const Case& c : std::vector<Case>{
           {false, true, true, slug, QString(), false},
           {true, true, false, slug, QStringLiteral("Public page: on · the web page goes online soon"), false},
           {true, true, true, std::nullopt, QStringLiteral("Public page: on"), false},
           {true, false, true, slug, QStringLiteral("Public page: off · switch it on under My Team → Share your team"),
            false}}) {
    // The flag is set before the status is read, so the line is drawn with the flag this row asks
    // for.
    AppFlags::debugOverrides()[AppFlag::teamPageLive] = c.live;
    TeamPublicStatus s = editorStatus();
    s.canEdit = c.canEdit;
    s.enabled = c.enabled;
    s.slug = c.slug;
    // The id must differ from the last one, or setTeamId() would not read again. Three reads have
    // been made so far, so the first row asks for team-3, the next for team-4, and last() is the
    // read just started.
    line->setTeamId(QStringLiteral("team-") + QString::number(shares.statusWaits.size()));
    shares.statusWaits.last().second.complete(s);
    settle();
    EXPECT_EQ(textOf(QStringLiteral("team-site-public-text")), c.text);
    EXPECT_EQ(shown(QStringLiteral("team-site-copy-link")) != nullptr, c.copy);
  }
}

TEST_F(ShareViewsTest, TheListingSwitchSavesTheRidersChoiceAndSaysWhenItFails) {
  // The rider has agreed to be listed, but his team lists no names. That pair brings the extra
  // sentence in the subtitle, and it goes away once the switch is off, although the team still
  // lists none.
  shares.listing = MyPublicListing{true, false};
  auto* view = place(new PublicListingSwitch);
  settle();
  EXPECT_TRUE(checked(QStringLiteral("privacy-public-listing-switch")));
  EXPECT_EQ(textOf(QStringLiteral("privacy-public-listing-subtitle")),
            QStringLiteral("Only your display name and country, only while your team has a public page. Your team does "
                           "not list names at the moment."));
  click(QStringLiteral("privacy-public-listing-switch"));
  settle();
  EXPECT_FALSE(checked(QStringLiteral("privacy-public-listing-switch")));
  EXPECT_EQ(textOf(QStringLiteral("privacy-public-listing-subtitle")),
            QStringLiteral("Only your display name and country, only while your team has a public page."));

  shares.failSetListing = true;
  click(QStringLiteral("privacy-public-listing-switch"));
  settle();
  // The switch falls back to the stored choice, which the failed save did not touch, and the error
  // text explains why.
  EXPECT_FALSE(checked(QStringLiteral("privacy-public-listing-switch")));
  EXPECT_EQ(textOf(QStringLiteral("privacy-public-listing-error")),
            friendlyErrorText(std::make_exception_ptr(
                Error(QStringLiteral("PostgrestException"), QStringLiteral("Could not save that")))));
  shares.failSetListing = false;
  // A save that works takes the error away again, so an old message does not stay next to a switch
  // that has changed.
  click(QStringLiteral("privacy-public-listing-switch"));
  settle();
  EXPECT_EQ(shown(QStringLiteral("privacy-public-listing-error")), nullptr);
  EXPECT_TRUE(checked(QStringLiteral("privacy-public-listing-switch")));

  // A read started before another one (another user) lands nowhere.
  shares.holdListing = true;
  view->reload();
  view->reload();
  ASSERT_EQ(shares.listingWaits.size(), 2);
  // The second read is answered first with "off", then the first one with "on". The switch must
  // stay off, which shows that only the newest read counts.
  shares.listingWaits[1].complete(MyPublicListing{false, true});
  shares.listingWaits[0].complete(MyPublicListing{true, false});
  settle();
  EXPECT_FALSE(checked(QStringLiteral("privacy-public-listing-switch")));

  // A failed first read hides the switch.
  shares.holdListing = false;
  // The listing is emptied while holdListing is off, so this read throws instead of waiting.
  shares.listing.reset();
  view->reload();
  settle();
  EXPECT_EQ(shown(QStringLiteral("privacy-public-listing")), nullptr);
}

}  // namespace
}  // namespace qor::test
