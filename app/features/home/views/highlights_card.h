#pragma once

#include "app/features/home/models/highlight_model.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class HomeHighlightsApi;
class PageRevisit;

// The home's highlights: what the backend picked for the user now, filtered
// by scope chips, folded to the flagged top eight (or eight of a scope)
// until "Show all". Invisible while it holds no item; a failed load keeps
// what it showed. Only the latest started load applies its answer.
class HighlightsCard : public QWidget {
  Q_OBJECT
 public:
  // Hands a link to the outside application; true when it was opened.
  using OpenLink = std::function<QCoro::Task<bool>(QUrl)>;
  struct Options {
    HomeHighlightsApi* source = nullptr;  // the shared backend source when none
    OpenLink openLink;                    // the app's URL launcher when none
    std::chrono::seconds stale{30};
  };

  explicit HighlightsCard(Options options, QWidget* parent = nullptr);
  ~HighlightsCard() override;

  QCoro::Task<> load();
  const QList<HomeHighlight>& items() const { return items_; }
  std::optional<HighlightScope> chosenScope() const { return scope_; }
  bool expanded() const { return expanded_; }
  int loadGeneration() const { return generation_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  QWidget* buildCard();
  void choose(std::optional<HighlightScope> scope);
  void act(const HomeHighlight& highlight);
  QCoro::Task<> snooze(HomeHighlight highlight);
  void report(const HomeHighlight& highlight);
  void revisited();
  void followRouter();
  void locationChanged(const QString& location);

  Options options_;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QList<HomeHighlight> items_;
  int generation_ = 0;
  int generationWhenHidden_ = 0;
  std::optional<bool> routeCurrent_;
  std::optional<QString> pagePath_;
  bool followingRouter_ = false;
  bool coveredByPush_ = false;
  std::optional<HighlightScope> scope_;
  bool expanded_ = false;
  QSet<QString> snoozing_;
};

}  // namespace qor
