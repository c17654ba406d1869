#include "app/core/widgets/tag_characters.h"

namespace qor {

TagCharacters::TagCharacters(int max, QObject* parent) : QValidator(parent), max_(max) {}

QValidator::State TagCharacters::validate(QString& input, int& pos) const {
  QString kept;
  int keptBeforeCursor = 0;
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input.at(i);
    const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (!allowed || kept.size() >= max_) continue;
    kept.append(c);
    if (i < pos) ++keptBeforeCursor;
  }
  input = kept;
  pos = keptBeforeCursor;
  return Acceptable;
}

}  // namespace qor
