#pragma once

#include "app/features/lineup_board/models/board_context.h"
#include "app/features/lineup_board/models/lineup_draft.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

// One finding of the line-up checks; only the empty-slots warning is soft.
struct LineupWarning {
  QString code;
  QString text;
  std::optional<QString> riderId;
  bool soft = false;

  bool operator==(const LineupWarning& other) const {
    return code == other.code && text == other.text && riderId == other.riderId;
  }
  QString debugText() const;
};

// Reviews a draft against the format's rules and the riders' availability.
// Never changes the draft and refuses nothing: the views warn and confirm.
class LineupChecks {
 public:
  static QList<LineupWarning> run(const LineupDraft& draft, BoardKind kind,
                                  const std::optional<BoardRules>& rule = std::nullopt,
                                  std::optional<qint64> maxStarters = std::nullopt,
                                  std::optional<ZrlLeague> league = std::nullopt);
  static QList<LineupWarning> forPick(const LineupPick& pick, BoardKind kind, std::optional<ZrlLeague> league);
  // The texts of the hard warnings: "Ada: Out" for a rider's.
  static QStringList describe(const QList<LineupWarning>& warnings,
                              const std::function<QString(const QString&)>& nameOf);
};

}  // namespace qor
