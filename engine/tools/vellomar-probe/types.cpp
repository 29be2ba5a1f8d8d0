// Every record type the probe can read, one line each.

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

void register_types(Registry& registry)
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
    registry.add<doc::Document>("Document");
    registry.add<doc::Block>("Block");
    registry.add<doc::Part>("Part");
    registry.add<doc::SectionStart>("SectionStart");
    registry.add<doc::PageVAlign>("PageVAlign");
    registry.add<doc::NumFormat>("NumFormat");
    registry.add<doc::ChapterSep>("ChapterSep");
    registry.add<doc::NotePos>("NotePos");
    registry.add<doc::NoteRestart>("NoteRestart");
    registry.add<doc::LineNumberRestart>("LineNumberRestart");
    registry.add<doc::DocGridType>("DocGridType");
    registry.add<doc::Math>("Math");
    registry.add<doc::MNode>("MNode");
    registry.add<doc::MRun>("MRun");
    registry.add<doc::MathProps>("MathProps");
    registry.add<doc::BrkBin>("BrkBin");
    registry.add<doc::BrkBinSub>("BrkBinSub");
    registry.add<doc::StyleSheet>("StyleSheet");
    registry.add<doc::Style>("Style");
    registry.add<doc::StyleKind>("StyleKind");
    registry.add<doc::TableStyleParts>("TableStyleParts");
    registry.add<doc::TablePart>("TablePart");
    registry.add<doc::PartFormat>("PartFormat");
    registry.add<doc::Numbering>("Numbering");
    registry.add<doc::AbstractNum>("AbstractNum");
    registry.add<doc::Num>("Num");
    registry.add<doc::Level>("Level");
    registry.add<doc::LevelSuffix>("LevelSuffix");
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
    registry.add<doc::Fill>("Fill");
    registry.add<doc::Gradient>("Gradient");
    registry.add<doc::GradStop>("GradStop");
    registry.add<doc::TextFill>("TextFill");
    registry.add<doc::PathShape>("PathShape");
    registry.add<doc::GradientFlip>("GradientFlip");
    registry.add<doc::Shadow>("Shadow");
    registry.add<doc::Glow>("Glow");
    registry.add<doc::ShapeEffects>("ShapeEffects");
    registry.add<doc::TextOutline>("TextOutline");
    registry.add<doc::Reflection>("Reflection");
    registry.add<doc::TextEffects>("TextEffects");
    registry.add<doc::TextWarp>("TextWarp");
    registry.add<doc::Table>("Table");
    registry.add<doc::Row>("Row");
    registry.add<doc::Cell>("Cell");
    registry.add<doc::TableProps>("TableProps");
    registry.add<doc::TableFloat>("TableFloat");
    registry.add<doc::TableLook>("TableLook");
    registry.add<doc::RowProps>("RowProps");
    registry.add<doc::CellProps>("CellProps");
    registry.add<doc::CellPicture>("CellPicture");
    registry.add<doc::TextVert>("TextVert");
    registry.add<doc::Anchor>("Anchor");
    registry.add<doc::FloatAlign>("FloatAlign");
    registry.add<doc::HeightRule>("HeightRule");
    registry.add<doc::VMerge>("VMerge");
    registry.add<doc::PictureRepeat>("PictureRepeat");
    registry.add<doc::ContentControl>("ContentControl");
    registry.add<doc::ControlKind>("ControlKind");
    registry.add<doc::ControlLock>("ControlLock");
    registry.add<doc::ControlWrap>("ControlWrap");
    registry.add<doc::ListItem>("ListItem");
    registry.add<doc::Comment>("Comment");
    registry.add<doc::Revision>("Revision");
    registry.add<doc::RevisionKind>("RevisionKind");
    registry.add<doc::BuildingBlock>("BuildingBlock");
}

}
