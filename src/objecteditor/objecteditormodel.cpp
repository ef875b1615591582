/*
 * Holds the object editor's fields for its three pages and the rules that keep them consistent.
 * Every write to a box runs that box's rule through runRule, and a rule may write further boxes
 * whose rules run in turn, so a change cascades until no text changes any more. setUp writes the
 * opening values in the order the dialog shows them, with m_settingUp raised. The rule page's
 * fields also drive m_ruleBar, whose width and left edge come from ObjectSample, measured against
 * the widths given by setRuleBarSpace. The percent and even-number lists shared by several boxes
 * are defined here too.
 */
#include "objecteditor/objecteditormodel.h"

#include "common/leadingnumber.h"
#include "objecteditor/objecteditortexts.h"
#include "objecteditor/objectsample.h"

namespace ObjectTexts {

// Ten entries in descending order, so the list starts at 100.
QStringList percentValues() {
    QStringList values;
    for (int v = 100; v >= 10; v -= 10)
        values.append(QString::number(v));
    return values;
}

// Eight entries, 2 to 16, used for the borders and for pixel heights and widths.
QStringList evenValues() {
    QStringList values;
    for (int v = 2; v <= 16; v += 2)
        values.append(QString::number(v));
    return values;
}

} // namespace ObjectTexts

namespace {

using F = ObjectField;
using ObjectTexts::Unit;
using ObjectTexts::unitOf;

// On these pages switching the width on or off switches the alignment with it; the image keeps its
// alignment whatever the width unit is.
bool isHorizontalPage(int page) {
    return page == TablePage || page == RulePage;
}

// Only these boxes go through halfWidthDigits; captions, paths, links, units and alignments keep
// their text exactly as typed.
bool isNumberField(ObjectField f) {
    return f == F::Columns || f == F::Rows || f == F::Size || f == F::Width || f == F::Border;
}

// Both bounds are allowed: with low 1 and high 100, "1" and "100" are inside and "0" or "101" are
// outside.
bool outside(const QString& text, double low, double high) {
    const double value = LeadingNumber(text);
    return value < low || value > high;
}

// A number in plain decimal, as the rows box shows it: 2, 1.5, 0.
QString plainDecimal(double value) {
    // A negative zero also compares equal here, so it too is written as "0".
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits in 'g' form drop trailing zeros, so 2.0 shows as "2" and 1.50 as
    // "1.5".
    return QString::number(value, 'g', 15);
}

} // namespace

ObjectEditorModel::ObjectEditorModel(QObject* parent)
    : QObject(parent) {
    // Every fieldChanged sent during construction reaches no receiver, so a view must read the
    // fields after the model is built.
    setUp();
}

// Table page: every box except path and link. Rule page: only thickness, width, width unit and
// alignment. Image page: every box except rows and columns. Any other page index has no boxes.
bool ObjectEditorModel::hasField(int page, ObjectField f) {
    switch (page) {
    case TablePage:
        return f != F::Path && f != F::Link;
    case RulePage:
        return f == F::Size || f == F::Width || f == F::WidthUnit || f == F::Alignment;
    case ImagePage:
        return f != F::Rows && f != F::Columns;
    default:
        return false;
    }
}

ObjectEditorModel::Field& ObjectEditorModel::field(int page, ObjectField f) {
    // Only this overload checks that the box belongs to the page; in both overloads at() throws
    // std::out_of_range for a page index outside 0 to 2.
    Q_ASSERT(hasField(page, f));
    return m_fields.at(page).at(int(f));
}

const ObjectEditorModel::Field& ObjectEditorModel::field(int page, ObjectField f) const {
    // Also reads a slot that hasField rejects; such a slot is never written and keeps an empty
    // text and the enabled state.
    return m_fields.at(page).at(int(f));
}

QString ObjectEditorModel::text(int page, ObjectField f) const {
    return field(page, f).text;
}

bool ObjectEditorModel::isEnabled(int page, ObjectField f) const {
    return field(page, f).enabled;
}

QStringList ObjectEditorModel::list(int page, ObjectField f) const {
    return field(page, f).list;
}

void ObjectEditorModel::setText(int page, ObjectField f, const QString& text) {
    // The digits are converted before write compares the texts, so typing a full-width three into
    // a box that holds "3" runs no rule.
    write(page, f, isNumberField(f) ? halfWidthDigits(text) : text);
}

// Unlike write, the rule runs even when the entry equals the current text, so choosing the unit
// already shown resets its value box. fieldChanged is still sent only when the text really
// changes.
void ObjectEditorModel::pick(int page, ObjectField f, const QString& entry) {
    Field& box = field(page, f);
    if (box.text != entry) {
        box.text = entry;
        Q_EMIT fieldChanged(page, f);
    }
    runRule(page, f);
}

void ObjectEditorModel::write(int page, ObjectField f, const QString& text) {
    Field& box = field(page, f);
    // This early return is what ends a cascade. For example, writing Rows "2.50" makes the rule
    // write "2.5"; that write runs the rule again, which writes "2.5" once more and stops here.
    if (box.text == text)
        return;
    box.text = text;
    Q_EMIT fieldChanged(page, f);
    runRule(page, f);
}

// Sends fieldChanged only on a real change and runs no rule; a disabled box keeps its text.
void ObjectEditorModel::setEnabled(int page, ObjectField f, bool on) {
    Field& box = field(page, f);
    if (box.enabled == on)
        return;
    box.enabled = on;
    Q_EMIT fieldChanged(page, f);
}

void ObjectEditorModel::setList(int page, ObjectField f, const QStringList& list) {
    // Always reports a change, even when the list is the same, and leaves the text alone, so the
    // text need not be one of the entries.
    field(page, f).list = list;
    Q_EMIT fieldChanged(page, f);
}

void ObjectEditorModel::setShaded(bool ticked) {
    m_ruleBar.shaded = ticked;
    // Reported even when the tick did not change.
    Q_EMIT ruleBarChanged();
}

// Nothing is recomputed here; the new widths apply at the next width, unit or alignment change on
// the rule page.
void ObjectEditorModel::setRuleBarSpace(int pageWidthTwips, int stripWidthTwips) {
    m_pageWidthTwips = pageWidthTwips;
    m_stripWidthTwips = stripWidthTwips;
}

// The fields are written in the order the dialog shows them, and each write
// runs its rule, which yields the state at opening.
void ObjectEditorModel::setUp() {
    // While this is raised, widthUnitRule skips its own bar update; widthValueRule still updates
    // the bar.
    m_settingUp = true;

    // Each value box is written while its unit box is still empty, which unitOf reads as Other, so
    // its rule keeps the value. The unit writes that follow then take effect: Standard turns the
    // height to "2" and the width to "100" and disables both, and on the table and rule pages it
    // disables the alignment too.
    write(TablePage, F::Columns, QStringLiteral("3"));
    write(TablePage, F::Rows, QStringLiteral("3"));
    write(TablePage, F::Size, QStringLiteral("100"));
    write(TablePage, F::Width, QStringLiteral("100"));
    setList(TablePage, F::Alignment, ObjectTexts::horizontalAlignments());
    write(TablePage, F::Alignment, ObjectTexts::Left.toString());
    setList(TablePage, F::Border, ObjectTexts::evenValues());
    write(TablePage, F::Border, QStringLiteral("2"));
    setList(TablePage, F::HeightUnit, ObjectTexts::Units());
    write(TablePage, F::HeightUnit, ObjectTexts::Standard.toString());
    setList(TablePage, F::WidthUnit, ObjectTexts::Units());
    write(TablePage, F::WidthUnit, ObjectTexts::Standard.toString());

    QStringList sizes;
    for (int n = 1; n <= 40; ++n)
        sizes.append(QString::number(n));
    setList(RulePage, F::Size, sizes);
    write(RulePage, F::Size, QStringLiteral("2"));
    write(RulePage, F::Width, QStringLiteral("100"));
    setList(RulePage, F::Alignment, ObjectTexts::horizontalAlignments());
    write(RulePage, F::Alignment, ObjectTexts::Left.toString());
    setList(RulePage, F::WidthUnit, ObjectTexts::Units());
    // No update resizes the bar during setup: the width was written while its unit was empty, and
    // the unit's own bar update is held back, so the bar opens at RuleBar's default width.
    write(RulePage, F::WidthUnit, ObjectTexts::Standard.toString());

    write(ImagePage, F::Size, QStringLiteral("100"));
    write(ImagePage, F::Width, QStringLiteral("100"));
    setList(ImagePage, F::Alignment, ObjectTexts::imageAlignments());
    write(ImagePage, F::Alignment, ObjectTexts::Top.toString());
    setList(ImagePage, F::Border, ObjectTexts::evenValues());
    // A border of 0 lies inside 0 to 999, so the box stays enabled; the markup writes no BORDER
    // for it.
    write(ImagePage, F::Border, QStringLiteral("0"));
    setList(ImagePage, F::HeightUnit, ObjectTexts::Units());
    write(ImagePage, F::HeightUnit, ObjectTexts::Standard.toString());
    setList(ImagePage, F::WidthUnit, ObjectTexts::Units());
    write(ImagePage, F::WidthUnit, ObjectTexts::Standard.toString());

    m_settingUp = false;
}

void ObjectEditorModel::runRule(int page, ObjectField f) {
    // Caption, path and link have no rule. Rows and columns share one rule, which always acts on
    // the table page.
    switch (f) {
    case F::Columns:
    case F::Rows:
        rowsColumnsRule(f);
        break;
    case F::HeightUnit:
        heightUnitRule(page);
        break;
    case F::WidthUnit:
        widthUnitRule(page);
        break;
    case F::Size:
        sizeRule(page);
        break;
    case F::Width:
        widthValueRule(page);
        break;
    case F::Border:
        borderRule(page);
        break;
    case F::Alignment:
        alignmentRule(page);
        break;
    case F::Caption:
    case F::Path:
    case F::Link:
        break;
    }
}

// The rows and columns stay from 0 up to below 20; the rows box shows its
// number in plain decimal, the columns box keeps what was typed.
void ObjectEditorModel::rowsColumnsRule(ObjectField f) {
    const QString current = text(TablePage, f);
    const double value = LeadingNumber(current);
    // Values outside 0 up to below 20 go back to "3": both "25" and "-1" become "3", while "19.5"
    // is kept. Inside that range Rows is rewritten in plain decimal, and this rule runs again
    // until its text stops changing. An empty Rows text is left empty.
    if (value < 0 || value >= 20)
        write(TablePage, f, QStringLiteral("3"));
    else if (!current.isEmpty() && f == F::Rows)
        write(TablePage, f, plainDecimal(value));
    // Sent on every pass, so a rewrite can send it more than once.
    Q_EMIT tableSampleChanged();
}

void ObjectEditorModel::heightUnitRule(int page) {
    const Unit unit = unitOf(text(page, F::HeightUnit));
    // Percent and pixels enable the height and give it the matching list and default: "100" for
    // percent, "2" for pixels. The list is set before the value is written.
    if (unit == Unit::Percent) {
        setEnabled(page, F::Size, true);
        setList(page, F::Size, ObjectTexts::percentValues());
        write(page, F::Size, QStringLiteral("100"));
    } else if (unit == Unit::Pixels) {
        setEnabled(page, F::Size, true);
        setList(page, F::Size, ObjectTexts::evenValues());
        write(page, F::Size, QStringLiteral("2"));
    } else {
        // Any other text becomes Standard. That write runs this rule again, and its Standard
        // branch sets "2" and disables the height; the two lines below then change nothing.
        if (unit != Unit::Standard)
            write(page, F::HeightUnit, ObjectTexts::Standard.toString());
        write(page, F::Size, QStringLiteral("2"));
        setEnabled(page, F::Size, false);
    }
}

void ObjectEditorModel::widthUnitRule(int page) {
    const Unit unit = unitOf(text(page, F::WidthUnit));
    const bool alignmentFollows = isHorizontalPage(page);
    if (unit == Unit::Percent || unit == Unit::Pixels) {
        setEnabled(page, F::Width, true);
        if (alignmentFollows)
            setEnabled(page, F::Alignment, true);
        const bool percent = unit == Unit::Percent;
        setList(page, F::Width, percent ? ObjectTexts::percentValues() : ObjectTexts::evenValues());
        write(page, F::Width, percent ? QStringLiteral("100") : QStringLiteral("2"));
    } else {
        // An unknown unit goes back to "標準" before the width is written, so
        // that the width's own rule (and the rule bar) sees a known unit.
        if (unit != Unit::Standard)
            write(page, F::WidthUnit, ObjectTexts::Standard.toString());
        write(page, F::Width, QStringLiteral("100"));
        setEnabled(page, F::Width, false);
        if (alignmentFollows)
            setEnabled(page, F::Alignment, false);
    }
    // The bar follows the unit too: when the width text stayed the same its
    // own rule did not run, yet a pixel width now reads differently.
    if (page == RulePage && !m_settingUp) {
        resizeRuleBar();
        placeRuleBar();
    }
}

void ObjectEditorModel::sizeRule(int page) {
    const QString size = text(page, F::Size);
    // On the rule page the size is the bar's thickness and has no range rule. A text that
    // ruleBarHeightPixels rejects keeps the bar's height and stays as typed.
    if (page == RulePage) {
        if (const std::optional<int> height = ObjectSample::ruleBarHeightPixels(size)) {
            m_ruleBar.heightPixels = *height;
            Q_EMIT ruleBarChanged();
        }
        return;
    }
    const Unit unit = unitOf(text(page, F::HeightUnit));
    // On the other pages the unit bounds the height. Standard forces "2". Percent outside 1 to 100
    // becomes "100", so "150" turns into "100". Pixels outside 1 to 999 becomes "2". An unknown
    // unit leaves the text as typed.
    if (unit == Unit::Standard)
        write(page, F::Size, QStringLiteral("2"));
    else if (unit == Unit::Percent && outside(size, 1, 100))
        write(page, F::Size, QStringLiteral("100"));
    else if (unit == Unit::Pixels && outside(size, 1, 999))
        write(page, F::Size, QStringLiteral("2"));
}

void ObjectEditorModel::widthValueRule(int page) {
    const QString width = text(page, F::Width);
    const Unit unit = unitOf(text(page, F::WidthUnit));
    // The ranges match the height's, but Standard forces "100" here. An unknown unit returns
    // before the bar update. For the three known units the bar is resized and placed, even when
    // the width was put back.
    if (unit == Unit::Standard)
        write(page, F::Width, QStringLiteral("100"));
    else if (unit == Unit::Percent && outside(width, 1, 100))
        write(page, F::Width, QStringLiteral("100"));
    else if (unit == Unit::Pixels && outside(width, 1, 999))
        write(page, F::Width, QStringLiteral("2"));
    else if (unit == Unit::Other)
        return;
    if (page == RulePage) {
        resizeRuleBar();
        placeRuleBar();
    }
}

void ObjectEditorModel::borderRule(int page) {
    // A border outside 0 to 999 is reset to "0" and switched off. This rule never switches the box
    // back on; toggleLabel does that.
    if (outside(text(page, F::Border), 0, 999)) {
        write(page, F::Border, QStringLiteral("0"));
        setEnabled(page, F::Border, false);
    }
}

void ObjectEditorModel::alignmentRule(int page) {
    if (page == RulePage)
        placeRuleBar();
}

void ObjectEditorModel::resizeRuleBar() {
    // ObjectSample computes the width from the unit, the width text and the page width. When it
    // gives no value, the bar keeps its last width and no change is reported.
    const std::optional<int> width = ObjectSample::ruleBarWidth(
        text(RulePage, F::WidthUnit), text(RulePage, F::Width), m_pageWidthTwips);
    if (!width)
        return;
    m_ruleBar.widthTwips = *width;
    Q_EMIT ruleBarChanged();
}

void ObjectEditorModel::placeRuleBar() {
    // The left edge depends on the bar's current width, so resizeRuleBar must run first, as it
    // does in both width rules.
    const std::optional<int> left = ObjectSample::ruleBarLeft(
        text(RulePage, F::Alignment), m_stripWidthTwips, m_ruleBar.widthTwips);
    if (left) {
        m_ruleBar.leftTwips = *left;
        Q_EMIT ruleBarChanged();
        return;
    }
    // Only the three horizontal alignments place a rule; anything else is
    // put back to "左", whose rule places the bar.
    setList(RulePage, F::Alignment, ObjectTexts::horizontalAlignments());
    write(RulePage, F::Alignment, ObjectTexts::Left.toString());
}

void ObjectEditorModel::toggleLabel(int page, ObjectField f) {
    // Height and width write the unit that matches the new state. Switching on writes percent,
    // whose rule enables the box with "100"; switching off writes Standard, whose rule disables
    // it. The rule page's thickness has no unit box, so only its state flips. Switching alignment
    // off writes Left and switching border off writes "2"; switching either on keeps its text.
    const bool on = !isEnabled(page, f);
    switch (f) {
    case F::Size:
        setEnabled(page, F::Size, on);
        if (page != RulePage) {
            write(page, F::HeightUnit,
                  (on ? ObjectTexts::Percent : ObjectTexts::Standard).toString());
        }
        break;
    case F::Width:
        setEnabled(page, F::Width, on);
        write(page, F::WidthUnit, (on ? ObjectTexts::Percent : ObjectTexts::Standard).toString());
        break;
    case F::Alignment:
        setEnabled(page, F::Alignment, on);
        if (!on)
            write(page, F::Alignment, ObjectTexts::Left.toString());
        break;
    case F::Border:
        setEnabled(page, F::Border, on);
        if (!on)
            write(page, F::Border, QStringLiteral("2"));
        break;
    default:
        break;
    }
}
