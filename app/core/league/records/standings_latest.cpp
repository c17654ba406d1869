#include "app/core/league/records/standings_latest.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/json_pull_reader.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>
#include <string_view>

namespace qor {

StandingsLatest StandingsLatest::fromJson(const QJsonObject& json) {
  StandingsLatest s;
  s.season = nestedLeagueSeason(json.value(QStringLiteral("season")));
  const QJsonArray divisions = strict::list(json, QStringLiteral("divisions"));
  s.divisions.reserve(divisions.size());
  for (const QJsonValueConstRef v : divisions) {
    if (!v.isObject()) continue;
    if (auto d = SeasonDivision::fromJson(v.toObject())) s.divisions.append(*std::move(d));
  }
  s.myDivisionId = strict::optText(json, QStringLiteral("my_division_id"));
  s.divisionId = strict::optText(json, QStringLiteral("division_id"));
  s.teams = teamStandingRowsFrom(strict::list(json, QStringLiteral("teams")));
  s.yellow = jerseyStandingRowsFrom(strict::list(json, QStringLiteral("yellow")));
  s.green = jerseyStandingRowsFrom(strict::list(json, QStringLiteral("green")));
  s.red = jerseyStandingRowsFrom(strict::list(json, QStringLiteral("red")));
  s.teamCount = strict::int32(json, QStringLiteral("team_count"), 0);
  s.riderCount = strict::int32(json, QStringLiteral("rider_count"), 0);
  return s;
}

// The straight read follows the strict readers where the answer is what the
// backend promises and gives up (fails the reader) wherever fromJson could
// throw or the document could read otherwise: a field of the wrong type, a
// field it reads given twice (the document keeps the last of repeated keys).
// Which error fromJson throws depends on the order it reads the fields in,
// not on the text's order: so no error is made here, the document path makes
// it.
namespace {

using Kind = JsonPullReader::Kind;

// A key compared where the compiler sees both lengths (most keys of a row
// differ from a name in length already).
bool is(QByteArrayView key, std::string_view name) {
  return static_cast<size_t>(key.size()) == name.size() && std::memcmp(key.data(), name.data(), name.size()) == 0;
}

// Marks a field as read: false (and given up) when it was read before.
bool once(JsonPullReader& r, quint32& seen, quint32 field) {
  if (seen & field) {
    r.fail();
    return false;
  }
  seen |= field;
  return true;
}

// strict::optText and strict::text: a text, or null for none.
std::optional<QString> optText(JsonPullReader& r) {
  switch (r.peek()) {
    case Kind::text:
      return r.readText();
    case Kind::null:
      r.readNull();
      return std::nullopt;
    default:
      r.fail();
      return std::nullopt;
  }
}

// strict::expectText: a text or null, not kept.
void checkText(JsonPullReader& r) {
  switch (r.peek()) {
    case Kind::text:
      r.skipValue();
      return;
    case Kind::null:
      r.readNull();
      return;
    default:
      r.fail();
  }
}

// strict::optNumber and the integer readers: a number, or null for none.
std::optional<JsonNumber> optNumber(JsonPullReader& r) {
  switch (r.peek()) {
    case Kind::number:
      return r.readNumber();
    case Kind::null:
      r.readNull();
      return std::nullopt;
    default:
      r.fail();
      return std::nullopt;
  }
}

std::optional<bool> optBoolean(JsonPullReader& r) {
  switch (r.peek()) {
    case Kind::boolean:
      return r.readBoolean();
    case Kind::null:
      r.readNull();
      return std::nullopt;
    default:
      r.fail();
      return std::nullopt;
  }
}

// strict::idText: a text; any other value is no id.
std::optional<QString> idText(JsonPullReader& r) {
  if (r.peek() == Kind::text) return r.readText();
  r.skipValue();
  return std::nullopt;
}

// strict::int32 with the fallback 0.
int int32Of(const std::optional<JsonNumber>& n) {
  return n ? strict::saturatedInt(strict::truncatedInteger(*n)) : 0;
}

// The object elements of a list read by `row` (none for a row it skips);
// a value that is no list is an empty list, as strict::list has it.
template <class Row, class ReadRow>
QList<Row> rowsOf(JsonPullReader& r, ReadRow row) {
  QList<Row> out;
  if (r.peek() != Kind::array) {
    r.skipValue();
    return out;
  }
  r.beginArray();
  while (r.nextElement()) {
    if (r.peek() != Kind::object) {
      r.skipValue();
      continue;
    }
    if (std::optional<Row> read = row(r)) out.append(*std::move(read));
  }
  return out;
}

// SeasonDivision::fromJson.
std::optional<SeasonDivision> divisionRow(JsonPullReader& r) {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<JsonNumber> tier;
  quint32 seen = 0;
  QByteArrayView key;
  r.beginObject();
  while (r.nextKey(key)) {
    if (is(key, "id")) {
      if (once(r, seen, 1u << 0)) id = idText(r);
    } else if (is(key, "name")) {
      if (once(r, seen, 1u << 1)) name = optText(r);
    } else if (is(key, "tier")) {
      if (once(r, seen, 1u << 2)) tier = optNumber(r);
    } else {
      r.skipValue();
    }
  }
  if (!id) return std::nullopt;
  SeasonDivision d;
  d.id = *std::move(id);
  if (name) d.name = *std::move(name);
  d.tier = int32Of(tier);
  return d;
}

// TeamStandingRow::fromJson.
std::optional<TeamStandingRow> teamRow(JsonPullReader& r) {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<JsonNumber> points;
  std::optional<JsonNumber> position;
  std::optional<QString> divisionId;
  quint32 seen = 0;
  QByteArrayView key;
  r.beginObject();
  while (r.nextKey(key)) {
    if (is(key, "team_id")) {
      if (once(r, seen, 1u << 0)) id = idText(r);
    } else if (is(key, "team_name")) {
      if (once(r, seen, 1u << 1)) name = optText(r);
    } else if (is(key, "total_points")) {
      if (once(r, seen, 1u << 2)) points = optNumber(r);
    } else if (is(key, "position")) {
      if (once(r, seen, 1u << 3)) position = optNumber(r);
    } else if (is(key, "division_id")) {
      if (once(r, seen, 1u << 4)) divisionId = optText(r);
    } else {
      r.skipValue();
    }
  }
  if (!id) return std::nullopt;
  TeamStandingRow row;
  row.teamId = *std::move(id);
  if (name) row.teamName = *std::move(name);
  row.totalPoints = points ? strict::truncatedInteger(*points) : 0;
  row.position = int32Of(position);
  row.divisionId = std::move(divisionId);
  return row;
}

// JerseyStandingRow::fromJson.
std::optional<JerseyStandingRow> jerseyRow(JsonPullReader& r) {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> avatar;
  std::optional<QString> jersey;
  std::optional<JsonNumber> total;
  std::optional<JsonNumber> position;
  std::optional<bool> complete;
  quint32 seen = 0;
  QByteArrayView key;
  r.beginObject();
  while (r.nextKey(key)) {
    if (is(key, "rider_id")) {
      if (once(r, seen, 1u << 0)) id = idText(r);
    } else if (is(key, "display_name")) {
      if (once(r, seen, 1u << 1)) name = optText(r);
    } else if (is(key, "avatar_url")) {
      if (once(r, seen, 1u << 2)) avatar = optText(r);
    } else if (is(key, "jersey")) {
      if (once(r, seen, 1u << 3)) jersey = optText(r);
    } else if (is(key, "total_value")) {
      if (once(r, seen, 1u << 4)) total = optNumber(r);
    } else if (is(key, "position")) {
      if (once(r, seen, 1u << 5)) position = optNumber(r);
    } else if (is(key, "complete")) {
      if (once(r, seen, 1u << 6)) complete = optBoolean(r);
    } else if (is(key, "division_id")) {
      // Checked, not kept.
      if (once(r, seen, 1u << 7)) checkText(r);
    } else {
      r.skipValue();
    }
  }
  if (!id) return std::nullopt;
  JerseyStandingRow row;
  row.riderId = *std::move(id);
  if (name) row.displayName = *std::move(name);
  row.avatarUrl = std::move(avatar);
  if (jersey) row.jersey = *std::move(jersey);
  row.totalValue = total ? total->value : 0;
  row.position = int32Of(position);
  if (complete) row.complete = *complete;
  return row;
}

// The season is a small object read as a document by fromJson's own reader
// (dates, phases and their fallbacks are many rules for a few hundred bytes).
// Its errors are given up on too, for the same reason as the rest.
bool readSeason(QByteArrayView bytes, std::optional<LeagueSeason>& season) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
  try {
    season = nestedLeagueSeason(QJsonValue(doc.object()));
  } catch (const RecordFormatError&) {
    return false;
  }
  return true;
}

}  // namespace

std::optional<StandingsLatest> StandingsLatest::fromJsonBytesDirect(QByteArrayView bytes) {
  JsonPullReader r(bytes.trimmed());
  if (r.peek() != Kind::object) return std::nullopt;
  StandingsLatest s;
  std::optional<QByteArrayView> season;
  std::optional<JsonNumber> teamCount;
  std::optional<JsonNumber> riderCount;
  quint32 seen = 0;
  QByteArrayView key;
  r.beginObject();
  while (r.nextKey(key)) {
    if (is(key, "season")) {
      if (!once(r, seen, 1u << 0)) break;
      if (r.peek() == Kind::object)
        season = r.skipValueBytes();
      else
        r.skipValue();
    } else if (is(key, "divisions")) {
      if (once(r, seen, 1u << 1)) s.divisions = rowsOf<SeasonDivision>(r, divisionRow);
    } else if (is(key, "my_division_id")) {
      if (once(r, seen, 1u << 2)) s.myDivisionId = optText(r);
    } else if (is(key, "division_id")) {
      if (once(r, seen, 1u << 3)) s.divisionId = optText(r);
    } else if (is(key, "teams")) {
      if (once(r, seen, 1u << 4)) s.teams = rowsOf<TeamStandingRow>(r, teamRow);
    } else if (is(key, "yellow")) {
      if (once(r, seen, 1u << 5)) s.yellow = rowsOf<JerseyStandingRow>(r, jerseyRow);
    } else if (is(key, "green")) {
      if (once(r, seen, 1u << 6)) s.green = rowsOf<JerseyStandingRow>(r, jerseyRow);
    } else if (is(key, "red")) {
      if (once(r, seen, 1u << 7)) s.red = rowsOf<JerseyStandingRow>(r, jerseyRow);
    } else if (is(key, "team_count")) {
      if (once(r, seen, 1u << 8)) teamCount = optNumber(r);
    } else if (is(key, "rider_count")) {
      if (once(r, seen, 1u << 9)) riderCount = optNumber(r);
    } else {
      r.skipValue();
    }
  }
  if (!r.atEnd() || r.failed()) return std::nullopt;
  if (season && !readSeason(*season, s.season)) return std::nullopt;
  s.teamCount = int32Of(teamCount);
  s.riderCount = int32Of(riderCount);
  return s;
}

StandingsLatest StandingsLatest::fromJsonBytes(const QByteArray& bytes) {
  if (std::optional<StandingsLatest> direct = fromJsonBytesDirect(bytes)) return *std::move(direct);
  const QJsonDocument doc = QJsonDocument::fromJson(bytes.trimmed());
  if (!doc.isObject()) return empty();
  return fromJson(doc.object());
}

}  // namespace qor
