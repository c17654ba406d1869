#pragma once

#include <QValidator>

namespace qor {

// A team tag's field: drops every character but A-Z, a-z and 0-9 and cuts at
// `max`, whether typed or pasted ("ab-cd ef1" becomes "abcdef" at 6). Give the
// field no length limit of its own: that would cut a paste before its other
// characters were dropped.
class TagCharacters : public QValidator {
 public:
  TagCharacters(int max, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  int max_;
};

}  // namespace qor
