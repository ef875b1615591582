#!/bin/sh
# Writes the encoding fixtures of tests/common. The CP932 bytes come from the
# system's converter, never typed by hand. Run from this folder; the output is
# checked in, so this only needs running again to change a fixture.
set -eu

crlf() { sed 's/$/\r/'; }

# A CP932 page: kanji, kana, half-width katakana, NEC special characters,
# IBM extensions, the wave dash (written as 0x81 0x60) and the full-width tilde.
crlf <<'PAGE' | iconv -f UTF-8 -t CP932 > cp932-page.html
<HTML>
<HEAD><TITLE>日本語のページ</TITLE></HEAD>
<BODY>
<P>ｶﾀｶﾅ ﾃｷｽﾄ ｧｨｩ ﾞﾟ｡｢｣､･</P>
<P>①②③ ㈱ № ㍻ Ⅰ ∵ ≒</P>
<P>髙橋 﨑 德 纊 ⅰ ￢ ￤</P>
<P>10〜20 と 10～20</P>
<P>円記号 \ と チルダ ~</P>
</BODY>
</HTML>
PAGE

# The same kind of page in UTF-8, with and without a byte order mark.
crlf <<'PAGE' > utf8-nobom.html
<HTML>
<P>日本語 ｶﾀｶﾅ 〜 한국어 é € 😀</P>
</HTML>
PAGE
printf '\357\273\277' > utf8-bom.html
cat utf8-nobom.html >> utf8-bom.html

# CP932 with LF alone, and no line end after the last line.
printf '<P>一行目</P>\n<P>二行目</P>\n<P>三行目</P>' | iconv -f UTF-8 -t CP932 > lf-only.html

# CP932 text around bytes that neither encoding accepts: 0x80, 0xA0, 0xFD,
# an unassigned double-byte code (0x85 0x40), a lead byte before a blank and
# a lead byte cut off at the very end.
{
    printf 'ABC ' | iconv -f UTF-8 -t CP932
    printf '\200\240\375 \205\100 \201 '
    printf '日本\r\n' | iconv -f UTF-8 -t CP932
    printf 'end\201'
} > invalid-bytes.html

# A NUL byte in the middle: not a text page.
printf '<HTML>\r\n\000<BODY>\r\n' > nul-byte.html

# One short Japanese page, without a charset declaration, in every encoding
# the editor reads; CR LF line ends. The UTF-16 files begin with their byte
# order marks.
page() {
    crlf <<'PAGE'
<HTML>
<HEAD><TITLE>日本語のページ</TITLE></HEAD>
<BODY>
<P>ひらがな、カタカナ、漢字。</P>
<P>東京の天気は晴れです。</P>
</BODY>
</HTML>
PAGE
}
page | iconv -f UTF-8 -t CP932 > page-cp932.html
page | iconv -f UTF-8 -t EUC-JP > page-eucjp.html
page | iconv -f UTF-8 -t ISO-2022-JP > page-iso2022jp.html
page > page-utf8.html
{ printf '\357\273\277'; page; } > page-utf8-bom.html
{ printf '\377\376'; page | iconv -f UTF-8 -t UTF-16LE; } > page-utf16le-bom.html
{ printf '\376\377'; page | iconv -f UTF-8 -t UTF-16BE; } > page-utf16be-bom.html
