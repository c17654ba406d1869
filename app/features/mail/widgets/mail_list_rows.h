#pragma once

#include "app/features/mail/models/mail_records.h"
#include "lib/ui/list/list_row.h"

#include <QHash>

namespace qor {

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

 private:
  MailListItem item_;
  bool open_;
  bool dense_;
  QHash<QString, QString> labelNames_;
  std::optional<bool> check_;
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
