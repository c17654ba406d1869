#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A card's laid-out size and the text size it was measured at (the scaled
// size of 14 px text). Stored as "width;height;textKey" with two decimals.
struct HintGeometry {
  double width = 0;
  double height = 0;
  double textKey = 0;

  QString encode() const;
  static std::optional<HintGeometry> decode(const std::optional<QString>& text);
  // The kept height when the width is within 0.5 px and the text key within 0.01.
  std::optional<double> heightAt(double width, double textKey) const;
  bool operator==(const HintGeometry& other) const { return encode() == other.encode(); }
};

// The remembered layout of the home board (keys beginning "home_hints."):
// for one user at a time, whether each late-loading card was shown at the
// last visit and how big it was, so the card can reserve that height before
// its data arrives.
class HomeLayoutHints {
 public:
  static HomeLayoutHints& instance();
  // Reads the hints from the preferences store; resets them on any failure; never fails.
  QCoro::Task<> load();
  bool isLoaded() const { return loaded_; }
  // Sign-out: defaults in memory, keys removed from the store.
  QCoro::Task<> clear();

  // The hints are the signed-in user's.
  bool mine() const;
  bool todoCard() const { return todoCard_; }
  void rememberTodoCard(bool shown);
  void rememberTodoCardSize(double width, double height, double textKey);
  std::optional<double> todoCardHeight(double width, double textKey) const;

  bool getStarted() const { return getStarted_; }
  bool getStartedIntervals() const { return getStartedIntervals_; }
  void rememberGetStarted(bool shown, bool intervalsRow);
  void rememberGetStartedSize(double width, double height, double textKey);
  std::optional<double> getStartedHeight(double width, double textKey) const;

  bool discordBanner() const { return discordBanner_; }
  void rememberDiscordBanner(bool shown);
  void rememberDiscordBannerSize(double width, double height, double textKey);
  std::optional<double> discordBannerHeight(double width, double textKey) const;

  bool zrlCard() const { return zrlCard_; }
  void rememberZrlCard(bool shown);
  void rememberZrlCardSize(double width, double height, double textKey);
  std::optional<double> zrlCardHeight(double width, double textKey) const;

  const std::optional<QString>& owner() const { return owner_; }

 private:
  // Takes the hints over for the signed-in user; false when signed out.
  bool own();
  void resetFields();
  void save();

  bool loaded_ = false;
  std::optional<QString> owner_;
  bool getStarted_ = false;
  bool getStartedIntervals_ = true;
  bool discordBanner_ = false;
  std::optional<HintGeometry> getStartedSize_;
  std::optional<HintGeometry> discordBannerSize_;
  bool todoCard_ = false;
  std::optional<HintGeometry> todoCardSize_;
  bool zrlCard_ = false;
  std::optional<HintGeometry> zrlCardSize_;
};

}  // namespace qor
