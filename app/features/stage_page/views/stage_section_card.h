#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The titled card of every stage page section: the theme's card box with 16
// of padding; a title row (muted, 12, weight 800, spaced 1.2) with an
// optional badge at its end and 12 below it, then the body. Without a title
// only the body shows. The box is painted from the active palette each time,
// so a palette change needs no rebuild. The caller gives the key.
class StageSectionCard : public QWidget {
  Q_OBJECT
 public:
  StageSectionCard(std::optional<QString> title, QWidget* body, QWidget* badge = nullptr, QWidget* parent = nullptr);

  QWidget* body() const { return body_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* body_;
};

// The stage page's kilometres: from 10 up with one decimal; below 10 a whole
// number shows without decimals, any other with one ("12.0", "3", "3.4").
QString km(double distance);

// The pre-launch test season, whose results never counted: the name trimmed
// and in lower case is "season 1".
bool isPreLaunchSeason(const QString& seasonName);

}  // namespace qor
