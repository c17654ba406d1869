#pragma once

// What other features share of mail compose: the nine templates and their
// rules, the offer terms with their labels, the price answer with its bands,
// the compose calls to the backend, the "/mail/new" links, the drafts, the
// sender's powers, the recipient directory and its picker, and the terms form.
#include "app/features/mail_compose/models/compose_draft.h"
#include "app/features/mail_compose/models/compose_link.h"
#include "app/features/mail_compose/models/compose_quote.h"
#include "app/features/mail_compose/models/compose_template.h"
#include "app/features/mail_compose/models/composer_powers.h"
#include "app/features/mail_compose/models/offer_terms.h"
#include "app/features/mail_compose/models/recipient.h"
#include "app/features/mail_compose/services/compose_api.h"
#include "app/features/mail_compose/services/compose_drafts.h"
#include "app/features/mail_compose/services/composer_powers_load.h"
#include "app/features/mail_compose/services/recipient_directory.h"
#include "app/features/mail_compose/views/offer_terms_form.h"
#include "app/features/mail_compose/views/recipient_chip.h"
#include "app/features/mail_compose/views/recipient_picker.h"
