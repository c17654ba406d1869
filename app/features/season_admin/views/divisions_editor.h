#pragma once

#include "app/features/season_admin/services/season_builder_api.h"
#include "app/features/season_admin/views/season_setup_dialog.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QPushButton;

namespace qor {

class QorStateText;
struct DivisionsEditorWrites;
namespace seasonview {
class Slot;
}

// A season's divisions: list, add, edit, delete and copy from another season,
// through the four operations its host hands it. Deleting asks first; a
// delete or copy holds the layer the editor sits in and disables the
// toolbar and the cards until it ends; a refusal is the line under the list.
// A write that lands after the editor went still shows its line as a snack
// bar. View keys "divisions-editor", "divisions-loading", "divisions-load-error",
// "divisions-retry", "division-add", "division-copy-from", "division-copy",
// "division-row-<id>", "division-delete-<id>", "divisions-empty",
// "divisions-result"; the confirmation "division-delete-dialog" with
// "division-delete-cancel" and "division-delete-confirm".
class DivisionsEditor : public QWidget {
  Q_OBJECT
 public:
  DivisionsEditor(QString seasonName, DivisionsEditorApi api, QList<SeasonSetupOption> copyOptions,
                  QWidget* parent = nullptr);
  ~DivisionsEditor() override;

  const QList<AdminDivision>& divisions() const { return divisions_; }
  bool isLoading() const { return loading_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }
  const std::optional<QString>& copyFrom() const { return copyFrom_; }
  // The tier a new division is proposed with: 1 with none, else the highest plus 1.
  int nextTier() const;
  // The writes on their way, for a host that must outwait them.
  std::shared_ptr<DivisionsEditorWrites> writes() const { return writes_; }
  // Completes once every write `writes` held when called has ended.
  static QCoro::Task<> settled(std::shared_ptr<DivisionsEditorWrites> writes);

  static QCoro::Task<> load(QPointer<DivisionsEditor> self);
  // Opens the form for `division`, or for a new one.
  static QCoro::Task<> edit(QPointer<DivisionsEditor> self, std::optional<AdminDivision> division);
  static QCoro::Task<> remove(QPointer<DivisionsEditor> self, AdminDivision division);
  static QCoro::Task<> copy(QPointer<DivisionsEditor> self);

 private:
  void say(const QString& text, bool error = false);
  void refresh();
  QWidget* listView();

  QString seasonName_;
  DivisionsEditorApi api_;
  QList<SeasonSetupOption> copyOptions_;
  std::shared_ptr<DivisionsEditorWrites> writes_;
  LoadTickets loads_;
  QList<AdminDivision> divisions_;
  bool loading_ = true;
  bool busy_ = false;
  std::optional<QString> loadError_;
  std::optional<QString> message_;
  bool messageIsError_ = false;
  std::optional<QString> copyFrom_;
  QPushButton* add_ = nullptr;
  QComboBox* copyPicker_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QWidget* toolbar_ = nullptr;
  seasonview::Slot* list_ = nullptr;
  QorStateText* result_ = nullptr;
};

class DivisionsEditorSheet {
 public:
  // Completes when the sheet closes, and only once a write of the editor on
  // its way then has ended, so the host's reload follows it.
  static QCoro::Task<> show(QWidget* context, DivisionsEditorApi api, QList<SeasonSetupOption> copyOptions,
                            QString seasonName);
};

}  // namespace qor
