#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The card that tells a user league racing is on hold while the league is
// being built ("season-paused-notice"): a pause icon, "Season paused —
// Qorvane Dizuro is in development" and the detail (seasonPausedDetail
// unless given; "season-paused-detail"), inside `padding`.
class SeasonPausedNotice : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonPausedNotice(std::optional<QString> detail = std::nullopt, QMargins padding = {},
                              QWidget* parent = nullptr);

  // The standard detail line (seasonPausedDetail).
  static QString defaultDetail();
};

// The notice while the season progress says the season is paused; nothing
// otherwise. Follows the season progress notifier ("season-paused-banner").
class SeasonPausedBanner : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonPausedBanner(std::optional<QString> detail = std::nullopt, QMargins padding = {},
                              QWidget* parent = nullptr);

  SeasonPausedNotice* notice() const { return notice_; }
  QSize sizeHint() const override;

 private:
  void follow();

  std::optional<QString> detail_;
  QMargins padding_;
  SeasonPausedNotice* notice_ = nullptr;
};

}  // namespace qor
