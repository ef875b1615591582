#pragma once

#include "common/editorfont.h"

#include <QObject>

#include <array>

class SettingsStore;

// The switches of the Options menus: the toolbar, coloured HTML and the
// line-number gutter. A new switch goes at the end, with ViewSwitchCount
// raised by one; viewoptions.cpp gives its stored value name and default,
// programmenus.cpp its menu item, and whoever shows it connects switched().
enum class ViewSwitch { Toolbar, Highlight, LineNumbers, CheckPane, WideSpaces, PreviewPane };
inline constexpr int ViewSwitchCount = 6;

// How the program shows its documents, shared by every window: the Options
// menus' switches and the editor font. Highlighting ("Highlight") and line
// numbers ("LineNumbers") are stored as "1" or "0" under SOFTWARE\KORVA and
// are on until the user turns them off; the toolbar is visible at every
// start and its switch is not stored.
//
// The program owns one, made from its settings store. Every Options menu's
// checkable item follows it and sets it (bindViewSwitch in programmenus.h),
// so each window's mark is right without its menu being opened. The
// program switches the documents' decorations from switched() (colours,
// line numbers, wide-space marks, the page check's marks), and each
// document window follows editorFontChanged().
class ViewOptions : public QObject {
    Q_OBJECT
public:
    // Reads the stored switches; the store must outlive this.
    ViewOptions(SettingsStore& settings, QObject* parent);

    bool isOn(ViewSwitch which) const { return m_on[size_t(which)]; }
    // Stores the switch when it is a stored one and tells the windows;
    // setting the value it has does neither.
    void setOn(ViewSwitch which, bool on);

    bool toolbar() const { return isOn(ViewSwitch::Toolbar); }
    bool highlight() const { return isOn(ViewSwitch::Highlight); }
    bool lineNumbers() const { return isOn(ViewSwitch::LineNumbers); }
    // The page checker's list and marks ("CheckPane"), off until turned on.
    bool checkPane() const { return isOn(ViewSwitch::CheckPane); }
    // Marks on full-width, no-break and zero-width spaces ("ShowWideSpaces"),
    // on until turned off.
    bool showWideSpaces() const { return isOn(ViewSwitch::WideSpaces); }
    // The live preview pane ("PreviewPane"), off until turned on.
    bool previewPane() const { return isOn(ViewSwitch::PreviewPane); }
    void setHighlight(bool on) { setOn(ViewSwitch::Highlight, on); }
    void setLineNumbers(bool on) { setOn(ViewSwitch::LineNumbers, on); }
    void setCheckPane(bool on) { setOn(ViewSwitch::CheckPane, on); }
    void setShowWideSpaces(bool on) { setOn(ViewSwitch::WideSpaces, on); }
    void setPreviewPane(bool on) { setOn(ViewSwitch::PreviewPane, on); }

    // The stored editor font and colours, read from the store on each call.
    EditorFontSettings editorFont() const;
    // Tells every window that the stored font or colours have changed (the
    // preferences dialog wrote them).
    void editorFontStored();

    static const QString HighlightValue;
    static const QString LineNumbersValue;
    static const QString CheckPaneValue;
    static const QString ShowWideSpacesValue;
    static const QString PreviewPaneValue;

Q_SIGNALS:
    // One switch changed.
    void switched(ViewSwitch which, bool on);
    // Any switch changed.
    void changed();
    void editorFontChanged();

private:
    SettingsStore& m_settings;
    std::array<bool, ViewSwitchCount> m_on{};
};
