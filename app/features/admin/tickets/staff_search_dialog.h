#pragma once

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace qor {

class QorModal;

// "Assign to staff member": a search of the riders by name (from two
// characters on, at most 10, any rider) whose row choice closes the dialog
// with {"id", "name"}; "Unassign" gives {"id": "", "name": "Unassigned"}
// when the ticket has an assignee. Only the newest search shows its rows.
class StaffSearchDialog : public QWidget {
  Q_OBJECT
 public:
  StaffSearchDialog(QorModal& modal, std::optional<QString> assigneeId, QWidget* parent = nullptr);

  // Runs the dialog; none when it is closed without a choice.
  static QCoro::Task<std::optional<QVariantMap>> show(QWidget* context, std::optional<QString> assigneeId);

  bool isSearching() const { return searching_; }
  // The pattern a search sends: the text with LIKE's wildcards made literal, between "%".
  static QString pattern(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void search(const QString& text);
  static QCoro::Task<> run(QPointer<StaffSearchDialog> self, quint64 generation, QString text);
  void showResults();

  QPointer<QorModal> modal_;
  std::optional<QString> assigneeId_;
  QLineEdit* field_ = nullptr;
  QWidget* spinner_ = nullptr;
  QWidget* results_ = nullptr;
  QJsonArray rows_;
  bool searching_ = false;
  quint64 generation_ = 0;
};

}  // namespace qor
