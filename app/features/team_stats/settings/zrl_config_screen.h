#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

class FeatureRegistry;
class QorTextLine;
class ZrlConfigInputs;

// The competition settings of one ZRL season ("/team-stats/zrl-config"):
// the season field with "Show" over the settings of the season shown. As a
// route it is a page with its app bar; embedded (the admin console) it is
// the content alone. Whether anything may be saved is the backend's answer.
class ZrlConfigScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlConfigScreen(std::optional<QString> season = std::nullopt, bool embedded = false,
                           QWidget* parent = nullptr);

  // The season the settings below were loaded for (its trimmed text at Show).
  const QString& shownSeason() const { return shown_; }
  // Shows the season typed: loads its settings from scratch with fresh
  // inputs. A blank field shows the settings of the empty season text.
  void showSeason();
  int reloads() const { return reloads_; }

 private:
  void leave();
  void placeLoader();

  QLineEdit* seasonField_ = nullptr;
  QVBoxLayout* slot_ = nullptr;
  QPointer<QWidget> loader_;
  QPointer<ZrlConfigInputs> inputs_;
  QString shown_;
  int reloads_ = 0;
};

// Builds the page for the route "/team-stats/zrl-config" (query "season").
void installZrlConfigScreen(FeatureRegistry& registry);

}  // namespace qor
