#pragma once

#include "app/features/season_admin/models/season_movement.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "app/features/season_admin/models/season_status_lines.h"
#include "lib/base/load_ticket.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// The set-up counts in one line: "Setup · 2 divisions · 14 teams · 14 slates",
// muted when every count is above 0, else in the warning colour. Loads
// nothing. View key "season-setup-status-line".
class SeasonSetupStatusLine : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonSetupStatusLine(SeasonSetupCounts counts, QWidget* parent = nullptr);
  const SeasonSetupCounts& counts() const { return counts_; }

 private:
  SeasonSetupCounts counts_;
};

// A season's promotion / relegation state: its icon and summary (view key
// "season-movement-summary") and, only while it is pending, "Promo / Rel"
// ("season-movement-apply") and "Skip promo / rel…" ("season-movement-skip").
// Loads nothing.
class SeasonMovementLine : public QWidget {
  Q_OBJECT
 public:
  SeasonMovementLine(SeasonMovement movement, std::function<void()> onApply, std::function<void()> onSkip,
                     QWidget* parent = nullptr);
  const SeasonMovement& movement() const { return movement_; }

 private:
  SeasonMovement movement_;
};

// The season cards' status lines. Each loads when first shown and again when
// given another season or revision; only the newest load lands, and an
// answer that comes after the view went changes nothing.

// The set-up counts of a season; nothing (no space) while none is held, and
// a failed load drops what it held.
class SeasonSetupStatus : public QWidget {
  Q_OBJECT
 public:
  SeasonSetupStatus(QString seasonId, int revision, QWidget* parent = nullptr);
  ~SeasonSetupStatus() override;
  void setSeason(const QString& seasonId, int revision);

  const std::optional<QJsonObject>& answer() const { return answer_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<SeasonSetupStatus> self, LoadTicket ticket, QString seasonId);
  void rebuild();

  QString seasonId_;
  int revision_;
  bool started_ = false;
  LoadTickets loads_;
  std::optional<QJsonObject> answer_;
  QWidget* body_ = nullptr;
};

// The readiness of a season in registration, one tappable row
// ("season-readiness-<id>") that runs `onOpen`; nothing while none is held,
// and a failed load drops what it held.
class SeasonReadinessLine : public QWidget {
  Q_OBJECT
 public:
  SeasonReadinessLine(QString seasonId, int revision, std::function<void()> onOpen, QWidget* parent = nullptr);
  ~SeasonReadinessLine() override;
  void setSeason(const QString& seasonId, int revision);

  const std::optional<SeasonReadiness>& readiness() const { return readiness_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<SeasonReadinessLine> self, LoadTicket ticket, QString seasonId);
  void rebuild();

  QString seasonId_;
  int revision_;
  std::function<void()> onOpen_;
  bool started_ = false;
  LoadTickets loads_;
  std::optional<SeasonReadiness> readiness_;
  QWidget* body_ = nullptr;
};

// The promotion / relegation state of a completed season: the movement line
// once read. A failed read shows only the "Promo / Rel" action
// ("season-promo-rel-<id>"), which opens the ceremony; the failure itself is
// logged by the service.
class SeasonMovementStatus : public QWidget {
  Q_OBJECT
 public:
  SeasonMovementStatus(QString seasonId, int revision, std::function<void()> onApply, std::function<void()> onSkip,
                       QWidget* parent = nullptr);
  ~SeasonMovementStatus() override;
  void setSeason(const QString& seasonId, int revision);

  const std::optional<SeasonMovement>& movement() const { return movement_; }
  bool failed() const { return failed_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<SeasonMovementStatus> self, LoadTicket ticket, QString seasonId);
  void rebuild();

  QString seasonId_;
  int revision_;
  std::function<void()> onApply_;
  std::function<void()> onSkip_;
  bool started_ = false;
  LoadTickets loads_;
  std::optional<SeasonMovement> movement_;
  bool failed_ = false;
  QWidget* body_ = nullptr;
};

}  // namespace qor
