#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class RulesBody;

// The page of "/rules": the "Rules" bar over the rules body, at most 900
// wide. The route's "topic" names a rule to open and scroll to.
class RulesScreen : public QWidget {
  Q_OBJECT
 public:
  explicit RulesScreen(std::optional<QString> topic = std::nullopt, QWidget* parent = nullptr);
  RulesBody* body() const { return body_; }

 private:
  RulesBody* body_;
};

}  // namespace qor
