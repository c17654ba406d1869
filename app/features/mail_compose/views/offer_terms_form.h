#pragma once

#include "app/features/mail_compose/models/compose_quote.h"
#include "app/features/mail_compose/models/offer_terms.h"

#include <QComboBox>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace qor {

class QorIconGlyph;

// The drop-down of one term: its label and icon over a field of options, and
// a hint line under it. When the term had another value before (`was`), the
// field is marked changed: label, icon and hint in the warning colour, the
// hint "was <earlier>", the field outlined and tinted in it. The current
// value is always among the options shown (first when outside the allowed
// list). A choice reports the option's index into the options as given;
// choosing the value put in front reports nothing.
class TermDropdown : public QWidget {
  Q_OBJECT
 public:
  struct Spec {
    QString label;
    QString key;  // the field's object name
    char16_t icon = 0;
    std::optional<QString> hint;  // what termDropdown shows while unchanged
  };
  TermDropdown(Spec spec, QStringList optionLabels, QWidget* parent = nullptr);

  // Shows option `current` (-1: `currentLabel`, put in front; none: nothing
  // chosen), marked changed when there is an earlier value, else with `hint`.
  void showValue(std::optional<int> current, const QString& currentLabel, const std::optional<QString>& wasLabel,
                 const std::optional<QString>& hint);

  bool isChanged() const { return changed_; }
  QComboBox* field() const { return box_; }
  // The hint line as shown ("was …" when changed); empty without one.
  QString hintText() const;

 Q_SIGNALS:
  void chosen(int optionIndex);

 private:
  QStringList labels_;
  bool changed_ = false;
  QComboBox* box_ = nullptr;
  QLabel* label_ = nullptr;
  QorIconGlyph* icon_ = nullptr;
  QLabel* hint_ = nullptr;
  QList<int> indexOfRow_;  // each row's index into the given options (-1: the value put in front)
};

// A drop-down over values of any type: `value` shown through `labelOf`,
// `onChanged` told the chosen value.
template <class T>
TermDropdown* termDropdown(TermDropdown::Spec spec, const T& value, const QList<T>& options,
                           std::function<QString(const T&)> labelOf, std::function<void(const T&)> onChanged,
                           std::optional<T> was = std::nullopt) {
  QStringList labels;
  int current = -1;
  for (qsizetype i = 0; i < options.size(); ++i) {
    labels << labelOf(options[i]);
    if (current < 0 && options[i] == value) current = int(i);
  }
  std::optional<QString> wasLabel;
  if (was && !(*was == value)) wasLabel = labelOf(*was);
  const std::optional<QString> hint = spec.hint;
  auto* dropdown = new TermDropdown(std::move(spec), labels);
  dropdown->showValue(current, labelOf(value), wasLabel, hint);
  QObject::connect(dropdown, &TermDropdown::chosen, dropdown, [options, onChanged](int index) {
    if (index >= 0 && index < options.size() && onChanged) onChanged(options[index]);
  });
  return dropdown;
}

// A term the user cannot change: label, lock, the value in bold and a note.
class FixedTerm : public QWidget {
  Q_OBJECT
 public:
  FixedTerm(const QString& label, const QString& value, const QString& note, const QString& key,
            QWidget* parent = nullptr);
};

// Two fields side by side, 12 apart, each half the width, from 520 px wide;
// narrower, one above the other. With no second field the first stands alone.
class TermPair : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSideBySide = 520;
  TermPair(QWidget* first, QWidget* second = nullptr, QWidget* parent = nullptr);
  bool isSideBySide() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QBoxLayout* layout_ = nullptr;
};

// The terms of a contract or renewal offer as drop-downs: contract length
// always; with price bands also salary, role, leadership, the release clause
// and (not for a renewal) how long the offer stays open. It keeps no state:
// each choice hands a copy of the terms with that one field changed to
// `onChanged`, and the owner builds the form again.
class OfferTermsForm : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::optional<OfferBands> bands;
    bool isRenewal = false;
    std::optional<QString> deadlineLine;
  };
  OfferTermsForm(OfferTerms terms, std::function<void(OfferTerms)> onChanged, Options options,
                 QWidget* parent = nullptr);
};

}  // namespace qor
