#!/bin/sh
# Runs the probe's md family on a table of inputs and compares what it prints and its status.
# Usage: markdown_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

expect 0 'see [a.org](https://www.a.org/x).' 'see [https://www.a.org/x.]' md normalizeBracketedUrls
expect 0 "A${nl}B" "A${nl}<citations>${nl}x${nl}</citations>${nl}B" md stripCitationBlocks
expect 0 "| a | b |${nl}| - | - |${nl}| 1 | 2 |${nl}${nl}3" "a|b${nl}-|-${nl}1|2|3" md normalizeMarkdownTables
expect 0 "<mermaid>${nl}g" "\`\`\`mermaid${nl}g" md mermaidFencesToHtml --streaming
expect 0 "\`\`\`mermaid${nl}g" "\`\`\`mermaid${nl}g" md mermaidFencesToHtml
expect 0 "<mermaid>${nl}g" "\`\`\`mermaid${nl}g" md chain chat --streaming
expect 0 '_Empty note_' '  ' md chain plain
expect 0 "Title${nl}bold" "# Title${nl}**bold**" md stripMarkdown
expect 0 'style A fill:#000,color:#FFFFFF' 'style A fill:#000' md normalizeMermaidTextColors
expect 0 '{"text":"One","title":null,"url":"https://one.org"}' '- [One](https://one.org)' md links
expect 0 '{"attributes":{"title":"T"},"kind":"section-box","level":0,"text":"b"}' "\`\`\`section T${nl}b${nl}\`\`\`" md nodes
expect 0 'https://www.x.com/p' '' md link-url 'see www.x.com/p.'
expect 0 'none' '' md link-url 'report.pdf'
expect 0 'Law p. 2' '' md cite-label '[Law](https://a.org) p. 2'
expect 0 'site.org' '' md shorten '[S](https://www.site.org/x)'
expect 0 '{"citations":["https://a.org/1","https://a.org/2"],"label":"a.org"}' "https://a.org/1${nl}https://a.org/2" md group-citations
expect 2 '' '' md no-such-pass

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all md probe checks passed"
