#pragma once

#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/models/live_snapshot.h"
#include "app/features/ds_live/radio/live_radio_state.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace qor {

namespace ui {
class FlowLayout;
}
class LiveChip;
class LiveRaceController;
class QorTextLine;

// "You lead" under half a second, else the gap label and " to the front".
QString riderGapToFront(double myGapS);
// "P12 of 48", "P12" without a field size, empty without a place.
QString riderPlaceText(std::optional<int> place, std::optional<int> fieldSize);
// Where a teammate rides against me, from his gap minus mine: "level" within
// a second, else the whole seconds (at most those of 99:00, as the gap label)
// and " s back" or " s ahead"; "—" for a delta that is no number.
QString teammateRelative(double deltaS);

// One teammate of the position card, closest to the front first.
struct RiderPositionMate {
  LiveRosterRider rider;
  std::optional<QString> groupId;
  std::optional<RadioMemberState> radio;  // set only while he is on air
  QString text;                           // "Tove 3 s back"
};
// Every other rider of the snapshot with a gap, sorted by it.
QList<RiderPositionMate> riderPositionMates(const LiveSnapshot& snapshot, const LiveRiderState& me,
                                            const LiveRadioState& radio);

// The rider's own standing in his live view: his group, his place in the
// field, his gap to the front and where each teammate is relative to him.
// Rebuilt from the controller whenever it changes.
class RiderPositionCard : public QWidget {
 public:
  explicit RiderPositionCard(QWidget* parent = nullptr);
  void set(LiveRaceController& controller);

  QString groupText() const;
  QString placeText() const;
  QString gapText() const;
  QStringList mateTexts() const { return mateTexts_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LiveChip* group_;
  QorTextLine* place_;
  QorTextLine* gap_;
  QWidget* mates_;
  ui::FlowLayout* matesLayout_;
  QStringList mateTexts_;
};

}  // namespace qor
