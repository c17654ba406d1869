#include "app/core/utils/stage_title.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Every title is the label and the stage's own name once, whether the stored
// name holds the number or not.
TEST(StageTitle, NamesTheNumberOnce) {
  struct Case {
    std::optional<qint64> number;
    const char* name;
    const char* separator;
    const char* title;
  };
  const Case cases[] = {
      {4, "Royal Pump Room 8", " \u2014 ", "Stage 4 \u2014 Royal Pump Room 8"},
      {4, "Stage 4 \u00b7 Royal Pump Room 8", " \u2014 ", "Stage 4 \u2014 Royal Pump Room 8"},
      {3, "Stage 3 \u00b7 Innsbruckring", " \u00b7 ", "Stage 3 \u00b7 Innsbruckring"},
      {3, "stage 3 - Innsbruckring", " \u00b7 ", "Stage 3 \u00b7 Innsbruckring"},
      {3, "Stage 3: Innsbruckring", " \u00b7 ", "Stage 3 \u00b7 Innsbruckring"},
      {1, "Stage 12 \u00b7 Alpe", " \u00b7 ", "Stage 1 \u00b7 Stage 12 \u00b7 Alpe"},  // another stage's number stays
      {2, "Stage 2", " \u00b7 ", "Stage 2"},
      {2, "  ", " \u00b7 ", "Stage 2"},
      {5, "Stage 5 finale", " \u00b7 ", "Stage 5 \u00b7 Stage 5 finale"},  // not a label and a separator
      {std::nullopt, "Spring opener", " \u00b7 ", "Spring opener"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stageTitle(c.number, QString::fromUtf8(c.name), QString::fromUtf8(c.separator)),
              QString::fromUtf8(c.title));
  }
  EXPECT_EQ(stageTitle(4, QStringLiteral("Stage 4 \u00b7 Royal Pump Room 8")),
            QStringLiteral("Stage 4 \u2014 Royal Pump Room 8"));
  EXPECT_EQ(stageOwnName(4, QStringLiteral("Stage 4 \u00b7 Royal Pump Room 8")), QStringLiteral("Royal Pump Room 8"));
}

}  // namespace
}  // namespace qor
