// The record types of the character and paragraph records, runs and paragraphs that the probe can read. Each group is a
// translation unit of its own: instantiating every reader and writer in one file took
// minutes and gigabytes to compile.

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

void register_text_types(Registry& registry)
{
    registry.add<doc::Pos>("Pos");
    registry.add<doc::StoryRef>("StoryRef");
    registry.add<doc::Path>("Path");
    registry.add<doc::Rgb>("Rgb");
    registry.add<doc::TextColor>("TextColor");
    registry.add<doc::Underline>("Underline");
    registry.add<doc::Highlight>("Highlight");
    registry.add<doc::VertAlign>("VertAlign");
    registry.add<doc::EmphasisMark>("EmphasisMark");
    registry.add<doc::CombineBrackets>("CombineBrackets");
    registry.add<doc::Ligatures>("Ligatures");
    registry.add<doc::EastAsianLayout>("EastAsianLayout");
    registry.add<doc::CharProps>("CharProps");
    registry.add<doc::PropChange<doc::CharProps>>("PropChange<CharProps>");
    registry.add<doc::PropChange<doc::ParaProps>>("PropChange<ParaProps>");
    registry.add<doc::NumChange>("NumChange");
    registry.add<doc::BorderStyle>("BorderStyle");
    registry.add<doc::Border>("Border");
    registry.add<doc::Borders>("Borders");
    registry.add<doc::LineSpacing>("LineSpacing");
    registry.add<doc::TabAlign>("TabAlign");
    registry.add<doc::TabLeader>("TabLeader");
    registry.add<doc::TabStop>("TabStop");
    registry.add<std::vector<doc::TabStop>>("TabStops");
    registry.add<doc::NumRef>("NumRef");
    registry.add<doc::Align>("Align");
    registry.add<doc::TextAlignment>("TextAlignment");
    registry.add<doc::TextFrame>("TextFrame");
    registry.add<doc::ParaProps>("ParaProps");
    registry.add<doc::Run>("Run");
    registry.add<doc::Paragraph>("Paragraph");
    registry.add<doc::NoteKind>("NoteKind");
    registry.add<doc::PTabAlign>("PTabAlign");
    registry.add<doc::PTabBase>("PTabBase");
    registry.add<doc::RubyAlign>("RubyAlign");
    registry.add<doc::ShapeKind>("ShapeKind");
}

}
