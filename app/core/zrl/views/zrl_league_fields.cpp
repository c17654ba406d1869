/*
 * Shows chips for league, region and category and a text field for the division number, all drawn
 * from value_. A click or an edit does not change value_: it sends a changed copy through
 * emitChange, and value_ follows only when the owner answers with setValue. The constructor builds
 * the fixed controls once and ends in refresh, which setValue also calls. Category chips are the
 * exception, since their list depends on the value; refresh has rebuildCategories replace them
 * when that list differs.
 */
#include "app/core/zrl/views/zrl_league_fields.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/flow_layout.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qor {

namespace {

const QStringList& zrlCategories() {
  static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
  return letters;
}

QorStateText* caption(const QString& text) {
  return qorParagraph(text, QorType::font(12, 600), &QorColors::textSecondary);
}

QorStateText* muted(const QString& key) {
  return qorParagraph(QString(), QorType::font(12), &QorColors::textMuted, key);
}

QWidget* wrap(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* flow = new ui::FlowLayout(box);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(QorSpace::s8, QorSpace::s8);
  return box;
}

// An absent or empty text hides its label, so the column leaves no gap for it.
void showText(QorStateText* label, const std::optional<QString>& text) {
  label->setText(text.value_or(QString()));
  label->setVisible(text && !text->isEmpty());
}

}  // namespace

// Empty text, letters and 0 all read as no number, while "02" reads as 2.
std::optional<qint64> zrlDivisionNoFromText(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n < 1) return std::nullopt;
  return n;
}

// Reads the text without the rule that 0 is no number: "0" against no value then differs and is
// cleared. "02" against 2 agrees and is left as typed, and empty text agrees with no value.
bool zrlDivisionTextFollows(const QString& text, std::optional<qint64> divisionNo) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  const std::optional<qint64> shown = ok ? std::optional<qint64>(n) : std::nullopt;
  return shown != divisionNo;
}

ZrlLeagueFields::ZrlLeagueFields(ZrlLeagueValue value, std::function<void(ZrlLeagueValue)> onChange, QString keyPrefix,
                                 QWidget* parent)
    : QWidget(parent), value_(std::move(value)), onChange_(std::move(onChange)), prefix_(std::move(keyPrefix)) {
  setObjectName(key(QStringLiteral("league-fields")));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);

  column->addWidget(caption(QStringLiteral("League")));
  QWidget* leagues = wrap(this);
  for (ZrlLeague league : {ZrlLeague::open, ZrlLeague::women}) {
    auto* chip = new QorChoiceChip(zrlLeagueLabel(league), key(QStringLiteral("league-") + zrlLeagueWire(league)), leagues);
    setPlainToolTip(chip, zrlLeagueDescription(league));
    leagues->layout()->addWidget(chip);
    leagueChips_.append({league, chip});
    connect(chip, &QAbstractButton::clicked, this, [this, league] {
      // A click on the selected chip clears the choice. value_ is read at the time of the click,
      // so the test uses what the owner last set.
      const std::optional<ZrlLeague> next = value_.league == league ? std::nullopt : std::optional(league);
      emitChange(value_.copyWith({.league = next}));
    });
  }
  column->addWidget(leagues);
  leagueNote_ = muted(key(QStringLiteral("league-note")));
  column->addWidget(leagueNote_);

  column->addWidget(caption(QStringLiteral("Region")));
  QWidget* regions = wrap(this);
  for (ZrlRegion region : {ZrlRegion::red, ZrlRegion::yellow, ZrlRegion::green, ZrlRegion::blue, ZrlRegion::purple}) {
    auto* chip = new QorChoiceChip(zrlRegionLabel(region), key(QStringLiteral("region-") + zrlRegionWire(region)), regions);
    setPlainToolTip(chip, zrlRegionNote(region));
    regions->layout()->addWidget(chip);
    regionChips_.append({region, chip});
    connect(chip, &QAbstractButton::clicked, this, [this, region] {
      const std::optional<ZrlRegion> next = value_.region == region ? std::nullopt : std::optional(region);
      emitChange(value_.copyWith({.region = next}));
    });
  }
  column->addWidget(regions);
  regionNote_ = muted(key(QStringLiteral("region-note")));
  column->addWidget(regionNote_);

  categoryCaption_ = caption(QStringLiteral("Category"));
  column->addWidget(categoryCaption_);
  // Left empty here; refresh at the end of the constructor fills it through rebuildCategories.
  categoryWrap_ = wrap(this);
  column->addWidget(categoryWrap_);
  hint_ = qorParagraph(QString(), QorType::font(12), &QorColors::textSecondary, key(QStringLiteral("cat-hint")));
  column->addWidget(hint_);
  hintNote_ = muted(key(QStringLiteral("cat-hint-note")));
  hintNote_->setText(QStringLiteral("Zwift places a rider by the higher of zFTP and zMAP (last 90 days). WTRL's rules "
                                    "decide; Qorvane Dizuro only shows this as a guide."));
  column->addWidget(hintNote_);

  column->addWidget(caption(QStringLiteral("Division number (optional)")));
  divisionNo_ = new QLineEdit(this);
  divisionNo_->setObjectName(key(QStringLiteral("division-no")));
  divisionNo_->setMaxLength(2);
  divisionNo_->setMinimumHeight(QorSize::control);
  // The input hint only suggests a keyboard; the validator below is what keeps typed text to at
  // most two digits.
  divisionNo_->setInputMethodHints(Qt::ImhDigitsOnly);
  divisionNo_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), divisionNo_));
  divisionNo_->setText(value_.divisionNo ? QString::number(*value_.divisionNo) : QString());
  column->addWidget(divisionNo_);
  auto* support = muted(QString());
  support->setText(QStringLiteral("The number in WTRL's division name: B2 → 2"));
  column->addWidget(support);
  // textEdited fires for the user's typing but not for setText, so the text written by setValue
  // does not come back as another change.
  connect(divisionNo_, &QLineEdit::textEdited, this, [this](const QString& text) {
    emitChange(value_.copyWith({.divisionNo = zrlDivisionNoFromText(text)}));
  });

  QFont bold = QorType::font(13, 700);
  line_ = qorParagraph(QString(), bold, &QorColors::textPrimary, key(QStringLiteral("league-line")));
  column->addWidget(line_);
  // Must come after all controls exist, since it writes to each group of them.
  refresh();
}

// Leaves value_ alone; without a callback the change is dropped.
void ZrlLeagueFields::emitChange(ZrlLeagueValue next) {
  if (onChange_) onChange_(std::move(next));
}

void ZrlLeagueFields::setValue(ZrlLeagueValue value) {
  // Stored first, because the comparison and refresh both read value_. An owner's answer to typing
  // comes in through here as well, and rewriting text that already agrees would move the cursor.
  value_ = std::move(value);
  if (zrlDivisionTextFollows(divisionNo_->text(), value_.divisionNo))
    divisionNo_->setText(value_.divisionNo ? QString::number(*value_.divisionNo) : QString());
  refresh();
}

void ZrlLeagueFields::rebuildCategories() {
  QStringList wanted = zrlCategories();
  // A stored category outside A to D gets a chip of its own, so it can be seen and cleared. Once
  // it is cleared, the next rebuild drops that chip.
  if (value_.category && !wanted.contains(*value_.category)) wanted << *value_.category;
  // With the same list the chips stay as they are and only their selection changes in refresh.
  // shownCategories_ starts empty, so the first call does build them.
  if (wanted == shownCategories_) return;
  // The tapped chip may be among them, still inside its click: it goes later.
  for (const auto& [category, chip] : categoryChips_) {
    // Taken out of the layout and hidden at once, so the old chips do not stand beside the new
    // ones until they are deleted.
    categoryWrap_->layout()->removeWidget(chip);
    chip->hide();
    chip->deleteLater();
  }
  categoryChips_.clear();
  for (const QString& category : wanted) {
    const bool known = zrlCategories().contains(category);
    const QString label = known ? category : category + QStringLiteral(" (not a ZRL category)");
    auto* chip = new QorChoiceChip(label, key(QStringLiteral("cat-") + category), categoryWrap_);
    categoryWrap_->layout()->addWidget(chip);
    // A child added to a parent already on screen stays hidden until it is shown.
    chip->show();
    categoryChips_.append({category, chip});
    connect(chip, &QAbstractButton::clicked, this, [this, category] {
      const std::optional<QString> next =
          value_.category == category ? std::nullopt : std::optional<QString>(category);
      emitChange(value_.copyWith({.category = next}));
    });
  }
  shownCategories_ = wanted;
}

void ZrlLeagueFields::refresh() {
  for (const auto& [league, chip] : leagueChips_) chip->setSelected(value_.league == league);
  for (const auto& [region, chip] : regionChips_) chip->setSelected(value_.region == region);
  showText(leagueNote_, value_.league ? std::optional(zrlLeagueDescription(*value_.league)) : std::nullopt);
  showText(regionNote_, value_.region ? std::optional(zrlRegionLabel(*value_.region) + QStringLiteral(" · ") +
                                                      zrlRegionNote(*value_.region))
                                      : std::nullopt);
  categoryCaption_->setText(value_.league == ZrlLeague::women ? QStringLiteral("Category (women's categories)")
                                                              : QStringLiteral("Category"));
  // Comes before the selection loop, because rebuilt chips have not been given their selection
  // yet.
  rebuildCategories();
  for (const auto& [category, chip] : categoryChips_) chip->setSelected(value_.category == category);
  const std::optional<QString> hint = zrlCategoryHint(value_.league, value_.category);
  showText(hint_, hint);
  // The note's text is fixed, so only its visibility follows the hint.
  hintNote_->setVisible(hint.has_value());
  showText(line_, value_.line());
}

}  // namespace qor
