#pragma once

#include <QString>

#include <optional>

namespace qor {

// Whether the team's public web page is online (the server flag
// "team_page_live"); read each time, never kept. A flag never fetched is off.
bool kTeamPageLive();
// Whether the website's short team links work ("short_team_link_live").
bool kShortTeamLinkLive();

// The team page's address for a slug: the website's short link
// (https://<website host>/t/<slug>) while short links work, else the page on
// the update server (https://<update host>/team.html#<slug>). Both hosts come
// from the build settings (the website address and the release manifest's
// address). The slug is percent-encoded, so a slug holding "/", "?", "#" or
// ".." cannot change where the address leads.
QString teamShareUrl(const QString& slug);

// An absolute https address with a host and no user name: the only page
// addresses the share views print, encode or copy.
bool isHttpsAddress(const QString& address);

// Whether an address is a file of the backend's team-assets bucket (https,
// or plain http to the loopback test backend): the only images the share
// views fetch or open.
bool isShareImageAddress(const QString& address);

}  // namespace qor
