#pragma once

#include "lib/base/checked_number.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <optional>

namespace qor::backend {

// The auth server's user record.
struct User {
  QString id;
  QString aud;
  QString role;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QDateTime> emailConfirmedAt;
  std::optional<QDateTime> confirmedAt;
  std::optional<QDateTime> lastSignInAt;
  QJsonObject appMetadata;
  QJsonObject userMetadata;
  // Absent when the server sent none; an empty list on sign-up means the
  // address already has an account.
  std::optional<QJsonArray> identities;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> updatedAt;

  bool isEmailConfirmed() const { return emailConfirmedAt.has_value(); }

  static User fromJson(const QJsonObject& o);
  QJsonObject toJson() const;

  friend bool operator==(const User&, const User&) = default;
};

// A signed-in session. A secret: it lives in the SecretStore only and is never logged.
struct Session {
  QString accessToken;
  QString tokenType = QStringLiteral("bearer");
  qint64 expiresIn = 0;  // seconds, as issued
  qint64 expiresAt = 0;  // unix seconds
  QString refreshToken;
  User user;

  // As stored here: expires_at is computed as now + expires_in when the JSON has none.
  static Session fromJson(const QJsonObject& o);
  // As the auth server sent it just now: the expiry is judged on this
  // machine's clock, now + expires_in, since the server's expires_at is on
  // its own clock and a machine whose clock runs hours ahead (one keeping
  // local time in its hardware clock) would find every session expired.
  // expires_at as sent only when the answer gives no lifetime.
  static Session fromServer(const QJsonObject& o);
  QJsonObject toJson() const;

  // Has both tokens and an expiry: fit to be used and refreshed.
  bool isUsable() const { return !accessToken.isEmpty() && !refreshToken.isEmpty() && expiresAt > 0; }
  // The server's numbers are outside values: a far-off expiry saturates at
  // the ends of the time range rather than overflowing.
  UtcTime expiryTime() const { return utcFromUnixSeconds(expiresAt); }
  // Time until expiry (negative once past).
  Micros timeLeft() const { return saturatingDifference(expiryTime(), qor::now()); }
  bool isExpired() const { return timeLeft() <= Micros(0); }
  // True when the token has expired or expires within `margin`.
  bool expiresWithin(std::chrono::seconds margin) const { return timeLeft() <= margin; }

  friend bool operator==(const Session&, const Session&) = default;
};

// What sign-up and one-time-code verification give: a session when the
// server signed the user in, else only the user (confirmation needed).
struct AuthResponse {
  std::optional<Session> session;
  std::optional<User> user;
};

}  // namespace qor::backend
