/*
 * Pins down the rules for each kind of letter and the reading of the JSON that the composer
 * exchanges: offer terms, salary bands, price quotes and send results. Most tests walk a table of
 * inputs and expected results, so a new rule usually means a new row. The readers share one
 * pattern: missing values get a default or stay unset, unknown words fall back, and a value of the
 * wrong type in a number field such as a salary or a fee throws RecordFormatError. No fixture,
 * sign-in or backend is needed, as the functions are called directly on literals.
 */
#include "app/features/mail_compose/mail_compose_api.h"
#include "app/features/mail_compose/services/supabase_compose_api.h"

#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse, or is not an object, comes back as an empty object without an error. A
// typo in a test literal would therefore act like {}.
QJsonObject obj(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

using T = ComposeTemplate;

// A null code, an empty one and an unknown one all read as a plain message. The match is
// case-sensitive: "offer" is a contract offer, but "Offer" is not.
TEST(ComposeTemplates, CodesReadBackAndUnknownCodesAreAMessage) {
  const struct {
    std::optional<QString> code;
    T expected;
  } cases[] = {
      {std::nullopt, T::message},
      {QString(), T::message},
      {QStringLiteral("nope"), T::message},
      {QStringLiteral("callup"), T::callUp},
      {QStringLiteral("league"), T::leagueOffice},
      {QStringLiteral("offer"), T::contractOffer},
      {QStringLiteral("Offer"), T::message},
  };
  for (const auto& c : cases)
    EXPECT_EQ(composeTemplateFromSql(c.code), c.expected) << c.code.value_or("null").toStdString();
  // Every template's code names it again, so stored drafts read back as written.
  for (T t : composeTemplates()) EXPECT_EQ(composeTemplateFromSql(composeTemplateCode(t)), t);
  // The rules table in the next test has nine rows as well; a new template needs a row there and a
  // new count here.
  EXPECT_EQ(composeTemplates().size(), 9);
  EXPECT_EQ(composeTemplateName(T::callUp), "ComposeTemplate.callUp");
  EXPECT_EQ(composeToName(composeTemplateTo(T::teamMessage)), "ComposeTo.audience");
  EXPECT_EQ(composeGroupName(composeTemplateGroup(T::forward)), "ComposeGroup.personal");
}

TEST(ComposeTemplates, EachTemplateCarriesItsRules) {
  const struct {
    T t;
    // Unset for the two templates that go to an audience, where there is no list of people to
    // count.
    std::optional<int> limit;
    // False for the two offers and the invite; the other six can be taken back.
    bool undoable;
    const char* verb;
    int letter;
    bool letterOptional;
    MailKindTag preview;
  } cases[] = {
      {T::message, 1, true, "Send", 4000, false, MailKindTag::chat},
      {T::contractOffer, 1, false, "Send offer", 1000, true, MailKindTag::offer},
      {T::renewalOffer, 1, false, "Send offer", 1000, true, MailKindTag::renewal},
      {T::inviteToApply, 1, false, "Send invite", 1000, true, MailKindTag::application},
      {T::teamMessage, std::nullopt, true, "Send", 1000, false, MailKindTag::teamMessage},
      {T::callUp, 30, true, "Send", 1000, false, MailKindTag::callup},
      {T::trainingNote, 30, true, "Send", 1000, false, MailKindTag::training},
      {T::leagueOffice, std::nullopt, true, "Send", 2000, false, MailKindTag::league},
      {T::forward, 10, true, "Forward", 500, true, MailKindTag::teamMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(composeTemplateName(c.t).toStdString());
    EXPECT_EQ(composeRecipientLimit(c.t), c.limit);
    EXPECT_EQ(composeTemplateUndoable(c.t), c.undoable);
    EXPECT_EQ(composeSendVerb(c.t), c.verb);
    EXPECT_EQ(composeLetterLimit(c.t), c.letter);
    EXPECT_EQ(composeLetterOptional(c.t), c.letterOptional);
    EXPECT_EQ(composePreviewTag(c.t), c.preview);
    // The league office letter is the only one with a subject, so this is compared with the
    // template and not kept as a column.
    EXPECT_EQ(composeHasSubject(c.t), c.t == T::leagueOffice);
  }
  EXPECT_EQ(composeTemplateRailLine(T::contractOffer), "Sign a rider \u00b7 1\u20134 seasons");
}

// The result depends on whom both templates address and on the count. Twelve riders moved to a
// forward are cut to its limit of 10, but moved to a message they are all dropped, not cut to its
// limit of 1.
TEST(ComposeTemplates, SwitchingKeepsOrDropsRecipientsByWhomTheTemplateAddresses) {
  const struct {
    T from, to;
    qsizetype count, kept;
  } cases[] = {
      {T::callUp, T::forward, 12, 10},     // both address teammates: cut to the limit
      {T::callUp, T::message, 12, 0},      // many to one person: dropped
      {T::callUp, T::renewalOffer, 1, 1},  // a single rider stays
      {T::message, T::callUp, 1, 0},       // the call-up then goes to the whole team
      {T::message, T::trainingNote, 1, 0}, {T::message, T::teamMessage, 1, 0},  // audiences never keep a list
      {T::callUp, T::leagueOffice, 3, 0},  {T::message, T::contractOffer, 1, 1},
      {T::callUp, T::callUp, 12, 12},  // the same template changes nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(composeRecipientsKept(c.from, c.to, c.count), c.kept)
        << composeTemplateName(c.from).toStdString() << " -> " << composeTemplateName(c.to).toStdString();
  // A switch to another template starts from that template's own audience, so "owners" does not
  // carry over to a team message. Staying on the same template keeps the user's choice.
  EXPECT_EQ(composeAudienceAfter(T::message, T::leagueOffice, "team"), "all");
  EXPECT_EQ(composeAudienceAfter(T::leagueOffice, T::teamMessage, "owners"), "team");
  EXPECT_EQ(composeAudienceAfter(T::leagueOffice, T::leagueOffice, "owners"), "owners");
}

TEST(OfferTermsJson, WritesOnlyWhatIsSetAndReadsLeniently) {
  EXPECT_EQ(OfferTerms().toJson(), obj(R"({"seasons":2,"open_for":"twoDays"})"));
  // Seasons lose their fraction and are held within 1 to 4: 3.9 gives 3, 7 gives 4 and 0 gives 1,
  // while a missing value gives 2. 1e20 does not fit an int, so the limit has to be applied before
  // the value is narrowed. An unknown open_for reads as two days.
  const struct {
    const char* json;
    int seasons;
    OfferOpenFor openFor;
  } cases[] = {
      {R"({"seasons":7})", 4, OfferOpenFor::twoDays},
      {R"({"seasons":0})", 1, OfferOpenFor::twoDays},
      {R"({})", 2, OfferOpenFor::twoDays},
      {R"({"seasons":3.9,"open_for":"window"})", 3, OfferOpenFor::window},
      {R"({"open_for":"forever"})", 2, OfferOpenFor::twoDays},
      {R"({"seasons":1e20})", 4, OfferOpenFor::twoDays},
  };
  for (const auto& c : cases) {
    const OfferTerms t = OfferTerms::fromJson(obj(c.json));
    EXPECT_EQ(t.seasons, c.seasons) << c.json;
    EXPECT_EQ(t.openFor, c.openFor) << c.json;
  }
  const OfferTerms full = OfferTerms::fromJson(obj(
      R"({"seasons":3,"salary":120.7,"role":"climber","leadership":"road_captain","clause":900,"open_for":"oneDay"})"));
  EXPECT_EQ(full.salary, 120);
  EXPECT_EQ(full.role, ContractRole::climber);
  // Fractions are cut on the first read, 120.7 to 120, so writing and reading again must give
  // equal terms.
  EXPECT_EQ(OfferTerms::fromJson(full.toJson()), full);
  // An unknown role reads as none and is not written back.
  const OfferTerms odd = OfferTerms::fromJson(obj(R"({"role":"wizard"})"));
  EXPECT_FALSE(odd.role);
  EXPECT_FALSE(odd.toJson().contains("role"));
  // A number sent as text or as a boolean throws, unlike an unknown word, which falls back: a
  // wrong amount must not turn silently into a default.
  for (const char* bad : {R"({"seasons":"2"})", R"({"salary":"100"})", R"({"clause":true})"})
    EXPECT_THROW(OfferTerms::fromJson(obj(bad)), RecordFormatError) << bad;
  // Facts of a received offer are always open for two days.
  EXPECT_EQ(OfferTerms::fromFacts(obj(R"({"seasons":1,"open_for":"window"})")).openFor, OfferOpenFor::twoDays);
  // copyWith replaces only what it is given.
  const OfferTerms changed = full.copyWith({.seasons = 1});
  EXPECT_EQ(changed.seasons, 1);
  EXPECT_EQ(changed.salary, 120);
  EXPECT_EQ(seasonsLabel(1), "1 season");
  EXPECT_EQ(seasonsLabel(3), "3 seasons");
  EXPECT_EQ(salaryLabel(1200), "1,200 LC a season");
  EXPECT_EQ(lcLabel(120), "120 LC");
  // The window choice has no fixed length in hours, so callers must handle an unset result; three
  // days give 3 × 24 = 72.
  EXPECT_EQ(offerOpenForHours(OfferOpenFor::window), std::nullopt);
  EXPECT_EQ(offerOpenForHours(OfferOpenFor::threeDays), 72);
  EXPECT_EQ(offerOpenForName(OfferOpenFor::window), "OfferOpenFor.window");
}

// The length of a range has to be checked before the list is filled, and without overflow. From 0
// to 1000 in steps of 1 there are 1,001 salaries, one past the cap, and from -9e18 to 9e18 the
// distance is 1.8e19, more than a signed 64-bit integer holds.
TEST(OfferBandsReading, SalaryOptionsAreSentOrGeneratedWithinTheCap) {
  // A range from 100 to 250 in steps of 60 gives 100, 160 and 220, and then the maximum 250,
  // although it is not on a step. A step that is zero, negative or missing counts as 1. Salaries
  // sent as a list win over the range; entries that are not numbers are skipped and 175.9 becomes
  // 175.
  const struct {
    const char* json;
    QList<qint64> salaries;  // empty: no bands
  } cases[] = {
      {R"({"value":200,"salary_min":100,"salary_max":250,"salary_step":60})", {100, 160, 220, 250}},
      {R"({"value":200,"salary_min":100,"salary_max":103,"salary_step":0})", {100, 101, 102, 103}},
      {R"({"value":200,"salary_min":100,"salary_max":102,"salary_step":-5})", {100, 101, 102}},
      {R"({"value":200,"salary_min":100,"salary_max":102})", {100, 101, 102}},
      {R"({"value":200,"salary_options":[150,"x",175.9],"salary_min":1,"salary_max":9})", {150, 175}},
      {R"({"salary_options":[150,175]})", {}},  // no value, no bands
      {R"({"value":200})", {}},
      {R"({"value":200,"salary_min":0,"salary_max":999})", {}},  // filled below: 1,000 options exactly
  };
  for (const auto& c : cases) {
    const std::optional<OfferBands> bands = OfferBands::fromQuote(obj(c.json));
    // This row has to be caught before the check for an empty list, which would take it to mean
    // that no bands are expected. Only its size is compared.
    if (QByteArray(c.json).contains("999")) {
      ASSERT_TRUE(bands);
      EXPECT_EQ(bands->salaryOptions.size(), OfferBands::kMaxSalaryOptions);
      continue;
    }
    if (c.salaries.isEmpty()) {
      EXPECT_FALSE(bands) << c.json;
      continue;
    }
    ASSERT_TRUE(bands) << c.json;
    EXPECT_EQ(bands->salaryOptions, c.salaries) << c.json;
  }
  // A range that is inverted, or longer than the cap, is an unreadable answer.
  for (const char* bad :
       {R"({"value":1,"salary_min":300,"salary_max":250})", R"({"value":1,"salary_min":0,"salary_max":1000})",
        R"({"value":1,"salary_min":0,"salary_max":1e15,"salary_step":1})",
        R"({"value":1,"salary_min":-9e18,"salary_max":9e18,"salary_step":1})", R"({"value":"1","salary_options":[1]})",
        R"({"value":1,"salary_options":[1],"salary_step":"5"})"})
    EXPECT_THROW(OfferBands::fromQuote(obj(bad)), RecordFormatError) << bad;
  // The cap holds for a list sent by the server too: 1,001 entries are refused, not shortened.
  QJsonArray many;
  for (int i = 0; i < 1001; ++i) many.append(i);
  QJsonObject sent{{"value", 1}, {"salary_options", many}};
  EXPECT_THROW(OfferBands::fromQuote(sent), RecordFormatError);

  // Clause amounts are read like salaries: "x" is skipped and 2400.5 becomes 2400.
  const std::optional<OfferBands> full = OfferBands::fromQuote(obj(
      R"({"value":800,"salary_options":[700,800],"clause_options":[1600,"x",2400],"clause_suggested":2400.5,
          "role_best":"tt","window_closes_at":"2026-12-31T18:00:00Z"})"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->clauseOptions, (QList<qint64>{1600, 2400}));
  EXPECT_EQ(full->clauseSuggested, 2400);
  EXPECT_EQ(full->roleBest, ContractRole::tt);
  ASSERT_TRUE(full->windowClosesAt);
  EXPECT_EQ(*full->windowClosesAt, QDateTime(QDate(2026, 12, 31), QTime(18, 0), Qt::UTC));
  // An unknown role or a closing time that is not text is left unset, and the salaries remain
  // usable.
  const std::optional<OfferBands> lenient =
      OfferBands::fromQuote(obj(R"({"value":8,"salary_options":[8],"role_best":"wizard","window_closes_at":5})"));
  ASSERT_TRUE(lenient);
  EXPECT_FALSE(lenient->roleBest);
  EXPECT_FALSE(lenient->windowClosesAt);
}

// The kind is judged before the price: {} has no fee either, yet it is reported as locked. A kind
// that is not known is treated like a transfer and goes on to the price checks. The balance may
// equal the fee, so 500 LC covers an offer of 500 and 499 does not.
TEST(ComposeQuoteReading, BlocksAnOfferThatIsNotPricedOrNotAffordable) {
  const struct {
    const char* json;
    std::optional<QString> reason;
    // Expected balance text; a dash stands for a balance that is unknown, as opposed to "0 LC" for
    // an empty account.
    const char* balance;
  } cases[] = {
      {R"({"kind":"own_rider","fee":1,"window_open":true,"club_balance":9})",
       QStringLiteral("This rider is already under contract with your club: use a renewal."), "9 LC"},
      {R"({})", QStringLiteral("This rider is on a locked contract (no release clause)."), "\u2014"},
      {R"({"kind":"transfer","window_open":true,"club_balance":9})",
       QStringLiteral("No price is available for this rider."), "9 LC"},
      // A balance the answer left out is unknown: no price, and no "0 LC".
      {R"({"kind":"transfer","fee":500,"window_open":true})", QStringLiteral("No price is available for this rider."),
       "\u2014"},
      {R"({"kind":"transfer","fee":500,"window_open":true,"club_balance":null})",
       QStringLiteral("No price is available for this rider."), "\u2014"},
      {R"({"kind":"free_agent","fee":500,"window_open":false,"club_balance":900})",
       QStringLiteral("No transfer window is open right now."), "900 LC"},
      {R"({"kind":"transfer","fee":500,"window_open":true,"club_balance":499})",
       QStringLiteral("Your club has 499 LC; this offer costs 500 LC."), "499 LC"},
      {R"({"kind":"transfer","fee":500,"window_open":true,"club_balance":500})", std::nullopt, "500 LC"},
      {R"({"kind":"transfer","fee":37362,"window_open":true,"club_balance":3150})",
       QStringLiteral("Your club has 3,150 LC; this offer costs 37,362 LC."), "3,150 LC"},
      {R"({"kind":"something_new","fee":5,"window_open":true,"club_balance":0})",
       QStringLiteral("Your club has 0 LC; this offer costs 5 LC."), "0 LC"},
  };
  for (const auto& c : cases) {
    const ComposeQuote q = ComposeQuote::fromMap(obj(c.json));
    EXPECT_EQ(q.blockReason(), c.reason) << c.json;
    // The dash takes several bytes in the narrow string, so it is decoded as UTF-8; as Latin-1 it
    // would turn into several characters.
    EXPECT_EQ(q.clubBalanceText(), QString::fromUtf8(c.balance)) << c.json;
  }
  for (const char* bad : {R"({"fee":"500"})", R"({"kind":3})", R"({"club_balance":"9"})", R"({"selling_club_name":1})"})
    EXPECT_THROW(ComposeQuote::fromMap(obj(bad)), RecordFormatError) << bad;
  // An answer as a one-element list reads like the map; anything else is locked.
  EXPECT_EQ(composeAnswerMap(QJsonArray{obj(R"({"kind":"transfer"})")}).value("kind"), "transfer");
  // Answers without a usable map become an empty object, which the quote then reads as locked, so
  // an odd answer blocks the offer.
  EXPECT_EQ(composeAnswerMap(QJsonArray()), QJsonObject());
  EXPECT_EQ(composeAnswerMap(QJsonValue(3)), QJsonObject());
  EXPECT_EQ(ComposeQuote::fromMap(composeAnswerMap(QJsonValue())).kind, "locked");
}

// A count that is missing or not a number reads as 0 in the people line. The forward line falls
// back to the number passed in, here 3, and a count in the answer takes precedence over it.
TEST(ComposeSendLines, CountPeopleAndTeammates) {
  EXPECT_EQ(composePeopleLine(obj(R"({"sent":1})")), "Sent to 1 person");
  EXPECT_EQ(composePeopleLine(obj(R"({"sent":0})")), "Sent to 0 people");
  EXPECT_EQ(composePeopleLine(obj(R"({})")), "Sent to 0 people");
  EXPECT_EQ(composePeopleLine(obj(R"({"sent":"many"})")), "Sent to 0 people");
  EXPECT_EQ(composeForwardLine(obj(R"({})"), 3), "Forwarded to 3 teammates");
  EXPECT_EQ(composeForwardLine(obj(R"({"sent":1})"), 3), "Forwarded to 1 teammate");
}

}  // namespace
}  // namespace qor
