#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// The season cards' status lines. Each loads when first shown and again when
// given another season or revision.
class SeasonSetupStatus : public QWidget {
  Q_OBJECT
 public:
  SeasonSetupStatus(QString seasonId, int revision, QWidget* parent = nullptr);
  ~SeasonSetupStatus() override;
  void setSeason(const QString& seasonId, int revision);
};

class SeasonReadinessLine : public QWidget {
  Q_OBJECT
 public:
  SeasonReadinessLine(QString seasonId, int revision, std::function<void()> onOpen, QWidget* parent = nullptr);
  ~SeasonReadinessLine() override;
  void setSeason(const QString& seasonId, int revision);
};

class SeasonMovementStatus : public QWidget {
  Q_OBJECT
 public:
  SeasonMovementStatus(QString seasonId, int revision, std::function<void()> onApply, std::function<void()> onSkip,
                       QWidget* parent = nullptr);
  ~SeasonMovementStatus() override;
  void setSeason(const QString& seasonId, int revision);
};

}  // namespace qor
