#pragma once
// The document root: what the rest of the engine uses to hold, find, change, compare,
// read and write a document.
//
//   Document (document.h)        the record, new documents, lookups, navigation,
//                                sections, parts, media, custom properties, comparison
//   Block, BlockList (block.h)   shared, copy-on-write blocks: paragraphs and tables
//   Part, TextBody, NoteSeparators, parts::free_id (part.h)
//   same_blocks, same_parts, same_bytes, same_glossary (compare.h)
//   text_walk::walk, walk_between (text_walk.h)
//   read_document, write_document and every record's JSON form (document_json.h)

#include "engine/doc/root/block.h"
#include "engine/doc/root/compare.h"
#include "engine/doc/root/document.h"
#include "engine/doc/root/document_json.h"
#include "engine/doc/root/part.h"
#include "engine/doc/root/text_walk.h"
