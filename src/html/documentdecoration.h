#pragma once

// What a feature adds to one document window that the user can turn off:
// the colours, the line numbers, the marks on wide spaces, the typing aids,
// the page check's marks. The program switches every window's decoration of
// one kind at once (DocumentDecorations in the windows' folder), from the
// option the user sets.
class DocumentDecoration {
public:
    // Off, the decoration stops following the text box: nothing of it is
    // drawn and typing costs nothing for it (a command that asks for it, as
    // "次の問題" asks the page check, still works). On, it takes up the page
    // as it is then.
    virtual void setEnabled(bool enabled) = 0;

protected:
    ~DocumentDecoration() = default;
};
