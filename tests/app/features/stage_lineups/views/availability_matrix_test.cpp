/*
 * Checks how the availability matrix is read from JSON and what is made of it: labels, the lead
 * line, tooltips, the riders still to be reminded and the widgets of the view. Most tests write
 * their input as JSON text and pass it through parse() and read(), so they cover the reader along
 * with the function they are about. Reading is lenient: entries without a usable id are dropped
 * and odd values fall back to defaults, while a missing team id makes the whole answer no matrix.
 */
#include "app/core/widgets/qor_text_line.h"
#include "app/features/stage_lineups/views/availability_look.h"
#include "app/core/lineups/availability_matrix.h"
#include "app/features/stage_lineups/views/availability_matrix_view.h"
#include "app/features/stage_lineups/views/team_availability_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that is not a JSON object comes out as an empty object, not as an error. That is why the
// array case below builds its QJsonValue directly.
QJsonValue parse(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The failed expectation prints the JSON text and the test goes on with an empty matrix, so an
// empty optional is not dereferenced.
AvailabilityMatrix read(const char* json) {
  const auto m = AvailabilityMatrix::fromJson(parse(json));
  EXPECT_TRUE(m.has_value()) << json;
  return m.value_or(AvailabilityMatrix{});
}

TEST(AvailabilityMatrixTest, AnAnswerWithoutATeamIsNoMatrix) {
  EXPECT_FALSE(AvailabilityMatrix::fromJson(QJsonValue(QJsonArray{})));
  // A usable stage does not make up for the empty team id.
  EXPECT_FALSE(AvailabilityMatrix::fromJson(parse(R"({"team_id":"","stages":[{"stage_id":"s"}]})")));
  EXPECT_FALSE(AvailabilityMatrix::fromJson(parse(R"({"team_id":7})")));
  // With a valid team id, fields of the wrong type fall back one by one and the matrix is still
  // read.
  const AvailabilityMatrix m = read(R"({"team_id":"t","can_edit_condition":"true","on_hold":1,"stages":"x"})");
  EXPECT_FALSE(m.canEditCondition);  // only the JSON value true is true
  EXPECT_FALSE(m.onHold);
  EXPECT_TRUE(m.stages.isEmpty());
}

TEST(AvailabilityMatrixTest, StagesAndRidersReadLeniently) {
  const AvailabilityMatrix m = read(R"({"team_id":"t","stages":[
      {"stage_id":"a","stage_number":"7","race_date":"2026-03-25T00:30:00Z","locked":true},
      {"stage_id":"b","stage_number":7.9,"name":"Hilly"},
      {"stage_id":"c"}, {"stage_id":""}, 5, {"name":"no id"}],
    "riders":[{"rider_id":"r1","condition":"injured","condition_notes":"Knee","rider_v":900,"zrs":3.1,
               "cells":[{"stage_id":"a","status":"late","answer":"late","note":"x"},
                        {"stage_id":"a","status":"maybe","answer":"maybe","note":"Late start"},
                        {"stage_id":"b","status":"yes"}, {"status":"yes"}, {"stage_id":"zz","status":"no"}]},
              {"name":"no id"}, {"rider_id":"r2","name":""}]})");
  // Six entries come in and three stay. The one with an empty id, the bare number and the object
  // without an id are dropped, while "c" stays although it has nothing but its id.
  ASSERT_EQ(m.stages.size(), 3);
  // A number written as a string is accepted.
  EXPECT_EQ(m.stages[0].stageNumber, 7);
  EXPECT_TRUE(m.stages[0].locked);
  ASSERT_TRUE(m.stages[0].raceDate);
  EXPECT_EQ(m.stages[0].name, QStringLiteral("Stage"));
  // 7.9 is cut to 7, not rounded to 8.
  EXPECT_EQ(m.stages[1].stageNumber, 7);
  EXPECT_EQ(m.stages[1].name, QStringLiteral("Hilly"));
  EXPECT_FALSE(m.stages[1].raceDate);
  EXPECT_EQ(m.stages[2].stageNumber, 0);
  ASSERT_EQ(m.riders.size(), 2);
  const MatrixRider& r1 = m.riders[0];
  EXPECT_EQ(r1.condition, QStringLiteral("injured"));
  EXPECT_EQ(r1.conditionNotes, QStringLiteral("Knee"));
  // Five cells come in: the two for "a" share one entry and the one without a stage id is dropped,
  // which leaves a, b and zz.
  EXPECT_EQ(r1.cells.size(), 3);  // the unknown stage's cell is kept
  // The later cell for a stage wins.
  EXPECT_EQ(r1.cells.value("a").status, StageAvailability::maybe);
  EXPECT_EQ(r1.cells.value("a").note, QStringLiteral("Late start"));
  // Status and answer are read separately: this cell has the status yes, but the answer is not
  // filled in from it.
  EXPECT_FALSE(r1.cells.value("b").answer);
  EXPECT_EQ(m.riders[1].name, QStringLiteral("Rider"));

  // The first "late" cell above was replaced by a later one for the same stage, so the unknown
  // word needs a matrix of its own to be seen.
  const AvailabilityMatrix late = read(R"({"team_id":"t","riders":[{"rider_id":"r",
      "cells":[{"stage_id":"a","status":"late","answer":"late"}]}]})");
  EXPECT_EQ(late.riders[0].cells.value("a").status, StageAvailability::unknown);
  EXPECT_FALSE(late.riders[0].cells.value("a").answer);
}

TEST(AvailabilityMatrixTest, LabelsOfAnswersAndConditions) {
  // An unknown word such as "resting" and no word at all share the label "Not recorded".
  const struct {
    std::optional<QString> word;
    const char* label;
  } conditions[] = {{QStringLiteral("available"), "Available"}, {QStringLiteral("doubtful"), "Doubtful"},
                    {QStringLiteral("unavailable"), "Unavailable"}, {QStringLiteral("injured"), "Injured"},
                    {QStringLiteral("resting"), "Not recorded"}, {std::nullopt, "Not recorded"}};
  for (const auto& c : conditions) EXPECT_EQ(conditionLabel(c.word), QString::fromLatin1(c.label));
  EXPECT_EQ(stageAvailabilityLabel(StageAvailability::yes), QStringLiteral("I'm in"));
  EXPECT_EQ(stageAvailabilityLabel(StageAvailability::unknown), QStringLiteral("No answer"));
}

TEST(AvailabilityMatrixTest, TheLeadLineCountsStagesAndOffersTheTapOnlyWhenTappable) {
  AvailabilityMatrix m;
  m.teamId = QStringLiteral("t");
  // Being tappable adds no hint here, since without stages there are no rider rows to tap.
  EXPECT_EQ(AvailabilityMatrixView::leadLine(m, true), QStringLiteral("No published stage ahead for your team."));
  m.stages.append(MatrixStage{QStringLiteral("a")});
  // A single stage is named without a number. The space at the end belongs to the text: the tap
  // hint is joined straight on to it.
  EXPECT_EQ(AvailabilityMatrixView::leadLine(m, false), QStringLiteral("Who can race the next stage. "));
  m.stages.append(MatrixStage{QStringLiteral("b")});
  m.stages.append(MatrixStage{QStringLiteral("c")});
  EXPECT_EQ(AvailabilityMatrixView::leadLine(m, false), QStringLiteral("Who can race the next 3 stages. "));
  EXPECT_EQ(AvailabilityMatrixView::leadLine(m, true),
            QStringLiteral("Who can race the next 3 stages. Tap a rider to record an injury or an absence."));
}

TEST(AvailabilityMatrixTest, CellTooltipsQuoteTheNote) {
  EXPECT_EQ(AvailabilityMatrixView::cellTooltip(MatrixCell{StageAvailability::maybe, StageAvailability::maybe,
                                                           QStringLiteral("Late start")}),
            QStringLiteral("Maybe — \"Late start\""));
  EXPECT_EQ(AvailabilityMatrixView::cellTooltip(MatrixCell{StageAvailability::yes, {}, {}}), QStringLiteral("I'm in"));
  // A rider with no cell for the stage reads the same as one whose status is unknown.
  EXPECT_EQ(AvailabilityMatrixView::cellTooltip(std::nullopt), QStringLiteral("No answer"));
}

TEST(AvailabilityMatrixTest, UnansweredRidersOfAStage) {
  // The status decides, not the answer: "hurt" has no answer either but is left out, because
  // injured already says why. A missing cell counts the same as an unknown one, and the result
  // keeps the order of the riders.
  const AvailabilityMatrix m = read(R"({"team_id":"t","stages":[{"stage_id":"a"}],"riders":[
      {"rider_id":"none","name":"No cell"},
      {"rider_id":"blank","name":"Blank","cells":[{"stage_id":"a","status":"unknown"}]},
      {"rider_id":"hurt","name":"Hurt","cells":[{"stage_id":"a","status":"injured"}]},
      {"rider_id":"yes","name":"Yes","cells":[{"stage_id":"a","status":"yes","answer":"yes"}]}]})");
  QStringList ids;
  for (const RemindTarget& t : unansweredFor(m, QStringLiteral("a"))) ids << t.riderId;
  EXPECT_EQ(ids, (QStringList{QStringLiteral("none"), QStringLiteral("blank")}));
}

TEST(AvailabilityMatrixTest, TheViewShowsConditionLinesAndNoRowsWithoutStages) {
  // The stage starts half an hour after midnight UTC, so the weekday checked below would be a day
  // earlier in a time zone west of it.
  const AvailabilityMatrix m = read(R"({"team_id":"t","on_hold":true,"stages":[
      {"stage_id":"a","stage_number":4,"race_date":"2026-03-25T00:30:00Z"}],"riders":[
      {"rider_id":"ok","name":"Fine","condition":"available"},
      {"rider_id":"rest","name":"Resting","condition":"resting"},
      {"rider_id":"knee","name":"Knee","condition":"injured","condition_notes":"Knee",
       "cells":[{"stage_id":"a","status":"maybe","note":"Late start"}]}]})");
  AvailabilityMatrixView view(m);
  // The condition line has the same object name in each row, so the row is looked up by rider
  // first. No line and an empty line both come back as an empty string.
  auto conditionOf = [&](const char* rider) {
    QWidget* row = view.findChild<QWidget*>(QStringLiteral("matrix-rider-") + QLatin1String(rider));
    EXPECT_NE(row, nullptr);
    auto* line = row ? row->findChild<QorTextLine*>(QStringLiteral("matrix-rider-condition")) : nullptr;
    return line ? line->text() : QString();
  };
  EXPECT_EQ(conditionOf("ok"), QString());
  // A word the labels don't know still gets a line. Being available is what leaves the line out.
  EXPECT_EQ(conditionOf("rest"), QStringLiteral("Not recorded"));
  EXPECT_EQ(conditionOf("knee"), QStringLiteral("Injured · Knee"));
  EXPECT_NE(view.findChild<QLabel*>(QStringLiteral("matrix-on-hold")), nullptr);
  QStringList legend;
  for (QLabel* l : view.findChildren<QLabel*>(QStringLiteral("matrix-legend-entry"))) legend << l->text();
  EXPECT_EQ(legend, (QStringList{"I'm in", "Maybe", "Out", "Injured", "No answer"}));
  const QList<MatrixCellView*> cells = view.findChildren<MatrixCellView*>();
  // One stage and three riders make three cells, in rider order, so index 2 is Knee with the note.
  // Riders without a cell in the JSON still get one in the view.
  ASSERT_EQ(cells.size(), 3);
  EXPECT_TRUE(cells[2]->hasNoteDot());
  EXPECT_FALSE(cells[0]->hasNoteDot());
  EXPECT_EQ(cells[0]->status(), StageAvailability::unknown);
  // The weekday in local time (the tests run in UTC): 25 March 2026 is a Wednesday.
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("matrix-stage-day"))->text(), QStringLiteral("Wed"));
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("matrix-stage-head"))->text(), QStringLiteral("S4"));

  // The copy keeps its riders and the hold, so the missing rows and legend follow from the missing
  // stages alone.
  AvailabilityMatrix empty = m;
  empty.stages.clear();
  AvailabilityMatrixView bare(empty);
  EXPECT_EQ(bare.findChildren<MatrixCellView*>().size(), 0);
  EXPECT_EQ(bare.findChild<QWidget*>(QStringLiteral("matrix-rider-ok")), nullptr);
  EXPECT_EQ(bare.findChild<QWidget*>(QStringLiteral("matrix-legend")), nullptr);
}

}  // namespace
}  // namespace qor
