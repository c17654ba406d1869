#pragma once

#include "app/features/season_admin/services/season_builder_api.h"
#include "app/features/season_admin/views/season_setup_dialog.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// A season's divisions: list, add, edit, delete and copy from another season.
class DivisionsEditor : public QWidget {
  Q_OBJECT
 public:
  DivisionsEditor(QString seasonName, DivisionsEditorApi api, QList<SeasonSetupOption> copyOptions,
                  QWidget* parent = nullptr);
  ~DivisionsEditor() override;
};

class DivisionsEditorSheet {
 public:
  // Completes when the sheet closes.
  static QCoro::Task<> show(QWidget* context, DivisionsEditorApi api, QList<SeasonSetupOption> copyOptions,
                            QString seasonName);
};

}  // namespace qor
