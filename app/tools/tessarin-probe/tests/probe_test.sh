#!/bin/sh
# Runs tessarin-probe on a table of inputs and compares what it prints and its exit status.
# Usage: probe_test.sh PATH_TO_PROBE   (run with TZ=UTC)
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

# Date-times: holding, fraction, zone offsets, calendar-invalid dates.
expect 0 "2024-03-05T07:08:09.123456Z utc${nl}2024-03-05T00:00:00.000 local" '' datetime '2024-03-05 07:08:09.1234567z' 20240305
expect 0 '2024-03-05T00:08:09.000Z utc' '' datetime '2024-03-05T07:08:09+07:00'
expect 1 'error: format error: invalid date-time text "2024-02-30"' '' datetime 2024-02-30
expect 0 "absent${nl}+012024-01-01T00:00:00.000Z utc" '' datetime --lenient 2024-13-01 +012024-01-01T00:00:00Z

# Models: strict readers, the record reader, legacy note shapes.
item='{"id":"r1","title":"T","title_only":"t","abbr":"A","is_bookmarked":false}'
expect 0 '{"id":"r1","title":"T","title_only":"t","abbr":"A","slug":null,"entity":null,"is_valid":null,"is_changed":null,"is_bookmarked":false,"link_preview":null,"thumbnail_url":null,"inserted_at":null,"updated_at":null,"created":null,"updated":null}' "$item" model read Regulations
expect 1 'error: type error at "is_bookmarked": required key is absent' '{"id":"r1","title":"T","title_only":"t","abbr":"A"}' model read Regulations
expect 1 'error: type error at "regulations_source.title": required key is absent' '{"id":"s1","regulations_source":{"id":"r1"}}' model read RegulationsStatuses
expect 0 '{"id":"f","regulation_id":"r","original_url":null,"download_url":null,"preview_url":null,"file_type":null,"filename":"a","file_name":null,"size":1234,"status":null,"uploaded_at":null,"label":null}' '{"id":"f","regulation_id":"r","filename":"a","size":1234.9}' model read RegulationFile
expect 1 'error: type error at "size": number outside the 64-bit range' '{"id":"f","regulation_id":"r","size":1e30}' model read RegulationFile
expect 0 '{"id":"e1","name":"","description":"A","type":null,"rights":["5","null"],"about":"A","normalized_entity":null,"official_website":null,"official_website_subdomain":null,"link_logo":null,"followers_count":12,"is_following":null}' '{"id":"e1","about":"A","description":"B","rights":[5,null],"followers_count":12.7}' model read Entity --record
expect 1 'error: type error: Topic has no record reader' '{}' model read Topic --record
note='{"id":"n","regulation_id":42,"note":"x","page":3.9,"created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z","note_delta":[{"insert":"x\n"}],"pdf_text_ranges":{"start_page":1,"start_char_index":0,"end_page":1,"end_char_index":3,"selected_text":"abcd"}}'
expect 0 '{"id":"n","regulation_id":"42","title":null,"note":"x","note_delta":"[{\"insert\":\"x\\n\"}]","page":3,"created_at":"2024-01-01T00:00:00.000Z","updated_at":"2024-01-01T00:00:00.000Z","link_index":null,"link_source":null,"color":null,"document_key":null,"source_file_id":null,"kind":"note","pdf_selection":{"anchor_version":1,"document_key":null,"document_fingerprint":null,"prefix":null,"suffix":null,"start_page":1,"start_char_index":0,"end_page":1,"end_char_index":3,"selected_text":"abcd","color":null},"regulation":null}' "$note" model read RegulationNote
expect 1 'error: JSON nested deeper than 128 levels' "$(printf '%0.s[' $(seq 1 200))" model read Regulation
expect 2 '' '' model read

# Equality: by content and holding.
printf '%s' '{"id":"r1","created":"2024-01-01T00:00:00Z","link_download":[{"a":1,"b":2}]}' > "$work/a.json"
printf '%s' '{"id":"r1","created":"2024-01-01T00:00:00.000Z","link_download":[{"b":2,"a":1.0}]}' > "$work/b.json"
printf '%s' '{"id":"r1","created":"2024-01-01T00:00:00","link_download":[{"a":1,"b":2}]}' > "$work/c.json"
expect 0 "equal${nl}hash: same" '' model equal Regulation "$work/a.json" "$work/b.json"
expect 0 "different${nl}hash: different" '' model equal Regulation "$work/a.json" "$work/c.json"

# Deltas.
expect 0 '[{"insert":"satu"},{"insert":"\n"},{"insert":"\n"},{"insert":"dua"},{"insert":"\n"}]' "satu${nl}${nl}dua" delta from-plain
expect 0 '[{"insert":"kata","attributes":{"bold":true}},{"insert":"\n"}]' '**kata**' delta from-markdown
expect 0 '[{"insert":"biasa"},{"insert":"\n"}]' 'biasa' delta from-markdown
expect 0 'true' '  - butir' delta looks-like-markdown
expect 0 'false' '#tag' delta looks-like-markdown
expect 0 'none' '[{"retain":1}]' delta valid
expect 0 '[{"insert":"a"}]' '[{"insert":"a"}]' delta valid
expect 0 'a' '[{"insert":"a\n\n"}]' delta to-plain
expect 0 '[{"insert":"dua kata"},{"insert":"\n"}]' '{"note_delta":"[{\"insert\":\"satu\\n\"}]","note":"dua kata"}' delta initial
expect 0 '[{"insert":"satu\n"}]' '{"note_delta":"[{\"insert\":\"satu\\n\"}]","note":"satu"}' delta initial

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
