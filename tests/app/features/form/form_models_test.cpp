/*
 * Checks the rules behind a rider's form reading with plain values, needing no window or backend.
 * One test computes the form and its band from fitness and fatigue, one reads stored snapshots
 * from JSON rows, and one picks the message and button for a rider without a reading. Most checks
 * run over small tables, so a new rule is usually one more row.
 */
#include "app/core/rider/form_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/form/models/form_empty_reason.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Text that is not valid JSON gives an empty object and no error, so check a new literal with
// care.
QJsonObject obj(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(RiderFormTest, FormIsFitnessMinusFatigueClampedWithItsBand) {
  struct Case {
    int fitness, fatigue, value;
    FormBand band;
  };
  // The cases sit on the band edges: 60 is strong and 61 peak, 30 strong and 29 tired, 0 tired and
  // -1 exhausted. The last two go past the limits: 150 - 10 = 140 is cut to 100, and 0 - 180 to
  // -100.
  for (const Case& c : {Case{80, 20, 60, FormBand::strong}, Case{81, 20, 61, FormBand::peak}, Case{50, 20, 30, FormBand::strong},
                        Case{49, 20, 29, FormBand::tired}, Case{20, 20, 0, FormBand::tired}, Case{19, 20, -1, FormBand::exhausted},
                        Case{150, 10, 100, FormBand::peak}, Case{0, 180, -100, FormBand::exhausted}}) {
    // Fatigue is the first argument although the cases list fitness first; swapped, 80 and 20
    // would give -60.
    const RiderForm f = computeRiderForm(c.fatigue, c.fitness);
    EXPECT_EQ(f.value, c.value) << c.fitness << " " << c.fatigue;
    EXPECT_EQ(f.band, c.band) << c.fitness << " " << c.fatigue;
  }
  EXPECT_EQ(formBandLabel(FormBand::exhausted), QStringLiteral("Exhausted"));
}

TEST(FitnessSnapshotTest, ARowNeedsItsDateAndNumbers) {
  const FitnessSnapshot s =
      FitnessSnapshot::fromRow(obj(R"({"week_start": "2026-11-30T00:00:00Z", "fitness": 60.9, "fatigue": 50, "form": 10.9, "source": "intervals"})"));
  // The fraction is dropped, not rounded: 10.9 becomes 10.
  EXPECT_EQ(s.form, 10);
  EXPECT_TRUE(s.fromIntervals());
  // A bare date is accepted as well as a full timestamp.
  EXPECT_FALSE(FitnessSnapshot::fromRow(obj(R"({"week_start": "2026-11-30", "fitness": 1, "fatigue": 1, "form": 0, "source": "races"})"))
                   .fromIntervals());
  // In turn: no date, a date that cannot be read, no form, and a number sent as a string. Each
  // must throw, not fall back to a default.
  for (const char* bad : {R"({"fitness": 1, "fatigue": 1, "form": 0})",
                          R"({"week_start": "soon", "fitness": 1, "fatigue": 1, "form": 0})",
                          R"({"week_start": "2026-11-30", "fitness": 1, "fatigue": 1})",
                          R"({"week_start": "2026-11-30", "fitness": 1, "fatigue": "1", "form": 0})"})
    EXPECT_THROW(FitnessSnapshot::fromRow(obj(bad)), RecordFormatError) << bad;
}

TEST(FormEmptyReasonTest, TheFirstMatchingCaseWins) {
  IntervalsStatus shared;
  shared.shareFitness = true;
  // Left at its defaults, which the case below expects to mean connected but not shared.
  IntervalsStatus notShared;
  IntervalsStatus reconnect;
  reconnect.status = QStringLiteral("needs_reconnect");
  // Sharing is on here too, so the case shows that a broken link is reported ahead of the sharing
  // state.
  reconnect.shareFitness = true;
  const QString raced = QStringLiteral("Your league results have not produced a form reading yet.");
  const QString fresh = QStringLiteral("You haven't raced in the league yet.");
  struct Case {
    bool isSelf, hasRaced;
    std::optional<IntervalsStatus> status;
    // False means the link's status could not be told, which gets a softer text than a known
    // absence of a link.
    bool known;
    QString message;
    bool action;
    QString label;
  };
  // The first case is another rider with a shared link: the text speaks of "this rider" and offers
  // no button, since the viewer cannot connect for them.
  const QList<Case> cases = {
      {false, true, shared, true,
       QStringLiteral("No form data for this rider yet. Form shows once they have league race results or share their "
                      "Intervals.icu training with the league."),
       false, QStringLiteral("Connect Intervals")},
      {true, false, std::nullopt, true,
       fresh + QStringLiteral(" Connect Intervals.icu and turn on \"Share my fitness with the league\" to fill this in from your training."),
       true, QStringLiteral("Connect Intervals")},
      {true, true, reconnect, true,
       raced + QStringLiteral(" Your Intervals.icu link needs reconnecting before your training can count."), true,
       QStringLiteral("Reconnect Intervals")},
      {true, true, shared, true, raced + QStringLiteral(" Intervals.icu is connected and shared: your form shows after the next sync."),
       false, QStringLiteral("Connect Intervals")},
      {true, false, notShared, true,
       fresh + QStringLiteral(" Intervals.icu is connected, but \"Share my fitness with the league\" is off. Turn it on to fill "
                              "this in from your training."),
       true, QStringLiteral("Share fitness")},
      {true, true, std::nullopt, false,
       raced + QStringLiteral(" Form can also come from your Intervals.icu training when you connect it and share your fitness."),
       true, QStringLiteral("Intervals.icu")},
  };
  for (const Case& c : cases) {
    const FormEmptyReason r = formEmptyReason(c.isSelf, c.hasRaced, c.status, c.known);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.showAction, c.action) << c.message.toStdString();
    // The label is checked even where no button shows; it then reads "Connect Intervals".
    EXPECT_EQ(r.actionLabel, c.label);
  }
}

}  // namespace
}  // namespace qor::test
