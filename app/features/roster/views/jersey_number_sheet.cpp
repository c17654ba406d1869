/*
 * Lets a user choose a jersey number for one rider and saves the choice. The coroutine loads the
 * team's numbers by rider, splits them into the rider's own number and a map of taken ones, and
 * hands both to a grid of self-painted cells inside an adaptive sheet. A click travels from the
 * cell through the grid's callback to the sheet's close value, which completes the future the
 * coroutine waits on. Only then is the pick compared with the current number and sent to the API.
 * The context widget can vanish during each wait, so it is held in a QPointer and tested before
 * use.
 */
#include "app/features/roster/views/jersey_number_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/economy/economy_api.h"
#include "app/features/roster/services/roster_management_api.h"
#include "lib/base/async.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

// One number: its look follows whose it is.
class NumberCell : public QPushButton {
 public:
  // The kind is set once in the constructor and decides the enabled state, the tool tip and the
  // painting alike.
  enum class Kind { own, taken, free };
  NumberCell(int number, Kind kind, const QString& wornBy) : number_(number), kind_(kind) {
    setObjectName(QStringLiteral("jersey-number-%1").arg(number));
    setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    setCursor(kind == Kind::taken ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // A disabled button emits no clicked signal. The grid connects each of its cells alike, so
    // this line is what keeps a taken number from being picked.
    setEnabled(kind != Kind::taken);
    if (kind == Kind::taken) {
      setPlainToolTip(this, QStringLiteral("Worn by ") + wornBy);
      setAccessibleName(QStringLiteral("Number %1, worn by %2").arg(number).arg(wornBy));
    } else {
      setAccessibleName(kind == Kind::own ? QStringLiteral("Number %1, yours").arg(number)
                                          : QStringLiteral("Number %1").arg(number));
    }
  }

 protected:
  // Paints the whole cell without calling the base class, so the style's own frame, text and focus
  // mark do not appear and the focus ring has to be drawn here.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::surface();
    QColor border = QorColors::border();
    QColor text = QorColors::textPrimary();
    QFont font = QorType::font(14, 700);
    if (kind_ == Kind::own) {
      fill = QorColors::primary();
      fill.setAlphaF(0.18);
      border = QorColors::primary();
      text = QorColors::primary();
      font.setWeight(QFont::Black);
    } else if (kind_ == Kind::taken) {
      fill = QorColors::surfaceLight();
      text = QorColors::textMuted();
      font.setStrikeOut(true);
    }
    // The half-pixel inset puts the centre of the 1 px pen in the middle of a pixel: on a cell 40
    // wide the edges lie at 0.5 and 39.5, so the stroke fills 0 to 1 and 39 to 40 and is not
    // clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, QorRadius::md, QorRadius::md);
    p.setFont(font);
    p.setPen(text);
    p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    if (hasFocus()) {
      p.setPen(QPen(QorColors::accent(), 2));
      p.setBrush(Qt::NoBrush);
      // One more pixel inwards for the 2 px pen: its centre lies at 1.5 and it covers 0.5 to 2.5,
      // inside the cell.
      p.drawRoundedRect(r.adjusted(1, 1, -1, -1), QorRadius::md, QorRadius::md);
    }
  }

 private:
  int number_;
  Kind kind_;
};

// What the sheet closed with: a number, or none for "No number".
struct Pick {
  std::optional<int> number;
};

}  // namespace

// With `current` 7 and `taken` holding 12, cell 7 is own, cell 12 is disabled and the other 97 are
// free.
JerseyNumberGrid::JerseyNumberGrid(std::optional<int> current, QHash<int, QString> taken,
                                   std::function<void(std::optional<int>)> onPick, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("jersey-number-grid"));
  using namespace ui;
  std::vector<Item> cells;
  for (int n = 1; n <= 99; ++n) {
    // Own is tested before taken, so a rider who shares a number with a team-mate still sees it as
    // their own and enabled. An empty `current` equals no n, which leaves no cell highlighted.
    const NumberCell::Kind kind = current == n           ? NumberCell::Kind::own
                                  : taken.contains(n)    ? NumberCell::Kind::taken
                                                         : NumberCell::Kind::free;
    auto* cell = new NumberCell(n, kind, taken.value(n));
    // The callback is copied into each connection, because the constructor's parameter is gone by
    // the time of a click.
    connect(cell, &QPushButton::clicked, this, [onPick, n] { onPick(n); });
    cells.push_back(Item(cell));
  }
  QPushButton* clear = nullptr;
  if (current) {
    clear = economyButton(QStringLiteral("No number"), QStringLiteral("jersey-number-clear"), QorButtonKind::text,
                          QorButtonTone::accent, 0xe5cd);
    connect(clear, &QPushButton::clicked, this, [onPick] { onPick(std::nullopt); });
  }
  Column{gap(QorSpace::s16),
         economyParagraph(QStringLiteral("Pick a free number. It shows on the rider cards and the Peloton tiles."),
                          QorType::captionStyle().font, &QorColors::textSecondary),
         Wrap{gap(QorSpace::s4), Item(std::move(cells))},
         when(clear != nullptr, Item(align(clear, Qt::AlignLeft)))}
      .into(this);
}

// The strings and the hash come by value because the coroutine needs them after it suspends, while
// `api` is a reference and must outlive the whole call. A failed load or save, a vanished context,
// a dismissed sheet and an unchanged pick all answer false.
QCoro::Task<bool> showJerseyNumberSheet(QWidget* context, RosterManagementApi& api, QHash<QString, QString> names,
                                        bool isSelf, QString riderId, QString riderName, QString teamId) {
  QPointer<QWidget> view(context);
  QHash<QString, int> numbers;
  try {
    numbers = co_await api.teamNumbers(teamId);
  } catch (const std::exception& e) {
    if (view) showSnackBar(view, QStringLiteral("Jersey numbers are not available yet. ") + friendlyErrorText(e));
    co_return false;
  }
  if (!view) co_return false;
  const std::optional<int> current = numbers.contains(riderId) ? std::optional(numbers.value(riderId)) : std::nullopt;
  QHash<int, QString> taken;
  // Turns rider-to-number into number-to-name: with rider a on 7 and b on 12, opening the sheet
  // for a gives `current` 7 and `taken` {12: b's name}. If two team-mates share a number, the one
  // visited last gives the name.
  for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
    if (it.key() != riderId) taken.insert(it.value(), names.value(it.key(), QStringLiteral("a team-mate")));
  AdaptiveSheetOptions options;
  options.title = isSelf ? QStringLiteral("Your jersey number") : QStringLiteral("Jersey number \u00b7 ") + riderName;
  options.maxWidth = 520;
  // Bridges the sheet's close callback to this coroutine, which resumes once the value arrives.
  Completer<std::optional<QVariant>> closed;
  AdaptiveSheet::Builder builder = [current, taken](AdaptiveSheet* sheet) -> QWidget* {
    QPointer<AdaptiveSheet> layer(sheet);
    return new JerseyNumberGrid(current, taken, [layer](std::optional<int> number) {
      // An empty pick is sent as 0 rather than as no value, since a close without a value means
      // dismissed and must save nothing.
      if (layer) layer->close(QVariant::fromValue(number ? number.value() : 0));
    });
  };
  AdaptiveSheet::show(view, std::move(builder), options, [closed](std::optional<QVariant> value) mutable {
    closed.complete(std::move(value));
  });
  const std::optional<QVariant> value = co_await closed.future();
  if (!value) co_return false;
  // 0 stands for "No number" (numbers run from 1).
  const std::optional<int> picked = value->toInt() > 0 ? std::optional(value->toInt()) : std::nullopt;
  // Picking 7 while wearing 7 ends here without a request or a message.
  if (picked == current) co_return false;
  try {
    co_await api.setJerseyNumber(teamId, riderId, picked);
  } catch (const std::exception& e) {
    if (view) showSnackBar(view, QStringLiteral("Could not set the number. ") + friendlyErrorText(e));
    co_return false;
  }
  // The number is already stored at this point, so a vanished view only drops the message and the
  // answer stays true.
  if (view) {
    if (!picked) {
      showSnackBar(view, (isSelf ? QStringLiteral("Your") : riderName + QStringLiteral("\u2019s")) +
                             QStringLiteral(" number is cleared."));
    } else {
      showSnackBar(view, (isSelf ? QStringLiteral("You wear") : riderName + QStringLiteral(" wears")) +
                             QStringLiteral(" number %1 now.").arg(*picked));
    }
  }
  co_return true;
}

}  // namespace qor
