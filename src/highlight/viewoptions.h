#pragma once

#include <QObject>

class SettingsStore;

// How every document window shows its text: coloured HTML ("Highlight") and
// the line number gutter ("LineNumbers"), stored as "1" or "0" under
// SOFTWARE\KORVA; both are on until the user turns them off.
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
    // The page checker's list and marks ("CheckPane"), off until turned on.
    bool checkPane() const { return m_checkPane; }

    // Stores the switch and tells the windows; setting the value it has does
    // neither.
    void setHighlight(bool on);
    void setLineNumbers(bool on);
    void setCheckPane(bool on);

    static const QString HighlightValue;
    static const QString LineNumbersValue;
    static const QString CheckPaneValue;

Q_SIGNALS:
    void changed();

private:
    void store(const QString& valueName, bool on);

    SettingsStore& m_settings;
    bool m_highlight = true;
    bool m_lineNumbers = true;
    bool m_checkPane = false;
};
