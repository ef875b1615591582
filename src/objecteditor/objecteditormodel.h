#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The pages of the object editor; a page's index is also the index of the
// boxes on it and chooses the object that OK builds.
enum ObjectPage : int { TablePage = 0, RulePage = 1, ImagePage = 2 };
inline constexpr int ObjectPageCount = 3;

// The boxes of the object editor. Not every page has every box (hasField).
enum class ObjectField : int {
    Columns,    // ColValue, table page
    Rows,       // RowValue, table page
    Size,       // cmbSize: height, or the rule's thickness
    HeightUnit, // CmbHType, table and image pages
    Width,      // cmbWidth
    WidthUnit,  // CmbWType
    Alignment,  // cmbAttribue
    Border,     // cmbBorder, table and image pages
    Caption,    // TxtCaption, table and image pages
    Path,       // TxtPath, image page
    Link,       // TxtLink, image page
};
inline constexpr int ObjectFieldCount = 11;

// The rule page's sample bar: its size and place follow the rule's fields.
struct RuleBar {
    int heightPixels = 0;
    int widthTwips = 4000;
    int leftTwips = 230;
    // Ticked "3D": a black bar without border; else light grey with a border.
    bool shaded = false;
};

// The fields of the object editor and the rules that keep them consistent,
// without widgets. Every attribute that may be left out has an on/off state,
// shown as the enabled state of its box: an enabled box is written.
//
// A new model holds the state at opening. setText() is a change of a box's
// text (typed, or written by another rule) and pick() a choice from its list;
// both run the box's rule at once, and a rule that writes another box runs
// that box's rule in turn. Writing a box's current text again runs nothing.
// A number box (rows, columns, height, width, border) takes the full-width
// digits an input method types as the ASCII digits they are, before its rule.
// Every change of a box is reported with fieldChanged(); the table grid and
// the rule bar report their own changes.
class ObjectEditorModel : public QObject {
    Q_OBJECT
public:
    explicit ObjectEditorModel(QObject* parent = nullptr);

    static bool hasField(int page, ObjectField field);

    QString text(int page, ObjectField field) const;
    bool isEnabled(int page, ObjectField field) const;
    QStringList list(int page, ObjectField field) const;

    void setText(int page, ObjectField field, const QString& text);
    void pick(int page, ObjectField field, const QString& entry);

    // A click on the label above a box (Size, Width, Alignment, Border):
    // switches the attribute on or off.
    void toggleLabel(int page, ObjectField field);

    // The rule's "3D" check box.
    bool shaded() const { return m_ruleBar.shaded; }
    void setShaded(bool ticked);

    RuleBar ruleBar() const { return m_ruleBar; }
    // The width of the rule page and of the tab strip, in twips: the bar's
    // width and centring are measured against them.
    void setRuleBarSpace(int pageWidthTwips, int stripWidthTwips);

Q_SIGNALS:
    void fieldChanged(int page, ObjectField field);
    // The rows or columns changed: the table grid is drawn again.
    void tableSampleChanged();
    void ruleBarChanged();

private:
    struct Field {
        QString text;
        bool enabled = true;
        QStringList list;
    };

    Field& field(int page, ObjectField f);
    const Field& field(int page, ObjectField f) const;
    void write(int page, ObjectField f, const QString& text);
    void setEnabled(int page, ObjectField f, bool on);
    void setList(int page, ObjectField f, const QStringList& list);
    void setUp();

    void runRule(int page, ObjectField f);
    void rowsColumnsRule(ObjectField f);
    void heightUnitRule(int page);
    void widthUnitRule(int page);
    void sizeRule(int page);
    void widthValueRule(int page);
    void borderRule(int page);
    void alignmentRule(int page);
    void resizeRuleBar();
    void placeRuleBar();

    std::array<std::array<Field, ObjectFieldCount>, ObjectPageCount> m_fields;
    RuleBar m_ruleBar;
    int m_pageWidthTwips = 5055;
    int m_stripWidthTwips = 5100;
    bool m_settingUp = false;
};
