// The command line: what each option makes of a run, and the program's answers to --help,
// --version and a mistyped option, before any window.
#include "app/commandline.h"
#include "common/german.h"

#include <QDir>
#include <QProcess>
#include <QTest>

class tst_commandline : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");  // a line the text holds

        using O = commandline::Result::Outcome;
        const QString tmp = QDir::tempPath();
        QTest::newRow("nothing: run") << QStringList{} << int(O::Run) << 0 << QString();
        QTest::newRow("--data on a folder") << QStringList{"--data", tmp} << int(O::Run) << 0 << QString();
        QTest::newRow("--help") << QStringList{"--help"} << int(O::Help) << 0
                                << "  --print-day <date>   Prints the schedule of <date>";
        QTest::newRow("help wins over a bad folder")
            << QStringList{"--data", "/no/such/folder", "--help"} << int(O::Help) << 0 << "Options:";
        QTest::newRow("unknown option") << QStringList{"--print"} << int(O::Error) << 2
                                        << "calvora: Unknown option 'print'.";
        QTest::newRow("a file name") << QStringList{"db.mdb"} << int(O::Error) << 2
                                     << "calvora: Unexpected argument 'db.mdb'.";
        QTest::newRow("--data without a folder") << QStringList{"--data"} << int(O::Error) << 2
                                                 << "calvora: Missing value after '--data'.";
        QTest::newRow("--data on a missing folder")
            << QStringList{"--data", "/no/such/folder"} << int(O::Error) << 2
            << "calvora: The data folder '/no/such/folder' does not exist.";
        QTest::newRow("--print-day with its file and column")
            << QStringList{"--print-day", "2026-12-07", "--pdf", "day.pdf", "--column", "2"} << int(O::Run) << 0
            << QString();
        QTest::newRow("--server on a URI") << QStringList{"--server", "postgresql://calvora@frontdesk/practice"}
                                           << int(O::Run) << 0 << QString();
        QTest::newRow("--server on key=value") << QStringList{"--server=host=frontdesk dbname=practice"}
                                               << int(O::Run) << 0 << QString();
        QTest::newRow("--file") << QStringList{"--file"} << int(O::Run) << 0 << QString();
        QTest::newRow("--server and --file") << QStringList{"--server", "dbname=practice", "--file"} << int(O::Error)
                                             << 2 << "calvora: --server and --file choose two places for the book; give one.";
        const QString noPassword = "calvora: The connection string holds a password, and Calvora never stores one: keep "
                                   "it in ~/.pgpass, PGPASSWORD or a PGSERVICE entry, or type it when the program asks.";
        QTest::newRow("--server with a password") << QStringList{"--server", "dbname=practice password=secret"}
                                                  << int(O::Error) << 2 << noPassword;
        QTest::newRow("--server with a password in the URI")
            << QStringList{"--server", "postgresql://calvora:secret@frontdesk/practice"} << int(O::Error) << 2 << noPassword;
        QTest::newRow("--server on no connection string")
            << QStringList{"--server", "frontdesk practice"} << int(O::Error) << 2
            << "calvora: The connection string is not valid: missing \"=\" after \"frontdesk\" in connection info string.";
        QTest::newRow("--server with a ';' in a value")
            << QStringList{"--server", "dbname=practice options='-c search_path=a;b'"} << int(O::Error) << 2
            << "calvora: The connection string is not valid: the value of options holds a ';', which the "
               "driver cannot pass on.";
        QTest::newRow("--server without a value") << QStringList{"--server"} << int(O::Error) << 2
                                                  << "calvora: Missing value after '--server'.";
        QTest::newRow("--pdf alone") << QStringList{"--pdf", "day.pdf"} << int(O::Error) << 2
                                     << "calvora: --pdf goes with --print-day.";
        QTest::newRow("--lang de") << QStringList{"--lang", "de"} << int(O::Run) << 0 << QString();
        QTest::newRow("--lang on a language Calvora does not speak")
            << QStringList{"--lang=fr"} << int(O::Error) << 2
            << "calvora: Calvora does not speak the language 'fr'; it speaks en, de.";
    }

    void outcomes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, outcome);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        const commandline::Result r = commandline::parse(QStringList{"/usr/bin/calvora"} + arguments);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.ends(), outcome != int(commandline::Result::Outcome::Run));
        QCOMPARE(r.exitCode(), exitCode);
        QVERIFY2(r.text.contains(text), qPrintable(r.text));
        if (r.outcome == commandline::Result::Outcome::Error)
            QVERIFY(r.text.endsWith("Try 'calvora --help' for the options."));
    }

    void programAnswers_data()
    {
        QTest::addColumn<QString>("locale");  // the desktop's (LC_ALL); empty: the suite's English one
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString german = QStringLiteral("de_DE.UTF-8");
        QTest::newRow("--version") << QString() << QStringList{"--version"} << 0 << "Calvora 3.0.0\n" << "";
        QTest::newRow("--help") << QString() << QStringList{"--help"} << 0 << "Usage: calvora [options]" << "";
        QTest::newRow("--print-day on no date")
            << QString() << QStringList{"--print-day", "2024-02-30", "--pdf", "day.pdf"} << 2 << ""
            << "calvora: The date \"2024-02-30\" is not a valid date of the form YYYY-MM-DD.\n"
               "Usage: calvora --print-day YYYY-MM-DD --pdf FILE [--column N]\n";
        QTest::newRow("unknown option") << QString() << QStringList{"--bogus"} << 2 << ""
                                        << "calvora: Unknown option 'bogus'.\nTry 'calvora --help' for the options.\n";
        // The desktop's language, and --lang over it; Qt's own parser speaks it too.
        QTest::newRow("--help on a German desktop") << german << QStringList{"--help"} << 0
                                                    << "Aufruf: calvora [Optionen]\nCalvora: ein Terminbuch" << "";
        QTest::newRow("--lang de on an English desktop")
            << QString() << QStringList{"--lang", "de", "--help"} << 0 << "\nOptionen:\n  -h, --help" << "";
        QTest::newRow("unknown option on a German desktop")
            << german << QStringList{"--bogus"} << 2 << ""
            << "calvora: Unbekannte Option 'bogus'.\nDie Optionen zeigt 'calvora --help'.\n";
        QTest::newRow("--lang en on a German desktop")
            << german << QStringList{"--bogus", "--lang=en"} << 2 << ""
            << "calvora: Unknown option 'bogus'.\nTry 'calvora --help' for the options.\n";
        QTest::newRow("--print-day on no date, in German")
            << german << QStringList{"--print-day", "2024-02-30", "--pdf", "day.pdf"} << 2 << ""
            << "calvora: Das Datum „2024-02-30“ ist kein gültiges Datum der Form JJJJ-MM-TT.\n"
               "Aufruf: calvora --print-day JJJJ-MM-TT --pdf DATEI [--column N]\n";
    }

    // The built program itself: it answers and ends at once, without a display and with one.
    void programAnswers()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (!locale.isEmpty())
            if (const QString why = germanLocaleMissing(); !why.isEmpty())
                QSKIP(qPrintable(why));
        for (const char* platform : {"", "offscreen"}) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (!locale.isEmpty()) {
                env.insert("LC_ALL", locale);
                env.remove("LANGUAGE");
            }
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.insert("QT_QPA_PLATFORM", platform);
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(CALVORA_BUILD_DIR);
            p.start(CALVORA_BUILD_DIR "/calvora", arguments);
            QVERIFY(p.waitForFinished(10000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), exitCode);
            const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
            QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.contains(out), qPrintable(stdOut));
            QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()).remove(QRegularExpression("^QStandardPaths.*\n")), err);
        }
    }
};

QTEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"
