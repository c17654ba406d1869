#pragma once

// What other features share of mail compose: the nine templates and their
// rules, the offer terms with their labels, the price answer with its bands,
// and the compose calls to the backend.
#include "app/features/mail_compose/models/compose_link.h"
#include "app/features/mail_compose/models/compose_quote.h"
#include "app/features/mail_compose/models/compose_template.h"
#include "app/features/mail_compose/models/offer_terms.h"
#include "app/features/mail_compose/services/compose_api.h"
