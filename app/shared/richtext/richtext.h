#pragma once

// Rich-text deltas of notes: the document check and plain text, and the conversions from
// plain and markdown text.

#include "app/shared/richtext/delta_document.h"
#include "app/shared/richtext/rich_text_delta.h"
