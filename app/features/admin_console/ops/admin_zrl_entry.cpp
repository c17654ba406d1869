/*
 * Lets an admin paste a ZRL season table or one race's rider results and send them to the server,
 * either as a dry run or to be kept. The card opens a ZrlEntrySheet for one of the two kinds, and
 * raceResults_ then picks the texts, the key asked for and the server call. Both sheet buttons
 * lead to go(), which parses the rows, checks that key, rows and reason are filled in, and hands
 * them to send(). The answer returns as one line made by zrlEntrySummary. The network steps are
 * static coroutines holding the sheet by QPointer, since it can be closed while they wait.
 */
#include "app/features/admin_console/ops/admin_zrl_entry.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/admin_console/assist/admin_rider_ops.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace qor {

namespace {

constexpr char16_t kEdit = 0xe3c9;

// The records of delimited text: cells split at `sep` outside quotes, a
// quoted cell may hold the separator, line breaks and "" for a quote.
QList<QStringList> records(const QString& text, QChar sep) {
  QList<QStringList> out;
  QStringList cells;
  QString cell;
  bool quoted = false;
  // Stays true from the opening quote to the end of the cell, also after the closing quote. It
  // keeps the quoted text untrimmed and makes the loop drop what stands between the closing quote
  // and the next separator: "Ann " x,7 gives the cells "Ann " and "7".
  bool wasQuoted = false;
  const auto endCell = [&] {
    cells.append(wasQuoted ? cell : cell.trimmed());
    cell.clear();
    wasQuoted = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == u'"') {
        // Looks one character ahead: a doubled quote is one literal quote and the cell goes on, a
        // single one closes it. The extra step of i keeps the second quote from being read as the
        // closing one.
        if (i + 1 < text.size() && text.at(i + 1) == u'"') {
          cell.append(u'"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell.append(c);
      }
      continue;
    }
    // A quote opens a quoted cell only at the cell's start, and blanks before it are dropped. In
    // 5" wheel the cell already holds 5, so the quote is kept as plain text.
    if (c == u'"' && cell.trimmed().isEmpty()) {
      cell.clear();
      quoted = true;
      wasQuoted = true;
    } else if (c == sep) {
      endCell();
    } else if (c == u'\n' || c == u'\r') {
      // CR LF counts as one break; taken as two it would put a blank record after each line.
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      endCell();
      out.append(cells);
      cells.clear();
    } else if (!wasQuoted) {
      cell.append(c);
    }
  }
  // Without this an unclosed quote would swallow the remaining lines into one cell and the rows
  // would vanish without a word.
  if (quoted) throw std::invalid_argument("a quoted cell is not closed");
  // The last record has no break to end it, so it is closed here. Empty text thus gives one record
  // with one empty cell, which blankRecord recognises.
  endCell();
  out.append(cells);
  return out;
}

// A line empty after trimming; a line of separators only is a row (with no cells).
bool blankRecord(const QStringList& cells) {
  return cells.size() == 1 && cells.first().trimmed().isEmpty();
}

// Tries the narrowest reading first: whole number, hex number, finite decimal, then plain text. So
// "007" becomes 7, "-0x1F" becomes -31, "1e3" becomes 1000 and "1:02:03" stays text.
QJsonValue cellValue(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
  static const QRegularExpression hex(QStringLiteral("^[+-]?0[xX][0-9a-fA-F]+$"));
  if (decimal.match(text).hasMatch()) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    // Digits too long for 64 bits fail here and fall through to the double below, which keeps
    // their size but not each digit.
    if (ok) return QJsonValue(n);
  }
  if (hex.match(text).hasMatch()) {
    QString digits = text;
    const bool negative = digits.startsWith(u'-');
    // The sign is taken off first so that mid(2) removes exactly the 0x, and is put back on the
    // result.
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) digits = digits.mid(1);
    bool ok = false;
    const qint64 n = digits.mid(2).toLongLong(&ok, 16);
    if (ok) return QJsonValue(negative ? -n : n);
  }
  bool ok = false;
  const double d = text.toDouble(&ok);
  if (ok && std::isfinite(d)) return QJsonValue(d);
  return QJsonValue(text);
}

QString rawFirstLine(const QString& text) {
  for (const QString& line : text.split(u'\n'))
    if (!line.trimmed().isEmpty()) return line;
  return {};
}

}  // namespace

QJsonArray parsePastedRows(const QString& pasted) {
  const QString text = pasted.trimmed();
  if (text.isEmpty()) return {};
  // An opening brace comes here too, so that a single object is refused as JSON instead of being
  // read as delimited text.
  if (text.startsWith(u'[') || text.startsWith(u'{')) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) throw std::invalid_argument("the JSON does not parse");
    if (!doc.isArray()) throw std::invalid_argument("the JSON is no list of rows");
    QJsonArray rows;
    // Objects are taken over as they are: the key clean-up and number reading below apply to
    // delimited text only.
    for (const QJsonValue& v : doc.array())
      if (v.isObject()) rows.append(v.toObject());
    return rows;
  }
  const QString header = rawFirstLine(text);
  const QChar sep = header.contains(u'\t') ? QChar(u'\t') : header.contains(u';') ? QChar(u';') : QChar(u',');
  QList<QStringList> recs = records(text, sep);
  // Blank lines go before the first record is taken as the header, and they must not count as rows
  // either.
  recs.erase(std::remove_if(recs.begin(), recs.end(), &blankRecord), recs.end());
  QJsonArray rows;
  if (recs.isEmpty()) return rows;
  QStringList keys;
  // Makes headings typed by hand match the column names the help text asks for: " Zwift ID "
  // becomes "zwift_id".
  for (const QString& k : recs.first()) keys.append(k.trimmed().toLower().replace(u' ', u'_'));
  for (qsizetype r = 1; r < recs.size(); ++r) {
    QJsonObject row;
    const QStringList& cells = recs[r];
    // Stops at the shorter of header and row. Cells beyond the header have no key and are dropped;
    // a short row just lacks its last keys.
    for (qsizetype i = 0; i < keys.size() && i < cells.size(); ++i) {
      // Trims quoted cells as well, which records() left alone, so a quoted blank also counts as
      // empty.
      const QString cell = cells[i].trimmed();
      if (cell.isEmpty()) continue;
      // If two headings come out the same, the later filled cell replaces the earlier one.
      row.insert(keys[i], cellValue(cell));
    }
    // A row without a filled cell is still added, as an empty object, so a line ",," counts in the
    // number of rows sent.
    rows.append(row);
  }
  return rows;
}

// Turns the answer of either ingest call into the text after "Check" or "Saved". A season table
// may read "8 rows, 3 cups awarded, 0 taken back, not matched: Team A, Team B".
QString zrlEntrySummary(const QJsonObject& a, bool raceResults) {
  const auto n = [&a](const char* key) { return QString::number(adminInt(a.value(QLatin1StringView(key)))); };
  if (raceResults) {
    // Only an explicit false is a refusal; an answer without "ok" is summed up as usual.
    if (a.value(u"ok") == QJsonValue(false)) return QStringLiteral("refused: ") + a.value(u"error").toVariant().toString();
    return n("given") + QStringLiteral(" rows, ") + n("stored") + QStringLiteral(" stored, ") + n("matched") +
           QStringLiteral(" matched to riders, ") + n("rejected") + QStringLiteral(" rejected");
  }
  QString out = n("rows") + QStringLiteral(" rows, ") + n("awarded") + QStringLiteral(" cups awarded, ") +
                n("retracted") + QStringLiteral(" taken back");
  QStringList unmatched;
  // An unmatched entry may be an object with a team_name or a bare value, and both end up as text.
  for (const QJsonValue& v : a.value(u"unmatched").toArray())
    unmatched.append(v.isObject() ? v.toObject().value(u"team_name").toVariant().toString() : v.toVariant().toString());
  if (!unmatched.isEmpty()) out += QStringLiteral(", not matched: ") + unmatched.join(QStringLiteral(", "));
  return out;
}

namespace {

// The form for one kind of entry, fixed when it is built. While a request runs, busy_ is set and
// both buttons are off; send() ends that state on success and on failure.
class ZrlEntrySheet : public QWidget {
 public:
  explicit ZrlEntrySheet(bool raceResults) : raceResults_(raceResults) {
    using namespace ui;
    setObjectName(QStringLiteral("zrl-entry-sheet"));
    setMinimumWidth(360);
    heading_ = qorPlainLabel(raceResults ? QStringLiteral("A ZRL race's rider results") : QStringLiteral("A ZRL season table"),
                             QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("zrl-entry-title"));
    help_ = qorFlowLabel(
        raceResults ? QStringLiteral("Columns: zwift_id, rider_name, category, finish_position (finish_time_ms, points "
                                     "optional). It replaces that race's list; riders are matched by their checked "
                                     "Zwift ID.")
                    : QStringLiteral("Columns: team_name (or wtrl_team_id), division, final_position, points (league, "
                                     "region optional). Send each division complete: places 1–3 get the cups."),
        QorType::captionStyle(QorColors::textMuted()));
    rounds_ = new QWidget;
    rounds_->setObjectName(QStringLiteral("zrl-entry-rounds"));
    roundsLayout_ = new ui::FlowLayout(rounds_);
    roundsLayout_->setSpacings(QorSpace::s8, QorSpace::s8);
    // Stays hidden until showRounds() has chips to show; until then, and for a season table at all
    // times, the key field is the way to name the target.
    rounds_->hide();
    key_ = new QLineEdit;
    key_->setObjectName(QStringLiteral("zrl-entry-key"));
    key_->setPlaceholderText(raceResults ? QStringLiteral("ZRL round id") : QStringLiteral("ZRL season (e.g. ZRL 2026/27 R1)"));
    key_->setAccessibleName(key_->placeholderText());
    rows_ = new QPlainTextEdit;
    rows_->setObjectName(QStringLiteral("zrl-entry-rows"));
    rows_->setPlaceholderText(QStringLiteral("Rows (CSV with a header line, or JSON)"));
    rows_->setAccessibleName(rows_->placeholderText());
    const int line = QFontMetrics(rows_->font()).lineSpacing();
    // Five to ten text lines high plus 16 pixels: a line spacing of 18 gives 106 to 196.
    rows_->setMinimumHeight(line * 5 + 16);
    rows_->setMaximumHeight(line * 10 + 16);
    reason_ = new AdminReasonField(false);
    answer_ = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("zrl-entry-answer"));
    answer_->hide();
    check_ = qorButton(QStringLiteral("Check first"), QStringLiteral("zrl-entry-check"), QorButtonKind::outlined);
    save_ = qorButton(QStringLiteral("Save"), QStringLiteral("zrl-entry-save"), QorButtonKind::filled);
    connect(check_, &QPushButton::clicked, this, [this] { go(true); });
    connect(save_, &QPushButton::clicked, this, [this] { go(false); });
    Column{padding(QorSpace::s24), gap(QorSpace::s12), heading_, help_, rounds_, key_, rows_, reason_, answer_,
           Row{gap(QorSpace::s8), Stretch{}, check_, save_}.widget()}
        .into(this);
    // Only race results have rounds to choose from. The sheet is usable at once, and the chips
    // appear when the read is done.
    if (raceResults_) startDetached(loadRounds(QPointer<ZrlEntrySheet>(this)));
  }

 private:
  static QCoro::Task<> loadRounds(QPointer<ZrlEntrySheet> self) {
    // The window is the 21 days up to now, in UTC text to compare with starts_at. Rounds still to
    // come are left out, as they have no results yet.
    const QDateTime now = clock().nowDateTime().toUTC();
    const QString before = now.toString(Qt::ISODateWithMs);
    const QString after = now.addDays(-21).toString(Qt::ISODateWithMs);
    QList<std::pair<QString, QString>> rounds;
    try {
      const backend::RestResult read = co_await SupabaseService::client()
                                           .from(QStringLiteral("team_events"))
                                           .select(QStringLiteral("id, title, starts_at, teams(name)"))
                                           .eq(QStringLiteral("kind"), QStringLiteral("zrl"))
                                           .lt(QStringLiteral("starts_at"), before)
                                           .gt(QStringLiteral("starts_at"), after)
                                           .order(QStringLiteral("starts_at"), backend::Order::Desc)
                                           .limit(40)
                                           .execute();
      for (const QJsonObject& row : adminList(read.rows())) {
        const QJsonObject team = adminMap(row.value(u"teams")).value_or(QJsonObject{});
        const QString name = team.value(u"name").isString() ? team.value(u"name").toString() : QStringLiteral("Team");
        const QString title = row.value(u"title").isString() ? row.value(u"title").toString() : QStringLiteral("ZRL");
        rounds.append({row.value(u"id").toVariant().toString(), name + QStringLiteral(" · ") + title});
      }
    } catch (...) {
      // The admin can type the round's id instead.
      co_return;
    }
    // With no rounds the key field stays visible, the same as after a failed read. The pointer is
    // tested only after the wait, when the sheet may be gone.
    if (!self || rounds.isEmpty()) co_return;
    self->showRounds(rounds);
  }

  void showRounds(const QList<std::pair<QString, QString>>& rounds) {
    for (const auto& [id, label] : rounds) {
      auto* chip = new QorChoiceChip(qorButtonLabel(label), QStringLiteral("zrl-entry-round-") + id);
      connect(chip, &QAbstractButton::clicked, this, [this, id = id] { choose(id); });
      chips_.append(chip);
      roundsLayout_->addWidget(chip);
    }
    // The chips take the key field's place.
    rounds_->show();
    key_->hide();
  }

  // Remembers the round and marks its chip, found by the id in its object name. Clicking the
  // chosen chip again keeps it chosen.
  void choose(const QString& id) {
    chosen_ = id;
    for (QorChoiceChip* c : chips_) c->setSelected(c->objectName() == QStringLiteral("zrl-entry-round-") + id);
  }

  void say(const QString& text) {
    answer_->setText(text);
    answer_->show();
  }

  // Runs the same checks for a dry run and for saving, so nothing is sent until the rows can be
  // read and every field is filled. A header line without rows parses well but gives an empty
  // list, and so ends at the second message.
  void go(bool dryRun) {
    if (busy_) return;
    QJsonArray rows;
    bool readable = true;
    try {
      rows = parsePastedRows(rows_->toPlainText());
    } catch (const std::exception&) {
      readable = false;
    }
    const QString typed = key_->text().trimmed();
    // For race results an empty field means the id of the chosen chip. A season table has no
    // chips, so only the typed name counts.
    const QString key = raceResults_ && typed.isEmpty() ? chosen_.value_or(QString()) : typed;
    if (!readable) {
      say(QStringLiteral("Could not read the rows: CSV with a header line, or a JSON list."));
      return;
    }
    if (rows.isEmpty() || key.isEmpty() || !hasAdminReason(reason_)) {
      say(QStringLiteral("Fill in the ") + (raceResults_ ? QStringLiteral("race") : QStringLiteral("season")) +
          QStringLiteral(", the rows and why."));
      return;
    }
    // Set before the coroutine starts, so that an answer arriving at once can clear it again.
    setBusy(true);
    startDetached(send(QPointer<ZrlEntrySheet>(this), raceResults_, key, rows, reason_->trimmed(), dryRun));
  }

  // Takes its arguments by value because it outlives the call in go(): they live in the
  // coroutine's frame while the server answers. Editing the fields meanwhile does not change what
  // was sent.
  static QCoro::Task<> send(QPointer<ZrlEntrySheet> self, bool raceResults, QString key, QJsonArray rows,
                            QString reason, bool dryRun) {
    QString line;
    try {
      QJsonObject answer;
      if (raceResults)
        answer = co_await AdminConsoleApi::instance().ingestZrlResults(key, rows, reason, dryRun);
      else
        answer = co_await AdminConsoleApi::instance().ingestZrlStandings(key, rows, reason, dryRun);
      line = (dryRun ? QStringLiteral("Check (nothing kept)") : QStringLiteral("Saved")) + QStringLiteral(": ") +
             zrlEntrySummary(answer, raceResults);
    } catch (...) {
      // An error becomes the answer line too, so both outcomes pass through the same steps below
      // and the buttons come back on.
      line = adminOpsErrorText(std::current_exception());
    }
    if (!self) co_return;
    self->say(line);
    self->setBusy(false);
  }

  void setBusy(bool busy) {
    busy_ = busy;
    check_->setEnabled(!busy);
    save_->setEnabled(!busy);
  }

  bool raceResults_;
  bool busy_ = false;
  // Empty until a chip is clicked, which go() treats as a missing key.
  std::optional<QString> chosen_;
  QList<QorChoiceChip*> chips_;
  QLabel* heading_ = nullptr;
  QLabel* help_ = nullptr;
  QWidget* rounds_ = nullptr;
  ui::FlowLayout* roundsLayout_ = nullptr;
  QLineEdit* key_ = nullptr;
  QPlainTextEdit* rows_ = nullptr;
  AdminReasonField* reason_ = nullptr;
  QLabel* answer_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* save_ = nullptr;
};

// The builder captures only the flag and makes a new sheet, so it doesn't depend on the card and
// no earlier input carries over.
QCoro::Task<> openSheet(QPointer<QWidget> context, bool raceResults) {
  QorModal::Builder builder = [raceResults](QorModal&) -> QWidget* { return new ZrlEntrySheet(raceResults); };
  co_await showQorSheet(context, std::move(builder));
}

}  // namespace

// The two buttons differ only in the flag given to openSheet: false for the season table, true for
// a race's results.
AdminZrlEntryCard::AdminZrlEntryCard(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  QPushButton* table = qorButton(QStringLiteral("ZRL season table"), QStringLiteral("admin-zrl-table-btn"),
                                 QorButtonKind::outlined);
  QPushButton* results = qorButton(QStringLiteral("A ZRL race's results"), QStringLiteral("admin-zrl-results-btn"),
                                   QorButtonKind::outlined);
  QPointer<QWidget> self(this);
  connect(table, &QPushButton::clicked, this, [self] {
    if (self) startDetached(openSheet(self, false));
  });
  connect(results, &QPushButton::clicked, this, [self] {
    if (self) startDetached(openSheet(self, true));
  });
  auto* buttons = new QWidget;
  Row{gap(QorSpace::s8), table, results, Stretch{}}.into(buttons);
  auto* card = new AdminCard(
      {.title = QStringLiteral("Enter ZRL data by hand"),
       .icon = kEdit,
       .detail = QStringLiteral("While the fetcher does not run: paste a WTRL season table (the cups follow) or one "
                                "race's rider results from ZwiftPower. CSV with a header line, or JSON. You see the "
                                "result before anything is kept."),
       .body = buttons,
       .key = QStringLiteral("admin-zrl-entry")});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(card);
}

// Registers the card as a part of the console's "results" section. The part context is not used,
// so the card looks the same wherever it is built.
void installAdminZrlEntry() {
  installAdminConsolePart(QStringLiteral("results"), QStringLiteral("zrl-entry"),
                          [](const AdminPartContext&) -> QWidget* { return new AdminZrlEntryCard; });
}

}  // namespace qor
