#pragma once

#include "app/features/search/global_search.h"
#include "lib/base/clock.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

// The search field and what it found: two or more letters, after a pause of
// 250 ms on the app's clock, search the three kinds at once; only the answer
// of the latest run is shown. Enter picks the first hit of all sections, in
// their order (riders, teams, races); while a search is still pending, Enter
// runs it at once and picks from its own answer. Backend texts are plain.
// The field is the panel's focus proxy: the sheet opens with it focused.
class GlobalSearchPanel : public QWidget {
  Q_OBJECT
 public:
  using Pick = std::function<void(const QString& route)>;
  static constexpr Millis kDebounce{250};

  GlobalSearchPanel(AppGlobalSearchSource source, Pick pick, QWidget* parent = nullptr);
  ~GlobalSearchPanel() override;

  QLineEdit* field() const { return field_; }
  // The query last searched or cleared.
  const QString& query() const { return query_; }
  bool isLoading() const { return loading_; }
  // None until a search has answered.
  const std::optional<QList<SearchSection>>& sections() const { return sections_; }

 private:
  void changed(const QString& text);
  void submit();
  void pick(const SearchHit& hit);
  void rebuild();
  QWidget* sectionView(const SearchSection& section);
  // Runs the search for `query` as the newest run; with `pickFirst`, picks
  // the first hit of that answer once it is shown.
  static QCoro::Task<> run(QPointer<GlobalSearchPanel> self, QString query, bool pickFirst);

  AppGlobalSearchSource source_;
  Pick pick_;
  QLineEdit* field_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  TimerHandle debounce_;
  QString query_;
  bool loading_ = false;
  std::optional<QList<SearchSection>> sections_;
  int runs_ = 0;
  bool picked_ = false;
};

// The search sheet: "Search" over the caller's window; picking a hit while
// `context` is still there opens its route — a "/peloton" route replaces the
// current location, any other is pushed on top. Completes once the sheet has
// gone (and the pick's navigation was started).
struct GlobalSearch {
  static QCoro::Task<> show(QWidget* context, AppGlobalSearchSource source = AppGlobalSearchSource::live());
  // Opens a picked route from `context`: a "/peloton" route replaces the
  // current location, any other is pushed.
  static void open(QWidget* context, const QString& route);
};

}  // namespace qor
