#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class QorKeptScrollArea;

class QorCollapsibleSection;
class RulesFlowchart;

// The league's rules in one scrolling column: a heading, a chip per topic
// of the journey's "How it works" texts, the flowchart section and one
// collapsible section per topic. A topic given at the start (a link to one
// rule) opens and is scrolled to once the page has been laid out; an id
// that names no topic opens the page at the top with every topic closed.
class RulesBody : public QWidget {
  Q_OBJECT
 public:
  explicit RulesBody(std::optional<QString> topic = std::nullopt, QMargins padding = {}, int maxWidth = 900,
                     QWidget* parent = nullptr);

  // Makes the topic current and opened, then, after the frame, brings its
  // section's top to 5 % down the visible area: over 250 ms when `animate`
  // and decorative motion are on, at once otherwise. Unknown ids do nothing.
  void scrollTo(const QString& topic, bool animate = true);

  const std::optional<QString>& currentTopic() const { return current_; }
  const QSet<QString>& openedTopics() const { return opened_; }
  QorCollapsibleSection* section(const QString& topic) const { return sections_.value(topic); }
  QorKeptScrollArea* scrollArea() const { return scroll_; }
  // Whether a scroll to a section is still moving.
  bool isScrolling() const { return scrollY_.isAnimating(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void bringIntoView(const QString& topic, bool animate);
  void followScroll();

  QorKeptScrollArea* scroll_ = nullptr;
  QHash<QString, QorCollapsibleSection*> sections_;
  std::optional<QString> current_;
  QSet<QString> opened_;
  std::optional<QString> startTopic_;
  bool started_ = false;
  AnimatedValue<double> scrollY_;
};

}  // namespace qor
