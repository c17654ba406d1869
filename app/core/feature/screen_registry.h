#pragma once

#include "app/core/feature/screen_request.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace qor {

// How routes reach the screens of the features without the core knowing
// them: a feature registers a builder under its screen's name (and a gate
// under the gate's name) from its install function; the route table asks the
// registry for the screen named by its route. A screen nobody registered
// gets the caller's fallback (the router's is an empty page: in the app
// every route has its screen).
//
// A gated route shows its screen only when both the gate and the screen are
// registered; the gate decides whether to build the child it is handed.
class ScreenRegistry {
 public:
  using ScreenBuilder = std::function<QWidget*(const ScreenRequest&)>;
  using ChildBuilder = std::function<QWidget*()>;
  using GateBuilder = std::function<QWidget*(const ScreenRequest&, ChildBuilder child)>;

  static ScreenRegistry& instance();

  // Replaces an earlier builder of the same name.
  void registerScreen(const QString& screen, ScreenBuilder builder);
  void registerGate(const QString& gate, GateBuilder builder);
  bool hasScreen(const QString& screen) const { return screens_.contains(screen); }
  bool hasGate(const QString& gate) const { return gates_.contains(gate); }

  // The page for a request; `fallback` builds it when its screen or gate is
  // missing or a builder returns null.
  QWidget* build(const ScreenRequest& request, const ScreenBuilder& fallback) const;

  // Forgets every builder (tests).
  void clear();

 private:
  QHash<QString, ScreenBuilder> screens_;
  QHash<QString, GateBuilder> gates_;
};

}  // namespace qor
