#pragma once

#include "app/features/mail/models/mail_records.h"
#include "lib/ui/list/list_row.h"

#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace qor {

// The unread dots' one pulse: a dot that shows for the first time grows to
// 1.6 times its size and back (400 ms), 490 ms after it shows and only if it
// is still shown then. Still under reduced motion. The rows read the scale
// while they paint; `viewport` is repainted on every frame.
class MailDotPulse : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDelay{490};
  static constexpr std::chrono::milliseconds kDuration{400};
  static constexpr double kPeak = 1.6;

  explicit MailDotPulse(QObject* parent = nullptr);

  void setViewport(QWidget* viewport) { viewport_ = viewport; }
  // The case keys whose dots show now; the ones new to this pulse play once.
  void shown(const QStringList& unreadKeys);
  double scaleOf(const QString& caseKey) const;
  bool isPulsing() const { return run_.isRunning(); }
  bool isWaiting() const { return !pending_.isEmpty(); }

 private:
  void play();

  QPointer<QWidget> viewport_;
  QSet<QString> seen_;
  QSet<QString> pending_;
  QSet<QString> playing_;
  QSet<QString> shownNow_;
  TimerHandle delay_;
  Animation run_;
};

// One mail in the painted mail list: sender avatar, sender and role, muted
// and pinned marks, time and unread dot; the subject; the kind or status
// chip and the label chips. Its key is "mail-row-" followed by the case key.
class MailRowItem : public ui::ListRow {
 public:
  MailRowItem(MailListItem item, bool isOpen, bool dense, QHash<QString, QString> labelNames);

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return keyOf(item_.caseKey); }
  static QString keyOf(const QString& caseKey) { return QStringLiteral("mail-row-") + caseKey; }

  const MailListItem& item() const { return item_; }
  bool isOpen() const { return open_; }
  // While selecting: a check box, ticked or not, in place of the avatar.
  void setCheck(std::optional<bool> check) { check_ = check; }
  std::optional<bool> check() const { return check_; }
  // The "More" button's place inside a row painted at `rect` (mail rows only).
  static QRect menuRect(const QRect& rect);
  void setDotPulse(const MailDotPulse* pulse) { pulse_ = pulse; }

 private:
  MailListItem item_;
  bool open_;
  bool dense_;
  QHash<QString, QString> labelNames_;
  std::optional<bool> check_;
  const MailDotPulse* pulse_ = nullptr;
};

// A group or section caption ("TODAY", "PINNED").
class MailSectionRow : public ui::ListRow {
 public:
  MailSectionRow(QString text, QString key, std::optional<QString> icon = std::nullopt);

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override { return text_; }
  QString key() const override { return key_; }
  bool isSectionHeader() const override { return true; }

 private:
  QString text_;
  QString key_;
  std::optional<QString> icon_;
};

}  // namespace qor
