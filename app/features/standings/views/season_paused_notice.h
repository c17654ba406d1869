#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The card that tells the season is on hold ("season-paused-notice").
class SeasonPausedNotice : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonPausedNotice(std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);

  static QString defaultDetail();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
