#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QPushButton>
#include <QWidget>

class QPainter;

namespace qor {

// Small mail views the list, the detail pane and the compose side share.
// Each view has a paint function too, so the painted list draws the same
// picture without a widget per row.

// A Material icon by its ligature name ("inbox", "push_pin").
void drawMailIcon(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize, const QColor& color);

// The round picture of a sender (club badge disc, rider initials, League
// Office or desk disc with the desk's icon).
void paintMailSenderAvatar(QPainter& painter, const QRectF& rect, const MailSender& sender);
class MailSenderAvatar : public QWidget {
  Q_OBJECT
 public:
  MailSenderAvatar(MailSender sender, int size, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MailSender sender_;
  int size_;
};

QColor mailPillToneColor(MailPillTone tone);
QString mailPillToneIcon(MailPillTone tone);
// The width the chip takes for `state` (its text at the chip font plus icon and padding).
int mailStatusChipWidth(const MailCaseState& state);
void paintMailStatusChip(QPainter& painter, const QRectF& rect, const MailCaseState& state);
// The pill of a case's status ("mail-status-chip").
class MailStatusChip : public QWidget {
  Q_OBJECT
 public:
  explicit MailStatusChip(MailCaseState state, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MailCaseState state_;
};

// The sender row of an opened mail: avatar, name ("mail-detail-sender"),
// role or kind, and the time.
QWidget* mailSenderLine(const MailSender& sender, const QString& timeText, const std::optional<QString>& addressee,
                        QWidget* parent = nullptr);
// The steps of a mail's case, the last one marked.
QWidget* mailHistoryList(const QList<MailHistoryEntry>& history, QWidget* parent = nullptr);

// The three mail button styles, at least 44 px square. Labels are plain:
// "&" is doubled so a name never turns into a shortcut.
QPushButton* mailFilled(const QString& label, const QString& key, QWidget* parent = nullptr);
QPushButton* mailOutlined(const QString& label, const QString& key, QWidget* parent = nullptr);
QPushButton* mailQuiet(const QString& label, const QString& key, std::optional<QColor> color = std::nullopt,
                       QWidget* parent = nullptr);
// An icon-only button of the read bar, with a plain tooltip.
QPushButton* mailIconButton(const QString& icon, const QString& toolTip, const QString& key, const QColor& color,
                            QWidget* parent = nullptr);
void setMailIconButton(QPushButton* button, const QString& icon, const QString& toolTip, const QColor& color);

}  // namespace qor
