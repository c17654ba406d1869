#pragma once

#include "app/features/home/models/radar_values.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qor {

class ContractCareerPanel;
class HomeLoadError;
class RadarPanel;

// The rider profile card ("home-radar-card"): the rider's name, the POWER
// and COND radars side by side, the strip of headline numbers, and under a
// divider the contract and career panel. It loads nothing: the home hands
// it finished values (setInputs on every kept load). After a failed first
// summary it shows "Could not load your numbers." with the home's retry in
// place of the charts and the strip; the contract panel keeps its own load.
class CombinedRadarCard : public QWidget {
  Q_OBJECT
 public:
  explicit CombinedRadarCard(RadarCardInputs inputs, QWidget* parent = nullptr);

  void setInputs(RadarCardInputs inputs);
  const RadarCardInputs& inputs() const { return inputs_; }

  RadarPanel* powerPanel() const { return power_; }
  RadarPanel* conditionPanel() const { return condition_; }
  ContractCareerPanel* careerPanel() const { return career_; }
  // The strip of headline numbers ("home-radar-stats"), rebuilt with the inputs.
  QWidget* statStrip() const { return strip_; }

 private:
  void refresh();

  RadarCardInputs inputs_;
  QLabel* header_ = nullptr;
  QVBoxLayout* errorHost_ = nullptr;
  HomeLoadError* error_ = nullptr;
  QWidget* charts_ = nullptr;
  RadarPanel* power_ = nullptr;
  RadarPanel* condition_ = nullptr;
  QVBoxLayout* stripHost_ = nullptr;
  QWidget* strip_ = nullptr;
  ContractCareerPanel* career_ = nullptr;
};

}  // namespace qor
