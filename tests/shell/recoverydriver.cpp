// A test driver, not part of the program: tst_recoveryprocess starts it as a
// real process to kill it and start it again. It runs the program's own
// start-up on the real main window (application set up, termination signals
// watched, files opened, recovery offered, event loop), but with scripted
// message boxes, so that a process test can answer the recovery question
// that the real program asks in a QMessageBox.
//
// Usage: recoverydriver [FILE...] [STEP...]
// Later batches come on stdin, one JSON array of steps per line; the end of
// stdin ends the driver.
// Steps, run in order once the event loop runs:
//   --answer yes|no|ok|cancel   queue an answer for the next message box;
//            wait               or show it as the program's real message box,
//                               which nobody answers (a signal may come then);
//                               on the command line queued before start-up
//   --new                       a new document
//   --type N TEXT               type TEXT as key events at the end of the
//                               N-th open document (from 1)
//   --save N                    save the N-th open document
//   --quit                      close the main window the normal way
// Output on stdout, one JSON object a line: {"message": TEXT} for each box
// shown, then after every batch {"caption", "modified", "text"} for each
// open document and the line "ready".
#include "common/qtseams.h"
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "shell/applicationsetup.h"
#include "shell/frmmdi.h"
#include "testservices.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

void printLine(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printJson(const QJsonObject& object) {
    printLine(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "recoverydriver: %s\n", qPrintable(why));
    std::exit(2);
}

// A scripted answer; none for "wait".
std::optional<MessageBoxes::Answer> answer(const QString& name) {
    using Answer = MessageBoxes::Answer;
    if (name == QLatin1String("yes"))
        return Answer::Yes;
    if (name == QLatin1String("no"))
        return Answer::No;
    if (name == QLatin1String("ok"))
        return Answer::Ok;
    if (name == QLatin1String("cancel"))
        return Answer::Cancel;
    if (name == QLatin1String("wait"))
        return std::nullopt;
    fail(QStringLiteral("unknown answer ") + name);
}

// Prints every box; answers it from the script, or leaves it to a real box.
class DriverMessageBoxes final : public MessageBoxes {
public:
    // An empty queue answers Ok, or Cancel for a question.
    QQueue<std::optional<Answer>> answers;

    using MessageBoxes::show;
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                Buttons buttons, Answer defaultButton) override {
        printJson({{QStringLiteral("message"), text}});
        if (answers.isEmpty())
            return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        if (const std::optional<Answer> scripted = answers.dequeue())
            return *scripted;
        return QtMessageBoxes().show(parent, text, title, icon, buttons, defaultButton);
    }
};

// One character as the keyboard would send it: QTest's own key mapping knows
// only Latin-1, so other characters come as text with no key code.
void typeCharacter(QWidget* target, QChar character) {
    if (character == u'\n')
        QTest::keyClick(target, Qt::Key_Return);
    else if (character.unicode() < 0x80)
        QTest::keyClick(target, char(character.unicode()));
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

class Driver {
public:
    Driver(DriverMessageBoxes& messages, frmMDI& window)
        : m_messages(messages)
        , m_window(window) {}

    // Runs one batch of steps, then reports. False when the window closed.
    bool run(const QStringList& steps) {
        bool quit = false;
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            const auto argument = [&] {
                if (++i >= steps.size())
                    fail(step + QStringLiteral(" needs an argument"));
                return steps[i];
            };
            if (step == QLatin1String("--answer"))
                m_messages.answers.enqueue(answer(argument()));
            else if (step == QLatin1String("--new"))
                m_window.NewDocument();
            else if (step == QLatin1String("--type")) {
                frmNotePad* target = document(argument());
                const QString text = argument();
                QTest::keyClick(target->Text1(), Qt::Key_End, Qt::ControlModifier);
                for (QChar character : text)
                    typeCharacter(target->Text1(), character);
            } else if (step == QLatin1String("--save"))
                document(argument())->Save();
            else if (step == QLatin1String("--quit"))
                quit = true;
            else
                fail(QStringLiteral("unknown step ") + step);
        }
        report();
        if (quit && m_window.close()) {
            QCoreApplication::quit();
            return false;
        }
        return true;
    }

private:
    frmNotePad* document(const QString& number) {
        const QList<frmNotePad*> open = m_window.documents().openDocuments();
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok || n < 1 || n > open.size())
            fail(QStringLiteral("no open document ") + number);
        return open[n - 1];
    }

    void report() {
        for (frmNotePad* window : m_window.documents().openDocuments()) {
            printJson({{QStringLiteral("caption"), window->windowTitle()},
                       {QStringLiteral("modified"), window->isModified()},
                       {QStringLiteral("text"), window->text()}});
        }
        printLine("ready");
    }

    DriverMessageBoxes& m_messages;
    frmMDI& m_window;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Set up as the program sets itself up: name, translations, faces.
    prepareApplication(app);
    QStringList files;
    QStringList steps;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        // Files come first; the first step ends them.
        if (steps.isEmpty() && !argument.startsWith(QLatin1String("--")))
            files.append(argument);
        else
            steps.append(argument);
    }

    DriverMessageBoxes messages;
    ScriptedDialogBackend dialogs;
    RecordingLauncher launcher;
    FixedClock clock;
    SettingsStore settings; // under XDG_CONFIG_HOME, which the test sets
    const AppServices services{messages, dialogs, launcher, clock, settings};

    // The recovery question comes at start-up: its answers are queued first.
    for (qsizetype i = steps.indexOf(QLatin1String("--answer")); i >= 0 && i + 1 < steps.size();
         i = steps.indexOf(QLatin1String("--answer"), i)) {
        messages.answers.enqueue(answer(steps[i + 1]));
        steps.remove(i, 2);
    }

    frmMDI window(services);
    window.watchTerminationSignals();
    window.Load(files);
    window.offerRecovery();
    if (const std::optional<int> status = window.terminationStatus())
        return *status;

    Driver driver(messages, window);
    QTimer::singleShot(0, &window, [&driver, steps] { driver.run(steps); });

    QByteArray pending;
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &window, [&driver, &pending, input] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // The test that started this driver is gone (it may have been
            // killed itself): nobody is left to end the driver.
            input->setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonArray batch = QJsonDocument::fromJson(pending.left(end)).array();
            pending.remove(0, end + 1);
            QStringList batchSteps;
            for (const QJsonValue& step : batch)
                batchSteps.append(step.toString());
            if (!driver.run(batchSteps))
                return;
        }
    });
    return QApplication::exec();
}
