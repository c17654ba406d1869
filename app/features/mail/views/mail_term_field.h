#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;

namespace qor {

// One term of an offer as a drop-down: a label with an icon over the field
// and a caption line under it. A value that differs from the earlier one
// is marked: label, icon and caption ("was " + the earlier value) in the
// warning colour, the field filled with the warning colour at 6 % and
// framed 1.5 px in it; unmarked, they are muted and the caption is the
// hint (or none). The options are fixed; show() picks the value.
class MailTermField : public QWidget {
  Q_OBJECT
 public:
  struct Option {
    qint64 value = 0;
    QString label;
  };
  MailTermField(const QString& key, const QString& label, const QString& icon, QList<Option> options,
                std::function<void(qint64)> onChosen, QWidget* parent = nullptr);

  // The value shown (put in front when it is not an option; none selects
  // nothing), the earlier value when it was changed, and the hint shown
  // while unchanged.
  void show(std::optional<qint64> value, const std::optional<QString>& was, const std::optional<QString>& hint);
  using QWidget::show;

  bool isChanged() const { return changed_; }
  QString caption() const;
  QComboBox* combo() const { return combo_; }

 private:
  QList<Option> options_;
  std::function<void(qint64)> onChosen_;
  QString icon_;
  QHBoxLayout* head_ = nullptr;
  QLabel* label_ = nullptr;
  QWidget* iconView_ = nullptr;
  QComboBox* combo_ = nullptr;
  QLabel* caption_ = nullptr;
  bool changed_ = false;
};

}  // namespace qor
