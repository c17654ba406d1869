#pragma once

#include "app/core/navigation/app_mode.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The mode switch: segmented ("mode-switch", one "mode-switch-<name>"
// segment per offered mode, the current one filled in its mode colour) or
// round ("mode-switch-round": a 32 px circle in the current mode's colour
// that switches to the next offered mode). Choosing the current segment
// does nothing.
class ModeSwitch : public QWidget {
  Q_OBJECT
 public:
  ModeSwitch(bool round, AppMode mode, QList<AppMode> modes, std::function<void(AppMode)> onSwitch,
             std::optional<QColor> ringColor = {}, QString tooltip = {}, QWidget* parent = nullptr);

  AppMode mode() const { return mode_; }
  // The round form's target: the mode after the current one among the offered.
  AppMode roundTarget() const { return nextAppMode(mode_, modes_); }
  QString roundTooltip() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool round_;
  AppMode mode_;
  QList<AppMode> modes_;
  std::function<void(AppMode)> onSwitch_;
  std::optional<QColor> ring_;
  QString tooltip_;
};

// The viewing chips ("view-as-rider-chip", "view-as-team-chip") for the
// current team context and view-as-rider; nothing when neither applies.
QWidget* makeViewingChips(QWidget* parent = nullptr);
// "STAFF" left and "ADMIN" right ("admin-context-strip").
QWidget* makeAdminContextStrip(QWidget* parent = nullptr);
// What the viewing state reads: viewing as the rider, and the viewed team's name.
struct ViewingAs {
  bool rider = false;
  std::optional<QString> teamName;
};
ViewingAs currentViewingAs();

}  // namespace qor

namespace qor {

// The phone row at the top of the home pages ("home-mode-switch"): shown
// only while the window is narrower than 600 px; the segmented switch over
// the offered modes, the viewing chips and, in admin mode, the staff strip.
// Choosing a mode calls `onSwitch` (the shell's mode switch).
class PhoneModeSwitchRow : public QWidget {
  Q_OBJECT
 public:
  PhoneModeSwitchRow(AppMode mode, std::function<void(AppMode)> onSwitch, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();

  AppMode mode_;
  std::function<void(AppMode)> onSwitch_;
  QPointer<QWidget> body_;
  QPointer<QWidget> window_;
};

}  // namespace qor
