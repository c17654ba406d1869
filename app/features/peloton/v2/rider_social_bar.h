#pragma once

#include "app/features/peloton/services/rider_social_service.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace qor {

// What the social bar hands to the row of contact actions under it.
struct RiderSocialControls {
  // The follow button and its explainer; the row takes them over. Empty for
  // the viewer's own rider, a blocked pair and a signed-out viewer.
  QList<QWidget*> followControls;
  // Opens the report form; empty for the viewer's own rider.
  std::function<void()> onReport;
  // Blocks, or unblocks a blocked pair; empty for the own rider, when
  // signed out and while busy.
  std::function<void()> onToggleBlock;
  bool isBlocked = false;
};

// The row of contact actions under the counts, told again whenever the
// bar's state changes; it keeps its own state across those updates.
class RiderSocialRow : public QWidget {
 public:
  using QWidget::QWidget;
  virtual void setSocial(RiderSocialControls controls) = 0;
};

// Under the rider sheet's key numbers: how many follow the rider and how
// many the rider follows ("—" until the first read answers), the follow
// button ("rider-follow-btn") with its explainer ("rider-follow-info"), and
// the report and block actions handed to the contact row. Writes go
// through RiderSocialService (one at a time per rider) and the bar reloads
// what the backend holds after each; nothing is shown before the backend
// answered.
class RiderSocialBar : public QWidget {
  Q_OBJECT
 public:
  using RowBuilder = std::function<RiderSocialRow*(RiderSocialControls controls)>;

  RiderSocialBar(QString riderId, RowBuilder rowBuilder, QWidget* parent = nullptr);
  ~RiderSocialBar() override;

  const RiderSocialFacts& facts() const { return facts_; }
  // A read or a write for this rider is running.
  bool busy() const;
  bool isSelf() const;

  void toggleFollow();
  void toggleBlock();
  void explainFollow();

  // "18" or "—".
  static QString countText(const std::optional<qint64>& count);

 private:
  static QCoro::Task<> load(QPointer<RiderSocialBar> self);
  static QCoro::Task<> runFollow(QPointer<RiderSocialBar> self, QString riderId, bool wasFollowing);
  static QCoro::Task<> runBlock(QPointer<RiderSocialBar> self, QString riderId, bool wasBlocked);
  void refresh();
  RiderSocialControls controls();
  void report();

  QString riderId_;
  RowBuilder rowBuilder_;
  RiderSocialFacts facts_;
  bool loading_ = true;
  bool acting_ = false;  // a follow or block flow runs (from the tap to its reload)
  quint64 loadGeneration_ = 0;
  QLabel* followers_ = nullptr;
  QLabel* following_ = nullptr;
  RiderSocialRow* row_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace qor
