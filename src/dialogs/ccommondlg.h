#pragma once

#include "common/appservices.h"
#include "dialogs/commondialogbackend.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

// The option sets the program's callers put into Flags.
namespace CommonDialogFlags {
// Read-only box hidden, path and file must exist, Explorer style, long names.
constexpr quint32 OpenFile = 0x00281804;
// Ask before overwriting, read-only box hidden, path must exist, Explorer
// style, long names.
constexpr quint32 SaveFile = 0x00280806;
// The colour dialog starts on the given colour.
constexpr quint32 ColorFromInitial = 0x1;
} // namespace CommonDialogFlags

// The standard open, save, colour and font dialogs behind one object with
// named properties. Set Form, then the inputs, call one Show operation, then
// read CancelButton and, when it is false, the results. A cancel is never an
// error, and the class shows no message of its own.
//
// Colours are 32-bit values with red in the low byte, green in the next and
// blue in the third.
class cCommonDlg {
public:
    explicit cCommonDlg(const AppServices& services);

    // "desc|pattern|desc|pattern" as the caller writes it.
    void setFilter(const QString& pipeSeparated);
    // The list in NUL-separated form, ending with a NUL.
    QString filterList() const { return m_filterList; }
    // The list as description and pattern pairs, the form the backend takes.
    QList<CommonDialogBackend::Filter> filters() const;
    void setMaxFileSize(int characters) { m_maxFileSize = characters; }
    void setDialogTitle(const QString& title) { m_dialogTitle = title; }
    void setInitDir(const QString& folder) { m_initDir = folder; }
    QString initDir() const { return m_initDir; }
    QString FIleName() const { return m_fileName; }
    void setFIleName(const QString& name) { m_fileName = name; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    void setFlags(quint32 flags) { m_flags = flags; }
    void setDefaultExt(const QString& extension) { m_defaultExt = extension; }
    void setFileTitle(const QString& title) { m_fileTitle = title; }

    // After a confirmed file dialog the current directory becomes the chosen
    // file's folder (unless Flags holds OFN_NOCHANGEDIR, 0x8), so that a
    // dialog started in the current directory opens where the user was last.
    // The proposed name is FIleName cut to MaxFileSize - 1 characters.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    // The font dialog starts from the font properties and Color. A cancel
    // clears them (Color black); a choice sets them, the size rounded to
    // whole points with halves to even and a medium weight counting as bold.
    void ShowFont();
    // Opens HelpFile with its associated program when HelpFile is set and
    // HelpCommand is not 0. CancelButton and ErrNumber stay as they are.
    void ShowHelp();

    quint32 Color() const { return m_color; }
    void setColor(quint32 colorRef) { m_color = colorRef; }

    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString& file) { m_helpFile = file; }
    qint32 HelpCommand() const { return m_helpCommand; }
    void setHelpCommand(qint32 command) { m_helpCommand = command; }
    qint32 HelpContext() const { return m_helpContext; }
    void setHelpContext(qint32 context) { m_helpContext = context; }
    // Set from a text holding a whole number, read back as decimal text.
    QString HelpKey() const;
    void setHelpKey(const QString& key);

    QWidget* Form() const { return m_form; }
    // Stores the owner and copies its font into the font properties.
    void setForm(QWidget* owner);

    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool on) { m_fontBold = on; }
    bool FontItalic() const { return m_fontItalic; }
    void setFontItalic(bool on) { m_fontItalic = on; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    int FontSize() const { return m_fontSize; }
    void setFontSize(int points) { m_fontSize = points; }
    bool FontStrikethru() const { return m_fontStrikethru; }
    void setFontStrikethru(bool on) { m_fontStrikethru = on; }
    bool FontUnderline() const { return m_fontUnderline; }
    void setFontUnderline(bool on) { m_fontUnderline = on; }
    int Max() const { return m_max; }
    void setMax(int points) { m_max = points; }
    int Min() const { return m_min; }
    void setMin(int points) { m_min = points; }

    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    bool CancelButton() const { return m_cancelButton; }
    QString ErrDescription() const;
    qint32 ErrNumber() const { return m_errNumber; }

    // The sixteen custom colours shared by every colour dialog of the program,
    // white at start-up. A confirmed colour dialog stores the user's changes.
    static std::array<quint32, 16>& CustomColors();

private:
    CommonDialogBackend::FileRequest fileRequest() const;
    void finishFileDialog(const CommonDialogBackend::FileResult& result);

    const AppServices m_services;
    QPointer<QWidget> m_form;
    bool m_cancelError = false;
    bool m_cancelButton = false;
    QString m_filterList;
    int m_maxFileSize = 255;
    QString m_dialogTitle;
    QString m_initDir;
    QString m_fileName;
    int m_filterIndex = 0;
    quint32 m_flags = 0;
    QString m_defaultExt;
    QString m_fileTitle;
    qint32 m_errNumber = 0;
    quint32 m_color = 0;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    QString m_fontName;
    int m_fontSize = 0;
    bool m_fontStrikethru = false;
    bool m_fontUnderline = false;
    int m_max = 0;
    int m_min = 0;
    QString m_helpFile;
    qint32 m_helpCommand = 0;
    qint32 m_helpContext = 0;
    qint32 m_helpKey = 0;
};
