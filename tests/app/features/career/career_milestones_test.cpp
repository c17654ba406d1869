// Which milestones follow from the loaded rows and the server's flags.
#include "app/features/career/models/career_milestones.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

QJsonObject race(QJsonValue position, QJsonValue name = QJsonValue::Undefined) {
  QJsonObject row{{"id", "r"}, {"finish_position", position}};
  if (!name.isUndefined()) row.insert("races", QJsonObject{{"name", name}});
  return row;
}

// Newest first, as loaded: the last row is the oldest.
QList<QJsonObject> races(int count, const QString& oldestName = QStringLiteral("Opening Crit")) {
  QList<QJsonObject> rows;
  // Places start at 10 so that no row counts as a podium: races(19) runs from 10th to 28th, and
  // only the 28th, the last row, carries oldestName. A label that says "Later" would mean the list
  // was read from the wrong end.
  for (int i = 0; i < count; ++i) rows << race(10 + i, i == count - 1 ? QJsonValue(oldestName) : QJsonValue("Later"));
  return rows;
}

QList<QJsonObject> contracts(int count, const QString& firstClub = QStringLiteral("Coastline Velo")) {
  QList<QJsonObject> rows;
  for (int i = 0; i < count; ++i)
    rows << QJsonObject{{"id", QString::number(i)},
                        {"teams", QJsonObject{{"name", i == count - 1 ? firstClub : QStringLiteral("Later Club")}}}};
  return rows;
}

QStringList labels(const QList<CareerMilestone>& list) {
  QStringList out;
  for (const CareerMilestone& m : list) out << m.label;
  return out;
}

TEST(CareerMilestones, FromRowsAndFlags) {
  struct Case {
    const char* what;
    QList<QJsonObject> contracts;
    QSet<QString> flags;
    QList<QJsonObject> results;
    QStringList expected;
  };
  // A list of 20 rows may have been cut off, so its last row is not surely the first ever and no
  // name is given; 19 rows are taken as the whole record. In the podium case the places from
  // oldest to newest are 5, 3, 1: 5 is no podium, so the first one is the 3 at B and not the later
  // win at C. A place of 2.7 is cut to 2, not rounded to 3.
  const QList<Case> cases{
      {"nothing", {}, {}, {}, {}},
      {"a flag without rows", {}, {"first_race_completed"}, {}, {"First race"}},
      {"all flags", {}, {"first_race_completed", "ten_races_completed", "first_contract_signed"}, {},
       {"First race", "10 races", "First contract"}},
      {"19 rows name the first race", {}, {}, races(19), {"First race · Opening Crit", "10 races"}},
      {"20 rows may not reach it", {}, {}, races(20), {"First race", "10 races"}},
      {"9 rows are not ten", {}, {}, races(9), {"First race · Opening Crit"}},
      {"podium oldest first", {}, {}, {race(1, "C"), race(3, "B"), race(5, "A")},
       {"First race · A", "First podium · 3rd · B"}},
      {"a fraction is cut", {}, {}, {race(2.7, "Tour Stage 1")}, {"First race · Tour Stage 1", "First podium · 2nd · Tour Stage 1"}},
      {"a blank name", {}, {}, {race(2, "   ")}, {"First race", "First podium · 2nd"}},
      {"no place is skipped", {}, {}, {race(QJsonValue::Null, "X")}, {"First race · X"}},
      {"19 contracts name the first club", contracts(19), {}, {}, {"First contract · Coastline Velo"}},
      {"20 contracts may not reach it", contracts(20), {}, {}, {"First contract"}},
      {"a trimmed club", contracts(1, "  Velo  "), {}, {}, {"First contract · Velo"}},
  };
  // The comparison covers labels and their order together. EXPECT lets the remaining cases run
  // after a mismatch, and c.what tells which one it was.
  for (const Case& c : cases)
    EXPECT_EQ(labels(careerMilestones(c.contracts, c.flags, c.results)), c.expected) << c.what;
}

TEST(CareerMilestones, CarryTheirMomentsAndPlace) {
  const auto list = careerMilestones(contracts(1), {}, {race(2, "Tour")});
  // The size is asserted because list.at() below must not be called past the end.
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.at(0).key, "first_race");
  // A milestone's own key and its moment's key are separate: the race and podium moments have a
  // "cv_" prefix, while the contract's moment uses the same key as the milestone.
  EXPECT_EQ(list.at(0).moment.key, "cv_first_race");
  EXPECT_EQ(list.at(1).key, "first_podium");
  EXPECT_EQ(list.at(1).moment.key, "cv_first_podium");
  EXPECT_EQ(list.at(1).position, 2);
  EXPECT_EQ(list.at(2).key, "first_contract");
  EXPECT_EQ(list.at(2).moment.key, "first_contract");
}

}  // namespace
}  // namespace qor
