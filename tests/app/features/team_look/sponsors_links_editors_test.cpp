// The card sponsors and social links editors of the identity editor's
// "More" tile: adding, limits, trimming, replacing a platform's handle and
// the plain text of names, driven by the fields and buttons' keys.
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/team_look/widgets/identity_editor/sponsors_links_editors.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

// The fixture plays the identity editor's part: each list an editor hands out is recorded in
// sponsorLists or linkLists and then set on the editor again. A test therefore sees both what was
// handed on and what the editor shows afterwards, and an empty record means nothing was handed on.
class SponsorsLinksEditorsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({700, 900});
  }
  // Settles while the editor and the record lists still exist, so late callbacks have something
  // valid to write to. The base teardown comes last, mirroring SetUp.
  void TearDown() override {
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  // Each editor as the identity editor uses it: every list it hands on comes back.
  CardSponsorsEditor* openSponsors(const QStringList& start) {
    // The lambda looks up the member when it runs, not when it is made. The member is still null
    // while the editor is being built, so no list may be handed on before place() has returned.
    sponsorsEditor = place(new CardSponsorsEditor([this](const QStringList& names) {
      sponsorLists << names;
      sponsorsEditor->setSponsors(names);
    }));
    // The starting list is set directly and is not recorded, so the tests count lists from the
    // first user action.
    sponsorsEditor->setSponsors(start);
    settle();
    return sponsorsEditor;
  }
  SocialLinksEditor* openLinks(const QList<CardSocialLink>& start) {
    linksEditor = place(new SocialLinksEditor([this](const QList<CardSocialLink>& links) {
      linkLists << links;
      linksEditor->setLinks(links);
    }));
    linksEditor->setLinks(start);
    settle();
    return linksEditor;
  }
  // A failed ASSERT here leaves this helper alone; the calling test carries on and fails at its
  // next check.
  void pressEnter(const QString& key) {
    QLineEdit* edit = shown<QLineEdit>(key);
    ASSERT_NE(edit, nullptr) << key.toStdString();
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
  }
  // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the signal
  // is sent by hand. The enum value doubles as the index, so the box must list the platforms in
  // enum order.
  void choosePlatform(CardSocialPlatform platform) {
    auto* box = shown<QComboBox>("look-social-platform");
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(int(platform));
    Q_EMIT box->activated(int(platform));
    settle();
  }
  // Flattens links to text such as "zwift:flyers", so one comparison covers platform, handle and
  // order.
  static QStringList handles(const QList<CardSocialLink>& links) {
    QStringList out;
    for (const CardSocialLink& l : links) out << enumName(l.platform()) + ":" + l.handle();
    return out;
  }

  CardSponsorsEditor* sponsorsEditor = nullptr;
  SocialLinksEditor* linksEditor = nullptr;
  QList<QStringList> sponsorLists;
  QList<QList<CardSocialLink>> linkLists;
};

TEST_F(SponsorsLinksEditorsTest, SponsorFieldShowsBelowThreeNamesAndTrimsWhatIsAdded) {
  openSponsors({"Harbourline", "Dockside"});
  ASSERT_NE(shown("look-sponsor-input"), nullptr);
  type("look-sponsor-input", "   Tidewater Co  ");
  pressEnter("look-sponsor-input");
  ASSERT_EQ(sponsorLists.size(), 1);
  EXPECT_EQ(sponsorLists.last(), (QStringList{"Harbourline", "Dockside", "Tidewater Co"}));
  // Two names plus the new one make three, and the field is gone at that limit.
  EXPECT_EQ(shown("look-sponsor-input"), nullptr);

  // The suffix is a position: 1 is "Dockside", and the names around it keep their order.
  click("look-sponsor-remove-1");
  settle();
  EXPECT_EQ(sponsorLists.last(), (QStringList{"Harbourline", "Tidewater Co"}));
  ASSERT_NE(shown<QLineEdit>("look-sponsor-input"), nullptr);
  EXPECT_TRUE(shown<QLineEdit>("look-sponsor-input")->text().isEmpty());

  // Blank text adds nothing; a repeated name is added all the same.
  type("look-sponsor-input", "   ");
  click("look-sponsor-add");
  // Still two lists, one from the add and one from the remove, so the blank text handed nothing
  // on.
  EXPECT_EQ(sponsorLists.size(), 2);
  type("look-sponsor-input", "Harbourline");
  click("look-sponsor-add");
  EXPECT_EQ(sponsorLists.last(), (QStringList{"Harbourline", "Tidewater Co", "Harbourline"}));
}

TEST_F(SponsorsLinksEditorsTest, NamesAreCutByCharactersAUserSeesAndShownAsPlainText) {
  openSponsors({"A <b>B</b> & Co"});
  EXPECT_EQ(textOf("look-sponsor-name"), "A <b>B</b> & Co");
  EXPECT_EQ(toolTipShownText(shown("look-sponsor-remove-0")->toolTip()), "Remove A <b>B</b> & Co");

  // 45 flags (each two surrogate pairs) keep 40 flags, none cut in half.
  const QString flag = QString::fromUtf8("\xF0\x9F\x87\xB3\xF0\x9F\x87\xB1");
  type("look-sponsor-input", flag.repeated(45));
  // A flag is two code points and four UTF-16 units, so 40 flags are 160 units. A limit of 40
  // units would keep 10 flags, and one of 40 code points would keep 20.
  EXPECT_EQ(shown<QLineEdit>("look-sponsor-input")->text(), flag.repeated(40));
  type("look-sponsor-input", QString(45, u'x'));
  EXPECT_EQ(shown<QLineEdit>("look-sponsor-input")->text(), QString(40, u'x'));
}

TEST(SocialHandle, DropsOneLeadingMarkButForTheWebsite) {
  struct Case {
    CardSocialPlatform platform;
    QString typed;
    QString stored;
  };
  // Blanks go before the mark does: in " @riders " the mark leads only after trimming. One mark is
  // dropped, not a run of them, so "@@riders" keeps its second one.
  for (const Case& c : {Case{CardSocialPlatform::instagram, " @riders ", "riders"},
                        Case{CardSocialPlatform::zwift, "/riders", "riders"},
                        Case{CardSocialPlatform::twitter, "@@riders", "@riders"},
                        Case{CardSocialPlatform::tiktok, "@/riders", "/riders"},
                        Case{CardSocialPlatform::website, " https://a.example/x ", "https://a.example/x"},
                        Case{CardSocialPlatform::website, "/path", "/path"}}) {
    EXPECT_EQ(socialHandleOf(c.platform, c.typed), c.stored) << c.typed.toStdString();
  }
}

TEST_F(SponsorsLinksEditorsTest, AddingAHandleAppendsOrReplacesItsPlatformInPlace) {
  openLinks({CardSocialLink(CardSocialPlatform::zwift, "flyers")});
  choosePlatform(CardSocialPlatform::instagram);
  EXPECT_EQ(shown<QLineEdit>("look-social-input")->placeholderText(), "@handle");
  type("look-social-input", "@riders");
  click("look-social-add");
  settle();
  EXPECT_EQ(handles(linkLists.last()), (QStringList{"zwift:flyers", "instagram:riders"}));
  // The handle is stored without its mark, and the row puts the mark back for display.
  EXPECT_TRUE(textsOf("look-social-handle").contains("@riders"));
  EXPECT_TRUE(shown<QLineEdit>("look-social-input")->text().isEmpty());
  // An add clears the text but leaves the chosen platform selected.
  EXPECT_EQ(linksEditor->platform(), CardSocialPlatform::instagram);

  // A second handle for a platform replaces the first in its place.
  choosePlatform(CardSocialPlatform::zwift);
  type("look-social-input", "/harbour");
  pressEnter("look-social-input");
  EXPECT_EQ(handles(linkLists.last()), (QStringList{"zwift:harbour", "instagram:riders"}));

  // Switching platform keeps the typed text; the website is stored as typed.
  type("look-social-input", "https://harbour.example");
  choosePlatform(CardSocialPlatform::website);
  EXPECT_EQ(shown<QLineEdit>("look-social-input")->text(), "https://harbour.example");
  EXPECT_EQ(shown<QLineEdit>("look-social-input")->placeholderText(), "https://…");
  click("look-social-add");
  settle();
  EXPECT_EQ(linkLists.last().last().handle(), "https://harbour.example");
  EXPECT_TRUE(textsOf("look-social-handle").contains("/https://harbour.example"));
  EXPECT_EQ(toolTipShownText(shown("look-social-remove-instagram")->toolTip()), "Remove Instagram");

  click("look-social-remove-instagram");
  settle();
  // Links are removed by platform name, not by position as the sponsors are; each platform has at
  // most one link.
  EXPECT_EQ(handles(linkLists.last()), (QStringList{"zwift:harbour", "website:https://harbour.example"}));
}

TEST_F(SponsorsLinksEditorsTest, SixLinksRefuseASeventhPlatformButStillUpdateTheirOwn) {
  QList<CardSocialLink> six;
  // Takes enum values 0 to 5. The test relies on the website lying beyond them and on YouTube
  // being value 2, the index checked at the end.
  for (int i = 0; i < 6; ++i) six << CardSocialLink(CardSocialPlatform(i), QStringLiteral("h%1").arg(i));
  openLinks(six);
  choosePlatform(CardSocialPlatform::website);
  type("look-social-input", "https://x.example");
  click("look-social-add");
  settle();
  // A refused add hands on no list and leaves the typed text in the field, whereas an accepted one
  // clears it.
  EXPECT_TRUE(linkLists.isEmpty());
  EXPECT_EQ(shown<QLineEdit>("look-social-input")->text(), "https://x.example");

  choosePlatform(CardSocialPlatform::youtube);
  type("look-social-input", "newchannel");
  click("look-social-add");
  settle();
  ASSERT_EQ(linkLists.size(), 1);
  // Updating a platform that is already listed needs no free place, so the count stays at six.
  EXPECT_EQ(linkLists.last().size(), 6);
  EXPECT_EQ(linkLists.last()[2].handle(), "newchannel");
}

}  // namespace
}  // namespace qor::test
