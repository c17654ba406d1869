/*
 * Holds one shared function, empty until assigned through the returned reference.
 */
#include "app/core/standings/season_report_sheet.h"

namespace qor {

SeasonReportSheetShow& seasonReportSheet() {
  static SeasonReportSheetShow show;
  return show;
}

}  // namespace qor
