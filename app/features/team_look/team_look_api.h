#pragma once

// What other features share of the team look area: nothing yet; its pages
// install themselves.
