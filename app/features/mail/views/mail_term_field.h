#pragma once

#include "app/features/mail_compose/mail_compose_api.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

// One term of an offer in a mail sheet: the terms form's drop-down over
// amounts (or enumerations stored as numbers), told which value to show and
// what it was before.
class MailTermField : public TermDropdown {
  Q_OBJECT
 public:
  struct Option {
    qint64 value = 0;
    QString label;
  };
  MailTermField(const QString& key, const QString& label, char16_t icon, QList<Option> options,
                std::function<void(qint64)> onChosen, QWidget* parent = nullptr);

  // The value shown (put in front when it is not an option; none chooses
  // nothing), the earlier value's text when it was changed, and the hint
  // shown while unchanged.
  void showValue(std::optional<qint64> value, const std::optional<QString>& was, const std::optional<QString>& hint);
  QString caption() const { return hintText(); }
  QComboBox* combo() const { return field(); }

 private:
  QList<Option> options_;
};

}  // namespace qor
