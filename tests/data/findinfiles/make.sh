#!/bin/sh
# Makes the folder fixture with iconv and printf, never with Velmora's own
# converter: site/ holds a page in each encoding, replaced/ the same pages
# with "東京タワー" replaced by "スカイツリー". Lines typed by hand in bytes
# (twin codes, a wave dash) are the same in both.
set -eu
cd "$(dirname "$0")"
rm -rf site replaced
for dir in site replaced; do
    mkdir -p $dir/sub
    if [ $dir = site ]; then name=東京タワー; else name=スカイツリー; fi
    page() { # charset line-end
        printf '<html><head><meta charset="%s"><title>%s</title></head>\n<body>\n<p>%sの案内 Tokyo</p>\n<p>フッター: %s</p>\n</body></html>\n' "$1" "$name" "$name" "$name"
    }
    # Shift_JIS with CR LF, twin codes of one kanji (NEC row 89 and IBM) and
    # a wave dash, written byte by byte.
    { page Shift_JIS | iconv -f UTF-8 -t CP932; printf '<p>\355\100\372\134\201\140</p>\n'; } |
        sed 's/$/\r/' > $dir/sjis.html
    page EUC-JP | iconv -f UTF-8 -t EUC-JP > $dir/eucjp.html
    # ISO-2022-JP without a last line end.
    page ISO-2022-JP | iconv -f UTF-8 -t ISO-2022-JP | head -c -1 > $dir/iso2022jp.txt
    page UTF-8 | sed 's/$/\r/' > $dir/utf8.htm
    { printf '\377\376'; page UTF-16 | iconv -f UTF-8 -t UTF-16LE; } > $dir/utf16.txt
    { printf '\357\273\277'; page UTF-8; } > $dir/sub/utf8bom.css
    # Not a page: searched by no pattern, or no text.
    page UTF-8 > $dir/notes.dat
    { page UTF-8; printf '\000\001'; } > $dir/image.html
    printf '<p>plain ASCII page</p>\n' > $dir/plain.html
done
