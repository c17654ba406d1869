#pragma once

// What other features use of race calls: the call words and records, the
// calls controller of one race, its cards, the call keys and the deck link.
