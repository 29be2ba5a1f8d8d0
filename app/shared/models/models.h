#pragma once

// The value models of the regulation corpus, notes, issuing bodies and collections: plain
// structs whose one field table (ModelTraits) gives their JSON writer, their table reader,
// content equality, hash and text form. Readers return the model or a ModelError.

#include "app/shared/models/collection_models.h"
#include "app/shared/models/date_text.h"
#include "app/shared/models/entity_models.h"
#include "app/shared/models/field_table.h"
#include "app/shared/models/note_models.h"
#include "app/shared/models/regulation_models.h"
