// The record types of section enumerations, section properties, settings, page background, document properties and
// sources that the probe can read. Each group is a translation unit of its own: instantiating every reader and writer
// in one file took minutes and gigabytes to compile.

#include "registry.h"

#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/controls/review.h"
#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/drawing/text_fill_json.h"
#include "engine/doc/drawing/text_warp_json.h"
#include "engine/doc/math/math_json.h"
#include "engine/doc/para/paragraph_json.h"
#include "engine/doc/pos.h"
#include "engine/doc/root/document_json.h"
#include "engine/doc/section/num_format.h"
#include "engine/doc/section/section_enums.h"
#include "engine/doc/section/section_json.h"
#include "engine/doc/section/settings.h"
#include "engine/doc/styles/style_sheet_json.h"

namespace vellomar::probe {

void register_section_types(Registry& registry)
{
    registry.add<doc::SectionStart>("SectionStart");
    registry.add<doc::PageVAlign>("PageVAlign");
    registry.add<doc::NumFormat>("NumFormat");
    registry.add<doc::ChapterSep>("ChapterSep");
    registry.add<doc::NotePos>("NotePos");
    registry.add<doc::NoteRestart>("NoteRestart");
    registry.add<doc::LineNumberRestart>("LineNumberRestart");
    registry.add<doc::DocGridType>("DocGridType");
    registry.add<doc::TextDirection>("TextDirection");
    registry.add<doc::NoteProps>("NoteProps");
    registry.add<doc::NoteOptions>("NoteOptions");
    registry.add<doc::HeaderSet>("HeaderSet");
    registry.add<doc::Columns>("Columns");
    registry.add<doc::LineNumbering>("LineNumbering");
    registry.add<doc::DocGrid>("DocGrid");
    registry.add<doc::SectionProps>("SectionProps");
    registry.add<doc::Settings>("Settings");
    registry.add<doc::Zoom>("Zoom");
    registry.add<doc::ZoomFit>("ZoomFit");
    registry.add<doc::OdfLayout>("OdfLayout");
    registry.add<doc::PagePicture>("PagePicture");
    registry.add<doc::Watermark>("Watermark");
    registry.add<doc::CoreProps>("CoreProps");
    registry.add<doc::CustomProp>("CustomProp");
    registry.add<doc::Source>("Source");
}

}
