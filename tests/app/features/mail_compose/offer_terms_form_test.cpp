/*
 * Drives OfferTermsForm without an event loop of its own: the tests find its rows by object name,
 * emit a combo box's activated signal by hand, and read the terms that the callback receives. The
 * bands passed in decide which rows exist and which choices they offer, so most tests start from
 * bands() and vary it. The smaller parts, a single dropdown and a pair of rows, are tested
 * directly. The last test draws the whole form and has to put the application's style and palette
 * back afterwards.
 */
#include "app/features/mail_compose/views/offer_terms_form.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The expectations below lean on these numbers: the suggested clause of 1200 is what the clause
// row shows as "1,200 LC", and climber is both the default role and the "best as" hint.
OfferBands bands() {
  OfferBands b;
  b.value = 400;
  b.salaryOptions = {320, 400, 480, 600};
  b.clauseOptions = {800, 1200};
  b.clauseSuggested = 1200;
  b.roleBest = ContractRole::climber;
  return b;
}

// Gives null when no child has both this name and this type, which is how the tests check that a
// row is absent.
template <class W = QWidget>
W* child(QWidget& host, const QString& key) {
  return host.findChild<W*>(key);
}

QStringList itemsOf(QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

TEST(OfferTermsFormTest, EachChoiceHandsOnTheTermsWithThatOneFieldChanged) {
  OfferTerms terms;
  terms.salary = 450;  // not among the bands' options: shown first, chosen
  std::optional<OfferTerms> changed;
  OfferTermsForm form(terms, [&](OfferTerms t) { changed = t; }, {bands(), false, QStringLiteral("closes 3 Jan")});
  QComboBox* salary = child<QComboBox>(form, "compose-term-salary-field");
  ASSERT_NE(salary, nullptr);
  EXPECT_EQ(itemsOf(salary), (QStringList{"450 LC a season", "320 LC a season", "400 LC a season", "480 LC a season",
                                          "600 LC a season"}));
  EXPECT_EQ(salary->currentIndex(), 0);
  // Qt sends activated even when the user picks the item already shown, so the form itself has to
  // compare values before it calls back.
  Q_EMIT salary->activated(0);  // the value it holds: no change
  EXPECT_FALSE(changed);
  // Index 3 is 480 because the odd 450 took index 0 and moved the bands' options down by one.
  Q_EMIT salary->activated(3);
  ASSERT_TRUE(changed);
  EXPECT_EQ(*changed, terms.copyWith({.salary = 480}));

  QComboBox* role = child<QComboBox>(form, "compose-term-role-field");
  EXPECT_EQ(role->currentText(), contractRoleLabel(ContractRole::climber));  // the bands' best role by default
  EXPECT_EQ(child<TermDropdown>(form, "compose-term-role")->hintText(),
            "best as: " + contractRoleLabel(ContractRole::climber).toLower());
  EXPECT_EQ(child<QComboBox>(form, "compose-term-clause-field")->currentText(), "1,200 LC");
  EXPECT_EQ(child<TermDropdown>(form, "compose-term-open")->hintText(), "closes 3 Jan");
  // Index 3 means 4 seasons. The salary is 450 and not the 480 picked above: the form works from
  // the terms it was built with and does not gather up earlier choices.
  Q_EMIT child<QComboBox>(form, "compose-term-seasons-field")->activated(3);
  EXPECT_EQ(changed->seasons, 4);
  EXPECT_EQ(changed->salary, 450);  // the other fields as they were
}

TEST(OfferTermsFormTest, ShowsWhatTheBandsAllowAndNoMore) {
  {
    // With empty bands the form still offers what needs no limits, the seasons and the league
    // rule, and leaves the salary out.
    OfferTermsForm form(OfferTerms(), {}, {});
    EXPECT_NE(child(form, "compose-term-seasons"), nullptr);
    EXPECT_NE(child(form, "compose-terms-league-rule"), nullptr);
    EXPECT_EQ(child(form, "compose-term-salary"), nullptr);
  }
  {
    OfferBands noClause = bands();
    noClause.clauseOptions.clear();
    noClause.clauseSuggested.reset();
    // Without clause options there is nothing to choose, so the clause row becomes a FixedTerm
    // showing a dash. The true marks a renewal.
    OfferTermsForm renewal(OfferTerms(), {}, {noClause, true, std::nullopt});
    EXPECT_NE(child<FixedTerm>(renewal, "compose-term-clause"), nullptr);
    EXPECT_EQ(child<QLabel>(renewal, "compose-term-clause-value")->text(), "—");
    EXPECT_EQ(child(renewal, "compose-term-open"), nullptr);  // a renewal has no answer window
  }
}

TEST(OfferTermsFormTest, ATermThatWasOtherwiseIsMarkedWithWhatItWas) {
  // Builds a parentless dropdown, so the unique_ptr must own it. The "was" text replaces the usual
  // hint when the old value differs from the current one.
  const auto seasons = [](int value, std::optional<int> was) {
    return std::unique_ptr<TermDropdown>(termDropdown<int>(
        {"Contract", "k", 0, QStringLiteral("a hint")}, value, {1, 2, 3}, [](const int& n) { return seasonsLabel(n); },
        {}, was));
  };
  EXPECT_FALSE(seasons(2, 2)->isChanged());
  EXPECT_EQ(seasons(2, 2)->hintText(), "a hint");
  EXPECT_TRUE(seasons(3, 1)->isChanged());
  EXPECT_EQ(seasons(3, 1)->hintText(), "was 1 season");
}

TEST(OfferTermsFormTest, PairsStandSideBySideFrom520Wide) {
  // 519 and 520 stand on either side of the limit, so the comparison must include 520 itself.
  for (const auto& [width, side] : {std::pair{519, false}, {520, true}, {900, true}}) {
    TermPair pair(new QWidget, new QWidget);
    pair.resize(width, 100);
    pair.show();
    QApplication::processEvents();
    EXPECT_EQ(pair.isSideBySide(), side) << width;
  }
}

// The form as the app draws it, in both palettes at three widths (pictures
// under QOR_TEST_OUTPUT): the changed salary stands out, the rows pair up
// from 520 px.
TEST(OfferTermsFormTest, FitsItsWidthInBothPalettes) {
  // Style and palette belong to the whole application, so they are saved here and restored at the
  // end for the tests that follow.
  const QString style = QApplication::style()->name();
  const QPalette platform = QApplication::palette();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QorTheme::apply(QorTheme::forPalette(*palette, qorAccentThemes().front()));
    for (int width : {600, 900, 1400}) {
      OfferTerms terms;
      terms.salary = 480;
      QWidget host;
      host.setAutoFillBackground(true);
      auto* form = new OfferTermsForm(terms, {}, {bands(), false, QStringLiteral("closes 3 Jan")}, &host);
      host.resize(width, 320);
      // A margin of 24 on both sides leaves 552 of a 600 wide host for the form.
      form->setGeometry(24, 24, width - 48, 280);
      host.show();
      QApplication::processEvents();
      for (QWidget* w : form->findChildren<QWidget*>())
        if (w->isVisible()) {
          // Maps the right edge of each visible descendant into the form's coordinates, so nested
          // rows are measured too. Equal is fine, since x = width lies just past the last pixel.
          EXPECT_LE(w->mapTo(form, QPoint(w->width(), 0)).x(), form->width()) << width;
        }
      grabToPng(&host,
                QStringLiteral("offer_terms_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::dark());
  QApplication::setStyle(style);
  QApplication::setPalette(platform);
}

}  // namespace
}  // namespace qor::test
