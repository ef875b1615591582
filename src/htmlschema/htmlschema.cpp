/*
 * Holds fixed tables of HTML element names, their attributes, boolean attributes, suggested
 * attribute values and character references, and answers questions about them with names compared
 * case-insensitively. Element questions go through a binary search over the element list, so that
 * list must stay in ascending order of name. Value questions scan their rows in order and take the
 * first row that fits. The space-separated strings in the rows become lists on each call, except
 * the element names and the global attributes, which are built once on first use and kept for the
 * program's life.
 */
#include "htmlschema/htmlschema.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace HtmlSchema {

namespace {

// One row per element name; the rows must stay in ascending order ignoring case, since findElement
// searches them with std::lower_bound and a row out of order may never be found.
struct ElementRow {
    const char* name;
    // True for an element with no contents and no end tag, such as "br" or "img"; isVoidElement
    // reports it.
    bool isVoid;
    const char* attributes; // the element's own, separated by spaces
};

// HTML 4.01 (strict, transitional and frameset) and HTML5 in one list.
// Attributes are those of either version; obsolete ones stay, since pages
// written for older browsers use them.
constexpr ElementRow Elements[] = {
    {"a", false, "charset coords download href hreflang name ping referrerpolicy rel rev shape "
                 "target type"},
    {"abbr", false, ""},
    {"acronym", false, ""},
    {"address", false, ""},
    {"applet", false, "align alt archive code codebase height hspace name object vspace width"},
    {"area", true, "alt coords download href hreflang nohref ping referrerpolicy rel shape target"},
    {"article", false, ""},
    {"aside", false, ""},
    {"audio", false, "autoplay controls crossorigin loop muted preload src"},
    {"b", false, ""},
    {"base", true, "href target"},
    {"basefont", true, "color face size"},
    {"bdi", false, ""},
    {"bdo", false, ""},
    {"big", false, ""},
    {"blockquote", false, "cite"},
    {"body", false, "alink background bgcolor link onafterprint onbeforeprint onbeforeunload "
                    "onhashchange onload onmessage onoffline ononline onpagehide onpageshow "
                    "onpopstate onresize onstorage onunload text vlink"},
    {"br", true, "clear"},
    {"button", false, "disabled form formaction formenctype formmethod formnovalidate "
                      "formtarget name popovertarget popovertargetaction type value"},
    {"canvas", false, "height width"},
    {"caption", false, "align"},
    {"center", false, ""},
    {"cite", false, ""},
    {"code", false, ""},
    {"col", true, "align char charoff span valign width"},
    {"colgroup", false, "align char charoff span valign width"},
    {"data", false, "value"},
    {"datalist", false, ""},
    {"dd", false, ""},
    {"del", false, "cite datetime"},
    {"details", false, "name open"},
    {"dfn", false, ""},
    {"dialog", false, "open"},
    {"dir", false, "compact"},
    {"div", false, "align"},
    {"dl", false, "compact"},
    {"dt", false, ""},
    {"em", false, ""},
    {"embed", true, "height src type width"},
    {"fieldset", false, "disabled form name"},
    {"figcaption", false, ""},
    {"figure", false, ""},
    {"font", false, "color face size"},
    {"footer", false, ""},
    {"form", false, "accept accept-charset action autocomplete enctype method name novalidate "
                    "onreset onsubmit rel target"},
    {"frame", true, "frameborder longdesc marginheight marginwidth name noresize scrolling src"},
    {"frameset", false, "cols onload onunload rows"},
    {"h1", false, "align"},
    {"h2", false, "align"},
    {"h3", false, "align"},
    {"h4", false, "align"},
    {"h5", false, "align"},
    {"h6", false, "align"},
    {"head", false, "profile"},
    {"header", false, ""},
    {"hgroup", false, ""},
    {"hr", true, "align noshade size width"},
    {"html", false, "manifest version xmlns"},
    {"i", false, ""},
    {"iframe", false, "align allow allowfullscreen frameborder height loading longdesc "
                      "marginheight marginwidth name referrerpolicy sandbox scrolling src "
                      "srcdoc width"},
    {"img", true, "align alt border crossorigin decoding fetchpriority height hspace ismap "
                  "loading longdesc name referrerpolicy sizes src srcset usemap vspace width"},
    {"input", true, "accept align alt autocomplete checked dirname disabled form formaction "
                    "formenctype formmethod formnovalidate formtarget height ismap list max "
                    "maxlength min minlength multiple name onchange onselect pattern "
                    "placeholder popovertarget popovertargetaction readonly required size src "
                    "step type usemap value width"},
    {"ins", false, "cite datetime"},
    {"isindex", true, "prompt"},
    {"kbd", false, ""},
    {"keygen", true, "autofocus challenge disabled form keytype name"},
    {"label", false, "for form onblur onfocus"},
    {"legend", false, "align"},
    {"li", false, "type value"},
    {"link", true, "as blocking charset color crossorigin disabled fetchpriority href hreflang "
                   "imagesizes imagesrcset integrity media referrerpolicy rel rev sizes target "
                   "type"},
    {"main", false, ""},
    {"map", false, "name"},
    {"mark", false, ""},
    {"menu", false, "compact"},
    {"meta", true, "charset content http-equiv media name scheme"},
    {"meter", false, "high low max min optimum value"},
    {"nav", false, ""},
    {"noframes", false, ""},
    {"noscript", false, ""},
    {"object", false, "align archive border classid codebase codetype data declare form height "
                      "hspace name standby type usemap vspace width"},
    {"ol", false, "compact reversed start type"},
    {"optgroup", false, "disabled label"},
    {"option", false, "disabled label selected value"},
    {"output", false, "for form name"},
    {"p", false, "align"},
    {"param", true, "name type value valuetype"},
    {"picture", false, ""},
    {"pre", false, "width"},
    {"progress", false, "max value"},
    {"q", false, "cite"},
    {"rp", false, ""},
    {"rt", false, ""},
    {"ruby", false, ""},
    {"s", false, ""},
    {"samp", false, ""},
    {"script", false, "async blocking charset crossorigin defer event for fetchpriority integrity "
                      "language nomodule referrerpolicy src type"},
    {"search", false, ""},
    {"section", false, ""},
    {"select", false, "autocomplete disabled form multiple name onblur onchange onfocus required "
                      "size"},
    {"slot", false, "name"},
    {"small", false, ""},
    {"source", true, "height media sizes src srcset type width"},
    {"span", false, ""},
    {"strike", false, ""},
    {"strong", false, ""},
    {"style", false, "blocking media type"},
    {"sub", false, ""},
    {"summary", false, ""},
    {"sup", false, ""},
    {"table", false, "align bgcolor border cellpadding cellspacing frame rules summary width"},
    {"tbody", false, "align char charoff valign"},
    {"td", false, "abbr align axis bgcolor char charoff colspan headers height nowrap rowspan "
                  "scope valign width"},
    {"template", false, "shadowrootclonable shadowrootdelegatesfocus shadowrootmode"},
    {"textarea", false, "autocomplete cols dirname disabled form maxlength minlength name "
                        "onchange onselect placeholder readonly required rows wrap"},
    {"tfoot", false, "align char charoff valign"},
    {"th", false, "abbr align axis bgcolor char charoff colspan headers height nowrap rowspan "
                  "scope valign width"},
    {"thead", false, "align char charoff valign"},
    {"time", false, "datetime"},
    {"title", false, ""},
    {"tr", false, "align bgcolor char charoff valign"},
    {"track", true, "default kind label src srclang"},
    {"tt", false, ""},
    {"u", false, ""},
    {"ul", false, "compact type"},
    {"var", false, ""},
    {"video", false, "autoplay controls crossorigin height loop muted playsinline poster preload "
                     "src width"},
    {"wbr", true, ""},
};

// The attributes every element takes. ownAttributes leaves them out, and attributesOf merges them
// into each element's own list.
constexpr const char* GlobalAttributes =
    "accesskey autocapitalize autofocus class contenteditable dir draggable enterkeyhint hidden "
    "id inert inputmode is itemid itemprop itemref itemscope itemtype lang nonce onblur "
    "onclick ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove onmouseout "
    "onmouseover onmouseup popover slot spellcheck style tabindex title translate";

// Attributes that may be written without a value; isBooleanAttribute scans them one by one, so
// their order does not matter.
constexpr std::array<const char*, 32> BooleanAttributes = {
    "allowfullscreen", "async", "autofocus", "autoplay", "checked", "compact", "controls",
    "declare", "default", "defer", "disabled", "formnovalidate", "hidden", "inert", "ismap",
    "itemscope", "loop", "multiple", "muted", "nohref", "nomodule", "noresize", "noshade",
    "novalidate", "nowrap", "open", "playsinline", "readonly", "required", "reversed",
    "selected", "shadowrootclonable"};

// A list of suggested values for one attribute, either on one element or on any element.
struct ValueRow {
    const char* element; // "" for every element that takes the attribute
    const char* attribute;
    // Space-separated values, handed back in the order written here, with their letter case kept
    // ("A" and "a" are different list types).
    const char* values;
};

// Element-specific rows come before the general row of the same attribute.
constexpr ValueRow Values[] = {
    {"img", "align", "top middle bottom left right"},
    {"input", "align", "top middle bottom left right"},
    {"object", "align", "top middle bottom left right"},
    {"applet", "align", "top middle bottom left right"},
    {"iframe", "align", "top middle bottom left right"},
    {"caption", "align", "top bottom left right"},
    {"legend", "align", "top bottom left right"},
    {"table", "align", "left center right"},
    {"hr", "align", "left center right"},
    {"", "align", "left center right justify char"},
    {"", "valign", "top middle bottom baseline"},
    {"input", "type",
     "text password checkbox radio submit reset file hidden image button color date "
     "datetime-local email month number range search tel time url week"},
    {"button", "type", "submit reset button"},
    {"ol", "type", "1 a A i I"},
    {"li", "type", "disc square circle 1 a A i I"},
    {"ul", "type", "disc square circle"},
    {"script", "type", "text/javascript module importmap"},
    {"style", "type", "text/css"},
    {"link", "type", "text/css"},
    {"", "method", "get post dialog"},
    {"", "formmethod", "get post dialog"},
    {"", "target", "_blank _self _parent _top"},
    {"", "formtarget", "_blank _self _parent _top"},
    {"", "shape", "rect circle poly default"},
    {"", "dir", "ltr rtl auto"},
    {"br", "clear", "left right all none"},
    {"", "enctype", "application/x-www-form-urlencoded multipart/form-data text/plain"},
    {"", "formenctype", "application/x-www-form-urlencoded multipart/form-data text/plain"},
    {"", "scope", "row col rowgroup colgroup"},
    {"table", "frame", "void above below hsides lhs rhs vsides box border"},
    {"", "rules", "none groups rows cols all"},
    {"", "scrolling", "auto yes no"},
    {"", "frameborder", "1 0"},
    {"", "valuetype", "data ref object"},
    {"", "loading", "lazy eager"},
    {"", "decoding", "async sync auto"},
    {"", "fetchpriority", "high low auto"},
    {"", "crossorigin", "anonymous use-credentials"},
    {"", "preload", "none metadata auto"},
    {"", "wrap", "soft hard"},
    {"", "kind", "subtitles captions descriptions chapters metadata"},
    {"", "autocomplete", "on off"},
    {"", "spellcheck", "true false"},
    {"", "contenteditable", "true false plaintext-only"},
    {"", "draggable", "true false"},
    {"", "translate", "yes no"},
    {"", "autocapitalize", "off none on sentences words characters"},
    {"", "inputmode", "none text tel url email numeric decimal search"},
    {"", "enterkeyhint", "enter done go next previous search send"},
    {"", "popover", "auto manual"},
    {"", "referrerpolicy",
     "no-referrer no-referrer-when-downgrade origin origin-when-cross-origin same-origin "
     "strict-origin strict-origin-when-cross-origin unsafe-url"},
    {"", "rel",
     "alternate author bookmark canonical external help icon license manifest next nofollow "
     "noopener noreferrer prefetch preload prev search stylesheet tag"},
    {"meta", "http-equiv", "content-type content-language default-style refresh"},
    {"meta", "name",
     "viewport description keywords author generator robots referrer theme-color "
     "color-scheme"},
    {"", "charset", "UTF-8 Shift_JIS EUC-JP ISO-2022-JP"},
    {"", "sandbox",
     "allow-forms allow-modals allow-popups allow-same-origin allow-scripts allow-top-navigation"},
};

// Splits a space-separated Latin-1 string into words; runs of spaces give no empty words, and an
// empty string gives an empty list.
QList<QString> words(const char* text) {
    QList<QString> list;
    for (const QString& word : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts))
        list.append(word);
    return list;
}

// True only when both names have the same length and the same letters ignoring case, so "IMG"
// matches "img" but "im" does not.
bool sameName(QLatin1StringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Binary search for an element's row. std::lower_bound yields the first row not less than `name`;
// that row is the answer only if it spells the same name. For "Img" it lands on "img" and matches;
// for "im" it also lands on "img", the names differ, and the result is null.
const ElementRow* findElement(QStringView name) {
    const auto it = std::lower_bound(
        std::begin(Elements), std::end(Elements), name, [](const ElementRow& row, QStringView n) {
            return QLatin1StringView(row.name).compare(n, Qt::CaseInsensitive) < 0;
        });
    if (it == std::end(Elements) || !sameName(QLatin1StringView(it->name), name))
        return nullptr;
    return it;
}

} // namespace

// Every element name in list order, made into QStrings on the first call and shared by every later
// call.
const QList<QString>& elementNames() {
    static const QList<QString> names = [] {
        QList<QString> list;
        for (const ElementRow& row : Elements)
            list.append(QString::fromLatin1(row.name));
        return list;
    }();
    return names;
}

// True for any name in the element list, in any letter case; unknown or custom names give false.
bool isElement(QStringView name) {
    return findElement(name) != nullptr;
}

// False both for a known element that has contents and for a name that is not in the list.
bool isVoidElement(QStringView name) {
    const ElementRow* row = findElement(name);
    return row && row->isVoid;
}

// Split once on the first call and kept, since attributesOf asks for it every time.
const QList<QString>& globalAttributes() {
    static const QList<QString> names = words(GlobalAttributes);
    return names;
}

// Only the element's own attributes, in the order written; empty for an unknown element or one
// whose row lists none.
QList<QString> ownAttributes(QStringView element) {
    const ElementRow* row = findElement(element);
    return row ? words(row->attributes) : QList<QString>();
}

// The own and global attributes merged into one sorted list without repeats. Sorting puts equal
// names side by side so std::unique can drop the copies: "keygen" lists "autofocus" and the
// globals list it again, yet it appears once. An unknown element gets just the global attributes.
QList<QString> attributesOf(QStringView element) {
    QList<QString> list = ownAttributes(element) + globalAttributes();
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// A linear scan ignoring case, so "Checked" counts as boolean too.
bool isBooleanAttribute(QStringView attribute) {
    return std::any_of(BooleanAttributes.begin(), BooleanAttributes.end(), [attribute](const char* name) {
        return sameName(QLatin1StringView(name), attribute);
    });
}

// Takes the first row whose attribute matches and whose element is empty or matches, so element
// rows must come before the general row for the same attribute. For "img" and "align" the "img"
// row answers with five values; for "div" and "align" every element row is skipped and the general
// row answers. For "p" and "type" no row fits and the list is empty.
QList<QString> attributeValues(QStringView element, QStringView attribute) {
    for (const ValueRow& row : Values) {
        if (!sameName(QLatin1StringView(row.attribute), attribute))
            continue;
        // An empty element name marks a general row: the test on the first character lets it apply
        // to every element.
        if (*row.element && !sameName(QLatin1StringView(row.element), element))
            continue;
        return words(row.values);
    }
    return {};
}

// The one or two characters a reference stands for. A code point of zero means none, so a
// reference with only `first` set gives one character. A code point above U+FFFF becomes two
// UTF-16 code units in the result.
QString CharacterReference::characters() const {
    QString text;
    for (char32_t c : {first, second}) {
        if (c)
            text += QString::fromUcs4(&c, 1);
    }
    return text;
}

// The table lives for the whole program, so the span returned never dangles; the rows come in the
// order the included file gives them.
std::span<const CharacterReference> characterReferences() {
    static constexpr CharacterReference table[] = {
#include "htmlschema/characterreferences.inc"
    };
    return table;
}

} // namespace HtmlSchema
