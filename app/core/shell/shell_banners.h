#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace qor {

struct SystemAnnouncement;

// The league-wide notices above every signed-in page: the maintenance row
// while the league settings say so, then one row per active announcement in
// the service's order. Takes no space when there is nothing to show. Rows:
// "shell-banner-row" with the "kind" property ("maintenance" or the
// announcement's kind) and the "severity" property.
class ShellBanners : public QWidget {
  Q_OBJECT
 public:
  explicit ShellBanners(QWidget* parent = nullptr);

  static QString maintenanceText();
  // The row colour of a severity and the icon of a kind.
  static QColor colorForSeverity(const QString& severity);
  static char16_t iconForKind(const QString& kind);

 protected:
  bool event(QEvent* event) override;

 private:
  void rebuild();

  QVBoxLayout* rows_;
  bool shown_ = false;
};

}  // namespace qor
