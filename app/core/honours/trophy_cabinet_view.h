#pragma once

#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_stacks.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

class CabinetScene;
struct CabinetPlates;

// A team's or a rider's trophies as the 3D cabinet scene or, where it cannot
// be drawn, as the flat cabinet (`TrophyCabinet`, made with the same inputs).
// The scene shows once the plates have loaded, when there is a stack, the
// user has not chosen the simple view ("trophy_cabinet_simple", device-wide)
// and the device draws it fast enough: a probe times the scene's first 90
// frames and falls back to the flat cabinet with a note when the 90th
// percentile passes 24 ms. Plates that fail to load (missing, malformed)
// keep the flat cabinet for good, without the switch.
//
// Keys: "cabinet-view-toggle" (the switch, "Simple view" / "Cabinet view"),
// "cabinet-slow-note", "cabinet-tally", "cabinet-hint", "cabinet-scene";
// the flat cabinet keeps its own ("trophy-cabinet").
class TrophyCabinetView : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyCabinetView(TrophyCabinetInputs inputs, QWidget* parent = nullptr);
  ~TrophyCabinetView() override;

  static constexpr int kProbeFrames = 90;
  static constexpr double kSlowFrameMs = 24.0;

  const QList<TrophyStack>& stacks() const { return stacks_; }
  // Whether the scene can be shown: a stack, plates and no failure.
  bool cabinetPossible() const;
  bool showsScene() const;
  bool isSimple() const { return simple_; }
  bool isSlow() const { return slow_; }
  bool platesFailed() const { return failed_; }
  bool isTiming() const { return timing_; }
  // The plate scale asked for (0.5 or 0.75), 0 before the first show.
  double plateScale() const { return scale_; }
  TrophyCabinet* flat() const { return flat_; }
  CabinetScene* scene() const;

  // The view switch: the simple view or the cabinet, remembered on the device.
  void setSimple(bool simple);
  // Frame times in milliseconds from the scene while the probe runs.
  void onTimings(const QList<double>& frameMs);

  // "2 gold · 1 silver · 0 bronze · 3 trophies".
  static QString tallyLine(const TrophyTally& tally);
  // The scene's height for a width and bay count (see the cabinet's layout rule).
  static int sceneHeightFor(int width, int bays, double heightM);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<> loadPlates(double scale);
  void apply();
  void startTiming();
  void stopTiming();
  void buildScene();
  void sizeScene();
  QColor plinthOf(const Trophy& trophy) const;

  // What the scene needs of the inputs (the flat cabinet keeps the rest).
  QList<Trophy> trophies_;
  QColor plinth_;
  std::function<QColor(const Trophy&)> plinthFor_;
  QHash<QString, QStringList> winners_;
  QList<TrophyStack> stacks_;

  std::shared_ptr<const CabinetPlates> plates_;
  bool requested_ = false;
  double scale_ = 0;
  bool failed_ = false;
  bool simple_ = false;
  bool slow_ = false;
  bool chosen_ = false;
  bool timing_ = false;
  QList<double> samples_;

  TrophyCabinet* flat_ = nullptr;
  QWidget* switchRow_ = nullptr;
  QLabel* slowNote_ = nullptr;
  QPushButton* toSimple_ = nullptr;
  QPushButton* toCabinet_ = nullptr;
  QWidget* sceneBox_ = nullptr;  // tally row, hint and scene
  QLabel* tally_ = nullptr;
  QLabel* hint_ = nullptr;
  QPointer<CabinetScene> scene_;
  QMetaObject::Connection timingConnection_;
};

}  // namespace qor
