#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

namespace qor {

// One tappable entry of the folder rail or the vertical tabs: icon, label
// (elided), and the count at the end when above 0. At least 44 px high.
class MailRailEntry : public QAbstractButton {
  Q_OBJECT
 public:
  MailRailEntry(QString icon, QString label, qint64 count, bool selected, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 44}; }
  bool isSelected() const { return selected_; }
  qint64 count() const { return count_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString icon_;
  qint64 count_;
  bool selected_;
  bool hovered_ = false;
};

// The category tabs: a column in the rail, or a wrapping row of
// pills above the list ("mail-tabs"); each tab "mail-tab-<key>".
class MailCategoryTabs : public QWidget {
  Q_OBJECT
 public:
  MailCategoryTabs(MailCategory selected, const QMap<MailCategory, qint64>& counts, bool vertical,
                   QWidget* parent = nullptr);

 Q_SIGNALS:
  void chosen(MailCategory category);
};

// "<n> new" with a dot, and "<m> need(s) you" when actions wait.
class MailSummary : public QWidget {
  Q_OBJECT
 public:
  explicit MailSummary(const MailCounts& counts, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool unread_;
};

// "Mail" (or the folder's label) with a drop-down of the six folders.
// The label is drawn from the left edge with its drop-down arrow after it;
// squeezed, the label is cut at its end and the arrow stays.
class MailFolderMenuButton : public QPushButton {
  Q_OBJECT
 public:
  MailFolderMenuButton(MailFolder folder, const MailCounts& counts, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The label as drawn at the current width, and where the arrow is drawn.
  QString shownText() const;
  QRect arrowRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 Q_SIGNALS:
  void chosen(MailFolder folder);
};

// The expanded window's left column ("mail-folder-column").
class MailRail : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 248;
  struct Model {
    MailFolder folder = MailFolder::inbox;
    MailCategory tab = MailCategory::all;
    MailCounts counts;
    QMap<MailCategory, qint64> tabCounts;
    QList<MailLabel> labels;
    std::optional<QString> labelFilter;
    bool canCompose = false;
  };
  explicit MailRail(const Model& model, QWidget* parent = nullptr);

 Q_SIGNALS:
  void folderChosen(MailFolder folder);
  void tabChosen(MailCategory category);
  void labelChosen(const QString& labelId);
  void newLabel();
  void newMail();
  void popUpsChosen();
};

// The count a folder shows in the rail and the folder menu (0: none).
qint64 mailFolderCount(MailFolder folder, const MailCounts& counts);

}  // namespace qor
