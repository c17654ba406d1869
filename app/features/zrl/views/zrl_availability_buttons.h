#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;

namespace qor {

class QorChoiceChip;
class QorPop;
class QorStateText;

// The one control with which a rider answers a ZRL round: three chips
// ("In", "Maybe", "Out") or, one-tap, two large answer buttons ("I can" with
// a check, "I can't" with a cross, in their on-dark look on a dark card) and
// a maybe text button, warning-coloured while the answer is maybe. Tapping
// the chosen answer again withdraws it. Each chip and large button pops when
// its selected state changes. The shown answer changes only once the backend
// has accepted it (with a selection cue); while a write runs every control is
// disabled, and a refusal keeps the earlier answer and says why.
class ZrlAvailabilityButtons : public QWidget {
  Q_OBJECT
 public:
  ZrlAvailabilityButtons(QString eventId, std::optional<StageAvailability> current, bool oneTap, bool onDark,
                         std::function<void()> afterSave = {}, QWidget* parent = nullptr);

  std::optional<StageAvailability> answer() const { return answer_; }
  bool isBusy() const { return busy_; }
  bool onDark() const { return onDark_; }
  // Runs the tap of `answer`, as its chip or button would.
  void set(StageAvailability answer);
  // The pop around the control of `answer` (a large button one-tap, else a chip); none for maybe one-tap.
  QorPop* popOf(StageAvailability answer) const;
  // The colour the maybe text button's label is drawn in (one-tap).
  QColor maybeInk() const;

 private:
  static QCoro::Task<> save(QPointer<ZrlAvailabilityButtons> self, std::optional<StageAvailability> send);
  void refresh();

  QString eventId_;
  std::optional<StageAvailability> answer_;
  bool oneTap_;
  bool onDark_;
  std::function<void()> afterSave_;
  bool busy_ = false;
  std::optional<QString> error_;

  QorChoiceChip* in_ = nullptr;
  QorChoiceChip* maybeChip_ = nullptr;
  QorChoiceChip* out_ = nullptr;
  void rebuildLarge();

  QHBoxLayout* largeRow_ = nullptr;
  QorPop* canPop_ = nullptr;
  QorPop* cannotPop_ = nullptr;
  std::optional<std::optional<StageAvailability>> largeFor_;  // the answer the large buttons show
  QorPop* inPop_ = nullptr;
  QorPop* maybePop_ = nullptr;
  QorPop* outPop_ = nullptr;
  QPushButton* maybe_ = nullptr;
  QorStateText* errorLine_ = nullptr;
};

}  // namespace qor
