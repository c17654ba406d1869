#include "app/features/infirmary/screens/infirmary_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/features/economy/economy_api.h"
#include "app/features/infirmary/views/injury_row.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kHealthIcon = 0xE1D5;  // health_and_safety
constexpr char16_t kErrorOutlineIcon = 0xe001;  // error_outline

// The 1-pixel line between rows, in the subtle border colour.
class RowDivider : public QWidget {
 public:
  RowDivider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

}  // namespace

InfirmaryScreen::InfirmaryScreen(QWidget* parent) : QorDataScreen(parent) {
  setObjectName(QStringLiteral("infirmary-screen"));
  QPointer<InfirmaryScreen> self(this);
  auto* bar = new EconomyTitleBar(QStringLiteral("Infirmary"),
                                  {{economyicon::refresh, QStringLiteral("Refresh"), QStringLiteral("infirmary-refresh"),
                                    [self] {
                                      if (self) self->reload(LoadOptions{.force = true});
                                    }}},
                                  this);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QString InfirmaryScreen::scopeNote() {
  return QStringLiteral("You see your own condition, and your team's riders if you're on its staff. Other teams' "
                        "injuries are private, and a note stays with the team that wrote it.");
}

QList<InjuryEntry> InfirmaryScreen::entriesFrom(const QJsonValue& answer) {
  QList<InjuryEntry> out;
  if (answer.isNull() || answer.isUndefined()) return out;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_league_injuries: no list"));
  for (const QJsonValue& element : answer.toArray()) {
    if (!element.isObject()) throw RecordFormatError(QStringLiteral("fn_league_injuries: no object"));
    out.push_back(InjuryEntry::fromRpc(element.toObject()));
  }
  return out;
}

QCoro::Task<QList<InjuryEntry>> InfirmaryScreen::fetchData(LoadOptions) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_league_injuries"));
  co_return entriesFrom(answer);
}

QString InfirmaryScreen::errorText(const std::exception_ptr& error) const {
  // A refusal is worded as what it is; a lost connection waits for it.
  return loadErrorText(error, failureText(error, QStringLiteral("Something went wrong. Tap Retry to try again.")));
}

QWidget* InfirmaryScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) {
  // The page's own block with its title and "Retry", also while offline.
  QorStateView::Content c;
  c.icon = QChar(kErrorOutlineIcon);
  c.title = QStringLiteral("Could not load injuries");
  c.message = offline ? errortext::waiting() : errorText(error);
  c.messageKey = QStringLiteral("load-error-text");
  c.actionLabel = QStringLiteral("Retry");
  c.actionKey = QStringLiteral("infirmary-retry");
  c.action = std::move(retry);
  auto* view = new QorStateView(std::move(c), this);
  view->setObjectName(QStringLiteral("infirmary-error"));
  return view;
}

void InfirmaryScreen::showContent() {
  using namespace ui;
  const QList<InjuryEntry>& entries = *data();
  if (entries.isEmpty()) {
    auto* empty = new QorEmptyState(
        {.icon = kHealthIcon, .title = QStringLiteral("No injuries to show"), .message = scopeNote(),
         .messageKey = QStringLiteral("infirmary-scope")});
    empty->setObjectName(QStringLiteral("infirmary-empty"));
    setContent(empty);
    return;
  }
  std::vector<Item> items;
  auto* note = economyParagraph(scopeNote(), QorType::font(12, 500), &QorColors::textMuted,
                                QStringLiteral("infirmary-scope"));
  items.push_back(Column{padding(QorSpace::s16, QorSpace::s12), note});
  bool first = true;
  for (const InjuryEntry& entry : entries) {
    if (!first) items.push_back(new RowDivider);
    first = false;
    items.push_back(new InjuryRow(entry));
  }
  items.push_back(Stretch{});
  setScrolledContent(new QorPage(Column{std::move(items)}.widget(), 1200));
}

}  // namespace qor
