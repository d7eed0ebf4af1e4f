#pragma once
// A workstation process (Workstation.cpp) driven from a test: commands in, one answer per
// command out.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>

namespace kavro::test {

// The first box of the bulk set is 000010000001; any box fits any order.
inline QString bulkBox(int index)
{
    return QStringLiteral("%1").arg(10000000 + index, 12, 10, QLatin1Char('0'));
}

inline QStringList bulkBoxes(int first, int count)
{
    QStringList numbers;
    for (int i = first; i < first + count; ++i)
        numbers << bulkBox(i);
    return numbers;
}

class WorkstationProcess {
public:
    // `arguments` point it at the host database: --db DIR, or --server CONNINFO --settings FILE.
    explicit WorkstationProcess(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(KAVRO_WORKSTATION), arguments);
        ready = answer() == "pronta";
    }
    ~WorkstationProcess()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        send("sair");
        if (!process_.waitForFinished(30000))
            process_.kill();
    }
    WorkstationProcess(const WorkstationProcess&) = delete;
    WorkstationProcess& operator=(const WorkstationProcess&) = delete;

    // Delivered at once, not when this process next waits for the workstation.
    void send(const QString& command)
    {
        process_.write((command + '\n').toUtf8());
        process_.waitForBytesWritten(5000);
    }
    // The next line the workstation answers; "(sem resposta)" after a minute of silence.
    QString answer()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return QStringLiteral("(sem resposta)");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // What the windows said, once the command is done; `took` gets its milliseconds.
    QString result(long* took = nullptr)
    {
        const QString line = answer();
        if (took)
            *took = line.section('\t', 0, 0).toLong();
        return line == QStringLiteral("(sem resposta)") ? line : line.section('\t', 1);
    }
    QString command(const QString& text)
    {
        send(text);
        return result();
    }
    // Validates the order and checks the boxes, ready to ship.
    void prepare(int order, const QStringList& numbers)
    {
        EXPECT_EQ(command(QStringLiteral("pedido %1").arg(order)), "");
        EXPECT_EQ(command(QStringLiteral("caixas ") + numbers.join(' ')), "");
    }
    // Ends the process at once, as a machine switched off or a program killed.
    void kill()
    {
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(10000);
    }

    bool ready = false;

private:
    QProcess process_;
};

} // namespace kavro::test
