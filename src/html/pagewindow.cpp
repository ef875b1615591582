#include "html/pagewindow.h"

#include "html/pagedocument.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>

PageWindow pageWindowOf(QWidget* widget) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(widget))
        widget = frame->widget();
    if (!widget)
        return {};
    auto* textBox = widget->findChild<QPlainTextEdit*>(TextBoxName, Qt::FindDirectChildrenOnly);
    if (!textBox)
        return {};
    // The window made the page document with its text box, so this finds it.
    return {widget, textBox, PageDocument::of(textBox->document())};
}
