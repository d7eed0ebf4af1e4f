// One main for every test program: a QApplication exists for the whole run, so widget and
// database tests share the same set-up the module meets inside its host.
//
// ctest runs the programs that hold a date path in UTC and in America/Sao_Paulo (TZ): a server
// session the test opens speaks the same zone (PGTZ), as a server and its workstations do.
#include <QApplication>
#include <gtest/gtest.h>
#include <time.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("TZ") && qEnvironmentVariableIsEmpty("PGTZ"))
        qputenv("PGTZ", qgetenv("TZ"));
    tzset();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
