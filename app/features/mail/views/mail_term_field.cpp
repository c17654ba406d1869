/*
 * Adapts a drop-down that works with positions to one that works with numbers. options_ keeps the
 * order of the labels given to the base, so a chosen index leads to its value, and showValue()
 * searches the other way.
 */
#include "app/features/mail/views/mail_term_field.h"

namespace qor {

namespace {

QStringList labelsOf(const QList<MailTermField::Option>& options) {
  QStringList out;
  for (const MailTermField::Option& o : options) out << o.label;
  return out;
}

}  // namespace

MailTermField::MailTermField(const QString& key, const QString& label, char16_t icon, QList<Option> options,
                             std::function<void(qint64)> onChosen, QWidget* parent)
    : TermDropdown({label, key, icon, std::nullopt}, labelsOf(options), parent), options_(std::move(options)) {
  connect(this, &TermDropdown::chosen, this, [this, onChosen](int index) {
    if (onChosen && index >= 0 && index < options_.size()) onChosen(options_[index].value);
  });
}

void MailTermField::showValue(std::optional<qint64> value, const std::optional<QString>& was,
                              const std::optional<QString>& hint) {
  std::optional<int> current;
  QString label;
  if (value) {
    // Stays -1 when no option matches. With options 100 and 200, a value of 150 passes -1 and
    // "150", while 200 passes index 1.
    current = -1;
    label = QString::number(*value);
    for (qsizetype i = 0; i < options_.size(); ++i)
      if (options_[i].value == *value) current = int(i);
  }
  TermDropdown::showValue(current, label, was, hint);
}

}  // namespace qor
