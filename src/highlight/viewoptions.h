#pragma once

#include <QObject>

class QAction;
class SettingsStore;

// How every document window shows its text: coloured HTML ("Highlight") and
// the line number gutter ("LineNumbers") and the marks on full-width,
// no-break and zero-width spaces ("ShowWideSpaces"), stored as "1" or "0" under
// SOFTWARE\KORVA; all are on until the user turns them off.
//
// The program owns one, made from its settings store; the Options menus'
// "色分け表示(&H)" and "行番号(&L)" call the setters, and every document
// window follows changed():
//     connect(&options, &ViewOptions::changed, window, [=] {
//         highlighter->setEnabled(options.highlight());
//         lineNumbers->setVisible(options.lineNumbers());
//     });
class ViewOptions : public QObject {
    Q_OBJECT
public:
    // Reads both switches from the store; the store must outlive this.
    ViewOptions(SettingsStore& settings, QObject* parent);

    bool highlight() const { return m_highlight; }
    bool lineNumbers() const { return m_lineNumbers; }
    bool showWideSpaces() const { return m_showWideSpaces; }

    // Stores the switch and tells the windows; setting the value it has does
    // neither.
    void setHighlight(bool on);
    void setLineNumbers(bool on);
    void setShowWideSpaces(bool on);

    static const QString HighlightValue;
    static const QString LineNumbersValue;
    static const QString ShowWideSpacesValue;

Q_SIGNALS:
    void changed();

private:
    void store(const QString& valueName, bool on);

    SettingsStore& m_settings;
    bool m_highlight = true;
    bool m_lineNumbers = true;
    bool m_showWideSpaces = true;
};

// Keeps a checkable Options item and the wide-space switch in step: the
// item's mark follows changed() (whichever window made the change), and
// triggering the item sets the switch.
void BindShowWideSpacesItem(QAction* item, ViewOptions& options);
