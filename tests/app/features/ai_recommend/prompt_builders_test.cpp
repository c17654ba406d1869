// The two prompts the AI advice sends, from the procedure's answer or the
// team's own figures to the exact text the coach reads.
#include "app/features/ai_recommend/services/prompt_builders.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/error.h"

#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Fixes the exact text of both prompts, line breaks included. A line-up prompt runs from JSON
// through LineupPromptInput::fromContext() to buildLineupPrompt(), while the strategic input is
// filled field by field and goes straight to its builder. The tables pair an input with the full
// expected text, so a changed word or order fails under the name of its case. parse() returns an
// object as such and anything else as an array, so mistyped JSON in a case becomes an empty array,
// not an empty object.
QJsonValue parse(const char* text) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
  return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// Ends the prompt in each case, with an empty roster as well.
const QString kRule = QStringLiteral(
    "Pick the 4\u20136 strongest riders for this race and assign each a role. Be concrete; favour the right specialty "
    "for the stage type and avoid riders whose form is below -20 unless coverage demands it.\n");
// Follows kRule when at least one rider is marked; with everyone available it is left out.
const QString kAvailabilityRule =
    QStringLiteral("Never pick a rider marked INJURED or UNAVAILABLE; pick a DOUBTFUL rider only as a last resort.\n");

TEST(LineupPrompt, ReadsTheContextAndWritesEveryLine) {
  struct Case {
    const char* name;
    const char* answer;
    QString expected;
  };
  const Case cases[] = {
      {"no roster, no stage name, no types", R"({})",
       QStringLiteral("Race: Stage\nStage types: unknown\n\nRoster (0 riders):\n\n") + kRule},
      {"nulls read as empty", R"({"roster": null, "stage": null, "stage_types": null})",
       QStringLiteral("Race: Stage\nStage types: unknown\n\nRoster (0 riders):\n\n") + kRule},
      {"only the texts of the stage types", R"({"stage": {"name": "Alpe du Zwift"}, "stage_types": ["flat", 3, "hilly"]})",
       QStringLiteral("Race: Alpe du Zwift\nStage types: flat, hilly\n\nRoster (0 riders):\n\n") + kRule},
      {"everyone available: no availability rule",
       R"({"stage": {"name": "S"}, "stage_types": ["flat"], "roster": [
          {"display_name": "Rider B", "form": 12, "rider_v": 95},
          {"display_name": "Rider C", "specialty": "sprinter", "form": -30.9, "rider_v": 101.7, "availability": "available"}]})",
       QStringLiteral("Race: S\nStage types: flat\n\nRoster (2 riders):\n- Rider B \u2014 unclassified, form 12, value 95\n"
                      "- Rider C \u2014 sprinter, form -30, value 101\n\n") +
           kRule},
      {"a doubtful and an injured rider add the rule",
       R"({"roster": [{"display_name": "Rider A", "specialty": "climber", "form": -4, "rider_v": 120, "availability": "doubtful"},
          {"specialty": "puncher", "availability": "injured"}]})",
       QStringLiteral("Race: Stage\nStage types: unknown\n\nRoster (2 riders):\n"
                      "- Rider A \u2014 climber, form -4, value 120, DOUBTFUL\n"
                      "- Unknown \u2014 puncher, form 0, value 0, INJURED\n\n") +
           kRule + kAvailabilityRule},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildLineupPrompt(LineupPromptInput::fromContext(parse(c.answer))), c.expected) << c.name;
  }
}

TEST(LineupPrompt, AnAnswerOfTheWrongShapeFails) {
  // Not an object: the state error the caller sees.
  try {
    // The answer as a whole has the wrong shape, which gives an Error with a message of its own;
    // try and catch are used because that message is checked.
    LineupPromptInput::fromContext(parse("[1, 2]"));
    ADD_FAILURE() << "an array was read";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("lineupFor: unexpected response shape"));
  }
  // Each text has one wrong type: a number as a rider, text as form, a number as name, text as
  // roster. Unlike a stray number among the stage types, which is skipped, these stop the reading.
  for (const char* bad : {R"({"roster": [3]})", R"({"roster": [{"form": "high"}]})",
                          R"({"roster": [{"display_name": 7}]})", R"({"roster": "everyone"})"}) {
    EXPECT_THROW(LineupPromptInput::fromContext(parse(bad)), RecordFormatError) << bad;
  }
}

TEST(StrategicPrompt, WritesTheTeamAsItsFiguresStand) {
  StrategicPromptInput full;
  full.teamName = QStringLiteral("Blue Foxes");
  full.divisionName = QStringLiteral("Division 2");
  full.divisionTier = 2;
  full.rosterSize = 8;
  full.classifiedCount = 6;
  // The counts 2 + 3 + 1 match the 6 classified riders. The sprinters' 3 stands after the
  // climbers' 2 and stays there in the prompt: the builder keeps the given order.
  full.specialtyMix = {{QStringLiteral("climber"), 2}, {QStringLiteral("sprinter"), 3}, {QStringLiteral("puncher"), 1}};
  full.salaryCommitted = 410;
  full.salaryCap = 500;
  full.question = QStringLiteral("Which division should I aim for?");

  // Leaves division, mix, cap and classified count at their defaults. The division line then says
  // "unassigned", the mix line vanishes and the salary line loses its cap part. Markup in the name
  // and the negative salary go through as they are.
  StrategicPromptInput bare;
  bare.teamName = QStringLiteral("<b>Foxes</b>");
  bare.rosterSize = 3;
  bare.salaryCommitted = -5;
  bare.question = QStringLiteral("Sell?");

  // A copy with one field changed, so the difference between the two cases is the division name
  // without a tier.
  StrategicPromptInput noTier = bare;
  noTier.divisionName = QStringLiteral("Open");

  struct Case {
    const char* name;
    // Held by reference, so the inputs above have to outlive the table.
    const StrategicPromptInput& input;
    QString expected;
  };
  const Case cases[] = {
      {"a tiered division, a mix and a cap", full,
       QStringLiteral("Team: Blue Foxes\nDivision: Division 2 (tier 2)\nRoster: 8 riders, 6 classified\n"
                      "Specialty mix: climber\u00d72, sprinter\u00d73, puncher\u00d71\nSalary committed: 410 / 500 cap\n\n"
                      "Question: Which division should I aim for?\n")},
      {"no division, no mix, no cap", bare,
       QStringLiteral("Team: <b>Foxes</b>\nDivision: unassigned\nRoster: 3 riders, 0 classified\n"
                      "Salary committed: -5\n\nQuestion: Sell?\n")},
      {"a division without a tier", noTier,
       QStringLiteral("Team: <b>Foxes</b>\nDivision: Open\nRoster: 3 riders, 0 classified\n"
                      "Salary committed: -5\n\nQuestion: Sell?\n")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildStrategicPrompt(c.input), c.expected) << c.name;
  }
}

TEST(StrategicPrompt, TheQuestionGoesWholeWithoutALengthLimit) {
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  StrategicPromptInput input;
  input.teamName = QStringLiteral("T");
  // The lengths differ by measure: 1999 letters and two families are 2001 seen characters but 2015
  // UTF-16 units, and 300 families are 300 characters but 2400 units. A limit on either measure
  // would show.
  const QStringList questions{QString(2500, u'q'), QString(1999, u'a') + family + family, family.repeated(300)};
  for (const QString& question : questions) {
    input.question = question;
    // Compares the question to its last unit, so a cut, even in the middle of a family, fails.
    EXPECT_TRUE(buildStrategicPrompt(input).endsWith(QStringLiteral("Question: ") + question + u'\n'));
  }
}

}  // namespace
}  // namespace qor
