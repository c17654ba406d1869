/*
 * Covers the addresses of the legal pages, the consent data sent at sign-up and the link widget
 * that opens such a page. The addresses are built from the configured website. The widget passes
 * its address to a replaceable opener and shows a snack bar when that returns false, which lets
 * the tests run without a browser.
 */
#include "app/core/constants/legal_links.h"
#include "app/core/widgets/legal_link.h"

#include "app/core/constants/build_settings.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_proxy_style.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QTest>

namespace qor {
namespace {

TEST(LegalLinksTest, PagesLiveOnTheConfiguredWebsite) {
  // The setting is read again on reload, so a change to the environment needs one. The base ends
  // in a slash and the result must not double it. The second reload below also keeps this address
  // from reaching later tests.
  qputenv("QOR_WEBSITE_URL", "https://league.example/");
  BuildSettings::reload();
  EXPECT_EQ(privacyPolicyUrl(), "https://league.example/legal/privacy.html");
  EXPECT_EQ(termsOfServiceUrl(), "https://league.example/legal/terms.html");
  qunsetenv("QOR_WEBSITE_URL");
  BuildSettings::reload();
  EXPECT_TRUE(privacyPolicyUrl().endsWith("/legal/privacy.html"));
  EXPECT_TRUE(privacyPolicyUrl().startsWith("https://"));
}

TEST(LegalLinksTest, ConsentMetadataNamesBothVersions) {
  // The two documents carry separate versions, so a new text for one changes its entry alone.
  EXPECT_EQ(signUpConsentMetadata(),
            (QJsonObject{{"consent", QJsonObject{{"terms", "2026-05-04"}, {"privacy", "2026-10-16"}}}}));
}

class LegalLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = legalUrlOpener();
    // The opener is global and this one captures the fixture, so TearDown has to put the saved one
    // back before the fixture is gone. It records the address and answers with opens, which a test
    // sets to false to play a failure.
    legalUrlOpener() = [this](const QUrl& url) {
      asked.append(url);
      return opens;
    };
    page.resize(480, 320);
    page.show();
  }
  void TearDown() override { legalUrlOpener() = saved; }

  std::function<bool(const QUrl&)> saved;
  QList<QUrl> asked;
  bool opens = true;
  QWidget page;
};

TEST_F(LegalLinkTest, ALinkOpensItsPageAndSizesItsText) {
  // The links live on the stack with the page as parent. They are destroyed at the end of the test
  // body, before the page, so the page does not delete them a second time.
  LegalLink link("Privacy policy", "https://league.example/legal/privacy.html", 14, "legal-privacy-link", &page);
  LegalLink small("terms of service", "https://league.example/legal/terms.html", 12, {}, &page);
  EXPECT_EQ(link.objectName(), "legal-privacy-link");
  EXPECT_EQ(link.font().pixelSize(), 14);
  EXPECT_TRUE(link.font().underline());
  EXPECT_EQ(small.font().pixelSize(), 12);
  EXPECT_GE(link.minimumHeight(), 44);
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_EQ(asked, QList<QUrl>{QUrl("https://league.example/legal/privacy.html")});
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

TEST_F(LegalLinkTest, APageThatCannotOpenShowsItsAddress) {
  opens = false;
  LegalLink link("Terms of service", "https://league.example/legal/terms.html", 14, {}, &page);
  link.show();
  QTest::mouseClick(&link, Qt::LeftButton);
  // The plain snack bar: the label itself is the bar.
  auto* snack = test::find<QLabel>(&page, "snack-bar");
  ASSERT_TRUE(snack);
  EXPECT_EQ(snack->text(), "Could not open the page. It is at https://league.example/legal/terms.html");
  EXPECT_FALSE(test::find<QPushButton>(&page, "snack-bar-action")) << "a plain snack bar, without Copy";
}

TEST_F(LegalLinkTest, TheLinkIsAKitTextButtonInTheAccentOfEitherPalette) {
  LegalLink link("Privacy policy", "https://league.example/legal/privacy.html", 14, {}, &page);
  EXPECT_EQ(qorButtonKind(&link), QorButtonKind::text);
  EXPECT_EQ(link.accessibleName(), "Privacy policy");
  // Qt sets this attribute when a widget is given its own palette. The colour has to come from the
  // style instead, which is asked directly below for the dark and the light palette.
  EXPECT_FALSE(link.testAttribute(Qt::WA_SetPalette)) << "no palette of its own";
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    const QorAccentTheme accent = qorArcticAccent();
    QorProxyStyle style(QorTheme::forPalette(*p, accent).style);
    EXPECT_EQ(style.buttonStyle(nullptr, &link).foreground, p->isDark() ? accent.darkPrimary : accent.lightPrimary);
  }
}

}  // namespace
}  // namespace qor
