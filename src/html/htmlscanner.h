#pragma once

#include <QStringView>

#include <utility>

// The kinds of HTML text that the editor colours. The "<", "</", ">" and "/>"
// around a tag belong to the tag name.
enum class HtmlToken : quint8 {
    TagName,
    AttributeName,
    AttributeValue,
    Comment,
    CharReference,
    Doctype,
    EmbeddedCode, // the contents of SCRIPT and STYLE
};
inline constexpr int HtmlTokenCount = 7;

// One start or end tag as the scanner saw it, in positions of the whole
// scanned text: from "<" up to just after ">".
struct HtmlTag {
    int start = 0;
    int end = 0;
    int nameStart = 0;
    int nameLength = 0;
    bool isEnd = false;
    bool selfClosing = false; // written "<name ... />"
};

// A forgiving scanner for HTML of any era: names in either case, quoted and
// unquoted attribute values, a ">" inside a quoted value, comments, character
// references, the doctype and other "<!...>" or "<?...>" declarations, and
// the raw contents of SCRIPT and STYLE, which end only at their own end tag.
//
// Text can be scanned in pieces (the lines of a document): scan() takes the
// state the previous piece ended in and returns the state this one ends in,
// so comments, script contents, quoted values and whole tags may span lines.
// A piece's end counts as white space, as the line end it stands for. The
// state is a small non-negative number fit for QSyntaxHighlighter's block
// state; a negative state (a block never scanned) reads as plain text.
//
// The sink receives, in text order, token(HtmlToken, start, length) for every
// coloured run (a character reference inside a value comes after the value)
// and tag(const HtmlTag&) at the ">" of every start or end tag. Tags are
// reported with correct start positions only when the scanner object has seen
// the tag's beginning, that is when one object scans consecutive pieces.
class HtmlScanner {
public:
    static constexpr int TextState = 0;

    template <typename Sink> int scan(QStringView text, int offset, int state, Sink& sink);

    // True while the state lies inside a start or end tag.
    static bool isInTag(int state) { return state >= 0 && mode(state) >= TagBeforeAttribute; }
    // True in ordinary text: outside tags, comments, declarations and the
    // contents of SCRIPT and STYLE.
    static bool isInText(int state) { return state < 0 || mode(state) == Text; }
    // True inside the contents of SCRIPT or STYLE.
    static bool isInRawText(int state) {
        return state >= 0 && (mode(state) == ScriptText || mode(state) == StyleText);
    }

private:
    enum Mode : int {
        Text = 0,
        Comment,
        Declaration,
        ScriptText,
        StyleText,
        TagBeforeAttribute,
        TagAttributeName,
        TagAfterAttributeName,
        TagBeforeValue,
        TagDoubleQuoted,
        TagSingleQuoted,
        TagUnquoted,
    };
    // What the tag being read opens; kept in the state so that a start tag
    // spanning lines still enters the script or style contents at its ">".
    enum Element : int { Ordinary = 0, Script = 1, Style = 2 };

    static Mode mode(int state) { return Mode(state & 0xf); }
    static Element element(int state) { return Element((state >> 4) & 0x3); }
    static int makeState(Mode m, Element e) { return int(m) | (int(e) << 4); }

    static bool isSpace(char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0x2029 ||
               c == 0x3000;
    }
    static bool isAsciiLetter(char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    static bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isHexDigit(char16_t c) {
        return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }
    // The length of "&name;", "&#123;" or "&#x3042;" at i, 0 when there is
    // none. The ";" is required: "AT&T" and "?a=1&b=2" are no references.
    static int charReferenceLength(QStringView text, qsizetype i);
    static bool endsRawText(QStringView text, qsizetype i, Element element);
    static Element elementOf(QStringView name);

    template <typename Sink>
    static void charReferencesIn(QStringView text, int offset, qsizetype from, qsizetype to,
                                 Sink& sink);

    HtmlTag m_tag;
};

inline int HtmlScanner::charReferenceLength(QStringView text, qsizetype i) {
    const qsizetype n = text.size();
    qsizetype j = i + 1;
    if (j < n && text[j] == u'#') {
        ++j;
        const bool hex = j < n && (text[j] == u'x' || text[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        while (j < n && (hex ? isHexDigit(text[j].unicode()) : isAsciiDigit(text[j].unicode())))
            ++j;
        if (j == digits)
            return 0;
    } else {
        if (j >= n || !isAsciiLetter(text[j].unicode()))
            return 0;
        while (j < n && (isAsciiLetter(text[j].unicode()) || isAsciiDigit(text[j].unicode())))
            ++j;
    }
    return j < n && text[j] == u';' ? int(j + 1 - i) : 0;
}

inline HtmlScanner::Element HtmlScanner::elementOf(QStringView name) {
    if (name.compare(u"script", Qt::CaseInsensitive) == 0)
        return Script;
    if (name.compare(u"style", Qt::CaseInsensitive) == 0)
        return Style;
    return Ordinary;
}

// "</script" or "</style" at i, followed by white space, "/", ">" or the end.
inline bool HtmlScanner::endsRawText(QStringView text, qsizetype i, Element element) {
    const QStringView name = element == Script ? QStringView(u"script") : QStringView(u"style");
    const qsizetype after = i + 2 + name.size();
    if (after > text.size() || text[i + 1] != u'/')
        return false;
    if (text.sliced(i + 2, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    if (after == text.size())
        return true;
    const char16_t c = text[after].unicode();
    return isSpace(c) || c == u'/' || c == u'>';
}

template <typename Sink>
void HtmlScanner::charReferencesIn(QStringView text, int offset, qsizetype from, qsizetype to,
                                   Sink& sink) {
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] != u'&')
            continue;
        const int length = charReferenceLength(text.first(to), i);
        if (length > 0) {
            sink.token(HtmlToken::CharReference, offset + int(i), length);
            i += length - 1;
        }
    }
}

template <typename Sink>
int HtmlScanner::scan(QStringView text, int offset, int state, Sink& sink) {
    if (state < 0)
        state = TextState;
    Mode m = mode(state);
    Element e = element(state);
    const qsizetype n = text.size();
    const QChar* s = text.data();
    qsizetype i = 0;
    qsizetype runStart = 0; // start of the comment, declaration, value or contents being read

    auto closeTag = [&](qsizetype at, int length, bool selfClosing) {
        sink.token(HtmlToken::TagName, offset + int(at), length);
        m_tag.end = offset + int(at) + length;
        m_tag.selfClosing = selfClosing;
        sink.tag(std::as_const(m_tag));
        // Browsers ignore the "/" of "<script/>": the contents begin anyway.
        m = e == Script ? ScriptText : e == Style ? StyleText : Text;
        e = Ordinary;
    };

    while (i < n) {
        switch (m) {
        case Text: {
            while (i < n && s[i] != u'<' && s[i] != u'&')
                ++i;
            if (i >= n)
                break;
            if (s[i] == u'&') {
                const int length = charReferenceLength(text, i);
                if (length > 0)
                    sink.token(HtmlToken::CharReference, offset + int(i), length);
                i += length > 0 ? length : 1;
                break;
            }
            const char16_t next = i + 1 < n ? s[i + 1].unicode() : 0;
            if (next == u'!') {
                runStart = i;
                if (i + 3 < n && s[i + 2] == u'-' && s[i + 3] == u'-') {
                    m = Comment;
                    i += 2; // "-->" may follow at once: "<!-->" is a whole comment
                } else {
                    m = Declaration;
                    ++i;
                }
            } else if (next == u'?') {
                runStart = i;
                m = Declaration;
                ++i;
            } else if (isAsciiLetter(next) ||
                       (next == u'/' && i + 2 < n && isAsciiLetter(s[i + 2].unicode()))) {
                const bool isEnd = next == u'/';
                const qsizetype nameStart = i + (isEnd ? 2 : 1);
                qsizetype nameEnd = nameStart;
                while (nameEnd < n && !isSpace(s[nameEnd].unicode()) && s[nameEnd] != u'/' &&
                       s[nameEnd] != u'>')
                    ++nameEnd;
                sink.token(HtmlToken::TagName, offset + int(i), int(nameEnd - i));
                m_tag = HtmlTag{offset + int(i),          0,     offset + int(nameStart),
                                int(nameEnd - nameStart), isEnd, false};
                e = isEnd ? Ordinary : elementOf(text.sliced(nameStart, nameEnd - nameStart));
                m = TagBeforeAttribute;
                i = nameEnd;
            } else {
                ++i; // a lone "<" is text
            }
            break;
        }
        case Comment: {
            qsizetype end = -1;
            for (qsizetype j = i; j + 2 < n; ++j) {
                if (s[j] == u'-' && s[j + 1] == u'-' && s[j + 2] == u'>') {
                    end = j + 3;
                    break;
                }
            }
            const qsizetype stop = end < 0 ? n : end;
            sink.token(HtmlToken::Comment, offset + int(runStart), int(stop - runStart));
            i = stop;
            if (end >= 0)
                m = Text;
            break;
        }
        case Declaration: {
            while (i < n && s[i] != u'>')
                ++i;
            const qsizetype stop = i < n ? i + 1 : n;
            sink.token(HtmlToken::Doctype, offset + int(runStart), int(stop - runStart));
            if (i < n)
                m = Text;
            i = stop;
            break;
        }
        case ScriptText:
        case StyleText: {
            const Element raw = m == ScriptText ? Script : Style;
            qsizetype j = i;
            while (j < n && !(s[j] == u'<' && endsRawText(text, j, raw)))
                ++j;
            if (j > i)
                sink.token(HtmlToken::EmbeddedCode, offset + int(i), int(j - i));
            i = j;
            if (j < n)
                m = Text;
            break;
        }
        case TagBeforeAttribute:
        case TagAfterAttributeName: {
            while (i < n && isSpace(s[i].unicode()))
                ++i;
            if (i >= n)
                break;
            const QChar c = s[i];
            if (c == u'>') {
                closeTag(i, 1, false);
                ++i;
            } else if (c == u'/') {
                if (i + 1 < n && s[i + 1] == u'>') {
                    closeTag(i, 2, true);
                    i += 2;
                } else {
                    ++i;
                }
            } else if (c == u'=' && m == TagAfterAttributeName) {
                m = TagBeforeValue;
                ++i;
            } else {
                runStart = i;
                m = TagAttributeName;
            }
            break;
        }
        case TagAttributeName: {
            ++i; // the first character may be anything, even "="
            while (i < n && !isSpace(s[i].unicode()) && s[i] != u'/' && s[i] != u'>' &&
                   s[i] != u'=')
                ++i;
            sink.token(HtmlToken::AttributeName, offset + int(runStart), int(i - runStart));
            m = TagAfterAttributeName;
            break;
        }
        case TagBeforeValue: {
            while (i < n && isSpace(s[i].unicode()))
                ++i;
            if (i >= n)
                break;
            runStart = i;
            if (s[i] == u'"' || s[i] == u'\'') {
                m = s[i] == u'"' ? TagDoubleQuoted : TagSingleQuoted;
                ++i;
                if (i == n) // the value goes on in the next line
                    sink.token(HtmlToken::AttributeValue, offset + int(runStart), 1);
            } else if (s[i] == u'>') {
                m = TagBeforeAttribute; // "<a href=>": the value is missing
            } else {
                m = TagUnquoted;
            }
            break;
        }
        case TagDoubleQuoted:
        case TagSingleQuoted: {
            const QChar quote = m == TagDoubleQuoted ? u'"' : u'\'';
            qsizetype j = i;
            while (j < n && s[j] != quote)
                ++j;
            const qsizetype stop = j < n ? j + 1 : n;
            sink.token(HtmlToken::AttributeValue, offset + int(runStart), int(stop - runStart));
            charReferencesIn(text, offset, runStart, stop, sink);
            if (j < n)
                m = TagBeforeAttribute;
            i = stop;
            break;
        }
        case TagUnquoted: {
            while (i < n && !isSpace(s[i].unicode()) && s[i] != u'>')
                ++i;
            sink.token(HtmlToken::AttributeValue, offset + int(runStart), int(i - runStart));
            charReferencesIn(text, offset, runStart, i, sink);
            m = TagBeforeAttribute;
            break;
        }
        }
    }
    // The end of a piece is a line end: names and unquoted values stop there.
    if (m == TagAttributeName)
        m = TagAfterAttributeName;
    else if (m == TagUnquoted)
        m = TagBeforeAttribute;
    return makeState(m, e);
}
