#pragma once
// The probe's command families beyond json, para and doc, each in a file of its own and
// one line in families.cpp's table:
//
//   vellomar-probe numfmt NAME N | --from-ooxml WORD | --ooxml NAME    (numfmt.cpp)
//   vellomar-probe collate sort|key|heading ...                          (collate.cpp)
//   vellomar-probe number parse|format|separator ...                     (collate.cpp)
//   vellomar-probe link|form|guard ...                                   (legacy.cpp)
//   vellomar-probe picture|region|paper|spin ...                         (geom.cpp)
//   vellomar-probe dib|metafile ...                                      (metafile.cpp)
//   vellomar-probe math|eq ...                                           (math.cpp)
//   vellomar-probe styles|numbering ...                                  (styles.cpp)
//   vellomar-probe section boxes|grid|char-space-for|absorb ...          (section.cpp)
//   vellomar-probe resolve para|char ...                                 (resolve.cpp)
//   vellomar-probe table parts|part-borders ...                          (resolve.cpp)
//   vellomar-probe watermark frame WATERMARK.json PAGE_W PAGE_H         (section.cpp)
//   vellomar-probe text|sym|codepage ...                                 (text.cpp)
//   vellomar-probe kept fp ... | kept run DOC.json SCRIPT.json           (kept.cpp)
//   vellomar-probe fill sanitize|main-color FILL.json                    (drawing.cpp)
//   vellomar-probe textfill sanitize TEXTFILL.json                       (drawing.cpp)
//   vellomar-probe effects sanitize|extent|offset|bands|overlay ...      (drawing.cpp)
//   vellomar-probe warp sanitize|set-adj WARP.json ...                   (drawing.cpp)
//   vellomar-probe art-style NAME [--palette HEX,...]                    (drawing.cpp)
//   vellomar-probe graphic filter ITEMS.json                            (shapes.cpp)
//   vellomar-probe chart sanitize|from-id|sample ...                     (shapes.cpp)
//   vellomar-probe smartart sanitize|parents|descendants|style-accent|from-id ...  (shapes.cpp)
//   vellomar-probe connector reroute|site-point|nearest-site ...         (shapes.cpp)
//   vellomar-probe dash pattern DASH.json WIDTH                          (shapes.cpp)
//   vellomar-probe freeform sanitize|distance ...                        (shapes.cpp)
//   vellomar-probe ink TOOL POINTS.json W H                              (shapes.cpp)
//   vellomar-probe table new|dist-from-text|grid|ops|slice-bounds ...    (table.cpp)
//   vellomar-probe control new|random ...                                (controls.cpp)
//   vellomar-probe comments ids-from N DOC.json                          (controls.cpp)
//   vellomar-probe props get-custom|set-custom|remove-custom ...         (props.cpp)
//   vellomar-probe fragment block-cost BLOCK.json                        (ranges.cpp)

#include "para.h"

#include <optional>
#include <string>
#include <vector>

namespace vellomar::probe {

// Runs the family that args[0] names and answers its exit status; nothing when no family
// here has that name.
std::optional<int> run_family(std::vector<std::string> const& args, InputReader const& read_input);

int numfmt_main(std::vector<std::string> const& args);
int collate_main(std::vector<std::string> const& args, InputReader const& read_input);
int number_main(std::vector<std::string> const& args);
int link_main(std::vector<std::string> const& args);
int form_main(std::vector<std::string> const& args);
int section_main(std::vector<std::string> const& args, InputReader const& read_input);
int watermark_main(std::vector<std::string> const& args, InputReader const& read_input);
int guard_main(std::vector<std::string> const& args, InputReader const& read_input);
int styles_main(std::vector<std::string> const& args, InputReader const& read_input);
int kept_main(std::vector<std::string> const& args, InputReader const& read_input);
int text_main(std::vector<std::string> const& args);
int sym_main(std::vector<std::string> const& args);
int codepage_main(std::vector<std::string> const& args);
int numbering_main(std::vector<std::string> const& args, InputReader const& read_input);
int resolve_main(std::vector<std::string> const& args, InputReader const& read_input);
int table_regions_main(std::vector<std::string> const& args, InputReader const& read_input);
int fill_main(std::vector<std::string> const& args, InputReader const& read_input);
int textfill_main(std::vector<std::string> const& args, InputReader const& read_input);
int effects_main(std::vector<std::string> const& args, InputReader const& read_input);
int warp_main(std::vector<std::string> const& args, InputReader const& read_input);
int art_style_main(std::vector<std::string> const& args);
int graphic_main(std::vector<std::string> const& args, InputReader const& read_input);
int chart_main(std::vector<std::string> const& args, InputReader const& read_input);
int smartart_main(std::vector<std::string> const& args, InputReader const& read_input);
int connector_main(std::vector<std::string> const& args, InputReader const& read_input);
int dash_main(std::vector<std::string> const& args, InputReader const& read_input);
int freeform_main(std::vector<std::string> const& args, InputReader const& read_input);
int ink_main(std::vector<std::string> const& args, InputReader const& read_input);
int table_main(std::vector<std::string> const& args, InputReader const& read_input);
int control_main(std::vector<std::string> const& args);
int comments_main(std::vector<std::string> const& args, InputReader const& read_input);
int props_main(std::vector<std::string> const& args, InputReader const& read_input);
int fragment_main(std::vector<std::string> const& args, InputReader const& read_input);

}
