#include "app/features/season_admin/views/divisions_editor.h"

namespace qor {

DivisionsEditor::DivisionsEditor(QString, DivisionsEditorApi, QList<SeasonSetupOption>, QWidget* parent)
    : QWidget(parent) {}
DivisionsEditor::~DivisionsEditor() = default;
QCoro::Task<> DivisionsEditorSheet::show(QWidget*, DivisionsEditorApi, QList<SeasonSetupOption>, QString) { co_return; }

}  // namespace qor
