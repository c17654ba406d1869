#pragma once

#include "app/core/moderation/report_route.h"

#include <QPointer>
#include <QToolButton>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QMenu;

namespace qor {

// Opens a report's ticket form; the app router's push unless a test set another.
void openReportRoute(const QString& location);
void setReportNavigatorForTesting(std::function<void(const QString&)> navigator);

// The flag button beside other people's content: its tooltip names the kind,
// its view key is "report-" + the kind's key word, and a click opens the
// report's ticket form.
class ReportButton : public QToolButton {
  Q_OBJECT
 public:
  ReportButton(ReportKind kind, QString itemId, std::optional<QString> name = {}, int iconSize = 20,
               QWidget* parent = nullptr);

 protected:
  // The flag in the secondary text colour of the active palette.
  void paintEvent(QPaintEvent* event) override;

 private:
  ReportKind kind_;
  QString itemId_;
  std::optional<QString> name_;
};

// The three-dot menu with "Report" and, for someone else's content, "Block
// <name>". The menu's view key is "report-menu-" + the kind's key word, its
// entries "report-menu-report" and "report-menu-block".
class ReportBlockMenu : public QToolButton {
  Q_OBJECT
 public:
  struct Options {
    ReportKind kind = ReportKind::rider;
    QString itemId;
    std::optional<QString> reportName;
    std::optional<QString> ownerId;  // the rider who owns the content
    std::optional<QString> blockName;
    std::optional<QString> reportLabel;
  };

  explicit ReportBlockMenu(Options options, QWidget* parent = nullptr);

  // Whether the block entry is offered (an owner other than the viewer).
  bool offersBlock() const;
  QMenu* menu() const { return menu_; }

 protected:
  // The three dots in the secondary text colour of the active palette.
  void paintEvent(QPaintEvent* event) override;

 private:
  void report();
  void block();
  static QCoro::Task<> runBlock(QPointer<ReportBlockMenu> self, QWidget* context, std::optional<QString> name,
                                QString ownerId);

  Options options_;
  QMenu* menu_;
};

}  // namespace qor
